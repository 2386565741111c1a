// Killing by target and id, targets that are destroyed, and two tweens on one property.

#include <string>

#include "platform/core/log.h"
#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Uses the base fixture as it is, with its engine and tween manager made anew for each test.
class TweenLifetimeTest : public TweenTest {};

TEST_F(TweenLifetimeTest, KillTweensOfStopsOnlyThatTargetsTweens) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    int killed = 0;
    DOMove(a, {5, 0, 0}, 1.0f).OnKill([&] { ++killed; });
    DOScale(a, 2.0f, 1.0f).OnKill([&] { ++killed; });
    DOMove(b, {5, 0, 0}, 1.0f);
    EXPECT_EQ(TweensOf(a), 2);
    RunSeconds(0.5);
    // Kept for an exact comparison later: after the kill no tween may write to `a`, so not even
    // rounding may change it.
    const Vec3 stoppedAt = a.position();
    EXPECT_EQ(KillTweensOf(a), 2);
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(TweensOf(a), 0);
    // Brings the total to 1.1 s, enough for the untouched move of `b` to finish.
    RunSeconds(0.6);
    EXPECT_EQ(a.position(), stoppedAt);
    EXPECT_VEC3_NEAR(b.position(), {5, 0, 0});
}

TEST_F(TweenLifetimeTest, KillByGameObjectCoversItsTransformAndKillByIdMatchesNamesAndNumbers) {
    GameObject& go = engine.world().CreateObject("go");
    // The tween's target is the transform, yet counting and killing through the game object must
    // find it.
    DOMoveX(go.transform(), 3, 1.0f);
    EXPECT_EQ(TweensOf(go), 1);
    EXPECT_EQ(KillTweensOf(go), 1);

    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetId("band");
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetId(42);
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetId("other");
    // Ids may be names or numbers. Killing 42 leaves "band" and "other", which the counts below
    // rely on, as does the earlier kill of the move on `go`.
    EXPECT_EQ(tweens.KillById(42), 1);
    EXPECT_EQ(tweens.KillById(TweenId{0}), 0) << "tweens without an id match no id";
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_EQ(KillAllTweens(), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Covers two kinds of target on one object, its transform and a component. Both tweens must end
// and still report their kill, though neither target exists any more.
TEST_F(TweenLifetimeTest, ADestroyedTargetKillsItsTweensWithoutWritingToIt) {
    GameObject& go = engine.world().CreateObject("snowball");
    FakeImage& shadow = go.AddComponent<FakeImage>();
    int updates = 0;
    int kills = 0;
    DOMoveY(go.transform(), 0, 1.0f).OnUpdate([&] { ++updates; }).OnKill([&] { ++kills; });
    DOFade(shadow, 0.0f, 1.0f).OnKill([&] { ++kills; });
    RunSeconds(0.25);
    // Makes sure the fade was really writing before the object goes, so the later silence means
    // something.
    EXPECT_GT(shadow.writes, 0);
    const int updatesBefore = updates;
    engine.world().DestroyImmediate(go);  // freed now: any later write would be a use after free
    RunFrames(3);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, TweensOnAnObjectDestroyedAtTheEndOfTheFrameStopWithIt) {
    GameObject& go = engine.world().CreateObject("brick");
    Tween fall = DOMoveY(go.transform(), -10, 1.0f);
    // Unlike DestroyImmediate, this waits for the end of the frame, so a second frame is run
    // before the tween is checked.
    engine.world().Destroy(go);
    RunFrames(2);
    EXPECT_FALSE(fall.IsActive());
}

TEST_F(TweenLifetimeTest, OfTwoAbsoluteTweensOnOnePropertyTheLaterOneWins) {
    Transform& t = MakeObject("t");
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    // 45 of 90 frames put x at 5 when the second tween is made.
    RunFrames(45);
    DOMoveX(t, -10, 1.0f).SetEase(Ease::Linear);
    // The second reads its start in its first tick, right after the first tween's write.
    const float start = 10.0f * 46.0f / 90.0f;
    // Expected x after a number of ticks of the second tween. The start is about 5.111, so 22
    // ticks give about 1.417 and 45 give about -2.444.
    auto second = [&](int frames) { return start + (frames / 90.0f) * (-10.0f - start); };
    RunFrames(22);
    EXPECT_NEAR(t.position().x, second(22), 1e-3f);
    RunFrames(23);  // the first tween writes its end in this tick, then the second overwrites it
    EXPECT_NEAR(t.position().x, second(45), 1e-3f);
    // The first tween is finished by now, and the second completes its own 90 frames.
    RunFrames(45);
    EXPECT_NEAR(t.position().x, -10.0f, 1e-3f);
}

// Relative tweens must each add their own change instead of writing a full position. Had the
// second one written from its own start near 17, the rope would end near 16 and not at 15.5.
TEST_F(TweenLifetimeTest, RelativeTweensOnOnePropertyAddUp) {
    Transform& rope = MakeObject("rope", {0, 0, 17.5f});
    DOMoveZ(rope, -1.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    RunSeconds(0.5);
    DOMoveZ(rope, -1.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    RunSeconds(0.5);
    // The first step is complete and the second half done: 17.5 - 1 - 0.5 = 16.
    EXPECT_NEAR(rope.position().z, 17.5f - 1.0f - 0.5f, 1e-3f);
    RunSeconds(0.5);
    EXPECT_NEAR(rope.position().z, 15.5f, 1e-3f) << "both steps are taken in full";
}

TEST_F(TweenLifetimeTest, KillTweensOfBeforeANewMoveLeavesOnlyTheNewOne) {
    Transform& ball = MakeObject("ball", {0, 5, 0});
    int oldLandings = 0;
    DOMoveY(ball, 0, 1.0f).OnComplete([&] { ++oldLandings; });
    RunSeconds(0.5);
    // Has to come before the new move. Otherwise the old one would still land half a second later
    // and raise the counter; a plain kill does not fire OnComplete.
    KillTweensOf(ball);
    ball.SetPosition({3, 5, 3});
    // InBack first goes below zero, so the ball rises a little above 5 before it falls. Only y is
    // driven, which is why x and z stay at 3.
    DOMoveY(ball, 0, 1.0f).SetEase(Ease::InBack, 1.70158f);
    RunSeconds(1.0);
    EXPECT_EQ(oldLandings, 0);
    EXPECT_VEC3_NEAR(ball.position(), {3, 0, 3});
}

TEST_F(TweenLifetimeTest, SequenceRulesAreReportedNotThrown) {
    // Must exist before the sequences are built, as the messages are logged while items are
    // appended.
    Log::Capture capture;
    float v = 0;
    Tween inner = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetLoops(-1);
    Sequence s = Sequence::Create().Append(inner);
    Sequence other = Sequence::Create().Append(inner);
    EXPECT_TRUE(capture.Contains("endless loops"));
    EXPECT_TRUE(capture.Contains("one sequence only"));
    // The endless item is taken with a single pass of 0.5 s. The second sequence refuses it and
    // stays empty, hence length 0.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
}

}  // namespace
}  // namespace engine::test

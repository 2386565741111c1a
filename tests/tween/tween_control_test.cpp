// Handles and playback control: replay, rewind, complete, goto, and dead handles.

#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class TweenControlTest : public TweenTest {};

// Auto-kill is off because the handle is used again after completion. A finished tween then stays
// active but is no longer playing.
TEST_F(TweenControlTest, WithoutAutoKillATweenCanBePlayedBackToTheStartAndForwardAgain) {
    Transform& t = MakeObject("t", {1, 0, 0});
    int completions = 0;
    int rewinds = 0;
    Tween move = DOMove(t, {5, 0, 0}, 0.5f)
                     .SetAutoKill(false)
                     .OnComplete([&] { ++completions; })
                     .OnRewind([&] { ++rewinds; });
    RunSeconds(0.5);
    EXPECT_VEC3_NEAR(t.position(), {5, 0, 0});
    ASSERT_TRUE(move.IsActive());
    EXPECT_TRUE(move.IsComplete());
    EXPECT_FALSE(move.IsPlaying());

    move.PlayBackwards();
    RunSeconds(0.25);
    // No ease is set, so the middle is checked against a wide band around 3, not an exact value.
    EXPECT_GT(t.position().x, 1.5f);
    EXPECT_LT(t.position().x, 4.5f);
    // Together with the 0.25 s before, this runs past the 0.5 s length: the tween must stop at its
    // start and report the rewind once.
    RunSeconds(0.3);
    EXPECT_VEC3_NEAR(t.position(), {1, 0, 0});
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(move.IsPlaying()) << "waits at the start";

    move.PlayForward();
    RunSeconds(0.5);
    EXPECT_VEC3_NEAR(t.position(), {5, 0, 0});
    // Counts the first run and the forward replay; the backward run adds no completion.
    EXPECT_EQ(completions, 2) << "once per completion";
    move.Restart();
    RunFrames(1);
    // If restart read the start again it would find 5, the end value, and x would not move at all.
    EXPECT_LT(t.position().x, 1.5f) << "restart goes back to the start read the first time";
    move.Kill();
}

TEST_F(TweenControlTest, CompleteRewindAndGotoJumpWithoutPlaying) {
    float v = 0;
    int completions = 0;
    Tween t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 2.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completions; });
    // Writes the value immediately: 0.5 s of 2 s towards 10 is 2.5.
    t.Goto(0.5f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_FALSE(t.IsPlaying());
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(v, 2.5f) << "Goto without andPlay pauses";
    t.Goto(1.0f, true);
    RunSeconds(0.5);
    // Playing resumed from 1.0 s, so 0.5 s later the tween is at 1.5 of 2 s.
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    t.Complete();
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completions, 1);
    t.Complete();
    EXPECT_EQ(completions, 1) << "completing a complete tween does nothing";
    t.Rewind();
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
}

TEST_F(TweenControlTest, PauseAndPlayStopAndResumeTime) {
    float v = 0;
    Tween t =
        Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    RunSeconds(0.2);
    t.Pause();
    RunSeconds(0.5);
    // The 0.5 s spent paused must not count, neither in the value nor in the elapsed time.
    EXPECT_NEAR(v, 0.2f, 1e-3f);
    EXPECT_NEAR(t.Elapsed(), 0.2f, 1e-3f);
    t.Play();
    RunSeconds(0.2);
    EXPECT_NEAR(v, 0.4f, 1e-3f);
    // The manager's bulk calls return how many tweens they acted on, here the single one alive.
    EXPECT_EQ(tweens.PauseAll(), 1);
    RunSeconds(0.2);
    EXPECT_NEAR(v, 0.4f, 1e-3f);
    EXPECT_EQ(tweens.PlayAll(), 1);
    EXPECT_EQ(tweens.CompleteAll(), 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

// Because slots are reused, an index alone cannot tell an old tween from a new one; the old handle
// has to stay dead although its index is live again.
TEST_F(TweenControlTest, ADeadHandleDoesNothingEvenWhenItsSlotIsReused) {
    float a = 0;
    float b = 0;
    Tween first = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
    first.Kill();
    EXPECT_FALSE(first.IsActive());
    RunFrames(1);  // the slot goes back to the pool
    Tween second = Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    EXPECT_EQ(first.handle().index, second.handle().index) << "the pool reuses the slot";

    first.Complete();
    first.Kill();
    // Setters on a dead handle still return something to chain on, so fluent code needs no check.
    // Had SetLoops(5) reached the reused slot, second.Loops() would show it.
    first.SetLoops(5).SetEase(Ease::InBack).Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(second.Loops(), 1);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(b, 1.0f) << "the new tween is untouched by the old handle";
    EXPECT_FLOAT_EQ(a, 0.0f);

    // A default-made handle refers to no tween, and control calls on it are accepted and ignored.
    Tween never;
    never.Play();
    never.Kill(true);
    EXPECT_FALSE(never.IsActive());
}

TEST_F(TweenControlTest, HandlesOutliveTheirEngine) {
    Tween orphan;
    {
        Engine other;
        float v = 0;
        // Tween::To is given no engine. The tween must belong to the inner one, since it is
        // expected to end with it while the fixture's engine lives on.
        orphan = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Complete();  // must not touch the freed manager
}

TEST_F(TweenControlTest, KillWithCompleteJumpsToTheEndFirst) {
    Transform& t = MakeObject("t");
    int completions = 0;
    int kills = 0;
    Tween move =
        DOMove(t, {0, 3, 0}, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    RunSeconds(0.2);
    // Passing true writes the end value and fires OnComplete as well as OnKill, once each and
    // without another frame.
    move.Kill(true);
    EXPECT_VEC3_NEAR(t.position(), {0, 3, 0});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace engine::test

// Sequences: placement of items, callbacks in order, loops, and playing backwards.

#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Adds a journal to the tween fixture, so that a test can compare the order and time of callbacks
// in one go.
class SequenceTest : public TweenTest {
  protected:
    std::vector<std::string> journal;
    // A journal line stamped with the elapsed frames, in tenths of a second.
    TweenCallback Note(std::string what) {
        // Takes `what` by copy, because the callback runs long after Note has returned. At 90
        // frames a second a tenth is 9 frames, and the integer division rounds down: frames 18 to
        // 26 are all stamped 2.
        return [this, what] {
            journal.push_back(
                what + "@" +
                std::to_string(static_cast<int>(engine.clock().frameCount() * 10 / 90)));
        };
    }
};

TEST_F(SequenceTest, ItemsPlayInTimelineOrderWithTheirCallbacks) {
    Transform& t = MakeObject("t");
    Sequence s = Sequence::Create();
    // Join starts with the item appended last, Insert takes an absolute time, and Prepend shifts
    // what is already placed. The final timeline is: prepended 0 to 0.2, x 0.2 to 0.7, scale 0.2
    // to 0.5, z 0.3 to 0.4, callback at 0.9, y 0.9 to 1.2.
    s.Append(DOMoveX(t, 1, 0.5f)
                 .SetEase(Ease::Linear)
                 .OnStart(Note("x-start"))
                 .OnComplete(Note("x-done")))
        .Join(DOScale(t, 2.0f, 0.3f).OnComplete(Note("scale-done")))
        .AppendInterval(0.2f)
        .AppendCallback(Note("callback"))
        .Append(DOMoveY(t, 1, 0.3f).SetEase(Ease::Linear).OnComplete(Note("y-done")))
        .Insert(0.1f, DOMoveZ(t, 2, 0.1f).OnComplete(Note("z-done")))
        .Prepend(Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.2f)
                     .OnComplete(Note("prepended-done")))
        .OnComplete(Note("sequence-done"));
    // Joined and inserted items add nothing here, as they end before the appended ones do.
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f + 0.5f + 0.2f + 0.3f);

    RunSeconds(0.5);
    // The x move is 0.3 s into its 0.5 s, hence 0.6.
    EXPECT_NEAR(t.position().x, 0.6f, 1e-3f) << "the prepended tween delays everything by 0.2 s";
    RunSeconds(1.0);
    EXPECT_VEC3_NEAR(t.position(), {1, 1, 2});
    EXPECT_VEC3_NEAR(t.localScale(), {2, 2, 2});
    // Order matters within one stamp too: an item ending at 0.2 reports before the next one
    // starts, and the sequence completes after its last item.
    EXPECT_EQ(journal, (std::vector<std::string>{"prepended-done@2", "x-start@2", "z-done@4",
                                                 "scale-done@5", "x-done@7", "callback@9",
                                                 "y-done@12", "sequence-done@12"}));
    EXPECT_FALSE(s.IsActive()) << "auto-killed with its items";
}

// The second move has to read its start when it is reached, not when it is built. Read at
// creation, the start would be the origin and y would be only 2 at 0.7 s. Auto-kill is off so that
// the finished sequence can still be played back and jumped about.
TEST_F(SequenceTest, ChainedMovesOnOnePropertyStartWhereThePreviousEnded) {
    Transform& t = MakeObject("camera");
    Sequence s = Sequence::Create()
                     .Append(DOMove(t, {0, 5, 0}, 0.5f).SetEase(Ease::Linear))
                     .Append(DOMove(t, {5, 5, 0}, 0.5f).SetEase(Ease::Linear))
                     .SetAutoKill(false);
    RunSeconds(0.7);
    EXPECT_VEC3_NEAR(t.position(), {2, 5, 0});
    RunSeconds(0.3);
    EXPECT_VEC3_NEAR(t.position(), {5, 5, 0});
    s.PlayBackwards();
    // Running back 0.3 s from the end puts the timeline at 0.7 s again, so the position must match
    // the one seen on the way forward.
    RunSeconds(0.3);
    EXPECT_VEC3_NEAR(t.position(), {2, 5, 0});
    RunSeconds(0.7);
    EXPECT_VEC3_NEAR(t.position(), {0, 0, 0});
    // The jump writes at once, with no frame run: 0.75 s is half way through the second move.
    s.Goto(0.75f);
    EXPECT_VEC3_NEAR(t.position(), {2.5f, 5, 0});
    s.Complete();
    EXPECT_VEC3_NEAR(t.position(), {5, 5, 0});
    s.Rewind();
    EXPECT_VEC3_NEAR(t.position(), {0, 0, 0});
}

TEST_F(SequenceTest, LoopingSequencesReplayTheirCallbacksEachLoop) {
    int callbacks = 0;
    int steps = 0;
    int completions = 0;
    float v = 0;
    Sequence s = Sequence::Create()
                     .AppendCallback([&] { ++callbacks; })
                     .Append(Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.3f)
                                 .SetEase(Ease::Linear))
                     .SetLoops(3, LoopType::Restart)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completions; });
    // One loop lasts 0.3 s, as the callback takes no time. At 0.5 s the second loop is 0.2 s in,
    // so its callback has fired and the value is two thirds.
    RunSeconds(0.5);
    EXPECT_EQ(callbacks, 2);
    EXPECT_NEAR(v, 2.0f / 3.0f, 1e-3f) << "the second loop starts the value again from 0";
    RunSeconds(0.5);
    // Three loops end at 0.9 s. Steps count each loop, while completion is reported once for the
    // whole run.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequenceRunsItsTimelineBack) {
    Transform& t = MakeObject("t");
    Sequence::Create()
        .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // The backward pass must undo the second move before the first, or x would not return to 0
    // through 1.
    RunSeconds(1.2);
    EXPECT_NEAR(t.position().x, 2.2f, 1e-3f) << "timeline back at 0.8 s: 60% of the 1 -> 3 move";
    RunSeconds(0.8);
    EXPECT_NEAR(t.position().x, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, NestedSequencesAndKillingTheOuterOne) {
    Transform& t = MakeObject("t");
    int innerKills = 0;
    Sequence inner =
        Sequence::Create().Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear)).OnKill([&] {
            ++innerKills;
        });
    // The inner sequence becomes an item of the outer one and runs from 0.5 to 1.0 s, so at 0.7 s
    // it is 40% done.
    Sequence outer = Sequence::Create().AppendInterval(0.5f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    RunSeconds(0.7);
    EXPECT_NEAR(t.position().x, 0.4f, 1e-3f);
    // Killing the outer sequence kills the inner one exactly once and leaves the value where it
    // stood, without jumping to the end.
    outer.Kill();
    EXPECT_EQ(innerKills, 1);
    EXPECT_FALSE(inner.IsActive());
    RunSeconds(0.5);
    EXPECT_NEAR(t.position().x, 0.4f, 1e-3f);
}

}  // namespace
}  // namespace engine::test

/*
 * Checks when routines started on a component resume and what ends them. StartCoroutine runs the
 * body at once up to its first wait, and the awaited object then decides when it goes on: the next
 * frame, after game or real time, on a condition, at the end of the frame, at a fixed step or
 * after another routine. Deactivating or destroying the host's object ends its routines, while
 * disabling the component does not. The routines write to the tests' variables through references,
 * so those must outlive the frames that are run.
 */
#include <gtest/gtest.h>

#include "platform/core/coroutine.h"
#include "tests/core/engine_fixture.h"

namespace engine::test {
namespace {

class Host : public Behaviour {};

class CoroutineTest : public EngineTest {
  protected:
    Host& host = world().CreateObject("host").AddComponent<Host>();
};

// The frame is noted before the wait, so the last resume only finds the loop finished and adds
// nothing.
Routine Ticks(std::vector<std::uint64_t>& frames, int count) {
    for (int i = 0; i < count; ++i) {
        frames.push_back(Time::frameCount());
        co_await NextFrame{};
    }
}

TEST_F(CoroutineTest, RunsAtOnceUpToFirstWaitThenOncePerFrame) {
    std::vector<std::uint64_t> frames;
    RunFrames(1);
    host.StartCoroutine(Ticks(frames, 3));
    EXPECT_EQ(frames.size(), 1u) << "the body runs inside StartCoroutine up to its first wait";
    RunFrames(5);
    // One frame has run before the start, so the start itself notes 1 and the next two frames note
    // 2 and 3. The routine ends in frame 4, and the fifth frame run has nothing left to resume.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

Routine After(float seconds, bool realtime, double& firedAt) {
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    // Both kinds of wait are stamped with the unscaled clock, so a stalled game-time wait shows up
    // as a later time.
    firedAt = Time::unscaledTime();
}

TEST_F(CoroutineTest, GameTimeWaitsStallAtTimeScaleZeroRealTimeWaitsDoNot) {
    double gameFired = -1;
    double realFired = -1;
    host.StartCoroutine(After(0.5f, false, gameFired));
    host.StartCoroutine(After(0.5f, true, realFired));
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_LT(gameFired, 0) << "game-time wait must stand still at time scale 0";
    EXPECT_NEAR(realFired, 0.5, 1.5 * kStep);
    Time::SetTimeScale(1.0f);
    RunSeconds(0.6);
    // One second passed at time scale 0 without counting, then the full 0.5 s ran: 1.5 on the
    // unscaled clock. Waits end on frame boundaries, hence the tolerance of one and a half steps.
    EXPECT_NEAR(gameFired, 1.5, 1.5 * kStep);
}

TEST_F(CoroutineTest, NoFixedStepsRunAtTimeScaleZero) {
    class Stepper : public Behaviour {
      public:
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto& stepper = world().CreateObject("s").AddComponent<Stepper>();
    RunSeconds(1.0);
    EXPECT_NEAR(stepper.steps, 50, 1);
    Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(stepper.steps, 50, 1);
}

// Has no end of its own, so it runs until something stops it. The counter is 1 from the start plus
// 1 for each frame resumed.
Routine Forever(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

TEST_F(CoroutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0, c = 0;
    const CoroutineHandle ha = host.StartCoroutine(Forever(a));
    host.StartCoroutine(Forever(b));
    Host& other = world().CreateObject("other").AddComponent<Host>();
    other.StartCoroutine(Forever(c));
    RunFrames(2);
    host.StopCoroutine(ha);
    RunFrames(2);
    // Two frames ran before the stop: 1 + 2 = 3. The second routine had four, so 1 + 4 = 5, and c
    // reaches 1 + 6 = 7 because its host is not touched.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host.StopAllCoroutines();
    RunFrames(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 7) << "stopping one host's routines leaves others alone";
}

TEST_F(CoroutineTest, DeactivatingTheHostEndsRoutinesForGoodDisablingDoesNot) {
    int counter = 0;
    host.StartCoroutine(Forever(counter));
    host.SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(counter, 3) << "disabling only the component leaves its routines running";
    host.gameObject().SetActive(false);
    RunFrames(2);
    // Activating the object again does not bring the routine back; it was dropped when the object
    // went inactive.
    host.gameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, DestroyingTheHostEndsItsRoutines) {
    int counter = 0;
    host.StartCoroutine(Forever(counter));
    world().Destroy(host.gameObject());
    RunFrames(3);
    EXPECT_EQ(counter, 2) << "runs once at start and once in the frame the destroy was queued";
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

Routine SelfDeactivating(Behaviour& host, int& counter) {
    ++counter;
    co_await NextFrame{};
    host.gameObject().SetActive(false);  // ends this very routine
    ++counter;                           // still runs: the routine ends at its next wait
    co_await NextFrame{};
    // Not reached: the routine is dropped at the wait above, which leaves the counter at 2.
    ++counter;
}

TEST_F(CoroutineTest, RoutineThatDeactivatesItsHostEndsSafely) {
    int counter = 0;
    host.StartCoroutine(SelfDeactivating(host, counter));
    RunFrames(3);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await WaitForSeconds{0.1f};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child starts inside this wait, in the same call as the parent, and the parent goes on
    // only once the child's own timed wait is over.
    co_await Child(log);
    log.push_back("parent after child");
}

TEST_F(CoroutineTest, AwaitingARoutineWaitsForItToEnd) {
    host.StartCoroutine(Parent(log));
    RunSeconds(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child"}));
}

Routine UntilFlag(const bool& flag, int& doneAt) {
    co_await WaitUntil{[&] { return flag; }};
    doneAt = static_cast<int>(Time::frameCount());
}

TEST_F(CoroutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    int doneAt = -1;
    host.StartCoroutine(UntilFlag(flag, doneAt));
    RunFrames(3);
    EXPECT_EQ(doneAt, -1);
    // Changed between frames, so it is first seen by the check in the fourth frame, which is the
    // number doneAt gets.
    flag = true;
    RunFrames(1);
    EXPECT_EQ(doneAt, 4);
}

Routine Phases(std::vector<std::string>& log) {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame " + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    log.push_back("fixed step");
}

TEST_F(CoroutineTest, EndOfFrameAndFixedStepWaits) {
    class Starter : public Behaviour {
      public:
        explicit Starter(std::vector<std::string>& log) : log_(&log) {}
        void Update() override {
            // Started from inside Update so that the end of the same frame is still to come, which
            // is why the first entry names frame 1. The flag keeps later updates from starting a
            // second routine.
            if (!started_) StartCoroutine(Phases(*log_));
            started_ = true;
        }

      private:
        std::vector<std::string>* log_;
        bool started_ = false;
    };
    world().CreateObject("s").AddComponent<Starter>(log);
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"end of frame 1"}));
    RunFrames(3);  // at 1/90 s a fixed step of 0.02 s comes within two frames
    EXPECT_EQ(log, (std::vector<std::string>{"end of frame 1", "fixed step"}));
}

Routine Throws() {
    // The wait puts the throw into a later frame's resume, so the error comes up inside the
    // scheduler and not in the StartCoroutine call.
    co_await NextFrame{};
    throw std::runtime_error("broken sequence");
}

TEST_F(CoroutineTest, ThrowingRoutineIsEndedAndLogged) {
    Log::Capture capture;
    host.StartCoroutine(Throws());
    RunFrames(2);
    EXPECT_TRUE(capture.Contains("broken sequence"));
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefused) {
    host.gameObject().SetActive(false);
    int counter = 0;
    Log::Capture capture;
    const CoroutineHandle h = host.StartCoroutine(Forever(counter));
    EXPECT_FALSE(h);
    // Even the part before the first wait, which normally runs at once, is skipped; the refusal
    // gives an empty handle and one logged error.
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine::test

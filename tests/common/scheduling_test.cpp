/*
 * Tests delayed tasks, shared wait objects and a stopwatch against the engine's game clock, which
 * moves only when a test runs frames or seconds. A task is tied to the host it was scheduled on
 * and is lost when that host is deactivated or destroyed. The remembered host and the cache of
 * wait objects are reached through static members, so they belong to no single test. Delays and
 * stopwatch alike stand still while the time scale is zero.
 */
#include <gtest/gtest.h>

#include "common/time_count_manager.h"
#include "common/timer.h"
#include "common/yielders.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::test::EngineTest;

class Host : public engine::Behaviour {};

class TimerTest : public EngineTest {
  protected:
    // Made anew in the world of each test before its body runs; the reference must not be used
    // once a test has destroyed the object.
    Host& host = world().CreateObject("host").AddComponent<Host>();
    std::vector<std::string> ran;
};

TEST_F(TimerTest, ZeroDelayRunsOnALaterFrameNotDuringTheCall) {
    Timer::Schedule(host, 0.0f, [&] { ran.push_back("task"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Timer::behaviour.Get(), &host);
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"task"}));
    RunFrames(3);
    EXPECT_EQ(ran.size(), 1u) << "a task runs once";
}

TEST_F(TimerTest, ShorterDelayRunsFirstAndEachRunsAtItsTime) {
    std::vector<float> at;
    // The longer delay is scheduled first, so the order in the list shows the delays at work and
    // not the order of the calls.
    Timer::Schedule(host, 2.0f, [&] {
        ran.push_back("two");
        at.push_back(engine::Time::time());
    });
    Timer::Schedule(host, 1.0f, [&] {
        ran.push_back("one");
        at.push_back(engine::Time::time());
    });
    RunSeconds(2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(at.size(), 2u);
    // A task can run only on a frame, so it may be up to one step late; the extra half step
    // absorbs rounding.
    EXPECT_NEAR(at[0], 1.0f, 1.5f * kStep);
    EXPECT_NEAR(at[1], 2.0f, 1.5f * kStep);
}

TEST_F(TimerTest, TaskScheduledAtTimeScaleZeroWaitsForTheScaleToRise) {
    engine::Time::SetTimeScale(0.0f);
    Timer::Schedule(host, 0.5f, [&] { ran.push_back("task"); });
    RunSeconds(2.0);
    EXPECT_TRUE(ran.empty());
    engine::Time::SetTimeScale(1.0f);
    // The two seconds at scale zero counted for nothing, so the whole delay of 0.5 has to pass
    // now.
    RunSeconds(0.6);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TimerTest, DeactivatingTheHostCancelsForGood) {
    Timer::Schedule(host, 0.5f, [&] { ran.push_back("task"); });
    RunSeconds(0.2);
    host.gameObject().SetActive(false);
    RunSeconds(0.2);
    host.gameObject().SetActive(true);
    // Only 0.2 of the 0.5 had passed before the host went inactive. One more second would be
    // plenty for a task that was merely suspended, so the empty list proves that it was dropped.
    RunSeconds(1.0);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TimerTest, DestroyingTheHostCancels) {
    Timer::Schedule(host, 0.1f, [&] { ran.push_back("task"); });
    world().Destroy(host.gameObject());
    RunSeconds(0.5);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(Timer::behaviour) << "the remembered host reads as none once destroyed";
}

TEST(YieldersTest, SameSecondsShareOneObjectDifferentOnesDoNot) {
    const auto& a = Yielders::Get(0.25f);
    const auto& b = Yielders::Get(0.25f);
    const auto& c = Yielders::Get(0.5f);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    // The object is read after a further Get, so references handed out earlier must stay valid as
    // the cache takes in new values.
    EXPECT_EQ(a.seconds, 0.25f);
    EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
    EXPECT_EQ(&Yielders::FixedUpdate(), &Yielders::FixedUpdate());
}

TEST(YieldersTest, RandomDurationsDoNotGrowTheCacheWithoutBound) {
    // Fetched before the flood of other values, so that it gets its place while the cache has
    // room.
    const auto& recurring = Yielders::Get(0.75f);
    for (int i = 0; i < 5000; ++i) {
        // Gives 5000 different values from 1.0 to just under 1.5, none of them equal to the
        // recurring 0.75.
        const float seconds = 1.0f + static_cast<float>(i) * 1e-4f;
        EXPECT_EQ(Yielders::Get(seconds).seconds, seconds);
    }
    EXPECT_LE(Yielders::CachedCount(), Yielders::kMaxCached);
    EXPECT_EQ(&Yielders::Get(0.75f), &recurring) << "values cached early stay shared";
}

class WaitUser : public engine::Behaviour {};

// The counter is held by reference across the waits, so it has to outlive the coroutine's run.
engine::Routine WaitWithYielders(int& ticks) {
    for (int i = 0; i < 3; ++i) {
        co_await Yielders::Get(0.1f);
        ++ticks;
    }
}

TEST_F(EngineTest, SharedWaitObjectsCanBeAwaitedRepeatedly) {
    int ticks = 0;
    auto& user = world().CreateObject("u").AddComponent<WaitUser>();
    user.StartCoroutine(WaitWithYielders(ticks));
    RunSeconds(0.25);
    // The waits end at about 0.1, 0.2 and 0.3 seconds, so two are over after 0.25 and the third by
    // 0.45.
    EXPECT_EQ(ticks, 2);
    RunSeconds(0.2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(EngineTest, StopwatchLeavesPausedStretchesOut) {
    TimeCountManager watch;
    watch.Start();
    RunSeconds(1.0);
    EXPECT_NEAR(watch.TimePassed(), 1.0f, 1e-3f);
    watch.Pause();
    RunSeconds(2.0);
    EXPECT_NEAR(watch.TimePassed(), 1.0f, 1e-3f) << "frozen while paused";
    watch.Resume();
    RunSeconds(0.5);
    // 1.0 before the pause plus 0.5 after it; the 2 seconds in between are left out.
    EXPECT_NEAR(watch.TimePassed(), 1.5f, 1e-3f);
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(watch.TimePassed(), 1.5f, 1e-3f) << "runs on the scaled game clock";
}

}  // namespace
}  // namespace game

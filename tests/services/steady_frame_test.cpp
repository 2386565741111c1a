// A frame in which no SDK answer is due must not allocate: the services' hooks run every frame
// of the game, so any allocation there would be paid ninety times a second.

#include <gtest/gtest.h>

#include "services_test_support.h"

// The replaced global allocation functions live in their own file (allocation_counter.cpp),
// so the optimiser never sees new and free side by side.
#include "allocation_counter.h"

namespace engine {
namespace {

using services_test::Harness;

TEST(SteadyFrame, ServicesAllocateNothingWhileWaitingOrShowing) {
    ServiceSettings settings;
    settings.ads.showSeconds = 100.0;
    settings.ads.loadSeconds = 50.0;
    settings.remoteConfig.delaySeconds = 50.0;
    settings.analytics.flushSeconds = 1000.0;
    Harness h(settings);
    InstalledServices& s = h.services();
    bool initialised = false;
    s.ads.Initialize("key", [&](const AdSdkConfiguration&) { initialised = true; });
    ASSERT_TRUE(h.FramesUntil([&] { return initialised; }));
    s.ads.script().SucceedNextLoad();
    h.settings().ads.loadSeconds = 0.0;
    s.ads.LoadInterstitial("inter");
    ASSERT_TRUE(h.FramesUntil([&] { return s.ads.IsReady("inter"); }));
    h.settings().ads.loadSeconds = 50.0;
    s.ads.Show("inter", "p");
    s.ads.LoadRewarded("rw");  // pending for a long while
    s.remoteConfig.FetchAndActivate([](bool) {});
    s.device.ShowToast("hello", true);
    s.analytics.LogEvent("buffered");
    h.Frames(5);  // deliver the show callbacks; what is left stays pending

    ::services_test::allocations = 0;
    ::services_test::counting = true;
    h.Frames(90);
    ::services_test::counting = false;
    EXPECT_EQ(::services_test::allocations.load(), 0);
    EXPECT_TRUE(s.ads.IsShowing());
    EXPECT_TRUE(s.device.CurrentToast().has_value());
    EXPECT_TRUE(s.remoteConfig.IsFetchPending());
}

}  // namespace
}  // namespace engine

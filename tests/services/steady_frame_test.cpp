// A frame in which no SDK answer is due must not allocate: the services' hooks run every frame
// of the game, so any allocation there would be paid ninety times a second.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "services_test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

    allocations = 0;
    counting = true;
    h.Frames(90);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(s.ads.IsShowing());
    EXPECT_TRUE(s.device.CurrentToast().has_value());
    EXPECT_TRUE(s.remoteConfig.IsFetchPending());
}

}  // namespace
}  // namespace engine

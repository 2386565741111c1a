/*
 * Tests the device service: which links it agrees to open, how it starts the opener program, and
 * its toasts, sharing, vibration and settings. Link tests go through RecordingDevice, which swaps
 * the spawner for one that stores the argument list, so no browser starts. One test uses the real
 * spawner with harmless commands. Toast tests move the harness clock and check what is left of the
 * duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;

TEST(UrlCheck, AcceptsStoreAndWebLinksAndRefusesEverythingElse) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // The scheme is matched without regard to case and must be followed by // and a host. Shell
    // characters, spaces, control characters, non-ASCII letters and broken % escapes are refused,
    // as is a very long link. The case with \0 passes its length, 23, because a plain literal
    // would end at the zero byte and lose the part being tested.
    const Case cases[] = {
        {"https://store.example.invalid/app/survival-days", true},
        {"http://example.com", true},
        {"HTTPS://example.com/a?id=com.x.y&hl=en#top", true},
        {"market://details?id=com.example.survivaldays", true},
        {"https://example.com/a%20b", true},
        {"https://example.com/$(reboot)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a;rm -rf ~", false},
        {"https://example.com/a|cat", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\nb", false},
        {std::string("https://example.com/a\0b", 23), false},
        {"https://example.com/'quoted'", false},
        {"https://example.com/a%2", false},
        {"https://example.com/a%zz", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {"https:example.com", false},
        {"https:///path-only", false},
        {"market://", false},
        {"", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
        {"https://exämple.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // UrlRefusal returns the reason as text, and an empty string means the link is allowed;
        // the reason is printed if a case fails.
        EXPECT_EQ(UrlRefusal(c.url).empty(), c.allowed) << UrlRefusal(c.url);
    }
}

// A device in a windowed run whose program starts are recorded instead of made.
struct RecordingDevice {
    // The spawner keeps a pointer to this object, so a rig must stay where it was built and not be
    // copied or moved.
    explicit RecordingDevice(bool headless = false, bool openUrls = true)
        : harness(Settings(openUrls), headless) {
        harness.services().device.SetSpawner([this](std::span<const std::string> argv) {
            // The span only views the caller's strings, so they are copied to outlive the call.
            spawned.emplace_back(argv.begin(), argv.end());
            // Reports a successful start, which OpenURL passes on as its own result.
            return true;
        });
    }
    static ServiceSettings Settings(bool openUrls) {
        ServiceSettings s;
        s.device.openUrls = openUrls;
        s.store.url = "market://details?id=com.example.survivaldays";
        return s;
    }
    Device& device() { return harness.services().device; }

    Harness harness;
    std::vector<std::vector<std::string>> spawned;
};

TEST(Device, OpenUrlStartsTheOpenerWithTheUrlAsItsOnlyArgument) {
    RecordingDevice rig;
    const std::string url = "https://example.com/a?id=1&b=2#x";
    EXPECT_TRUE(rig.device().OpenURL(url));
    EXPECT_TRUE(rig.device().OpenStorePage());
    ASSERT_EQ(rig.spawned.size(), 2u);
    // The link stays one argument, & and # included, because it is handed over as a list entry and
    // not as part of a command line.
    EXPECT_EQ(rig.spawned[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_EQ(rig.spawned[1], (std::vector<std::string>{
                                  "xdg-open", "market://details?id=com.example.survivaldays"}));
}

TEST(Device, OpenUrlNeverStartsAnythingWhenRefusedHeadlessOrSwitchedOff) {
    struct Case {
        const char* name;
        bool headless;
        bool openUrls;
        const char* url;
        int errors;
    };
    // A refused link counts as an error. Running headless or with links switched off is a normal
    // state, so it logs no error but still mentions the call.
    const Case cases[] = {
        {"refused url", false, true, "https://x.com/$(touch /tmp/owned)", 1},
        {"refused scheme", false, true, "file:///etc/passwd", 1},
        {"headless", true, true, "https://example.com", 0},
        {"switched off", false, false, "https://example.com", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice rig(c.headless, c.openUrls);
        Log::Capture log;
        EXPECT_FALSE(rig.device().OpenURL(c.url));
        EXPECT_TRUE(rig.spawned.empty());
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        EXPECT_TRUE(log.Contains("OpenURL"));
    }
}

TEST(Device, RealSpawnerStartsAProgramAndReportsAMissingOne) {
    Log::Capture log;
    EXPECT_TRUE(SpawnDetached(std::vector<std::string>{"true"}));
    // A program that cannot be found has to come back to the caller as false, with the one error
    // counted below.
    EXPECT_FALSE(SpawnDetached(std::vector<std::string>{"sd-no-such-program-here"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ReapSpawnedChildren();
}

TEST(Device, VibrationIsLogged) {
    Harness h;
    Log::Capture log;
    h.services().device.Vibrate(50);
    EXPECT_TRUE(log.Contains("vibrate 50 ms"));
    EXPECT_EQ(h.services().device.VibrationCount(), 1);
}

TEST(Device, ToastStaysForItsDurationAndANewOneReplacesIt) {
    Harness h;
    Device& device = h.services().device;
    EXPECT_FALSE(device.CurrentToast().has_value());
    Log::Capture log;
    device.ShowToast("Saved");
    EXPECT_TRUE(log.Contains("Saved"));
    ASSERT_TRUE(device.CurrentToast().has_value());
    EXPECT_EQ(device.CurrentToast()->text, "Saved");
    EXPECT_DOUBLE_EQ(device.CurrentToast()->secondsLeft, Device::kShortToastSeconds);
    h.Seconds(Device::kShortToastSeconds - 0.1);
    ASSERT_TRUE(device.CurrentToast().has_value());
    // The tolerance of 0.02 allows for time that advances in whole frames.
    EXPECT_NEAR(device.CurrentToast()->secondsLeft, 0.1, 0.02);
    device.ShowToast("Long one", true);
    // The new toast starts with its full long duration. After the short duration plus 0.1 it must
    // still be there; the next step brings the total to the long duration plus 0.1, when it must
    // be gone.
    h.Seconds(Device::kShortToastSeconds + 0.1);
    ASSERT_TRUE(device.CurrentToast().has_value());
    EXPECT_EQ(device.CurrentToast()->text, "Long one");
    h.Seconds(Device::kLongToastSeconds - Device::kShortToastSeconds);
    EXPECT_FALSE(device.CurrentToast().has_value());
}

TEST(Device, ShareShowsTheSettingsTextWithTheStoreLink) {
    ServiceSettings s;
    s.store.shareText = "Play with me!";
    s.store.url = "https://store.example.invalid/x";
    Harness h(s);
    Device& device = h.services().device;
    device.Share();
    ASSERT_TRUE(device.CurrentToast().has_value());
    EXPECT_TRUE(device.CurrentToast()->isShare);
    // Without an argument the text is the settings' share text, a space and the store link. A
    // custom text, as below, is used as given and gets no link.
    EXPECT_EQ(device.CurrentToast()->text, "Play with me! https://store.example.invalid/x");
    device.Share("custom");
    EXPECT_EQ(device.CurrentToast()->text, "custom");
}

TEST(Device, PlatformReachabilityAndBuildComeFromTheSettings) {
    ServiceSettings s;
    s.device.networkReachable = false;
    s.device.developmentBuild = true;
    Harness h(s);
    EXPECT_EQ(Device::PlatformName(), "linux");
    EXPECT_FALSE(h.services().device.IsNetworkReachable());
    EXPECT_TRUE(h.services().device.IsDevelopmentBuild());
    // The service reads the setting at each call, so a change made while running shows up in the
    // next answer.
    h.settings().device.networkReachable = true;
    EXPECT_TRUE(h.services().device.IsNetworkReachable());
}

}  // namespace
}  // namespace engine

/*
 * Drives the simulated app open ad service through initialising, loading, showing and closing,
 * with the harness clock standing in for real time. The fixture's callbacks append a word to
 * `events`, so a test can compare the exact order of what was reported. Answers arrive on a later
 * frame and not inside the call that caused them, which is why tests run frames between an action
 * and its check. Init() comes first, then a load, then Show().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/app_open_ads.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;
using services_test::kFrame;

class AppOpenAdsTest : public testing::Test {
  protected:
    AppOpenAdsTest() : harness(Settings()) {
        ads().onPresented = [this] { events.push_back("presented"); };
        ads().onImpression = [this] { events.push_back("impression"); };
        ads().onPaid = [this](const AdValue& value) {
            events.push_back("paid");
            paid = value;
        };
        ads().onFailedToPresent = [this](const AdError& error) {
            events.push_back("failed_to_present");
            presentError = error;
        };
        ads().onDismissed = [this] { events.push_back("dismissed"); };
    }
    // Static because the constructor calls it to build `harness`, before the other members exist.
    static ServiceSettings Settings() {
        ServiceSettings s;
        s.ads.initSeconds = 0.1;
        s.ads.loadSeconds = 1.0;
        s.ads.showSeconds = 4.0;
        s.ads.revenueAppOpen = 0.0123;
        return s;
    }
    AppOpenAdService& ads() { return harness.services().appOpen; }
    void Init() {
        bool ready = false;
        ads().Initialize([&] { ready = true; });
        // The callback must not run inside Initialize(); it is due only after frames have passed.
        EXPECT_FALSE(ready);
        ASSERT_TRUE(harness.FramesUntil([&] { return ready; }));
    }
    // `answered` tells a reply from a wait that ran out; a reply carries either an ad or an error.
    struct LoadResult {
        bool answered = false;
        std::optional<AppOpenAd> ad;
        std::optional<AdError> error;
    };
    LoadResult LoadAndWait(const std::string& unit) {
        LoadResult result;
        // The lambda writes to the local `result` by reference, so the wait below has to finish
        // before the function returns.
        ads().Load(unit, ScreenOrientation::Portrait,
                   [&](std::optional<AppOpenAd> ad, std::optional<AdError> error) {
                       result = {true, std::move(ad), std::move(error)};
                   });
        EXPECT_FALSE(result.answered);
        harness.FramesUntil([&] { return result.answered; });
        return result;
    }

    Harness harness;
    std::vector<std::string> events;
    AdValue paid;
    AdError presentError;
};

TEST_F(AppOpenAdsTest, LoadCompletesWithAnAdAfterTheLoadTime) {
    Init();
    const double start = harness.Now();
    const LoadResult result = LoadAndWait("aoa");
    // The load time is 1.0 second; two frames of slack cover delivery on a frame and not at the
    // exact moment.
    EXPECT_NEAR(harness.Now() - start, 1.0, 2 * kFrame);
    ASSERT_TRUE(result.ad.has_value());
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(result.ad->adUnitId, "aoa");
    EXPECT_EQ(result.ad->orientation, ScreenOrientation::Portrait);
    EXPECT_TRUE(ads().IsAdAvailable());
}

TEST_F(AppOpenAdsTest, LoadFailsWithAnErrorAndNoAd) {
    // Changed after the services were built, yet it still takes effect, because the harness hands
    // out the live settings.
    harness.settings().ads.fillRate = 0.0;
    Init();
    const LoadResult result = LoadAndWait("aoa");
    ASSERT_TRUE(result.answered);
    EXPECT_FALSE(result.ad.has_value());
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->code, AdErrorCode::NoFill);
    EXPECT_FALSE(ads().IsAdAvailable());
}

TEST_F(AppOpenAdsTest, ShowPresentsPaysAndIsDismissedAfterItsDuration) {
    Init();
    LoadAndWait("aoa");
    ads().Show();
    // Show() changes the state at once, but its callbacks wait for the next frame.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_FALSE(ads().IsAdAvailable());  // used up
    harness.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression", "paid"}));
    EXPECT_EQ(paid.currencyCode, "USD");
    // Micros are millionths of the currency unit: 0.0123 * 1,000,000 = 12300.
    EXPECT_EQ(paid.valueMicros, 12300);
    EXPECT_DOUBLE_EQ(paid.Value(), 0.0123);
    // One frame has already run, so this stops two frames short of the 4 seconds. The three frames
    // below then end one frame past them.
    harness.Seconds(4.0 - 3 * kFrame);
    EXPECT_TRUE(ads().IsShowing());
    harness.Frames(3);
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_EQ(events.back(), "dismissed");
}

TEST_F(AppOpenAdsTest, ShowWithoutAnAdOrWithAScriptedFailureFailsToPresent) {
    Init();
    ads().Show();
    harness.Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed_to_present"});
    EXPECT_EQ(presentError.code, AdErrorCode::AdNotReady);

    events.clear();
    LoadAndWait("aoa");
    // The scripted failure hits the next show even though an ad is loaded, and "presented" must
    // not be reported before it.
    ads().script().FailNextShow({AdErrorCode::DisplayFailed, "no window"});
    ads().Show();
    harness.Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed_to_present"});
    EXPECT_EQ(presentError.code, AdErrorCode::DisplayFailed);
    EXPECT_FALSE(ads().IsShowing());
}

TEST_F(AppOpenAdsTest, UserCanLeaveTheAdAtOnce) {
    Init();
    LoadAndWait("aoa");
    ads().Show();
    harness.Frames(1);
    EXPECT_TRUE(ads().CanClose());
    ads().CloseShowingAd();
    // Closing ends the showing state immediately, while "dismissed" is queued for the next frame;
    // until then "paid" remains the last event.
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_EQ(events.back(), "paid");
    harness.Frames(1);
    EXPECT_EQ(events.back(), "dismissed");
}

}  // namespace
}  // namespace engine

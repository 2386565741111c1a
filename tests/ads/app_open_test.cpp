/*
 * Checks when coming back to the app shows an app-open ad. Each test starts the engine with an
 * app-open manager, lets an ad load and then plays a pause and a return, varying the time away and
 * the flags that can hold the ad back.
 */
#include <gtest/gtest.h>

#include "ads/app_open_ad_manager.h"
#include "tests/ads/ads_fixture.h"

namespace game::test {
namespace {

class AppOpenTest : public AdsTest {
  protected:
    void StartWithAppOpen() {
        Start();
        engine::GameObject& go = engine->world().CreateObject("AppOpen");
        go.AddComponent<AppOpenAdManager>().AD_UNIT_ID = settings.ads.appOpenUnit;
        Run(1.0);  // initialised and loaded
        GameManager::ins->isFirstOpen_FormHome = true;
    }
    bool ShowsAfterAway(double seconds) {
        engine->SendApplicationPause(true);
        engine->Frame(seconds);  // the first frame back carries the time away
        engine->SendApplicationPause(false);
        // Either the service or the manager reporting an ad counts as shown.
        return services->appOpen.IsShowing() || AppOpenAdManager::Instance->isShowingAd;
    }
    AppOpenAdManager& manager() { return *AppOpenAdManager::Instance; }
};

TEST_F(AppOpenTest, ReturnAfterTheThresholdShowsAnAdAndJustBeforeDoesNot) {
    StartWithAppOpen();
    ASSERT_TRUE(manager().IsAdAvailable());
    EXPECT_FALSE(ShowsAfterAway(14.9));
    // The threshold is inclusive: exactly 15.0 s is enough, and showing the ad sets timeAOA back
    // to 0.
    EXPECT_TRUE(ShowsAfterAway(15.0));
    EXPECT_EQ(GameManager::ins->timeAOA, 0);
}

TEST_F(AppOpenTest, AReturnFromARewardedVideoShowsNothingAndClearsTheFlag) {
    StartWithAppOpen();
    max().showingVideoAds = true;
    EXPECT_FALSE(ShowsAfterAway(60.0));
    EXPECT_FALSE(max().showingVideoAds);
}

TEST_F(AppOpenTest, NothingBeforeTheLoadingFormHasShown) {
    StartWithAppOpen();
    GameManager::ins->isFirstOpen_FormHome = false;
    EXPECT_FALSE(ShowsAfterAway(60.0));
}

TEST_F(AppOpenTest, ASecondAdWithinFifteenSecondsOfTheLastIsHeldBack) {
    StartWithAppOpen();
    ASSERT_TRUE(ShowsAfterAway(20.0));
    Run(8.0);  // the first ad closes by itself and the next one loads
    ASSERT_TRUE(manager().IsAdAvailable());
    // Eight seconds of frames and one second away make about 9 s, short of 15, so a loaded ad
    // alone is not enough.
    EXPECT_FALSE(ShowsAfterAway(1.0)) << "timeAOA counts real seconds since the last one";
}

}  // namespace
}  // namespace game::test

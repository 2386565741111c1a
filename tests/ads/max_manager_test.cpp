/*
 * Checks how requests for interstitials, rewarded ads and banners end, and that the caller is
 * released in each case. Most tests run one second first, which covers 0.1 s of initialising and
 * 0.5 s of loading. They then request an ad with counting callbacks and run past the 2 s show time
 * before reading the counters.
 */
#include <gtest/gtest.h>

#include "tests/ads/ads_fixture.h"

namespace game::test {
namespace {

TEST_F(AdsTest, FirstInterstitialShowsAndASecondWithinTheGapFinishesAtOnce) {
    Start();
    Run(1.0);  // SDK initialised, ads loaded
    int finished = 0;
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 0) << "the ad is on screen";
    EXPECT_TRUE(network().IsShowing());
    EXPECT_EQ(EventCount("ads_inter_show"), 1);
    Run(2.5);  // the ad closes by itself headless
    EXPECT_EQ(finished, 1);

    // The next request comes 7.5 s after the first ad was shown. The 11 s further down bring that
    // to 18.5 s, or about 16.5 s after it closed, so the gap has passed whichever end it is
    // measured from.
    Run(5.0);
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 2) << "within 15 s of the last one: no ad, the caller goes on";
    EXPECT_EQ(EventCount("ads_inter_show"), 1);
    Run(11.0);
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(EventCount("ads_inter_show"), 2);
    Run(2.5);
    EXPECT_EQ(finished, 3) << "each request finishes exactly once";
}

TEST_F(AdsTest, RewardGrantedOnCloseAndBlocksInterstitialsForTheGap) {
    Start();
    Run(1.0);
    int rewarded = 0, failed = 0;
    EXPECT_TRUE(max().ShowRewardedAd(
        "Revive", [&] { ++rewarded; }, [&] { ++failed; }));
    // Set as soon as the ad is requested; a return to the app during the video relies on it to
    // hold back an app-open ad.
    EXPECT_TRUE(max().showingVideoAds);
    Run(2.5);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    int finished = 0;
    // The rewarded ad ended about half a second ago, so the gap applies, yet the callback still
    // runs at once.
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(EventCount("ads_inter_show"), 0);
}

TEST_F(AdsTest, ClosingARewardedAdEarlyFailsAndClearsTheShowingFlag) {
    Start();
    Run(1.0);
    int rewarded = 0, failed = 0;
    ASSERT_TRUE(max().ShowRewardedAd(
        "Revive", [&] { ++rewarded; }, [&] { ++failed; }));
    // Well short of the 2 s show time, so the reward has not been earned when the ad is closed.
    Run(0.3);
    network().CloseShowingAd();
    Run(0.2);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(max().showingVideoAds);
}

TEST_F(AdsTest, NoAdReadyReturnsFalseAndRunsOnlyTheGivenFailure) {
    // With no fill, no load succeeds, so the second of running leaves nothing ready.
    settings.ads.fillRate = 0.0;
    Start();
    Run(1.0);
    // The failure callback is optional; without one the false return is the only sign.
    EXPECT_FALSE(max().ShowRewardedAd("MultiReward_EndGame", [] { FAIL(); }));
    int failed = 0;
    EXPECT_FALSE(max().ShowRewardedAd(
        "Revive", [] { FAIL(); }, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    int finished = 0;
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsTest, DisplayFailureReportsAnEmptyPlacementAndReleasesTheCaller) {
    Start();
    Run(1.0);
    network().script().FailNextShow({engine::AdErrorCode::Internal, "broken"});
    int failed = 0;
    // The request is accepted and returns true; the failure arrives later, through the callback.
    EXPECT_TRUE(max().ShowRewardedAd(
        "Revive", [] { FAIL(); }, [&] { ++failed; }));
    Run(0.2);
    EXPECT_EQ(failed, 1);
    bool found = false;
    for (const auto& e : services->analytics.RecentEvents()) {
        if (e.name != "ads_reward_fail") continue;
        found = true;
        // The size is checked before params[0] is read.
        ASSERT_EQ(e.params.size(), 3u);
        EXPECT_EQ(std::get<std::string>(e.params[0].value), "");
    }
    EXPECT_TRUE(found);
}

TEST_F(AdsTest, NoAdsHoldsBackInterstitialsAndBannerButNotRewards) {
    Start();
    Run(1.0);
    DataManager::ins->gameSave.isNoAds = true;
    int finished = 0;
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // Hidden first, so that a banner already on screen cannot be mistaken for one that ShowBanner
    // put there.
    max().HideBanner();
    max().ShowBanner();
    EXPECT_FALSE(max().isBannerShowing);
    ASSERT_NE(network().Banner(settings.ads.android.banner), nullptr);
    EXPECT_FALSE(network().Banner(settings.ads.android.banner)->visible);
    int rewarded = 0;
    EXPECT_TRUE(max().ShowRewardedAd("SkinHair", [&] { ++rewarded; }));
    Run(2.5);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsTest, SkipAdsGrantsRewardsAtOnce) {
    // Must be set before Start, which copies it into GameManager. The 0.1 s run is too short for
    // any ad to load, so the reward cannot depend on one.
    skipAds = true;
    Start();
    Run(0.1);
    int rewarded = 0, finished = 0;
    EXPECT_TRUE(max().ShowRewardedAd("Revive", [&] { ++rewarded; }));
    EXPECT_EQ(rewarded, 1);
    max().ShowInterstitial("", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsTest, FailedLoadsRetryWithGrowingDelaysCappedAt64Seconds) {
    settings.ads.fillRate = 0.0;
    Start();
    // Every rewarded load request is reported as "ads_inter_load"; note when each is made.
    std::vector<double> at;
    std::size_t seen = 0;
    // The seven gaps add up to 190 s of delays and 3.5 s of loading, so 260 s leaves room for the
    // eight requests needed.
    for (int i = 0; i < static_cast<int>(260 / kStep); ++i) {
        engine->Frame(kStep);
        int loads = EventCount("ads_inter_load");
        while (static_cast<std::size_t>(loads) > seen) {
            at.push_back(engine->clock().time());
            ++seen;
        }
    }
    ASSERT_GE(at.size(), 8u);
    // The delay doubles after each failure until it reaches 64 s and then stays there.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) {
        // Each gap is the retry delay plus the load's own half second.
        EXPECT_NEAR(at[i + 1] - at[i], expected[i] + settings.ads.loadSeconds, 0.1) << i;
    }
}

}  // namespace
}  // namespace game::test

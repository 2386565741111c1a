/*
 * Checks that each paid impression is reported at once and also added to a sum per ad format,
 * which is sent when it is large enough or a new day has begun. The wall clock is overridden, so
 * tests move the date with SetNow while frames run as usual.
 */
#include <gtest/gtest.h>

#include "ads/analytics_revenue_ads.h"
#include "platform/core/wall_clock.h"
#include "tests/ads/ads_fixture.h"

namespace game::test {
namespace {

class RevenueTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The clock is set before Start, so that start-up already sees the fixed time.
        SetNow({2026, 5, 10, 12, 0, 0});
        Start();
        Run(0.1);
    }
    void TearDown() override {
        // The override captures this fixture and must be gone before the fixture is destroyed.
        engine::WallClock::Override({});
        AdsTest::TearDown();
    }
    void SetNow(engine::CalendarTime t) {
        now = t;
        engine::WallClock::Override([this] { return now; });
    }
    static ImpressionData Impression(double revenue, const char* format = "interstitial") {
        return {"US", "StandInNetwork", "unit-1", "placement-1", revenue, format};
    }
    std::vector<double> Values(std::string_view event) const {
        std::vector<double> values;
        for (const auto& e : services->analytics.RecentEvents()) {
            if (e.name != event) continue;
            for (const auto& p : e.params) {
                // std::get throws if the parameter holds another type, so a "value" that is not a
                // double fails the test.
                if (p.name == "value") values.push_back(std::get<double>(p.value));
            }
        }
        return values;
    }
    engine::CalendarTime now;
};

TEST_F(RevenueTest, ImpressionsAreReportedAtOnceAndSummedUpToTheThreshold) {
    AnalyticsRevenueAds::SendEvent(Impression(0.3), AdFormat::interstitial);
    EXPECT_TRUE(Values("ad_impression_threshold").empty());
    // 0.3 alone stays in the cache; 0.3 + 0.8 = 1.1 crosses the threshold, sends the sum and
    // empties the cache.
    AnalyticsRevenueAds::SendEvent(Impression(0.8), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_rocket"), (std::vector<double>{0.3, 0.8}));
    const auto summed = Values("ad_impression_threshold");
    ASSERT_EQ(summed.size(), 1u);
    EXPECT_NEAR(summed[0], 1.1, 1e-6);
    EXPECT_EQ(AnalyticsRevenueAds::GetRevenueCache(AdFormat::interstitial), 0.0f);
}

TEST_F(RevenueTest, FormatsKeepSeparateSumsAndTheirOwnKeys) {
    AnalyticsRevenueAds::SendEvent(Impression(0.4, "video_reward"), AdFormat::video_rewarded);
    EXPECT_FLOAT_EQ(AnalyticsRevenueAds::GetRevenueCache(AdFormat::video_rewarded), 0.4f);
    EXPECT_EQ(AnalyticsRevenueAds::GetRevenueCache(AdFormat::interstitial), 0.0f);
    // The sum is stored under "revenueAd" followed by the format's name, so renaming a format
    // would cut it off from its saved sum.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("revenueAdvideo_rewarded"));
    const auto& last = services->analytics.RecentEvents().back();
    ASSERT_EQ(last.params.size(), 8u);
    EXPECT_EQ(last.params[0].name, "ad_platform");
    // This text comes from the impression, "video_reward", and not from the enum name,
    // "video_rewarded".
    EXPECT_EQ(std::get<std::string>(last.params.back().value), "video_reward");
}

TEST_F(RevenueTest, AWholeDaySinceTheLastSummedReportSendsItWhateverTheRevenue) {
    SetNow({2026, 5, 10, 23, 59, 0});
    AnalyticsRevenueAds::SendEvent(Impression(1.5), AdFormat::interstitial);  // summed at 23:59
    ASSERT_EQ(Values("ad_impression_threshold").size(), 1u);
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 1u) << "same day, below the threshold";
    // Only two minutes after the summed report, but on a new date: this rule counts calendar days,
    // and an amount far below the threshold is sent.
    SetNow({2026, 5, 11, 0, 1, 0});
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 2u);
}

TEST_F(RevenueTest, DayRuleTable) {
    EXPECT_FALSE(AnalyticsRevenueAds::CheckConditionDay("", 1));
    // A date that cannot be read counts as due.
    EXPECT_TRUE(AnalyticsRevenueAds::CheckConditionDay("not a date", 1));
    EXPECT_FALSE(AnalyticsRevenueAds::CheckConditionDay("10/05/2026 00:00:01", 1));
    // Yesterday is one day back, which meets a minimum of 1 but not the 2 asked for on the next
    // line.
    EXPECT_TRUE(AnalyticsRevenueAds::CheckConditionDay("09/05/2026 12:00:00", 1));
    EXPECT_FALSE(AnalyticsRevenueAds::CheckConditionDay("09/05/2026 12:00:00", 2));
}

TEST_F(RevenueTest, PaidAdsReachTheReportThroughTheAdManager) {
    Run(1.0);
    max().ShowInterstitial("", [] {});
    // The ad runs for 2 s, so the revenue is reported while it is still on screen.
    Run(0.2);
    EXPECT_EQ(Values("ad_impression_rocket").size(), 1u);
}

}  // namespace
}  // namespace game::test

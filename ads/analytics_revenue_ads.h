#pragma once
// Reports the revenue of every paid interstitial and rewarded impression: one event at once, and
// one summed event each time the revenue gathered for a format reaches the threshold or enough
// days have passed. The sums survive restarts in the preference store.

#include <string>
#include <string_view>

#include "ads/max_manager.h"

namespace game {

struct AnalyticsRevenueAds {
    // The fixed lower-case name of the ad-mediation platform, sent as "ad_platform".
    static constexpr std::string_view kPlatform = "mediation";

    static void SendEvent(const ImpressionData& data, AdFormat type);

    static float GetRevenueCache(AdFormat type);
    static void SetRevenueCache(AdFormat type, float revenue);
    // The local time of the last summed report ("dd/MM/yyyy HH:mm:ss"), now when none is stored.
    static std::string GetTimeLogin(AdFormat type);
    static void SetTimeLogin(AdFormat type, std::string_view time);
    // Whether `maxDays` whole days have passed since the midnight that began the stored date;
    // an empty text gives false, an unreadable one true.
    static bool CheckConditionDay(std::string_view stringTimeCheck, int maxDays);
};

}  // namespace game

/*
 * Each paid impression goes out as one event at once, and its revenue is added to a sum kept per
 * ad format in PlayerPrefs. SendEvent then sends that sum as a second event if it has reached the
 * threshold or the stored date is old enough, and starts both sum and date afresh. The two formats
 * use separate keys, so neither touches the other's progress. Both limits come from DataManager
 * and are 1 when there is none.
 */
#include "ads/analytics_revenue_ads.h"

#include <chrono>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/services/analytics.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_save.h"

namespace game {
namespace {

// The storage keys use the enum member names.
std::string_view MemberName(AdFormat type) {
    return type == AdFormat::interstitial ? "interstitial" : "video_rewarded";
}

// The result names saved data: changing this text or MemberName would leave a player's gathered
// sum behind under the old key.
std::string RevenueKey(AdFormat type) {
    return "revenueAd" + std::string(MemberName(type));
}
std::string TimeKey(AdFormat type) {
    return "time_login_check_rev" + std::string(MemberName(type));
}

// Reads the calendar fields as if they were UTC, so a result means something only when subtracted
// from another one made here.
double SecondsOf(const engine::CalendarTime& t) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    return static_cast<double>(duration_cast<seconds>(day.time_since_epoch()).count()) +
           t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

void Report(std::string_view event, const ImpressionData& data, double value) {
    if (!engine::Engine::HasCurrent()) return;
    auto* analytics = engine::Engine::Current().Get<engine::AnalyticsService>();
    if (analytics == nullptr) return;
    // Revenue is reported even where other events are held back (development builds).
    analytics->LogEvent(event,
                        {{"ad_platform", std::string(AnalyticsRevenueAds::kPlatform)},
                         {"ad_source", data.NetworkName},
                         {"ad_unit_name", data.AdUnitIdentifier},
                         {"currency", std::string("USD")},
                         {"value", value},
                         {"placement", data.Placement},
                         {"country_code", data.CountryCode},
                         {"ad_format", data.AdFormat}},
                        engine::Suppression::Bypass);
}

// The low 32 bits of a 64-bit setting, as a signed integer.
int Low32(std::int64_t value) {
    // Higher bits are dropped, not clamped: 4294967301 (2^32 + 5) gives 5.
    return static_cast<int>(static_cast<std::int32_t>(value));
}

}  // namespace

float AnalyticsRevenueAds::GetRevenueCache(AdFormat type) {
    return engine::PlayerPrefs::GetFloat(RevenueKey(type), 0.0f);
}

void AnalyticsRevenueAds::SetRevenueCache(AdFormat type, float revenue) {
    engine::PlayerPrefs::SetFloat(RevenueKey(type), revenue);
    engine::PlayerPrefs::Save();
}

std::string AnalyticsRevenueAds::GetTimeLogin(AdFormat type) {
    return engine::PlayerPrefs::GetString(TimeKey(type), FormatDate(engine::WallClock::Now()));
}

void AnalyticsRevenueAds::SetTimeLogin(AdFormat type, std::string_view time) {
    engine::PlayerPrefs::SetString(TimeKey(type), time);
    engine::PlayerPrefs::Save();
}

bool AnalyticsRevenueAds::CheckConditionDay(std::string_view stringTimeCheck, int maxDays) {
    if (stringTimeCheck.empty()) return false;
    const auto stored = ParseDate(stringTimeCheck);
    if (!stored) return true;
    engine::CalendarTime midnight = *stored;
    midnight.hour = midnight.minute = midnight.second = 0;
    // Counting from midnight makes the calendar date matter more than the hour. A time stored at
    // 22:00 and checked at 01:00 the next night gives 25 h / 24 h = 1.04 days, enough for a
    // maxDays of 1 after only three hours.
    const double days = (SecondsOf(engine::WallClock::Now()) - SecondsOf(midnight)) / 86400.0;
    return days >= static_cast<double>(maxDays);
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    Report("ad_impression_rocket", data, data.Revenue);
    const DataManager* dm = DataManager::ins.Get();
    const int threshold = dm ? Low32(dm->min_value_revenue) : 1;
    const int maxDays = dm ? Low32(dm->config_max_day_send_revenue) : 1;
    const float cache = GetRevenueCache(type);
    // The sum includes the present impression. With a threshold of 1 and 0.7 stored, a revenue of
    // 0.4 reports 1.1 and stores 0, while 0.2 stores 0.9 unless the date check passes.
    const double gathered = static_cast<double>(cache) + data.Revenue;
    if (gathered >= threshold || CheckConditionDay(GetTimeLogin(type), maxDays)) {
        Report("ad_impression_threshold", data, gathered);
        SetRevenueCache(type, 0.0f);
        SetTimeLogin(type, FormatDate(engine::WallClock::Now()));
    } else {
        SetRevenueCache(type, static_cast<float>(gathered));
    }
}

}  // namespace game

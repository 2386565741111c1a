#pragma once
// Stand-in for the analytics SDK: events and user properties are written to `analytics.jsonl`
// in the data folder, one JSON object a line:
//
//   {"t":"2026-01-02T03:04:05.678Z","frame":812,"event":"level_start",
//    "params":{"name_game":"glass","total_level":3},"user":{"days_played":"2"}}
//
// Parameters keep the order they were given in; "user" holds the user properties set so far,
// in the order they were first set. Names follow the SDK rules (analytics_names.h): an invalid
// event or property name is logged as an error and the call dropped; an invalid parameter is
// dropped alone. The file is bounded and rotated (rotating_line_file.h) and written every few
// seconds, on Flush(), and when the app pauses or quits.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/rotating_line_file.h"
#include "platform/services/service_config.h"

namespace engine {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

// Whether an event honours the "suppressed" switch of development builds. Revenue events are
// reported even there.
enum class Suppression : std::uint8_t { Honour, Bypass };

// One event as it was written.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    std::uint64_t frame = 0;
    std::string line;  // the JSON line in the file, without its '\n'
};

class AnalyticsService : public Subsystem {
  public:
    static constexpr std::size_t kRecentCapacity = 256;
    static constexpr int kHookOrder = 1000;
    static constexpr std::string_view kFileStem = "analytics";
    static constexpr std::string_view kFileExtension = ".jsonl";

    AnalyticsService(Engine& engine, const ServiceConfig& config);
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // True when the event was recorded.
    bool LogEvent(std::string_view name, std::span<const AnalyticsParam> params = {},
                  Suppression suppression = Suppression::Honour);
    bool LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params,
                  Suppression suppression = Suppression::Honour) {
        return LogEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()),
                        suppression);
    }
    bool SetUserProperty(std::string_view name, std::string_view value);

    // Writes buffered lines now (the game calls it when it pauses; quitting flushes too).
    void Flush();

    bool Suppressed() const { return config_.settings.analytics.suppressed; }
    // The last events written, oldest first, at most kRecentCapacity.
    const std::deque<AnalyticsEvent>& RecentEvents() const { return recent_; }
    const std::vector<std::pair<std::string, std::string>>& UserProperties() const {
        return userProperties_;
    }
    std::filesystem::path FilePath() const { return file_.CurrentPath(); }
    std::filesystem::path RotatedFilePath(int number) const { return file_.RotatedPath(number); }

  private:
    void Tick();
    std::string BuildLine(std::string_view name, std::span<const AnalyticsParam> params) const;

    Engine& engine_;
    const ServiceConfig& config_;
    HookId hook_ = 0;
    RotatingLineFile file_;
    double lastFlush_ = 0.0;
    bool suppressionNoted_ = false;
    std::vector<std::pair<std::string, std::string>> userProperties_;
    std::deque<AnalyticsEvent> recent_;
};

}  // namespace engine

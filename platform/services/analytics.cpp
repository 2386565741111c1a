/*
 * Checks each event, turns it into one line of JSON and appends that to a buffered rotating file,
 * with a copy kept in a bounded in-memory history. LogEvent runs the steps in order: name check,
 * suppression, parameter filtering, BuildLine, append. User properties are shared state: BuildLine
 * copies the current set into each line, so a property affects only events logged after it. Tick,
 * hooked to the end of the frame, flushes the buffer by elapsed real time.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/analytics_names.h"

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Seconds and milliseconds come from the same clock reading, so they belong to one instant. The
// fraction is padded to three digits: 7 ms prints as ".007Z".
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", std::string_view(text, n), millis);
}

// The parameters that pass the SDK rules, in their order; the others are logged.
std::vector<AnalyticsParam> AcceptedParams(std::string_view event,
                                           std::span<const AnalyticsParam> params) {
    std::vector<AnalyticsParam> accepted;
    accepted.reserve(std::min(params.size(), kMaxAnalyticsParams));
    for (const AnalyticsParam& param : params) {
        if (!IsValidAnalyticsName(param.name)) {
            Log::Error("Analytics: event '{}' parameter '{}' has an invalid name; dropped", event,
                       param.name);
            continue;
        }
        // Compares with accepted parameters only, so a name whose first use was dropped is still
        // free: x=NaN followed by x=1 keeps x=1.
        const bool repeated = std::any_of(accepted.begin(), accepted.end(),
                                          [&](const auto& p) { return p.name == param.name; });
        if (repeated) {
            Log::Error("Analytics: event '{}' repeats parameter '{}'; the later one is dropped",
                       event, param.name);
            continue;
        }
        // JSON has no NaN or infinity; the library would write them as null.
        if (const double* number = std::get_if<double>(&param.value);
            number && !std::isfinite(*number)) {
            Log::Error("Analytics: event '{}' parameter '{}' is not a finite number; dropped",
                       event, param.name);
            continue;
        }
        // Checked last, so rejected parameters use up no slot. The loop goes on after the limit so
        // that every surplus parameter is logged by name.
        if (accepted.size() == kMaxAnalyticsParams) {
            Log::Error("Analytics: event '{}' has more than {} parameters; '{}' dropped", event,
                       kMaxAnalyticsParams, param.name);
            continue;
        }
        // The caller's parameters are const, so only this copy is shortened.
        AnalyticsParam kept = param;
        if (auto* text = std::get_if<std::string>(&kept.value);
            text && text->size() > kMaxParamStringLength) {
            Log::Warning("Analytics: event '{}' parameter '{}' cut to {} bytes", event, param.name,
                         kMaxParamStringLength);
            *text = TruncateUtf8(*text, kMaxParamStringLength);
        }
        accepted.push_back(std::move(kept));
    }
    return accepted;
}

}  // namespace

// Starting lastFlush_ at the current time makes the first flush interval count from construction.
AnalyticsService::AnalyticsService(Engine& engine, const ServiceConfig& config)
    : engine_(engine),
      config_(config),
      file_(config.dataDir, std::string(kFileStem), std::string(kFileExtension),
            config.settings.analytics.maxFileBytes, config.settings.analytics.keepFiles),
      lastFlush_(engine.clock().realtimeSinceStartup()) {
    hook_ = engine_.AddHook(
        FramePhase::EndOfFrame, [this] { Tick(); }, kHookOrder);
}

// The hook captures `this`, so it goes first. The final Flush reads the engine clock, so the
// engine must still be alive here.
AnalyticsService::~AnalyticsService() {
    engine_.RemoveHook(hook_);
    Flush();
}

bool AnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParam> params,
                                Suppression suppression) {
    // Comes before the suppression check, so bad names are reported in suppressed builds too.
    if (!IsValidAnalyticsName(name)) {
        Log::Error(
            "Analytics: invalid event name '{}' (1-40 letters, digits or '_', starting "
            "with a letter); the event is dropped",
            name);
        return false;
    }
    if (Suppressed() && suppression == Suppression::Honour) {
        if (!suppressionNoted_) {
            Log::Info("Analytics: suppressed in this build; events are not recorded");
            suppressionNoted_ = true;
        }
        return false;
    }
    std::vector<AnalyticsParam> accepted = AcceptedParams(name, params);
    // The line must be built before `accepted` is moved into the history below, and appended
    // before `line` itself is moved.
    std::string line = BuildLine(name, accepted);
    file_.Append(line);
    // Dropping the oldest entry before adding one keeps the history from ever exceeding its
    // capacity.
    if (recent_.size() == kRecentCapacity) recent_.pop_front();
    recent_.push_back(AnalyticsEvent{std::string(name), std::move(accepted),
                                     engine_.clock().frameCount(), std::move(line)});
    return true;
}

std::string AnalyticsService::BuildLine(std::string_view name,
                                        std::span<const AnalyticsParam> params) const {
    OrderedJson line = OrderedJson::object();
    line["t"] = UtcTimestamp();
    line["frame"] = engine_.clock().frameCount();
    line["event"] = name;
    OrderedJson& jsonParams = line["params"] = OrderedJson::object();
    for (const AnalyticsParam& param : params) {
        // The visit keeps the stored type, so an integer stays a JSON integer and a string is
        // quoted.
        std::visit([&](const auto& value) { jsonParams[param.name] = value; }, param.value);
    }
    // Adding "user" can move the members already in `line`, because ordered_json stores them in a
    // vector. `jsonParams` must not be used from here on.
    OrderedJson& user = line["user"] = OrderedJson::object();
    for (const auto& [key, value] : userProperties_)
        user[key] = value;
    // Indent -1 keeps the object on one line. Invalid UTF-8 is written as the replacement
    // character; the default handler would throw.
    return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (!IsValidAnalyticsName(name)) {
        Log::Error("Analytics: invalid user property name '{}'; dropped", name);
        return false;
    }
    // Nothing is stored while suppressed, so the value is not remembered for later events.
    if (Suppressed()) return false;
    std::string kept = TruncateUtf8(value, kMaxUserPropertyValueLength);
    if (kept.size() < value.size()) {
        Log::Warning("Analytics: user property '{}' cut to {} bytes", name,
                     kMaxUserPropertyValueLength);
    }
    // Overwriting in place keeps a property at the position where it was first set.
    for (auto& [key, current] : userProperties_) {
        if (key == name) {
            current = std::move(kept);
            return true;
        }
    }
    userProperties_.emplace_back(std::string(name), std::move(kept));
    return true;
}

// Restarts the interval as well, so a manual flush postpones the next timed one.
void AnalyticsService::Flush() {
    file_.Flush();
    lastFlush_ = engine_.clock().realtimeSinceStartup();
}

// lastFlush_ stands still while the buffer is empty, so an event after a long quiet spell is
// written at the next tick. With a 5 s interval, a last flush at 10 s and an event at 60 s, 50 >=
// 5 flushes at once.
void AnalyticsService::Tick() {
    if (file_.BufferedBytes() == 0) return;
    const double now = engine_.clock().realtimeSinceStartup();
    if (now - lastFlush_ >= config_.settings.analytics.flushSeconds) Flush();
}

}  // namespace engine

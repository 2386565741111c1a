/*
 * Turns a JSON object from the data folder into a table of typed values and answers typed lookups
 * from it. FetchAndActivate only posts a call; Tick delivers it once the delay has passed, and
 * Complete then reads the file and replaces active_. The getters share Lookup, which tries active_
 * and then defaults_ with a converter for the wanted type. A failed fetch leaves active_ as it
 * was, so values from an earlier fetch stay in use.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/file_ops.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which UTF-8 bytes can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Accepts a bool, the integers 0 and 1, and a few words in either case. An integer such as 2, a
// double or another word gives nothing, which makes Lookup try the next layer.
std::optional<bool> AsBool(const RemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i == 0 || *i == 1) return *i == 1;
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string word = Lower(*s);
        if (word == "true" || word == "1" || word == "yes" || word == "on") return true;
        if (word == "false" || word == "0" || word == "no" || word == "off") return false;
    }
    return std::nullopt;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number number{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text: "12" gives 12, while "12 px", " 12" and an
    // out-of-range number give nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

std::optional<std::int64_t> AsLong(const RemoteConfigValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) {
        // Only whole doubles convert: 3.0 gives 3 and 3.5 gives nothing. The bound sits just under
        // 2^63, about 9.22e18, beyond which the cast would be undefined.
        if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) {
            return static_cast<std::int64_t>(*d);
        }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&value)) return ParseWhole<std::int64_t>(*s);
    return std::nullopt;
}

std::optional<double> AsDouble(const RemoteConfigValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) return ParseWhole<double>(*s);
    return std::nullopt;
}

std::optional<std::string> AsString(const RemoteConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return std::string(*b ? "true" : "false");
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    // The other three types were handled above, so the variant holds a string here and std::get
    // does not throw.
    return std::get<std::string>(value);
}

}  // namespace

std::optional<RemoteConfigValues> ParseRemoteConfig(std::string_view text, std::string& problem) {
    problem = "it holds no JSON object";
    const std::optional<Json> parsed = ParseJsonBounded(text, &problem);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& root = *parsed;
    RemoteConfigValues values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer() &&
                   !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
            values[key] = value.get<std::int64_t>();
        } else if (value.is_number()) {
            // Takes fractions and also unsigned integers above INT64_MAX, so 9223372036854775808
            // is kept as a double of about 9.22e18 instead of turning negative.
            values[key] = value.get<double>();
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (!value.is_null()) {
            values[key] = value.dump();  // nested values are handed over as JSON text
        }
    }
    return values;
}

RemoteConfigService::RemoteConfigService(Engine& engine, const ServiceConfig& config)
    : engine_(engine), config_(config) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Tick(); }, kHookOrder);
}

RemoteConfigService::~RemoteConfigService() {
    engine_.RemoveHook(hook_);
}

// The activated values are not touched. When a key appears twice, the later entry wins.
void RemoteConfigService::SetDefaults(std::span<const RemoteConfigDefault> defaults) {
    defaults_.clear();
    for (const RemoteConfigDefault& entry : defaults)
        defaults_[entry.key] = entry.value;
}

void RemoteConfigService::FetchAndActivate(std::function<void(bool success)> done) {
    const double due =
        engine_.clock().realtimeSinceStartup() + config_.settings.remoteConfig.delaySeconds;
    // The queue is a member, so a fetch still waiting when the service is destroyed goes with it
    // and never runs on a dead `this`. Two fetches in a row complete separately, each with its own
    // `done`.
    queue_.Post(due, [this, done = std::move(done)] { Complete(done); });
}

// Runs from Tick once the delay is over. The failure and reachability switches are read here, so a
// change made while the fetch was waiting still counts; the delay itself was fixed when the call
// was posted.
void RemoteConfigService::Complete(const std::function<void(bool)>& done) {
    const auto finish = [&](bool success) {
        if (done) done(success);
    };
    if (config_.settings.remoteConfig.fail) {
        Log::Warning("Remote config: fetch failed (the settings ask for failures)");
        return finish(false);
    }
    if (!config_.settings.device.networkReachable) {
        Log::Warning("Remote config: fetch failed (no network)");
        return finish(false);
    }
    const std::filesystem::path path = config_.dataDir / kFileName;
    const file_ops::ReadResult read = file_ops::ReadWholeFile(path);
    if (read.status == file_ops::ReadStatus::Missing) {
        Log::Info("Remote config: no {}; the in-app defaults stay in use", path.string());
        // A missing file counts as an empty set of values, so those from an earlier fetch must go
        // for the defaults to show through.
        active_.clear();
        return finish(true);
    }
    if (read.status == file_ops::ReadStatus::Failed) {
        Log::Error("Remote config: cannot read {} ({}); the fetch fails", path.string(),
                   read.error);
        return finish(false);
    }
    std::string problem;
    auto values = ParseRemoteConfig(read.contents, problem);
    if (!values) {
        // Kept for inspection; the next start fetches the in-app defaults instead of failing.
        std::string moveError;
        const auto aside = file_ops::MoveAside(path, moveError);
        Log::Error("Remote config: {} is not a JSON object ({}); the fetch fails and {}",
                   path.string(), problem,
                   aside ? "the file is kept as " + aside->string()
                         : "the file could not be moved aside: " + moveError);
        return finish(false);
    }
    // The table is replaced, not merged: a key missing from the new file falls back to its
    // default. This comes before `finish` so that the callback already reads the new values.
    active_ = std::move(*values);
    Log::Info("Remote config: {} values activated", active_.size());
    finish(true);
}

// A value that does not convert is passed over like a missing one. With "abc" active and 5 as the
// default, GetLong returns 5, and the fallback is used only when neither layer gives a usable
// value.
template <typename T, typename Convert>
T RemoteConfigService::Lookup(std::string_view key, T fallback, Convert convert) const {
    for (const Table* table : {&active_, &defaults_}) {
        const auto it = table->find(key);
        if (it == table->end()) continue;
        if (auto converted = convert(it->second)) return *converted;
    }
    return fallback;
}

bool RemoteConfigService::GetBool(std::string_view key, bool fallback) const {
    return Lookup(key, fallback, AsBool);
}

std::int64_t RemoteConfigService::GetLong(std::string_view key, std::int64_t fallback) const {
    return Lookup(key, fallback, AsLong);
}

double RemoteConfigService::GetDouble(std::string_view key, double fallback) const {
    return Lookup(key, fallback, AsDouble);
}

std::string RemoteConfigService::GetString(std::string_view key, std::string_view fallback) const {
    // T is deduced from the fallback, so it is copied to a std::string; a string_view would leave
    // the result pointing at a temporary.
    return Lookup(key, std::string(fallback), AsString);
}

RemoteValueSource RemoteConfigService::Source(std::string_view key) const {
    // Presence alone is enough here because AsString converts every type a value can have. A typed
    // getter may still read a lower layer than the one reported.
    if (active_.contains(key)) return RemoteValueSource::Remote;
    if (defaults_.contains(key)) return RemoteValueSource::Default;
    return RemoteValueSource::Fallback;
}

void RemoteConfigService::Tick() {
    // Must be the same clock that FetchAndActivate used to work out the due time.
    queue_.Deliver(engine_.clock().realtimeSinceStartup());
}

}  // namespace engine

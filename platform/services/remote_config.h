#pragma once
// Stand-in for the remote-config SDK. FetchAndActivate reads `remote_config.json` (one flat JSON
// object) from the data folder after the configured delay and answers on the main thread from
// the frame loop; a missing file is a successful fetch of no values, a damaged one a failed
// fetch. Getters look in the activated values, then in the defaults the caller registered,
// then return the caller's fallback. Values convert as the SDKs convert them: "true"/"1" read as
// a bool, "12" as a long, and any value reads as a string.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/engine.h"
#include "platform/services/callback_queue.h"
#include "platform/services/service_config.h"

namespace engine {

using RemoteConfigValue = std::variant<bool, std::int64_t, double, std::string>;

struct RemoteConfigDefault {
    std::string key;
    RemoteConfigValue value;
};

using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

// The values of a remote_config.json text (nested values as their JSON text, nulls left out), or
// nothing with the `problem` when the text is not one JSON object within kJsonMaxDepth levels.
std::optional<RemoteConfigValues> ParseRemoteConfig(std::string_view text, std::string& problem);

// Where a getter found its value.
enum class RemoteValueSource : std::uint8_t { Fallback, Default, Remote };

class RemoteConfigService : public Subsystem {
  public:
    static constexpr std::string_view kFileName = "remote_config.json";
    static constexpr int kHookOrder = 1002;

    RemoteConfigService(Engine& engine, const ServiceConfig& config);
    ~RemoteConfigService() override;
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Replaces the in-app defaults.
    void SetDefaults(std::span<const RemoteConfigDefault> defaults);
    void SetDefaults(std::initializer_list<RemoteConfigDefault> defaults) {
        SetDefaults(std::span<const RemoteConfigDefault>(defaults.begin(), defaults.size()));
    }

    // Fetches (no cache) and activates; `done(true)` once the new values are in use.
    void FetchAndActivate(std::function<void(bool success)> done);
    bool IsFetchPending() const { return queue_.PendingCount() > 0; }

    bool GetBool(std::string_view key, bool fallback) const;
    std::int64_t GetLong(std::string_view key, std::int64_t fallback) const;
    double GetDouble(std::string_view key, double fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    // The layer a GetString of `key` would read.
    RemoteValueSource Source(std::string_view key) const;

  private:
    using Table = RemoteConfigValues;

    void Tick();
    void Complete(const std::function<void(bool)>& done);
    template <typename T, typename Convert>
    T Lookup(std::string_view key, T fallback, Convert convert) const;

    Engine& engine_;
    const ServiceConfig& config_;
    HookId hook_ = 0;
    CallbackQueue queue_;
    Table defaults_;
    Table active_;
};

}  // namespace engine

/*
 * Puts the platform services into an engine and returns references that own nothing. Install reads
 * the settings file and passes on to InstallWith, which makes the data folder, emplaces the config
 * and then the services that take it, and adds a world object that flushes analytics on pause and
 * quit. A ServiceConfig found in the engine marks the set as installed.
 */
#include "platform/services/services.h"

#include <system_error>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Writes buffered analytics when the app goes to the background or quits, the moments a
// mobile OS may end the process without warning.
class ServicesLifecycle : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override {
        if (paused) FlushAnalytics();
    }
    void OnApplicationQuit() override { FlushAnalytics(); }

  private:
    void FlushAnalytics() {
        if (auto* analytics = world().engine().Get<AnalyticsService>()) analytics->Flush();
    }
};

// Dereferences each service without a null check, so the whole set must be in place. Both callers
// test only for ServiceConfig, which InstallWith emplaces together with the rest.
InstalledServices Existing(Engine& engine) {
    return InstalledServices{*engine.Get<ServiceConfig>(),       *engine.Get<AdNetwork>(),
                             *engine.Get<AppOpenAdService>(),    *engine.Get<AnalyticsService>(),
                             *engine.Get<RemoteConfigService>(), *engine.Get<Device>()};
}

}  // namespace

namespace Services {

InstalledServices Install(Engine& engine, std::filesystem::path dataDir, bool headless) {
    // Tested here as well as in InstallWith, so that a repeated install does not read the settings
    // file.
    if (engine.Get<ServiceConfig>() != nullptr) {
        Log::Warning("Services are already installed; the second install is ignored");
        return Existing(engine);
    }
    ServiceSettings settings = LoadServiceSettings(dataDir / kServiceSettingsFile);
    return InstallWith(engine, std::move(settings), std::move(dataDir), headless);
}

InstalledServices InstallWith(Engine& engine, ServiceSettings settings,
                              std::filesystem::path dataDir, bool headless) {
    if (engine.Get<ServiceConfig>() != nullptr) {
        Log::Warning("Services are already installed; the second install is ignored");
        return Existing(engine);
    }
    // With an error_code a failure does not throw: it is logged and the install goes on. A folder
    // that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Log::Error("Cannot make the data folder {}: {}", dataDir.string(), ec.message());

    // The config is emplaced first, so it is destroyed last: every service reads it.
    auto& config = engine.Emplace<ServiceConfig>(std::move(settings), std::move(dataDir), headless);
    auto& ads = engine.Emplace<AdNetwork>(engine, config);
    auto& appOpen = engine.Emplace<AppOpenAdService>(engine, config);
    auto& analytics = engine.Emplace<AnalyticsService>(engine, config);
    auto& remoteConfig = engine.Emplace<RemoteConfigService>(engine, config);
    auto& device = engine.Emplace<Device>(engine, config);

    GameObject& lifecycle = engine.world().CreateObject("[Services]");
    lifecycle.AddComponent<ServicesLifecycle>();
    engine.world().DontDestroyOnLoad(lifecycle);
    return InstalledServices{config, ads, appOpen, analytics, remoteConfig, device};
}

}  // namespace Services
}  // namespace engine

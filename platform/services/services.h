#pragma once
// Installs every platform-SDK stand-in into an engine:
//
//   auto services = engine::Services::Install(engine, dataDir, /*headless=*/true);
//   services.ads.Initialize(services.config.settings.ads.sdkKey, ...);
//
// Settings come from `<dataDir>/services.json` (service_settings.h). Each service joins the
// frame with its own hook and keeps its SDK timings in real (unscaled) time, so ads load and
// remote config arrives while the game is paused. A persistent object, "[Services]", flushes
// the analytics file when the app pauses or quits.

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/app_open_ads.h"
#include "platform/services/device.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_config.h"

namespace engine {

struct InstalledServices {
    ServiceConfig& config;
    AdNetwork& ads;
    AppOpenAdService& appOpen;
    AnalyticsService& analytics;
    RemoteConfigService& remoteConfig;
    Device& device;
};

namespace Services {

// Loads the settings and emplaces the services; installing twice keeps the first set.
InstalledServices Install(Engine& engine, std::filesystem::path dataDir, bool headless);
// As Install, with settings given in code (tests, tools).
InstalledServices InstallWith(Engine& engine, ServiceSettings settings,
                              std::filesystem::path dataDir, bool headless);

}  // namespace Services
}  // namespace engine

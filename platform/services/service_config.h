#pragma once
// The settings every stand-in service reads, shared so that a switch (network reachability,
// fill rate, ...) changed by a test or a debug menu is seen by all of them at once.

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/services/service_settings.h"

namespace engine {

class ServiceConfig : public Subsystem {
  public:
    ServiceConfig(ServiceSettings settings, std::filesystem::path dataDir, bool headless)
        : settings(std::move(settings)), dataDir(std::move(dataDir)), headless(headless) {}

    ServiceSettings settings;
    std::filesystem::path dataDir;
    bool headless = true;  // no window: ads close by themselves, URLs are never opened
};

}  // namespace engine

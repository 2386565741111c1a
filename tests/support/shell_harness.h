#pragma once
// What a test needs to run the real shell headless: a data folder of its own, and the engine's
// subsystems as the game installs them, with service timings short enough for tests.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ads/remote_defaults.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"

namespace game::test {

// A fresh folder under /tmp, e.g. MakeTempDataDir("sd-home").
inline std::filesystem::path MakeTempDataDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data());
}

// Ads that initialise, load and play in fractions of a second; remote config almost at once.
inline engine::ServiceSettings FastServiceSettings() {
    engine::ServiceSettings settings;
    settings.ads.initSeconds = 0.1;
    settings.ads.loadSeconds = 0.3;
    settings.ads.showSeconds = 1.0;
    settings.remoteConfig.delaySeconds = 0.1;
    return settings;
}

// The preference store of `dataDir`, input with a scripted source, silent audio, the service
// stand-ins with the shipped remote values, and tweens. The UI system is left to the caller,
// which may want to set things up before it.
inline void InstallShellSubsystems(engine::Engine& engine, const std::filesystem::path& dataDir,
                                   const engine::ServiceSettings& settings, bool headless = true) {
    auto store = engine::PreferenceStore::Open(dataDir);
    ASSERT_TRUE(store) << "cannot open the test's data folder " << dataDir;
    engine::Preferences::Install(engine, std::move(*store));
    engine::InputSystem::Install(engine);
    engine::ScriptedInput::Install(engine);
    engine::AudioSystem::Install(engine, {engine::AudioBackend::Null, {}});
    auto services = engine::Services::InstallWith(engine, settings, dataDir, headless);
    RegisterShippedRemoteValues(services.remoteConfig);
    engine::TweenManager::Install(engine);
}

}  // namespace game::test

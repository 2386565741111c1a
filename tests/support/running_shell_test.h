#pragma once
// Base of the fixtures that run the real shell headless, frame by frame at FramesPerSecond: the
// test's data folder, the service settings, the running engine, and the reads the tests share
// (the live and the stored record, the navigator, analytics events).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_save.h"
#include "shell/scene_manager.h"
#include "tests/support/play_order.h"

namespace game::test {

template <int FramesPerSecond>
class RunningShellTest : public ::testing::Test {
  public:  // tests also use these from helpers outside the fixture
    static constexpr double kStep = 1.0 / FramesPerSecond;
    // The game managers of these tests play the three mini-games the fixtures register.
    ScopedPlayOrder playOrder{ThreeGameCatalogue()};

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }
    void PressBack() {
        running->Get<engine::InputSystem>()->PressBack();
        running->Frame(kStep);
    }

    GameSave& save() { return DataManager::ins->gameSave; }
    SceneManager& nav() { return *SceneManager::ins; }
    static bool Active(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }

    // Events sent since the launch with this name.
    std::vector<engine::AnalyticsEvent> Events(std::string_view name) {
        std::vector<engine::AnalyticsEvent> found;
        for (const auto& e : running->Get<engine::AnalyticsService>()->RecentEvents()) {
            if (e.name == name) found.push_back(e);
        }
        return found;
    }
    static std::string Param(const engine::AnalyticsEvent& e, std::string_view name) {
        for (const auto& p : e.params) {
            if (p.name != name) continue;
            if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
            if (const auto* i = std::get_if<std::int64_t>(&p.value)) return std::to_string(*i);
        }
        return "<missing>";
    }
    // The record as stored on disk.
    GameSave Stored() {
        auto parsed = FromJson(engine::PlayerPrefs::GetString(std::string(DataManager::kSaveKey)));
        return parsed ? *parsed : GameSave();
    }

    std::filesystem::path dataDir;
    engine::ServiceSettings settings;
    std::unique_ptr<engine::Engine> running;
    std::function<void(engine::Engine&)> beforeUi;  // e.g. a renderer for screenshots
};

}  // namespace game::test

/*
 * Gives each test its own data folder, a fixed clock and empty hooks, then lets Launch build an
 * engine with the managers on one object. The folder outlives Quit, so a second Launch acts as a
 * restart of the game on the data stored before. Tests set the catalogues and skipAds before
 * Launch, which copies them into the manager, and may move the clock at any time.
 */
#pragma once
// Launches of the game's run-long managers against a preference store in a temp folder, with
// the calendar clock under the test's control.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/wall_clock.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game::test {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/sd-shell-XXXXXX";
        dataDir = mkdtemp(pattern);
        SetNow({2026, 3, 14, 9, 0, 0});
        Hooks() = {};
    }
    void TearDown() override {
        // The engine ends first, while its clock and folder are still in place.
        Quit();
        engine::WallClock::Override({});
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    void SetNow(engine::CalendarTime t) {
        now = t;
        // The clock reads the member at each call and captures this fixture, so TearDown has to
        // remove it.
        engine::WallClock::Override([this] { return now; });
    }

    // Starts the game's managers as the start-up scene does and runs one frame.
    void Launch(std::vector<MiniGame> catalogue = {MiniGame::RedLightGreenLight_reskin,
                                                   MiniGame::Tachkeo_reskin,
                                                   MiniGame::MoveStopMove_ios}) {
        Quit();
        running = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        engine::Preferences::Install(*running, std::move(*store));
        {
            // Holds back waking until the block ends, so both managers exist and the fields are
            // filled in by then.
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            gm.listMiniGame = std::move(catalogue);
            gm.listSkins_Hair = hairCatalogue;
            gm.listSkins_Body = bodyCatalogue;
            gm.isSkipAds = skipAds;
            go.AddComponent<DataManager>();
        }
        running->Frame(1.0 / 90.0);
    }

    void Quit() {
        if (!running) return;
        running->SendApplicationQuit();
        running.reset();
    }

    GameSave& save() { return DataManager::ins->gameSave; }

    // Reads through a store of its own, so it sees what reached the folder and not the running
    // game's memory.
    std::string StoredText() {
        auto store = engine::PreferenceStore::Open(dataDir);
        return store ? store->GetString(DataManager::kSaveKey) : std::string();
    }
    void WriteStored(std::string_view key, std::string_view text) {
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        store->SetString(key, text);
        ASSERT_TRUE(store->Flush());
    }

    std::filesystem::path dataDir;
    engine::CalendarTime now;
    std::unique_ptr<engine::Engine> running;
    std::vector<Data_Skin> hairCatalogue = DefaultHairCatalogue();
    std::vector<Data_Skin> bodyCatalogue = DefaultBodyCatalogue();
    bool skipAds = false;
};

}  // namespace game::test

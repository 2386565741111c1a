/*
 * Builds a full engine for one test inside a temporary directory of its own and steps it at 90
 * frames a second. A test first edits settings, skipAds or shipRemoteValues, then calls Start,
 * which installs preferences and services and creates the managers, and then Run to let simulated
 * time pass. Results are read from the services member or through the managers' static instances.
 */
#pragma once
// An engine with the service stand-ins, the data and game managers and the two ad-side managers,
// as the start-up scene sets them up, driven frame by frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "ads/remote_defaults.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game::test {

class AdsTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/sd-ads-XXXXXX";
        dataDir = mkdtemp(pattern);
        // Reset here and again in TearDown, so that hooks set by one test cannot reach the next.
        Hooks() = {};
        settings.ads.initSeconds = 0.1;
        settings.ads.loadSeconds = 0.5;
        settings.ads.showSeconds = 2.0;
        settings.remoteConfig.delaySeconds = 0.2;
    }
    void TearDown() override {
        // The engine is destroyed while dataDir still exists; the directory it was started on goes
        // last.
        engine.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    void Start() {
        engine = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        engine::Preferences::Install(*engine, std::move(*store));
        services.emplace(engine::Services::InstallWith(*engine, settings, dataDir, true));
        if (shipRemoteValues) RegisterShippedRemoteValues(services->remoteConfig);
        engine::World::AwakeBatch batch(engine->world());
        engine::GameObject& go = engine->world().CreateObject("GameManager");
        GameManager& gm = go.AddComponent<GameManager>();
        gm.listMiniGame = {MiniGame::RedLightGreenLight_reskin};
        gm.isSkipAds = skipAds;
        go.AddComponent<DataManager>();
        engine::GameObject& ads = engine->world().CreateObject("Ads");
        MaxManager& max = ads.AddComponent<MaxManager>();
        max.sdkKey = settings.ads.sdkKey;
        max.InterstitialAdUnitId = settings.ads.android.interstitial;
        max.RewardedAdUnitId = settings.ads.android.rewarded;
        max.BannerAdUnitId = settings.ads.android.banner;
        engine->world().CreateObject("Analytics").AddComponent<FirebaseManager>();
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: Run(0.1) is 9 frames even if the division comes
        // out just under 9.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i)
            engine->Frame(kStep);
    }

    int EventCount(std::string_view name) const {
        int count = 0;
        for (const auto& e : services->analytics.RecentEvents())
            count += e.name == name;
        return count;
    }

    MaxManager& max() { return *MaxManager::Ins; }
    engine::AdNetwork& network() { return services->ads; }

    std::filesystem::path dataDir;
    engine::ServiceSettings settings;
    // Read once by Start, like shipRemoteValues, so a later change has no effect.
    bool skipAds = false;
    bool shipRemoteValues = true;
    std::unique_ptr<engine::Engine> engine;
    std::optional<engine::InstalledServices> services;
};

}  // namespace game::test

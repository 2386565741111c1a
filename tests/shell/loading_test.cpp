/*
 * Runs the loading form in a full engine and checks the character choice, the rewarded video for
 * the third character, what is saved and which scene follows. A test calls Launch, which builds
 * the engine and steps it past the start-up wait, then calls the form's button methods and
 * advances time with Run. Results are read from the live save, the stored preferences, the
 * analytics events and the active scene name. `settings`, `headless` and `beforeStart` act only
 * through Launch, so they must be set before it. A second Launch in one test reuses dataDir and so
 * finds the earlier save.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "ads/remote_defaults.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/form_loading.h"
#include "shell/scene_manager.h"
#include "shell/shell_scenes.h"
#include "tests/support/play_order.h"
#include "tests/support/shell_harness.h"

namespace game::test {
namespace {

class LoadingTest : public ::testing::Test {
  protected:
    // Puts RedLightGreenLight_reskin first, the scene expected after Btn_Select unless levelCheat
    // names another.
    ScopedPlayOrder playOrder{{MiniGame::RedLightGreenLight_reskin, MiniGame::TugOfWar_Reskin}};
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-loading");
        // The hooks are global, so they are reset before and after a test to keep one test's hooks
        // out of the next.
        Hooks() = {};
    }
    void TearDown() override {
        // The engine goes first, so it no longer uses the folder when the folder is deleted.
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    void Launch() {
        // Destroys the old engine before the new one is built; the assignment below alone would
        // let both exist for a moment.
        running.reset();
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, headless);
        engine::UiSystem::Install(*running);
        // Empty scenes are enough here, since the tests only check which name became active.
        running->scenes().Register("Form_Home_reskin_2", [](engine::World&) {});
        running->scenes().Register("RedLightGreenLight_reskin", [](engine::World&) {});
        running->scenes().Register("TugOfWar_Reskin", [](engine::World&) {});
        RegisterShellScenes(*running);
        ASSERT_TRUE(running->LoadSceneNow("Form_Loading"));
        // Runs when the scene's objects exist, GameManager::ins among them, but before the first
        // frame.
        if (beforeStart) beforeStart();
        Run(8.5);  // past the five-second wait and a possible app-open ad
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.2 s is 18 frames, and a quotient just under 18
        // would otherwise be cut to 17.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }

    Form_Loading& form() { return static_cast<Form_Loading&>(*SceneManager::ins->form_Loading); }
    GameSave& save() { return DataManager::ins->gameSave; }
    int RewardEvents() {
        int count = 0;
        for (const auto& e : running->Get<engine::AnalyticsService>()->RecentEvents()) {
            count += e.name == "ads_reward_complete";
        }
        return count;
    }

    std::filesystem::path dataDir;
    engine::ServiceSettings settings = FastServiceSettings();
    std::unique_ptr<engine::Engine> running;
    std::function<void()> beforeStart;
    bool headless = true;
};

TEST_F(LoadingTest, FirstLaunchOffersTheChoiceAndClearsTheNewFlagAtOnce) {
    Launch();
    ASSERT_TRUE(form().isOpened);
    EXPECT_FALSE(save().isNew);
    EXPECT_EQ(save().playTime, 1);
    EXPECT_TRUE(form().obj_Select->activeSelf());
    EXPECT_FALSE(form().obj_ProccessLoading->activeSelf());
    EXPECT_TRUE(form().obj_Char1->activeSelf()) << "characters 1 and 2 appear after 0.8 s";
    EXPECT_TRUE(GameManager::ins->isFirstOpen_FormHome);
    // Reads the preference store and not the live save, to show that the cleared flag was already
    // written.
    const auto stored = FromJson(engine::PlayerPrefs::GetString("GameSave"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isNew) << "saved the moment the form showed";
}

TEST_F(LoadingTest, PickingOneThenZeroWritesZeroAndSendsNoReward) {
    Launch();
    // The last pick counts: character 0 gives hair 0 and isMan, and no trace of pick 1 may remain.
    form().Btn_ClickToChar(1);
    form().Btn_ClickToChar(0);
    form().Btn_Select();
    EXPECT_EQ(save().user_number, 1);
    EXPECT_EQ(save().idSkin_Hair, 0);
    EXPECT_TRUE(save().isMan);
    EXPECT_EQ(RewardEvents(), 0);
    Run(0.2);
    EXPECT_EQ(running->activeSceneName(), "RedLightGreenLight_reskin");
}

TEST_F(LoadingTest, ThirdCharacterUnlockedOnTheCardThenSelected) {
    Launch();
    // The third character asks for a video at once, so the overlay is up before any frame runs.
    form().Btn_ClickToChar(2);
    EXPECT_TRUE(form().obj_LoadingAds->activeSelf());
    Run(1.5);  // the video plays to its end and closes
    EXPECT_TRUE(form().isSkin3Unlock);
    EXPECT_FALSE(form().obj_LoadingAds->activeSelf());
    EXPECT_FALSE(form().iconSkin3Unlock->activeSelf());
    form().Btn_Select();
    EXPECT_EQ(save().user_number, 67);
    EXPECT_EQ(save().idSkin_Hair, 13);
    EXPECT_EQ(save().idSkin_Body, 3);
    EXPECT_TRUE(save().isWoman);
    EXPECT_TRUE(save().listSkins_Hair[13].isUnlock);
    EXPECT_EQ(RewardEvents(), 2) << "once on the card, once on select";
}

TEST_F(LoadingTest, ThirdCharacterCardAdFailedThenUnlockedBySelect) {
    Launch();
    // Only the next show fails. The choice stays on character 2, and Btn_Select then plays a
    // second video, which succeeds. Unlocking this way gives hair 11 and body 2, against 13 and 3
    // when the card's own video unlocks it.
    running->Get<engine::AdNetwork>()->script().FailNextShow({engine::AdErrorCode::Internal, "x"});
    form().Btn_ClickToChar(2);
    Run(0.2);
    EXPECT_FALSE(form().isSkin3Unlock);
    EXPECT_EQ(form().idCharSelect, 2);
    Run(1.0);
    form().Btn_Select();
    Run(1.5);
    EXPECT_EQ(save().user_number, 67);
    EXPECT_EQ(save().idSkin_Hair, 11);
    EXPECT_EQ(save().idSkin_Body, 2);
}

TEST_F(LoadingTest, TheAdWaitOverlayGivesTheChoiceBackWithoutNetwork) {
    // With no network and a fill rate of zero no ad can arrive, so only the kAdWaitTimeout limit
    // can bring the choice back.
    settings.device.networkReachable = false;
    settings.ads.fillRate = 0.0;
    Launch();
    form().Btn_ClickToChar(2);
    EXPECT_TRUE(form().obj_LoadingAds->activeSelf());
    Run(Form_Loading::kAdWaitTimeout + 0.5);
    EXPECT_TRUE(form().obj_Select->activeSelf());
    EXPECT_FALSE(form().obj_LoadingAds->activeSelf());
}

TEST_F(LoadingTest, LaterLaunchesGoStraightHomeAndLevelCheatLeadsTheFirst) {
    beforeStart = [] { GameManager::ins->levelCheat = MiniGame::TugOfWar_Reskin; };
    Launch();
    form().Btn_Select();
    Run(0.2);
    EXPECT_EQ(running->activeSceneName(), "TugOfWar_Reskin");

    // Launch would call the hook again, so it is cleared. This launch reads the save of the first
    // from the same dataDir, is no longer new and counts as session 1.
    beforeStart = nullptr;
    Launch();
    EXPECT_EQ(DataManager::ins->gameSave.sessionCount, 1);
    EXPECT_EQ(running->activeSceneName(), "Form_Home_reskin_2");
}

TEST_F(LoadingTest, TheAdOverlayCoversTheScreenAndItsCloseButtonEndsTheAd) {
    // Thirty seconds outlasts the waits after the show call, so the ad can only end through its
    // close button.
    settings.ads.showSeconds = 30.0;
    headless = false;  // as in a window: the player closes the ad
    Launch();
    engine::AdNetwork& ads = *running->Get<engine::AdNetwork>();
    // Closed by a direct call, so that the ad the button closes later is the rewarded one.
    running->Get<engine::AppOpenAdService>()->CloseShowingAd();  // the start-up ad
    Run(0.1);
    int failed = 0;
    ASSERT_TRUE(MaxManager::Ins->ShowRewardedAd(
        "Revive", [] { FAIL(); }, [&] { ++failed; }));
    Run(0.1);
    engine::GameObject* cover = running->world().Find("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeInHierarchy());
    auto where = running->Get<engine::UiSystem>()->LocateElement("BtnCloseAd");
    ASSERT_TRUE(where.has_value());

    running->Get<engine::ScriptedInput>()->ClickElement("BtnCloseAd");
    Run(0.2);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(failed, 1) << "closed before its end: no reward";
    EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
}  // namespace game::test

// A fresh install played through one whole season of the real game: the autopilot wins most
// levels; on the first a careless player is shot, revived by an ad, shot again and retries; on
// the fifth a careless player loses and the level is skipped by the next-day button. The
// record after the season's end is checked.

#include <functional>
#include <map>
#include <string>

#include "app/game_scenes.h"
#include "shell/kit/minigame_module.h"
#include "shell/popups.h"
#include "tests/game/game_fixture.h"

namespace game::test {
namespace {

bool Showing(const PopupBase* popup) {
    return popup != nullptr && popup->isOpened && popup->gameObject().activeInHierarchy();
}

class SeasonTest : public GameTest {
  protected:
    // Presses what a player would, one press a half second at the most.
    void PlayTheSeason() {
        double nextPress = 0;
        const PopupBase* answered = nullptr;  // the end popup already answered
        const auto press = [&](const char* name) {
            auto* ui = running->Get<engine::UiSystem>();
            if (ui == nullptr || !ui->LocateElement(name)) return false;
            running->Get<engine::ScriptedInput>()->ClickElement(name);
            nextPress = running->clock().realtimeSinceStartup() + 0.5;
            return true;
        };
        // The pilot of the next play: careless on the first play of levels 0 and 4. Plays are
        // counted as their scenes start; until then the pilot for the next one stays chosen.
        std::map<int, int> plays;
        std::string scene = running->activeSceneName();
        const auto choosePilot = [&] {
            const int level = save().level;
            ScenePilot() = (level == 0 || level == 4) && plays[level] == 0 ? Pilot::Careless
                                                                           : Pilot::Autopilot;
        };
        const double limit = 3600.0;  // seconds of game loop
        for (int frame = 0; frame < static_cast<int>(limit / kStep); ++frame) {
            choosePilot();
            running->Frame(kStep);
            if (running->activeSceneName() != scene) {
                scene = running->activeSceneName();
                if (MiniGameFromName(scene)) ++plays[save().level];
            }
            if (save().victoryAllCount >= 1 && InScene(kSceneHome)) return;
            if (running->clock().realtimeSinceStartup() < nextPress) continue;
            SceneManager* nav = SceneManager::ins.Get();
            if (nav == nullptr || nav->IsInputBlocked()) continue;
            if (!Showing(nav->popup_EndGame.Get())) answered = nullptr;
            if (Showing(nav->popup_Rate.Get()) || Showing(nav->popup_Offer.Get())) {
                running->Get<engine::ScriptedInput>()->PressBack();
                nextPress = running->clock().realtimeSinceStartup() + 0.5;
            } else if (Showing(nav->popup_WinAll.Get())) {
                press("BtnNext");
            } else if (Showing(nav->popup_EndGame.Get())) {
                // One answer for each showing: the press leads on through an interstitial.
                if (answered == nav->popup_EndGame.Get()) continue;
                const bool won = nav->popup_EndGame->isWin;
                const bool skip = !won && save().level == 4;
                // Its buttons come in after a moment: answer once one is there.
                if (!press(won ? "BtnContinue" : skip ? "BtnNextDay" : "BtnRetry")) continue;
                answered = nav->popup_EndGame.Get();
                if (skip) ++skips;
                if (!won && !skip) ++losses;
            } else if (Showing(nav->popup_Revive.Get())) {
                if (save().level == 0 && revives == 0) {
                    if (press("BtnRevive")) ++revives;
                } else {
                    press("BtnLoseIt");
                }
            } else if (running->activeSceneName() == kSceneHome) {
                press("Btn_Play");
            }
        }
        SceneManager* nav = SceneManager::ins.Get();
        FAIL() << "the season did not end; in " << running->activeSceneName() << " at level "
               << save().level << (nav && Showing(nav->popup_EndGame.Get()) ? ", end popup" : "")
               << (nav && Showing(nav->popup_Revive.Get()) ? ", revive popup" : "")
               << (nav && nav->IsInputBlocked() ? ", input blocked" : "");
    }

    int losses = 0, skips = 0, revives = 0;
};

TEST_F(SeasonTest, AFreshInstallPlaysAWholeSeasonThroughTheRealMiniGames) {
    settings.ads.showSeconds = 0.5;
    saved = GameSave{};  // a new player: nothing played yet
    Launch(Pilot::Autopilot);
    // A first launch: choose the first character, which starts the first level at once.
    ScenePilot() = Pilot::Careless;
    ASSERT_TRUE(RunUntil(
        [this] { return running->Get<engine::UiSystem>()->LocateElement("Char1").has_value(); },
        30.0));
    running->Get<engine::ScriptedInput>()->ClickElement("Char1");
    ASSERT_TRUE(RunUntil(
        [this] { return running->Get<engine::UiSystem>()->LocateElement("BtnSelect").has_value(); },
        5.0));
    ASSERT_TRUE(RunUntil(
        [this] {
            running->Get<engine::ScriptedInput>()->ClickElement("BtnSelect");
            Run(0.3);
            return running->activeSceneName() != kSceneLoading;
        },
        30.0));
    PlayTheSeason();

    const GameSave& s = save();
    const std::size_t levels = GameManager::DefaultCatalogue().size();
    EXPECT_EQ(s.victoryAllCount, 1);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.totalLevel, static_cast<int>(levels)) << "each level counted once, wins and skip";
    ASSERT_EQ(s.listWinMinigame.size(), levels);
    for (std::size_t i = 0; i < levels; ++i) {
        EXPECT_EQ(s.listWinMinigame[i], i == 4 ? 2 : 3) << "level " << i;
    }
    EXPECT_EQ(revives, 1);
    EXPECT_GE(losses, 1);
    EXPECT_EQ(skips, 1);
    EXPECT_GT(s.gold, 0);
    EXPECT_EQ(s.piggyBank, 0) << "the season's end pays the piggy bank out";
    EXPECT_EQ(Stored().victoryAllCount, 1) << "and the record on disk says so";
}

}  // namespace
}  // namespace game::test

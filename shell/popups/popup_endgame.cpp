/*
 * Settles a finished mini-game as soon as the popup shows, then lets one button lead the player
 * on. Show runs the win or the loss branch, which reports to analytics, pays gold and updates the
 * record, and then it flies coins for the change in balance and saves. The buttons act in the
 * callbacks of an ad request and share leaving_, the latch that lets one exit through. They rely
 * on what Show left behind: gold for the multiplied reward, and isWinAll for the choice between
 * the win-all popup and the next game.
 */
#include "shell/popups/popup_endgame.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "ads/firebase_manager.h"
#include "common/timer.h"
#include "platform/anim/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/minigame_session.h"
#include "shell/popups/progress_rules.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

constexpr const char* kReportFailed =
    "Lỗi gửi sự kiện kết thúc màn chơi và thuộc tính người dùng: {}";

// Runs `task` after `seconds` of real time, as the juice's tweens count it, unless `host` is
// gone by then.
void AfterRealSeconds(engine::Behaviour& host, float seconds, std::function<void()> task) {
    // The sequence holds nothing but the interval, so its completion is the delayed call; the link
    // to the host's object is what drops the task along with it.
    engine::Sequence::Create()
        .AppendInterval(seconds)
        .OnComplete(std::move(task))
        .SetUpdate(true)
        .SetLink(host.gameObject().Id());
}

// Gives 0 when the scene has no session, which ShowWin treats like a missing rank and hides the
// label.
int PlayerTop() {
    const MiniGameSession* session = MiniGameSession::Current();
    return session != nullptr ? session->rank() : 0;
}

}  // namespace

void Popup_EndGame::SetText(engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

void Popup_EndGame::Show() {
    PopupEndGameBase::Show();
    leaving_ = false;
    isWinAll = false;
    DataManager* dm = DataManager::ins.Get();
    GameManager* gm = GameManager::ins.Get();
    // ShowWin, ShowLoss and their helpers use both managers without checking them, so they must
    // not run past this point without them.
    if (dm == nullptr || gm == nullptr) {
        engine::Log::Error("Popup_EndGame shown without the run-long managers; nothing settled");
        return;
    }
    GameSave& save = dm->gameSave;
    // Raised before the branch runs, because ReportLoss sends this number.
    gm->checkPoint += 1;
    if (!isLoseItRevive)
        save.dieCount_levelCur =
            AddClamped(save.dieCount_levelCur, 1);  // the revive popup counted this death
    // Levels count from 0, so level 0 reads "DAY 1". Written before the branch, while save.level
    // is still the level just played.
    SetText(txt_Day, "DAY " + std::to_string(save.level + 1));
    TakeBackLentSkins(save);
    if (FirebaseManager* fm = services::Analytics()) fm->total_level(save.totalLevel + 1, isWin);

    SetActive(obj_Confetti, false);
    // Read before the branch pays, so the later difference is exactly what was paid: 500 before
    // and 600 after gives a flight worth 100 that ends at 600.
    const int before = save.gold;
    flights_ = 0;
    counterShows_ = before;
    SetText(txt_Gold, std::to_string(before));
    if (isWin) {
        ShowWin();
    } else {
        ShowLoss();
    }
    FlyReward(coinFrom, kPayoutDelay, save.gold - before, save.gold);
    // ApplyLoss runs after the loss gold is paid, so this later save is the one that takes its
    // changes in.
    dm->SaveGame();

    // A starRate of 0 or more stops the prompt, and so does a loss that came through the revive
    // popup.
    if (dm->enable_PopupRate && save.starRate < 0 && !isLoseItRevive && SceneManager::ins) {
        SceneManager::ins->ShowPopup_Rate();
    }
}

// Must run before ApplyWin, since the name, the deaths and the total sent are those of the level
// just won. A failing report is logged and goes no further, so the reward is still paid.
void Popup_EndGame::ReportWin() {
    const GameSave& save = DataManager::ins->gameSave;
    FirebaseManager* fm = services::Analytics();
    if (fm == nullptr) return;
    try {
        const std::string_view name = services::MiniGameNameAt(save.level);
        fm->OnSetUserProperty();
        fm->level_complete(name, save.dieCount_levelCur, save.totalLevel);
        if (save.sessionCount == 0) fm->check_point_xg(save.totalLevel + 1, name, true);
    } catch (const std::exception& e) {
        engine::Log::Error(kReportFailed, e.what());
    }
}

void Popup_EndGame::ReportLoss() {
    const GameSave& save = DataManager::ins->gameSave;
    FirebaseManager* fm = services::Analytics();
    if (fm == nullptr) return;
    try {
        const std::string_view name = services::MiniGameNameAt(save.level);
        fm->level_fail(name, save.totalLevel);
        if (save.sessionCount == 0) {
            // A loss sends the checkpoint Show has just raised, where a win sends totalLevel + 1.
            fm->check_point_xg(GameManager::ins->checkPoint, name, false);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kReportFailed, e.what());
    }
}

void Popup_EndGame::ShowWin() {
    GameSave& save = DataManager::ins->gameSave;
    ReportWin();
    SetActive(obj_TitleWin, true);
    // A short celebration: the title and the panel pop, and confetti falls.
    if (engine::GameObject* title = obj_TitleWin.Get()) Punch(title->transform(), 0.3f, 0.6f);
    if (engine::RectTransform* panel = rect_Panel.Get()) Punch(panel->transform(), 0.06f, 0.45f);
    SetActive(obj_Confetti, true);
    SetActive(obj_BtnWin, true);
    SetActive(obj_TitleFail, false);
    SetActive(obj_BtnFail, false);
    SetActive(obj_BtnTouchToContinue, false);

    gold = kGoldWin;
    // The nodes show the level just won, before the advance.
    if (save.level >= 0 && static_cast<std::size_t>(save.level) < save.listWinMinigame.size()) {
        // Written before PaintNodes, which reads this marker back to colour the current node.
        save.listWinMinigame[static_cast<std::size_t>(save.level)] =
            static_cast<int>(LevelResult::Won);
    }
    PaintNodes();
    // Comes after the report and the painting, which need the old level, and before ChangeGold, so
    // a save made while paying already holds the advance.
    isWinAll = ApplyWin(save, services::CatalogueSize(), GameManager::ins->levelMax);

    const int top = PlayerTop();
    if (engine::Text* label = txt_Top.Get()) {
        label->gameObject().SetActive(top >= 1);
        if (top >= 1) label->SetText("TOP #" + std::to_string(top));
    }
    SetText(txt_GoldReward, "+" + std::to_string(gold) + "$");
    SetText(txt_MultiGoldReward, std::to_string(gold * kMultiRewardEndGame));
    DataManager::ins->ChangeGold(gold, "EndGame", true);

    // The callbacks hold a Ref instead of a bare this, so one that fires after the popup is gone
    // finds it empty and does nothing.
    const engine::Ref<Popup_EndGame> self(this);
    Timer::Schedule(*this, kContinueDelay, [self] {
        if (self) SetActive(self->obj_BtnTouchToContinue, true);
    });
}

void Popup_EndGame::ShowLoss() {
    GameSave& save = DataManager::ins->gameSave;
    ReportLoss();
    SetActive(obj_TitleFail, true);
    SetActive(obj_BtnFail, true);
    // A miss: the panel shakes.
    if (engine::RectTransform* panel = rect_Panel.Get()) Shake(*panel);
    SetActive(obj_TitleWin, false);
    SetActive(obj_BtnWin, false);
    SetActive(obj_BtnRetry, false);
    if (engine::Text* label = txt_Top.Get()) label->gameObject().SetActive(false);

    gold = kGoldLose;
    SetText(txt_GoldReward, "+" + std::to_string(gold) + "$");
    SetText(txt_MultiGoldReward, std::to_string(gold * kMultiRewardEndGame));
    DataManager::ins->ChangeGold(gold, "EndGame", true);

    // Decided before ApplyLoss touches the save, so the label speaks of the level just lost.
    const bool last = IsLastLevel(save.level, services::CatalogueSize());
    SetText(txt_NextDay, last ? "SKIP CHALLENGE" : "NEXT DAY");
    ApplyLoss(save);
    // Painted after ApplyLoss, the reverse of the order in ShowWin, so the nodes show the record
    // as the loss left it.
    PaintNodes();

    const engine::Ref<Popup_EndGame> self(this);
    Timer::Schedule(*this, kRetryDelay, [self] {
        if (self) SetActive(self->obj_BtnRetry, true);
    });
}

// Integer division, then limits: a reward of 100 gives 4 coins, 180 gives 7, and 250 or more gives
// 10.
int Popup_EndGame::CoinsFor(int reward) {
    return std::clamp(reward / 25, 4, 10);
}

void Popup_EndGame::FlyReward(engine::Vec2 from, float delay, int reward, int after,
                              std::function<void()> rolled) {
    // With no counter or nothing to add there is no flight, but `rolled` still runs at once so a
    // caller waiting on it goes on.
    if (txt_Gold.Get() == nullptr || reward <= 0) {
        if (rolled) rolled();
        return;
    }
    // The number tells a landing flight whether it is still the latest. If flight 1 (500 to 600)
    // lands after flight 2 (to 1000) has started, it returns without running its `rolled`, and
    // flight 2 rolls the counter from 500 to 1000.
    const int flight = ++flights_;
    const engine::Ref<Popup_EndGame> self(this);
    const Timer::Task launch = [self, from, reward, after, flight, rolled] {
        if (!self) return;
        FlyCoins(self->world(), self->transform(), from, self->coinTo, CoinsFor(reward),
                 [self, after, flight, rolled] {
                     if (!self || flight != self->flights_) return;  // a later flight rolls it
                     engine::Text* counter = self->txt_Gold.Get();
                     if (counter != nullptr) {
                         RollNumber(*counter, self->counterShows_, after, kRollSeconds);
                         // Set to the target as the roll starts, not when it ends, so a following
                         // roll begins from the balance this one is heading for.
                         self->counterShows_ = after;
                     }
                     if (rolled)
                         AfterRealSeconds(*self, counter != nullptr ? kRollSeconds : 0, rolled);
                 });
    };
    if (delay > 0) {
        Timer::Schedule(*this, delay, launch);
    } else {
        launch();
    }
}

void Popup_EndGame::PaintNodes() {
    const GameSave& save = DataManager::ins->gameSave;
    const int levels = services::CatalogueSize();
    for (std::size_t i = 0; i < listNodeProccess.size(); ++i) {
        engine::Image* node = listNodeProccess[i].Get();
        if (node == nullptr) continue;
        const int index = static_cast<int>(i);
        node->gameObject().SetActive(index < levels);
        if (index >= levels) continue;
        // Centres the visible nodes around 0: with 5 levels, at least 5 nodes and a spacing of 72,
        // centre is 2 and the nodes sit at -144, -72, 0, 72 and 144. Nodes past the catalogue were
        // hidden above and do not count.
        if (auto* rect = node->GetComponent<engine::RectTransform>()) {
            const float centre =
                static_cast<float>(std::min<std::size_t>(static_cast<std::size_t>(levels),
                                                         listNodeProccess.size()) -
                                   1) *
                0.5f;
            rect->anchoredPosition.x = (static_cast<float>(index) - centre) * nodeSpacing;
        }
        if (index > save.level) {
            node->color = color_NodeBlack;
        } else {
            // The record may be shorter than the row; a level without an entry counts as marker 0.
            const int marker = i < save.listWinMinigame.size() ? save.listWinMinigame[i] : 0;
            node->color =
                marker > static_cast<int>(LevelResult::Skipped) ? color_NodeGreen : color_NodeRed;
        }
    }
}

void Popup_EndGame::NextOrWinAll() {
    // Show clears this flag and only ShowWin can set it, so after a loss the way on is the next
    // mini-game.
    if (isWinAll) {
        if (SceneManager::ins) SceneManager::ins->ShowPopup_WinAll();
    } else {
        GoToMinigame();
    }
}

void Popup_EndGame::Btn_MultiReward() {
    services::PlayClick();
    if (leaving_) return;
    const engine::Ref<Popup_EndGame> self(this);
    // The latch is set in the reward callback, not before the ad, so an ad that earns nothing
    // leaves the buttons working. The callback checks it again because another button may have led
    // on meanwhile.
    services::Rewarded("MultiReward_EndGame", [self] {
        if (!self || self->leaving_ || !DataManager::ins) return;
        self->leaving_ = true;  // from now on every button, this one too, does nothing
        const GameSave& save = DataManager::ins->gameSave;
        // The first share was paid by Show, so only the factor minus one is added: for a gold of
        // 100 and a factor of 5 the button shows 500 and this pays 400.
        const int before = save.gold;
        // Paid and saved at once: closing the game during the flight loses nothing.
        DataManager::ins->ChangeGold(self->gold * (kMultiRewardEndGame - 1), "Multi Reward", true);
        services::ReportRewardComplete("Multi Reward");
        // The player sees the coins land and the new balance, then the popup leads on; should
        // the flight be cut short, it leads on all the same, so the popup is never a dead end.
        const auto ledOn = std::make_shared<bool>(false);
        // The end of the roll and the fallback timer each hold a copy of this function, so the
        // flag lives in shared storage: the first to run sets it and the other returns.
        const std::function<void()> leadOn = [self, ledOn] {
            if (!self || *ledOn) return;
            *ledOn = true;
            self->NextOrWinAll();
        };
        self->FlyReward(self->multiCoinFrom, 0.0f, save.gold - before, save.gold, [self, leadOn] {
            if (self) AfterRealSeconds(*self, kLeaveAfterRoll, leadOn);
        });
        // The usual route ends 1.25 seconds after the coins land (0.8 of roll, 0.45 of hold), so
        // this 3-second limit decides only when the landing takes longer than about 1.75 seconds.
        AfterRealSeconds(*self, kLeaveAtTheLatest, leadOn);
    });
}

void Popup_EndGame::Btn_Next() {
    services::PlayClick();
    if (leaving_) return;
    // Latched before the ad is requested, so a second press while it is pending does nothing.
    leaving_ = true;
    const engine::Ref<Popup_EndGame> self(this);
    services::Interstitial("", [self] {
        if (self) self->NextOrWinAll();
    });
}

void Popup_EndGame::Btn_ContinueNextDay() {
    services::PlayClick();
    if (leaving_) return;
    const engine::Ref<Popup_EndGame> self(this);
    services::Rewarded("NextDay_EndGame", [self] {
        if (!self || self->leaving_ || !DataManager::ins || !GameManager::ins) return;
        self->leaving_ = true;
        // The skip is recorded on the last level too, so the marker and the counters agree
        // with every other skip before the win-all popup wraps the season.
        const bool last = ApplySkip(DataManager::ins->gameSave, services::CatalogueSize(),
                                    GameManager::ins->levelMax);
        DataManager::ins->SaveGame();
        // Uses ApplySkip's own answer, because isWinAll stays false after a loss and NextOrWinAll
        // would start another game.
        if (last) {
            if (SceneManager::ins) SceneManager::ins->ShowPopup_WinAll();
            return;
        }
        self->GoToMinigame();
    });
}

void Popup_EndGame::Btn_Restart() {
    services::PlayClick();
    if (leaving_) return;
    leaving_ = true;
    const engine::Ref<Popup_EndGame> self(this);
    services::Interstitial("", [self] {
        if (self) self->GoToMinigame();
    });
}

void Popup_EndGame::Btn_Home() {
    services::PlayClick();
    if (leaving_) return;
    leaving_ = true;
    const engine::Ref<Popup_EndGame> self(this);
    services::Interstitial("", [self] {
        if (!self) return;
        // A completed season goes through the win-all popup even on the way home, since that popup
        // pays the season's bonus and resets the level.
        if (self->isWinAll) {
            if (SceneManager::ins) SceneManager::ins->ShowPopup_WinAll();
        } else if (SceneManager::ins) {
            SceneManager::ins->ChangeForm(kSceneHome, 0.0f);
        }
    });
}

void Popup_EndGame::GoToMinigame() {
    DataManager* dm = DataManager::ins.Get();
    GameManager* gm = GameManager::ins.Get();
    if (dm == nullptr || gm == nullptr) return;
    GameSave& save = dm->gameSave;
    // Both fields count plays, not seconds: each call adds 1.
    save.playTime = AddClamped(save.playTime, 1);
    save.playTime_Session = AddClamped(save.playTime_Session, 1);
    const std::string scene = gm->ChooseSceneForCurrentLevel();
    if (FirebaseManager* fm = services::Analytics()) {
        fm->level_start(services::MiniGameNameAt(save.level), save.totalLevel);
    }
    if (scene.empty()) {
        engine::Log::Error("Popup_EndGame: no scene to play for level {}", save.level);
        // No scene change follows, so the latch is released and the buttons respond again.
        leaving_ = false;
        return;
    }
    if (SceneManager::ins) SceneManager::ins->ChangeForm(scene, 0.0f);
}

}  // namespace game

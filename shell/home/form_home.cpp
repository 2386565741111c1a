/*
 * Fills the home screen from the save record and leads from it to the mini-games and popups. Start
 * sends the player back to the loading scene if the game manager is missing; otherwise it fades
 * the cover and listens for gold changes. Show writes the counters, the contestants, the jar and
 * the offer, and notes the gold shown, which later changes are compared with. Play updates and
 * saves the record before it asks the game manager for a scene.
 */
#include "shell/home/form_home.h"

#include <algorithm>
#include <string>

#include "ads/firebase_manager.h"
#include "platform/anim/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

SoundManager* Sound() {
    GameManager* gm = GameManager::ins.Get();
    return gm != nullptr ? gm->soundManager.Get() : nullptr;
}

void SetText(engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

void SetActive(engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

int Form_Home::AIPlayerCount(int level, int listLength) {
    if (level == 0) return listLength;
    if (level >= 1 && level <= 4) {
        const int count = listLength - 2 * level;
        // With 9 contestants, level 2 shows 9 - 4 = 5, and level 4 would leave 1, which is raised
        // to 3. Lists shorter than 3 are returned whole, because std::clamp needs its lower bound
        // not to exceed the upper one.
        return listLength < 3 ? listLength : std::clamp(count, 3, listLength);
    }
    return std::min(1, listLength);
}

int Form_Home::CoinsDue(int piggyBank) {
    // Integer division drops the part coin: 47 gives 9. A balance of 400 would give 80 and is held
    // at 60; zero or a negative balance gives none.
    return piggyBank > 0 ? std::min(piggyBank / kMoneyPerCoin, kJarCoins) : 0;
}

float Form_Home::JarFill(int piggyBank) {
    // Follows the coins, not the balance, so it moves in steps and stops at 1: a balance of 90
    // gives 18 / 60 = 0.3.
    return static_cast<float>(CoinsDue(piggyBank)) / static_cast<float>(kJarCoins);
}

std::string Form_Home::OfferCaption(int victoryAllCount) {
    return "Free reward \n season " + std::to_string(victoryAllCount);
}

void Form_Home::Start() {
    if (!GameManager::ins) {
        // Opened without the start-up scene: the shell's managers are missing, start over.
        if (SceneManager::ins) SceneManager::ins->ChangeForm(kSceneLoading, 0.0f);
        return;
    }
    if (engine::GameObject* cover = fakeLoading.Get()) {
        cover->SetActive(true);
        // The cover fades out by itself in real time, whatever the navigator waits for.
        if (engine::Image* image = cover->GetComponent<engine::Image>()) {
            const engine::Ref<engine::Image> img(image);
            const engine::Ref<engine::GameObject> obj(cover);
            // Both functions hold references, since the scene may close during the 0.6 seconds of
            // the fade.
            engine::Tween::To([img] { return img ? img->color.a : 0.0f; },
                              [img](float a) {
                                  if (img) img->color.a = a;
                              },
                              0.0f, 0.6f)
                .SetUpdate(true)
                .OnComplete([obj] {
                    if (obj) obj->SetActive(false);
                });
        }
    }
    const engine::Ref<Form_Home> self(this);
    // One shared slot, not a list: setting it replaces any earlier listener.
    Hooks().goldChanged = [self](int gold) {
        if (self) self->ShowGold(gold);
    };
    ownsGoldHook_ = true;
}

void Form_Home::ShowGold(int gold) {
    engine::Text* label = txt_Gold.Get();
    if (label == nullptr) return;
    // shownGold_ is -1 until Show has run, so a change that comes before it is written plainly,
    // without flying coins.
    if (shownGold_ >= 0 && gold > shownGold_) {
        // From the middle of the screen to the coin of the counter (top left, see the layout).
        const engine::Vec2 counterCoin{-540.0f + 205.0f - 120.0f, 960.0f - 90.0f};
        FlyCoins(world(), transform(), {0, 0}, counterCoin, 8);
        RollNumber(*label, shownGold_, gold, 0.9f);
    } else {
        SetText(txt_Gold, std::to_string(gold));
    }
    // Set at once, while the label may still be rolling, so that the next change is measured from
    // the real balance.
    shownGold_ = gold;
}

void Form_Home::OnDestroy() {
    // A form that left Start early never set the hook and must not clear another's.
    if (ownsGoldHook_) Hooks().goldChanged = nullptr;
}

void Form_Home::Show() {
    FormBase::Show();
    GameManager* gm = GameManager::ins.Get();
    DataManager* dm = DataManager::ins.Get();
    if (gm == nullptr || dm == nullptr) return;
    const GameSave& save = dm->gameSave;

    // Levels are stored from 0 and shown from 1, here and in the day counter.
    SetText(txt_Level, "Level " + std::to_string(save.level + 1));
    SetText(txt_Gold, std::to_string(save.gold));
    // The balance at opening becomes the starting point, so gold earned elsewhere is not animated
    // as a rise.
    shownGold_ = save.gold;
    SetText(txt_Day,
            std::to_string(save.level + 1) + "/" + std::to_string(gm->listMiniGame.size()));
    if (engine::Text* season = txt_Season.Get()) {
        season->gameObject().SetActive(save.victoryAllCount > 0);
        season->text = "Season " + std::to_string(save.victoryAllCount + 1);
    }
    if (SoundManager* sound = Sound()) sound->Enable();

    AIPlayer_Show = AIPlayerCount(save.level, static_cast<int>(listAIPlayer.size()));
    // Figures past the count are switched off explicitly, so the result does not depend on their
    // earlier state.
    for (int i = 0; i < static_cast<int>(listAIPlayer.size()); ++i) {
        SetActive(listAIPlayer[static_cast<std::size_t>(i)], i < AIPlayer_Show);
    }

    ShowPiggyBank(save.level, save.piggyBank);
    SetText(txt_PiggyBank, std::to_string(save.piggyBank) + "$");
    ShowOffer();
}

void Form_Home::ShowPiggyBank(int level, int piggyBank) {
    if (MySlider* gauge = piggyGauge.Get()) gauge->SetValue(level == 0 ? 0.0f : JarFill(piggyBank));
    PiggyBankControl* bank = piggyBankControl.Get();
    // Reset before the early returns, so no count from an earlier showing remains.
    piggyBank_Case = 0;
    if (bank == nullptr) return;
    if (level == 0) {
        bank->DeleteData();
        return;
    }
    // The stored coins must be loaded before they are counted, or those already in the jar would
    // be dropped in again. With 18 due and 15 present, 3 are spawned, 0.12 s apart, over 0.36 s. A
    // surplus is left alone.
    bank->load_and_init();
    const int missing = CoinsDue(piggyBank) - bank->Money_Count();
    if (missing > 0) {
        piggyBank_Case = missing;
        bank->SpawnMoney(static_cast<float>(missing) * kCoinInterval, kCoinInterval);
    }
}

// Uses the data manager without a check, so it may be called only after Show has made sure there
// is one.
void Form_Home::ShowOffer() {
    DataManager* dm = DataManager::ins.Get();
    GameSave& save = dm->gameSave;
    const auto& hair = save.listSkins_Hair;
    // The range tests come first because they guard the index in the last one. An id outside the
    // list, or a hairstyle already owned, hides the button and opens no popup.
    const bool offered = save.idOffer >= 0 && save.idOffer < static_cast<int>(hair.size()) &&
                         !hair[static_cast<std::size_t>(save.idOffer)].isUnlock;
    SetActive(obj_BtnOffer, offered);
    if (!offered) return;
    SetText(txt_Offer, OfferCaption(save.victoryAllCount));
    if (save.isShowOffer) {
        // The popup reads the flag as it opens (the automatic showing holds back its decline
        // button), so it is cleared after, and saved: once only, even if the app is closed
        // while the popup shows.
        if (SceneManager::ins) SceneManager::ins->ShowPopup_Offer();
        save.isShowOffer = false;
        dm->SaveGame();
    }
}

void Form_Home::PlayClick() {
    if (SoundManager* sound = Sound()) sound->PlayClick();
}

void Form_Home::Btn_Play() {
    PlayClick();
    GameManager* gm = GameManager::ins.Get();
    DataManager* dm = DataManager::ins.Get();
    if (gm == nullptr || dm == nullptr) return;
    GameSave& save = dm->gameSave;
    ++save.playTime;
    ++save.playTime_Session;
    // Saved before the scene is chosen, so the play is counted even if no scene is found.
    dm->SaveGame();
    if (FirebaseManager::ins) {
        FirebaseManager::ins->level_start(NameOf(gm->MiniGameAt(save.level)), save.totalLevel);
    }
    // Ends any coin drop still running before the scene is left.
    if (PiggyBankControl* bank = piggyBankControl.Get()) bank->StopSpawn();
    const std::string scene = gm->ChooseSceneForCurrentLevel();
    if (scene.empty()) return;  // logged by the game manager
    if (SceneManager::ins) SceneManager::ins->ChangeForm(scene, 0.0f);
}

void Form_Home::Btn_Skin() {
    PlayClick();
    SceneManager* nav = SceneManager::ins.Get();
    if (nav == nullptr) return;
    nav->ShowPopup_Skin();
    PopupBase* popup = nav->popup_Skin.Get();
    // The heading and buttons are hidden only if the popup really opened; otherwise no closing
    // would follow to bring them back.
    if (popup == nullptr || !popup->isOpened) return;
    SetSkinView(true);
    const engine::Ref<Form_Home> self(this);
    // Set anew at each opening, because PopupBase::Close empties it as it runs.
    popup->OnClosed = [self] {
        if (Form_Home* form = self.Get()) form->SetSkinView(false);
    };
}

void Form_Home::SetSkinView(bool open) {
    SetActive(obj_Heading, !open);
    SetActive(obj_BottomButtons, !open);
}

void Form_Home::Btn_Settings() {
    PlayClick();
    if (SceneManager::ins) SceneManager::ins->ShowPopup_Settings();
}

void Form_Home::Btn_Offer() {
    PlayClick();
    if (SceneManager::ins) SceneManager::ins->ShowPopup_Offer();
}

void Form_Home::Btn_Levels() {
    PlayClick();
    if (SceneManager::ins) SceneManager::ins->ShowPopup_Levels();
}

}  // namespace game

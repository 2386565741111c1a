/*
 * Drives the start-up scene from the save record: a new record gets the character choice, any
 * other goes straight to the home scene. A card click sets idCharSelect, the select button turns
 * that into a table row, the row is copied into the record, and GoOn saves it and changes the
 * scene. The third character passes through a rewarded ad, whose callbacks may come after the form
 * is gone and so check their reference first. Two small loading labels at the end work on their
 * own.
 */
#include "shell/form_loading.h"

#include "shell/shell_services.h"

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "common/timer.h"
#include "common/yielders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

constexpr const char* kPlacement = "SelectCharacter_FirstOpen";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// The default row serves id 0 and every other unknown id. For id 2 the flag picks the outfit: true
// gives hair 13 and body 3, false gives hair 11 and body 2.
StarterCharacter Form_Loading::Character(int idChar, bool unlockedByCard) {
    switch (idChar) {
        case 1:
            return {456, 12, 20, true};
        case 2:
            return unlockedByCard ? StarterCharacter{67, 13, 3, false}
                                  : StarterCharacter{67, 11, 2, false};
        default:
            return {1, 0, 0, true};
    }
}

void Form_Loading::Update() {
    engine::RectTransform* bar = img_ProccessLoading.Get();
    if (bar == nullptr) return;
    const engine::Vec2 size = bar->sizeDelta;
    if (size.x < kBarWidth) {
        // The full width takes about three seconds: a frame of 0.1 s adds 0.1 / 3 * 773, about 26
        // units. The bar is only for show, since no scene change here waits for it.
        bar->sizeDelta = {size.x + engine::Time::deltaTime() / 3.0f * kBarWidth, size.y};
    }
}

void Form_Loading::Show() {
    FormBase::Show();
    if (GameManager::ins) GameManager::ins->isFirstOpen_FormHome = true;
    DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) return;
    if (dm->gameSave.isNew) {
        // Cleared and saved before a character is picked, so the choice belongs to one launch: a
        // player who quits at this point starts at the home scene next time.
        dm->gameSave.isNew = false;
        dm->gameSave.playTime = AddClamped(dm->gameSave.playTime, 1);
        dm->gameSave.playTime_Session = AddClamped(dm->gameSave.playTime_Session, 1);
        dm->SaveGame();
        if (engine::TweenAnimation* tween = twn_SelectCharacter.Get()) tween->PlayForward();
        SetActive(obj_ProccessLoading, false);
        ShowPanel(true);
        // The form can be destroyed within the 0.8 seconds, so the timer holds a reference and
        // tests it instead of using a bare pointer.
        const engine::Ref<Form_Loading> self(this);
        Timer::Schedule(*this, 0.8f, [self] {
            if (!self) return;
            SetActive(self->obj_Char1, true);
            SetActive(self->obj_Char2, true);
        });
        return;
    }
    if (SceneManager::ins) SceneManager::ins->ChangeForm(kSceneHome, 0.0f);
}

// The two panels exclude each other: either the choice or the ad notice is on.
void Form_Loading::ShowPanel(bool panel) {
    SetActive(obj_Select, panel);
    SetActive(obj_LoadingAds, !panel);
}

// Moves the selection mark and records the id that Btn_Select acts on; nothing is written to the
// save record yet.
void Form_Loading::SelectCharacter(int idChar) {
    idCharSelect = idChar;
    SetActive(obj_SelectChar1, idChar == 0);
    SetActive(obj_SelectChar2, idChar == 1);
    SetActive(obj_SelectChar3, idChar == 2);
}

void Form_Loading::PlayClick() {
    services::PlayClick();
}

void Form_Loading::ReportReward() {
    if (FirebaseManager::ins && DataManager::ins) {
        FirebaseManager::ins->ads_reward_complete(kPlacement,
                                                  DataManager::ins->gameSave.totalLevel);
    }
}

void Form_Loading::Btn_ClickToChar(int idChar) {
    PlayClick();
    // The ad notice replaces the choice, and WaitForVideo is what brings the choice back,
    // whichever callback runs. The second callback and the branch without an ad manager only mark
    // the card: isSkin3Unlock stays false, so Btn_Select still asks for an ad.
    if (idChar == 2 && !isSkin3Unlock) {
        ShowPanel(false);
        StartCoroutine(WaitForVideo());
        const engine::Ref<Form_Loading> self(this);
        if (MaxManager* max = MaxManager::Ins.Get()) {
            max->ShowRewardedAd(
                kPlacement,
                [self] {
                    if (!self) return;
                    SetActive(self->iconSkin3Unlock, false);
                    self->isSkin3Unlock = true;
                    self->SelectCharacter(2);
                    self->ReportReward();
                },
                [self] {
                    if (self) self->SelectCharacter(2);
                });
        } else {
            SelectCharacter(2);
        }
        return;
    }
    if (idChar == 1) isSkin2Unlock = true;
    // Id 2 gets this far only once it is unlocked; ids outside 0 to 2 leave the selection and the
    // panels as they were.
    if (idChar < 0 || idChar > 2) return;
    SelectCharacter(idChar);
    ShowPanel(true);
}

engine::Routine Form_Loading::WaitForVideo() {
    // Back to the choice once a video is available, or after a while without one (no network
    // must not lock the player out of the choice).
    const float start = engine::Time::realtimeSinceStartup();
    // Real time keeps the limit running even if game time is stopped. A wait begun at 10.0 s ends
    // at the first check from 16.0 s on, or sooner with a video; without an ad manager it lasts
    // the full limit.
    co_await engine::WaitUntil{[start] {
        const bool available = MaxManager::Ins && MaxManager::Ins->isRewardedVideoAvailable();
        return available || engine::Time::realtimeSinceStartup() - start >= kAdWaitTimeout;
    }};
    ShowPanel(true);
}

// Changes the record in memory only; GoOn stores it, so it has to run afterwards.
void Form_Loading::WriteCharacter(const StarterCharacter& c, bool unlockSkins) {
    DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) return;
    GameSave& s = dm->gameSave;
    s.user_number = c.user_number;
    s.idSkin_Hair = c.idSkin_Hair;
    s.idSkin_Body = c.idSkin_Body;
    s.isMan = c.isMan;
    s.isWoman = !c.isMan;
    if (!unlockSkins) return;
    // Hair 13 needs a list of at least 14 entries. With a shorter list the skin is still worn, but
    // no entry is marked as unlocked.
    if (c.idSkin_Hair < static_cast<int>(s.listSkins_Hair.size())) {
        s.listSkins_Hair[static_cast<std::size_t>(c.idSkin_Hair)].isUnlock = true;
    }
    if (c.idSkin_Body < static_cast<int>(s.listSkins_Body.size())) {
        s.listSkins_Body[static_cast<std::size_t>(c.idSkin_Body)].isUnlock = true;
    }
}

void Form_Loading::Btn_Select() {
    PlayClick();
    switch (idCharSelect) {
        case 2:
            if (!isSkin3Unlock) {
                const engine::Ref<Form_Loading> self(this);
                if (MaxManager* max = MaxManager::Ins.Get()) {
                    max->ShowRewardedAd(kPlacement, [self] {
                        if (!self) return;
                        self->isSkin3Unlock = true;
                        self->WriteCharacter(Character(2, false), true);
                        self->ReportReward();
                        self->GoOn();
                    });
                }
                // Writing and leaving happen in the callback, so the record keeps its old
                // character unless the reward comes.
                return;
            }
            // The card's ad was already watched, hence true: this player gets the card's outfit,
            // not the button's.
            WriteCharacter(Character(2, true), true);
            ReportReward();
            GoOn();
            return;
        case 1:
            WriteCharacter(Character(1, false), true);
            ReportReward();
            GoOn();
            return;
        case 0:
            // The first character's skins are worn without touching the unlock lists.
            WriteCharacter(Character(0, false), false);
            GoOn();
            return;
        default:
            return;
    }
}

// Saves first, so the chosen character is kept even when a missing manager stops the scene change.
void Form_Loading::GoOn() {
    if (DataManager::ins) DataManager::ins->SaveGame();
    GameManager* gm = GameManager::ins.Get();
    if (gm == nullptr || !SceneManager::ins) return;
    // Set before the change because the direct route takes its scene name from formGamePlay. A
    // levelCheat other than None replaces the usual first mini-game.
    gm->formGamePlay =
        gm->levelCheat != MiniGame::None ? gm->levelCheat : MiniGame::RedLightGreenLight_reskin;
    SceneManager::ins->ChangeForm(gm->isLoading2 ? kSceneLoading2 : NameOf(gm->formGamePlay), 0.0f);
}

void Loading::OnEnable() {
    loading_ = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    StartCoroutine(Cycle());
}

engine::Routine Loading::Cycle() {
    static constexpr const char* kFrames[] = {"Loading.", "Loading..", "Loading..."};
    for (int i = 0;; i = (i + 1) % 3) {
        if (engine::Text* text = loading_.Get()) text->SetText(kFrames[i]);
        co_await Yielders::Get(0.25f);
    }
}

std::string UILoadingText::TextAfter(float seconds) {
    // Whole seconds only: 2.7 gives two dots. Zero or less gives none, which also keeps a negative
    // number out of the unsigned cast below.
    const int dots = seconds > 0 ? static_cast<int>(seconds) : 0;
    return "Loading" + std::string(static_cast<std::size_t>(dots), '.');
}

void UILoadingText::OnEnable() {
    m_Time = 0;
    // No dot count equals -1, so the first Update after each enabling writes the text, even with
    // no dots to show.
    shownDots_ = -1;
    if (!m_TextLoading) m_TextLoading = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void UILoadingText::Update() {
    m_Time += engine::Time::deltaTime();
    const int dots = static_cast<int>(m_Time);
    if (dots == shownDots_) return;
    shownDots_ = dots;
    if (engine::Text* label = m_TextLoading.Get()) label->SetText(TextAfter(m_Time));
}

}  // namespace game

/*
 * Turns the save record into the look of the level map's cards and starts a game when an open card
 * is pressed. Show repaints the cards from DataManager's gameSave; a press is checked against the
 * same record, counted, saved, and then handed on through GameManager's formGamePlay and a scene
 * change. The pressed card only decides whether a start is allowed: which game runs follows from
 * save.level or the debug override.
 */
#include "shell/levels/popup_levels.h"

#include "ads/firebase_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"
#include "shell/ui_kit.h"

namespace game {
namespace {}  // namespace

// Variants of one game share a title, so the player can't tell them apart by name. None, or a
// value outside the enum, ends in "?".
std::string MiniGameTitle(MiniGame game) {
    switch (game) {
        case MiniGame::RedLightGreenLight:
        case MiniGame::RedLightGreenLight_reskin:
            return "Red Light Green Light";
        case MiniGame::Gameplay_Sut_Dat:
        case MiniGame::SutDat_Reskin:
            return "Snowball Arena";
        case MiniGame::MoveStopMove:
        case MiniGame::MoveStopMove_ios:
            return "Move Stop Move";
        case MiniGame::MoveStopMove_dark:
        case MiniGame::MoveStopMove_dark_ios:
            return "Move Stop Move: Night";
        case MiniGame::MoveStopMove_End:
        case MiniGame::MoveStopMove_End_ios:
            return "Move Stop Move: Final";
        case MiniGame::GlassGameAddAsset:
        case MiniGame::GlassGameAddAsset_reskin:
            return "Glass Bridge";
        case MiniGame::CraftRunner:
        case MiniGame::CraftRunner_ios:
            return "Craft Runner";
        case MiniGame::Scene_TeamUp1:
            return "Team Up";
        case MiniGame::TugOfWar:
        case MiniGame::TugOfWar_Reskin:
            return "Tug of War";
        case MiniGame::Tachkeo_reskin:
            return "Candy Carving";
        case MiniGame::None:
            break;
    }
    return "?";
}

bool Popup_Levels::IsUnlocked(const GameSave& save, int id) {
    if (id < 0 || id >= static_cast<int>(save.list_Minigames.size())) return false;
    return save.list_Minigames[static_cast<std::size_t>(id)].isUnlock;
}

MiniGame Popup_Levels::ChooseMiniGame(const GameManager& gm, const GameSave& save) {
    MiniGame chosen = gm.levelCheat != MiniGame::None ? gm.levelCheat : gm.MiniGameAt(save.level);
    // The swap comes after the override, so it applies to levelCheat too. Only the plain value
    // matches: with victoryAllCount at 1, MoveStopMove becomes MoveStopMove_dark, while
    // MoveStopMove_ios stays as it is.
    if (save.victoryAllCount > 0 && chosen == MiniGame::MoveStopMove) {
        chosen = MiniGame::MoveStopMove_dark;
    }
    return chosen;
}

void Popup_Levels::Refresh(Card_Minigame& card, const GameSave& save) const {
    const bool open = IsUnlocked(save, card.idCard);
    SetActive(card.obj_Lock, !open);
    if (engine::Text* level = card.text_Level.Get()) level->gameObject().SetActive(open);
    const bool current = card.idCard == save.level;
    SetActive(card.obj_Current, current);
    // The current level's colour wins over the other two, whatever the lock state; the lock icon
    // above still follows the record.
    if (engine::Image* background = card.image_Background.Get()) {
        background->color =
            current ? sprite_BGLevelCur : (open ? sprite_BGLevelUnlock : sprite_BGLevelLock);
    }
}

void Popup_Levels::Show() {
    PopupBase::Show();
    DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) {
        engine::Log::Error("Popup_Levels shown without save data: cards left as they are");
        return;
    }
    for (const auto& slot : listMinigames) {
        if (Card_Minigame* card = slot.Get()) Refresh(*card, dm->gameSave);
    }
    if (engine::ScrollRect* list = scroll.Get()) {
        // Ends any glide left from earlier scrolling, which could otherwise carry the list away
        // from the position set next.
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1.0f);
    }
}

void Popup_Levels::Btn_PlayMiniGame(Card_Minigame& card) {
    services::PlayClick();
    DataManager* dm = DataManager::ins.Get();
    GameManager* gm = GameManager::ins.Get();
    if (dm == nullptr || gm == nullptr) return;
    GameSave& save = dm->gameSave;
    if (!IsUnlocked(save, card.idCard)) return;
    const MiniGame chosen = ChooseMiniGame(*gm, save);
    if (chosen == MiniGame::None) {
        engine::Log::Error("Level {} has no mini-game in the catalogue", save.level);
        return;
    }
    // Counted only after the None check, so a start that fails there leaves the record alone, and
    // saved before the scene changes.
    ++save.playTime;
    ++save.playTime_Session;
    dm->SaveGame();
    if (FirebaseManager* fm = FirebaseManager::ins.Get()) {
        fm->level_start(NameOf(gm->MiniGameAt(save.level)), save.totalLevel);
    }
    // Must be set before ChangeForm: the transition scene reads formGamePlay to caption the coming
    // game. With isLoading2 off, that scene is skipped and the game's own scene loads at once.
    gm->formGamePlay = chosen;
    if (SceneManager* nav = SceneManager::ins.Get()) {
        nav->ChangeForm(gm->isLoading2 ? kSceneLoading2 : NameOf(chosen), 0.0f);
    }
}

void Popup_Levels::Btn_Close() {
    services::PlayClick();
    Close(true);
}

}  // namespace game

#include "shell/settings/popup_rate.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/core/data_manager.h"
#include "shell/settings/settings_kit.h"

namespace game {

void Popup_Rate::Show() {
    PopupBase::Show();
    for (std::size_t i = 0; i < listStar.size(); ++i) {
        if (Card_Star* star = listStar[i].Get()) {
            star->idCard = static_cast<int>(i);
            SetActive(star->obj_StarOn, false);
        }
    }
    idStarRate = -1;
    ShowSure(false);
    // 0 means asked: the end-of-game popup offers the rating only while it is still -1.
    if (DataManager::ins) {
        DataManager::ins->gameSave.starRate = 0;
        DataManager::ins->SaveGame();
    }
}

void Popup_Rate::ShowSure(bool active) {
    SetActive(obj_BtnSureOn, active);
    SetActive(obj_BtnSureOff, !active);
}

void Popup_Rate::BtnStar(Card_Star& card) {
    settings::PlayClick();
    idStarRate = card.idCard + 1;
    ShowSure(true);
    for (const engine::Ref<Card_Star>& ref : listStar) {
        if (Card_Star* star = ref.Get()) {
            SetActive(star->obj_StarOn, star->idCard <= card.idCard);
        }
    }
}

void Popup_Rate::BtnOk() {
    settings::PlayClick();
    // Confirming before a star is chosen would store -1 and bring the popup back at the next
    // end of game; the confirm button does nothing until a star is chosen.
    if (idStarRate < 1) {
        engine::Log::Info("Rating confirmed without a star: ignored");
        return;
    }
    if (DataManager::ins) DataManager::ins->gameSave.starRate = idStarRate;
    if (idStarRate > 4) settings::OpenStorePage(world().engine());
    settings::Save();
    Close(true);
}

void Popup_Rate::BtnClose() {
    settings::PlayClick();
    Close(true);
}

}  // namespace game

/*
 * Forms and popups open and close here by flipping isOpened; a popup also has the navigator hide
 * the form beneath it and bring it back, unless isHireUIForm is set.
 */
#include "shell/form_base.h"

#include "platform/core/game_object.h"
#include "shell/scene_manager.h"

namespace game {

void FormBase::Show() {
    isOpened = true;
    gameObject().SetActive(true);
    OnClosed = nullptr;
}

void FormBase::Close() {
    isOpened = false;
    // Emptied before the call, so one closing runs it once.
    if (auto closed = std::exchange(OnClosed, nullptr)) closed();
}

void PopupBase::Show() {
    if (!isHireUIForm && SceneManager::ins) SceneManager::ins->HideForm(true, true);
    isOpened = true;
    gameObject().SetActive(true);
}

void PopupBase::Close(bool showUIForm) {
    isOpened = false;
    if (auto closed = std::exchange(OnClosed, nullptr)) closed();
    if (showUIForm && !isHireUIForm && SceneManager::ins) SceneManager::ins->HideForm(false, true);
    gameObject().SetActive(false);
}

}  // namespace game

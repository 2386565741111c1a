#pragma once
// The navigator of one scene: shows the scene's form once the shell is ready, pauses and
// resumes the game clock, blocks input for given times, closes the topmost popup on the back
// key, opens each kind of popup, and changes scene.
//
// Mini-games end through session() (MiniGameSession): it opens the end-of-game and revive
// popups below exactly once. Opening the end popup directly also decides the session.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/scene_registry.h"
#include "shell/core/game_enums.h"
#include "shell/form_base.h"
#include "shell/minigame_session.h"
#include "shell/popups.h"

namespace game {

class SceneManager : public engine::Behaviour {
  public:
    static inline engine::Ref<SceneManager> ins;
    static inline FormUI formLast = FormUI::None;

    bool async = false;  // a scene load has started
    bool isChangeForm = false;
    bool isSkipCheck_RemoteConfig = false;
    bool isOpenForm_NoShowAOA = false;
    bool isPause = false;
    bool isPauseF5 = false;
    float timeBlock = 0.0f;
    bool isBlockInput = false;
    engine::Ref<engine::GameObject> obj_BlockInput;

    engine::Ref<PopupBase> popup_Rate, popup_Settings, popup_Skin, popup_Offer, popup_WinAll,
        popup_Levels;
    engine::Ref<PopupEndGameBase> popup_EndGame;
    engine::Ref<PopupReviveBase> popup_Revive;

    engine::Ref<FormBase> form_Loading, form_Home, Form_Loading2, form_GamePlay;
    engine::Ref<engine::GameObject> formCanvas, popupCanvas;
    engine::Ref<FormBase> formCurrent;

    void ChangeForm(std::string_view formNext, float time);
    void HideForm(bool isHide, bool includeGold);
    void BlockInput(float second);
    void BlockInput(bool isBlock);
    bool IsInputBlocked() const;
    // Whether any popup of this scene is showing.
    bool AnyPopupShowing() const;

    // The scene's mini-game contract (result, revive, rank).
    MiniGameSession& session() { return session_; }

    void ShowPopup_EndGame(bool isWin, bool isLoseItRevive);
    void ShowPopup_Revive(std::function<void()> c);
    void ShowPopup_Rate();
    void ShowPopup_Settings();
    void ShowPopup_Skin();
    void ShowPopup_Offer();
    void ShowPopup_WinAll();
    void ShowPopup_Levels();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    template <typename T>
    T* Instance(engine::Ref<T>& slot, const engine::Template& prefab, std::string_view what);
    template <typename T>
    T* Prepare(engine::Ref<T>& slot, const engine::Template& prefab, std::string_view what);
    void ShowSimple(engine::Ref<PopupBase>& slot, const engine::Template& prefab,
                    std::string_view what);
    void ShowFormCurrent();
    void CloseTopPopupOnBack();
    engine::Routine WaitForRemoteConfig();
    engine::Routine CountDownBlock();

    bool countdownRunning_ = false;
    MiniGameSession session_;
};

}  // namespace game

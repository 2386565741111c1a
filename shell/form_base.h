#pragma once
// Bases of every form (a scene's full-screen interface) and every popup (made on demand from a
// template and stacked above the form).

#include <functional>
#include <vector>

#include "platform/anim/ui_animation.h"
#include "platform/core/behaviour.h"
#include "shell/core/game_enums.h"

namespace game {

class FormBase : public engine::Behaviour {
  public:
    FormUI idForm = FormUI::None;
    bool isOpened = false;
    // Slide-in animations: forwards shows the form's panels, backwards hides them.
    std::vector<engine::Ref<engine::TweenAnimation>> twn_Pos;
    std::function<void()> OnClosed;

    virtual void Show();
    virtual void Close();
};

class PopupBase : public engine::Behaviour {
  public:
    PopupUI idPopup = PopupUI::None;
    bool isCloseByEscape = true;
    bool isOpened = false;
    // False: showing the popup hides the form's panels and closing shows them again.
    bool isHireUIForm = false;
    std::function<void()> OnClosed;

    virtual void Show();
    virtual void Close(bool showUIForm);
    // The back key on the topmost popup. Closing is right for most popups; one whose closing
    // must go through its own exit path (the revive popup) overrides this.
    virtual void OnBackKey() { Close(true); }
};

}  // namespace game

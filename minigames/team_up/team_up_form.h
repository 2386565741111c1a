#pragma once
// The in-game head-up form of the team-up game: the shell's in-game form (its clock label is the
// wave clock) with the places-per-circle badge, the count-down, the wave banner, the result,
// the ready panel, the attack button and the joystick area.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TeamUpGamePlayForm : public Form_GamePlay {
  public:
    TeamUpGamePlayForm() { timeCountdown = 15; }
    engine::Ref<engine::Text> teamCountText;  // places per circle
    engine::Ref<engine::Text> waveText;       // the banner's text
    engine::Ref<engine::Text> demNguoc;       // the count-down number
    engine::Ref<engine::Text> textResult;     // "ALIVE" / "DIE"
    engine::Ref<engine::GameObject> panelDemNguoc;
    engine::Ref<engine::GameObject> panelEndGame;
    engine::Ref<engine::RectTransform> wavePopup;
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::Button> readyButton;
    engine::Ref<engine::Button> attackButton;
    engine::Ref<engine::GameObject> joystickArea;
    engine::Ref<engine::GameObject> clockPanel;
    float bannerShownY = -560.0f;
    float bannerHiddenY = 300.0f;
    bool bannerDown = false;

    void Update() override;
};

}  // namespace game

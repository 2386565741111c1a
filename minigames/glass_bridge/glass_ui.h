#pragma once
// The glass game's interface: its head-up form (the shell's in-game form with the clock, the
// hint button, the jump button, the start prompt, the joystick and the panels), the clock and
// the end flow that hands results to the shell, the control-scheme chooser, and the two
// first-play tutorials.

#include <functional>

#include "common/singleton.h"
#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace GlassGame3 {

class GlassGamePlayForm : public game::Form_GamePlay {
  public:
    engine::Ref<engine::GameObject> canvasMain;      // clock, hint, jump, chooser button
    engine::Ref<engine::GameObject> canvasControl;   // the joystick
    engine::Ref<engine::GameObject> canvasTutorial;  // the joystick-and-jump tutorial
    engine::Ref<engine::GameObject> canvasTut2;      // the swipe tutorial
    engine::Ref<engine::GameObject> panelSetting;    // the control chooser
    engine::Ref<engine::Button> btHint;
    engine::Ref<engine::Image> fxHint;
    engine::Ref<engine::GameObject> hintAdBadge;
    engine::Ref<engine::Button> buttonJump;
    engine::Ref<engine::GameObject> btStart;
    engine::Ref<engine::Button> btSettings;
    engine::Ref<engine::Button> buttonControl1, buttonControl2, buttonBigClose, buttonSmallClose;
    engine::Ref<engine::GameObject> control2Pointer;
    engine::Ref<engine::GameObject> fakeJoy, joyBase, joyKnob;
    engine::Ref<engine::GameObject> tutJoystick, tutBtJump, tutUseBoth, tutAUR;
    engine::Ref<engine::Button> btOK;
    engine::Ref<engine::GameObject> tutDrag, canvasAur;
    engine::Ref<engine::Button> btOK2;
    engine::Ref<engine::Text> txtBanner;         // "GO!", "Game Over"
    engine::Ref<engine::GameObject> panelCheat;  // the test panel behind the hidden button
};

// The test panel: a hidden button in the top-left corner shows and hides buttons that win at
// once, get the player shot, and switch the controls.
class CheatUI : public engine::Behaviour {
  public:
    engine::Ref<GlassGamePlayForm> form;
    bool isCheat = false;  // the panel is shown
    void Cheat();
    void Start() override;
};

// The clock of a life and the panels that follow the end of a play.
class ManageUIGlass : public game::Singleton<ManageUIGlass> {
  public:
    enum class PanelType : int { REVIVE = 0, WIN = 1, LOST = 2 };

    float globalCountDown = 60.0f;
    float originGlobalCountDown = 60.0f;
    bool canGlobalCD = false;
    bool canAlertCD = true;
    float delayEach = 1.0f;
    float addForWin = 1.0f;
    float countdownToStart = 0.0f;  // above 0: the first touch counts down before the play
    bool canCd = true;
    bool counting = false;
    engine::Ref<GlassGamePlayForm> form;
    // The player's finishing place (1 + bots at the goal before it); set by the scene.
    std::function<int()> rankOfPlayer;
    bool started = false;
    int alerts = 0;           // 10-second warnings raised
    int revivesAsked = 0;     // revive popups asked for
    int resultsReported = 0;  // wins and losses handed to the shell
    bool hintPulsing = false;

    void StartGame();
    // The first touch: hides the start prompt and starts the play (after the count-down, if
    // there is one).
    void On1stTouch();
    // One frame of the count-down before the play: the seconds left, then "GO!" and the start.
    void CountDownToStart();
    // The revive action handed to the revive popup.
    void Revive();
    void ActivePanel(PanelType kind);
    void ActiveFocusButtonHint();
    // Refreshes the hint button's look: usable while the play runs and an ad can be shown.
    void RefreshHintButton();

    void Start() override;
    void Update() override;

  private:
    int shownCount_ = -1;
    engine::Routine Panel(PanelType kind);
    engine::Routine HintTween();
    void ShowHud(bool on);
};

// The control-scheme chooser: first-time players must take the swipe scheme.
class ManageSettingControlGlassGame : public game::Singleton<ManageSettingControlGlassGame> {
  public:
    engine::Ref<GlassGamePlayForm> form;
    void SelectControl1();
    void SelectControl2();
    void Open();
    void Close();
    void Start() override;
};

// The joystick-and-jump tutorial: drag, then jump, then both, then "ready".
class ManageCanvasTutorial : public engine::Behaviour {
  public:
    engine::Ref<GlassGamePlayForm> form;
    bool isStartTutorial = false;
    int step = 0;
    void Begin();
    void ActiveHideTutJoyStick();
    void ActiveHideTutBtJump();
    void ActiveTutUseBoth();
    void HideTutAUR();
    void Start() override;

  private:
    int jumpListener_ = 0;
};

// The swipe tutorial: drag, then "ready".
class ManageCanvasTutorial2 : public engine::Behaviour {
  public:
    engine::Ref<GlassGamePlayForm> form;
    int step = 0;
    void Begin();
    void HideTutAUR();
    void Start() override;
};

// During the first play a fall is forgiven: the player is back at the start 3.5 s later.
class ManageUITutorial : public engine::Behaviour {
  public:
    int freeRevives = 0;
    void Start() override;
};

}  // namespace GlassGame3

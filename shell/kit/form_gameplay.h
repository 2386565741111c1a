#pragma once
// The in-game form every mini-game scene shows, and that a mini-game's own head-up form
// extends: it silences the shell's music, hides the whole interface for recordings
// (GameManager::isHideUI), shows "Level N", the clock and the player's rank ("TOP #n"), and
// passes the mini-game's results to the scene's MiniGameSession (win, loss, revive, rank).

#include <functional>
#include <string>

#include "platform/ui/text.h"
#include "shell/core/game_enums.h"
#include "shell/core/sound.h"
#include "shell/form_base.h"
#include "shell/minigame_session.h"
#include "shell/scene_setup.h"

namespace engine {
class World;
}

namespace game {

class Form_GamePlay : public FormBase {
  public:
    // The scene's in-game form, or nullptr.
    static Form_GamePlay* Current();

    MiniGame miniGame = MiniGame::None;
    bool isNoChangeLoading = false;  // stay in the scene when opened without the shell
    bool isStartGame = false;
    bool isEndGame = false;
    int timeCountdown = 0;
    engine::Ref<engine::Text> txt_Time;
    engine::Ref<engine::Text> txt_Level;
    engine::Ref<engine::Text> txt_Top;
    // The head-up pills behind "Level N" and the clock (HudBacking: they follow their text).
    engine::Ref<engine::GameObject> obj_LevelPanel, obj_TimePanel;
    engine::Ref<SoundObject> soundLast10Serconds;

    // --- the mini-game's results (each goes to the scene's session; the first result sticks)
    void ReportWin();
    void ReportLoss();
    bool RequestRevive(std::function<void()> restore);
    void SetRank(int rank);
    int rank() const;
    // Whether the result is decided (won or lost).
    bool IsDecided() const;

    // "m:ss" countdown text; negative times show as 0:00.
    static std::string FormatCountdown(int seconds);
    // Writes the countdown into txt_Time (red from `warnBelow` seconds down, if above 0).
    void SetTime(int seconds, int warnBelow = 0);

    void Show() override;
    void Start() override;
    void Update() override;

  private:
    int shownTop_ = -1;
};

// Builds the in-game form `Form` (Form_GamePlay or a class deriving from it) under the scene's
// form canvas, with a canvas group so isHideUI can hide it, and makes it the navigator's
// current form. The mini-game adds its own head-up elements under the form's object.
Form_GamePlay& BuildGamePlayFormOn(engine::World& world, SceneUi& scene, FormUI id,
                                   const std::function<Form_GamePlay&(engine::GameObject&)>& add);

template <typename Form = Form_GamePlay>
Form& BuildGamePlayForm(engine::World& world, SceneUi& scene, FormUI id) {
    return static_cast<Form&>(BuildGamePlayFormOn(
        world, scene, id,
        [](engine::GameObject& object) -> Form_GamePlay& { return object.AddComponent<Form>(); }));
}

}  // namespace game

#pragma once
// The in-game form every mini-game scene shows: it silences the shell's music, hides the whole
// interface for recordings (GameManager::isHideUI), shows the level and the countdown, and
// carries what the shell reads from the mini-game (its rank and its start and end).

#include "platform/ui/text.h"
#include "shell/form_base.h"
#include "shell/game_enums.h"
#include "shell/scene_setup.h"
#include "shell/sound.h"

namespace engine {
class World;
}

namespace game {

class Form_GamePlay : public FormBase {
  public:
    MiniGame miniGame = MiniGame::None;
    bool isNoChangeLoading = false;  // stay in the scene when opened without the shell
    bool isStartGame = false;
    bool isEndGame = false;
    int top = 0;  // the player's finishing rank, 0 when none
    int timeCountdown = 0;
    engine::Ref<engine::Text> txt_Time;
    engine::Ref<engine::Text> txt_Level;
    engine::Ref<engine::Text> txt_Top;
    engine::Ref<SoundObject> soundLast10Serconds;
    engine::Ref<engine::Behaviour> redLightGreenLight;

    // "0:30" style countdown text; negative times show as 0:00.
    static std::string FormatCountdown(int seconds);
    // Writes the countdown into txt_Time.
    void SetTime(int seconds);

    void Show() override;
    void Start() override;
    void Update() override;

  private:
    int shownTop_ = -1;
};

// Builds the in-game form under the scene's form canvas (with a canvas group, so isHideUI can
// hide it) and makes it the navigator's current form. Mini-game scene builders call this and
// then add their own head-up elements under the returned form's object.
Form_GamePlay& BuildGamePlayForm(engine::World& world, SceneUi& scene, FormUI id);

}  // namespace game

/*
 * Updates the match's head-up display; the countdown value itself lives here and the match's clock
 * reads it back.
 */
#include "minigames/red_light_green_light/rlgl_form.h"

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "shell/ui_kit.h"

namespace game {

void RlglGamePlayForm::SetClock(int seconds) {
    timeCountdown = seconds;
    // The count is stored even without a text, since the match depends on it.
    if (engine::Text* text = txt_Time.Get()) text->SetText(rlgl::ClockText(seconds));
}

void RlglGamePlayForm::ShowCelebration() {
    for (engine::Ref<engine::GameObject>* part :
         {&obj_ImgRedLight, &obj_ImgGreenLight, &obj_TurnCue, &obj_EffectRedLight, &obj_Hint,
          &obj_ClockPanel}) {
        SetActive(*part, false);
    }
    if (engine::Text* clock = txt_Time.Get()) clock->gameObject().SetActive(false);
    SetActive(obj_Confetti, true);
}

void RlglGamePlayForm::SetClockWarning() {
    // Only the colour changes, and SetClock replaces just the text, so later seconds stay red.
    if (engine::Text* text = txt_Time.Get()) text->color = {0.95f, 0.15f, 0.15f, 1.0f};
}

}  // namespace game

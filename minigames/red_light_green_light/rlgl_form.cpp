#include "minigames/red_light_green_light/rlgl_form.h"

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/ui/text.h"

namespace game {

void RlglGamePlayForm::SetClock(int seconds) {
    timeCountdown = seconds;
    if (engine::Text* text = txt_Time.Get()) text->SetText(rlgl::ClockText(seconds));
}

void RlglGamePlayForm::SetClockWarning() {
    if (engine::Text* text = txt_Time.Get()) text->color = {0.95f, 0.15f, 0.15f, 1.0f};
}

}  // namespace game

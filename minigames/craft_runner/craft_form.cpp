/*
 * Updates the race clock's label and flashes the checkpoint banner, skipping either one when its
 * reference is empty.
 */
#include "minigames/craft_runner/craft_form.h"

#include "common/timer.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace game {

void CraftGamePlayForm::SetClockText(const std::string& text) {
    if (engine::Text* clock = txt_Time.Get(); clock && clock->text != text) clock->SetText(text);
}

const std::string& CraftGamePlayForm::clockText() const {
    const engine::Text* clock = txt_Time.Get();
    // The result is a reference, so the fallback must be a member that outlives the call.
    return clock != nullptr ? clock->text : empty_;
}

void CraftGamePlayForm::ShowCheckpointBanner() {
    engine::GameObject* banner = obj_Checkpoint.Get();
    if (banner == nullptr) return;
    banner->SetActive(true);
    const engine::Ref<engine::GameObject> keep(banner);
    // The reference is tested again after 1.2 s.
    Timer::Schedule(*this, 1.2f, [keep] {
        if (keep) keep->SetActive(false);
    });
}

}  // namespace game

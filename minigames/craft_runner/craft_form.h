#pragma once
// The Craft runner's head-up form: the shell's in-game form with the race clock (its own group,
// hidden until the race starts), the tutorial overlay ("HOLD AND DRAG TO RUN") that a first
// touch fades out, and a banner flashed when a checkpoint is taken.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CraftGamePlayForm : public Form_GamePlay {
  public:
    engine::Ref<engine::CanvasGroup> TutObj;         // the tutorial overlay
    engine::Ref<engine::CanvasGroup> TimeObj;        // the clock's group
    engine::Ref<engine::GameObject> obj_Checkpoint;  // "CHECKPOINT!" banner
    engine::Ref<engine::Text> txt_Track;             // "TRACK n"

    // The clock text (the in-game form's clock label).
    void SetClockText(const std::string& text);
    const std::string& clockText() const;
    void ShowCheckpointBanner();

  private:
    std::string empty_;
};

}  // namespace game

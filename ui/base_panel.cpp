/*
 * Plays a panel's show and hide as a scale and a move side by side. Both are kept in scale_ and
 * move_, so a new show, hide or reset can first stop the pair left by the last one.
 */
#include "ui/base_panel.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "ui/animation_ui.h"
#include "ui/preset_curves.h"

namespace game {

void BasePanel::StopRunning() {
    // A panel shown while it hides (or the other way) takes the new animations only.
    if (scale_) scale_->Stop();
    if (move_) move_->Stop();
}

void BasePanel::onVisible() {
    engine::RectTransform* panel = Panel.Get();
    if (panel == nullptr) return;
    StopRunning();
    scale_ = DOScale(panel->gameObject(), PresetCurves::InBounce(), kSeconds,
                     {0.00001f, 0.00001f, 0.00001f}, {1, 1, 1});
    move_ = DOMove(*panel, PresetCurves::OutBounce(), kSeconds, {0, -kDrop}, {0, 0});
}

void BasePanel::onInvisible(std::function<void()> complete) {
    engine::RectTransform* panel = Panel.Get();
    if (panel == nullptr) {
        // With no panel to shrink, `complete` still runs, at once, so a caller waiting for the
        // hide goes on.
        if (complete) complete();
        return;
    }
    StopRunning();
    auto scale =
        DOScaleOnCreate(panel->gameObject(), PresetCurves::InMiddleBounce(), {1, 1, 1}, {0, 0, 0});
    scale->SetDuration(kSeconds).onComplete(std::move(complete));
    scale->Play();
    scale_ = scale;
    move_ = DOMove(*panel, PresetCurves::InMiddleBounce(), kSeconds, {0, 0}, {0, -kDrop});
}

void BasePanel::ResetPanelAnchored() {
    engine::RectTransform* panel = Panel.Get();
    if (panel == nullptr) return;
    // Stopped first, or a running animation would go on to overwrite the pose set below.
    StopRunning();
    panel->SetAnchoredPosition({0, 0});
    panel->transform().SetLocalScale({1, 1, 1});
}

}  // namespace game

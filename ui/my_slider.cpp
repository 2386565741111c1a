/*
 * Turns a slider value into a fill and passes it on. SetValue stores the value, fills the bar,
 * tells the handle component and calls the slider's listener last, so the listener already finds
 * Value() updated.
 */
#include "ui/my_slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "ui/preset_curves.h"

namespace game {

float MySlider::Fill() const {
    return maxValue != 0 ? value_ / maxValue : 0.0f;
}

void MySlider::SetValue(float v) {
    value_ = v;
    const float fill = Fill();
    if (engine::Image* image = imgFill.Get()) image->fillAmount = engine::Clamp01(fill);
    if (BaseSliderHandle* h = handle.Get()) h->onValueChanged(fill);
    if (onValueChanged) onValueChanged();
}

void SliderHandleBackground::onValueChanged(float normalized) {
    engine::GameObject* h = handle_.Get();
    if (h == nullptr) return;
    const engine::Vec2 at = PresetCurves::GetBrizerRecusive(paths, normalized);
    // The point ahead gives the heading. Near the end it lies past 1, where the blend simply runs
    // on, so the handle can still be turned at a fill of 1.
    const engine::Vec2 ahead = PresetCurves::GetBrizerRecusive(paths, normalized + 0.1f);
    const engine::Vec3 local = h->transform().localPosition();
    h->transform().SetLocalPosition({at.x, at.y, local.z});
    const engine::Vec2 along = ahead - at;
    if (along.x * along.x + along.y * along.y > 1e-8f) {
        // The handle's right points along the track.
        const float degrees = std::atan2(along.y, along.x) * 57.29578f;
        h->transform().SetLocalEulerAngles({0, 0, degrees});
    }
}

void SliderHandlePiggy::onValueChanged(float normalized) {
    if (engine::GameObject* h = handle_.Get()) {
        // A fill of 0.5 gives -93 degrees.
        h->transform().SetLocalEulerAngles({0, 0, kSweep * normalized});
    }
}

}  // namespace game

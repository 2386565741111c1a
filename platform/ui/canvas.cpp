/*
 * Works out the scale and frame of a UI root, and registers the canvas with UiSystem while it is
 * enabled. RootFrame divides the screen by the scale to get a size in reference units, and its
 * toScreen map multiplies it back to pixels.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // Such sizes have no logarithm; 1 also keeps RootFrame from dividing by zero.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float t = Clamp01(match);
    // A 1080x960 screen against 1080x1920 gives logs 0 and -1; match 0.5 blends them to -0.5, a
    // scale of about 0.71.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
    return ScaleFor({float(Screen::width()), float(Screen::height())}, referenceResolution,
                    matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent so the canvas does not find itself.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

RectFrame Canvas::RootFrame() const {
    const float s = scaleFactor();
    const Vec2 size{float(Screen::width()) / s, float(Screen::height()) / s};
    const RectTransform* rt = rectTransform();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    RectFrame f;
    // The local origin sits at the pivot: size 1080x1920 with a centred pivot starts at (-540,
    // -960).
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.toScreen = {{s, 0}, {0, s}, pivot * size * s};
    f.parentToScreen = {};
    f.parentLocal = {0, 0, float(Screen::width()), float(Screen::height())};
    f.pivotInParent = f.toScreen.origin;
    return f;
}

void Canvas::OnEnable() {
    if (rectTransform() == nullptr) {
        Log::Warning("Canvas '{}' has no RectTransform; it is not drawn", name());
    }
    if (UiSystem* ui = world().engine().Get<UiSystem>()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().engine().Get<UiSystem>()) ui->UnregisterCanvas(*this);
}

}  // namespace engine

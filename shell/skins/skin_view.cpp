#include "shell/skins/skin_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"

namespace game {

ScreenBand SkinViewRoom(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    // The game's canvases keep the default scaling rule: 1080x1920, halfway between width
    // and height.
    const float scale = engine::Canvas::ScaleFor(
        {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, {1080, 1920}, 0.5f);
    const float height = static_cast<float>(screenHeight);
    const float bottom = std::clamp(kSkinPanelTop * scale / height, 0.0f, 1.0f);
    const float top = std::clamp(1.0f - kGoldCounterBottom * scale / height, bottom, 1.0f);
    const float air = (top - bottom) * kSkinViewAir;
    return {bottom + air, top - air};
}

engine::Vec3 SkinViewEye(engine::Vec3 feet, float height, engine::Vec3 forward, float fieldOfView,
                         ScreenBand band) {
    // With the eye at A - forward * D, A a point `a` up the figure's upright axis, a point at
    // height h shows at (y / z) = (h - a) cos t / (D - (h - a) sin t) of the half view (t the
    // tilt down). Asking the feet (h = 0) at the band's bottom and the top at its top gives two
    // equations, linear in a and D.
    const engine::Vec3 f = glm::normalize(forward);
    const float sinTilt = -f.y;
    const float cosTilt = std::sqrt(std::max(0.0f, 1.0f - sinTilt * sinTilt));
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float kB = (2.0f * band.bottom - 1.0f) * halfTan;
    const float kT = (2.0f * band.top - 1.0f) * halfTan;
    const float cB = cosTilt + kB * sinTilt;
    const float cT = cosTilt + kT * sinTilt;
    const float det = (kT - kB) * cosTilt;
    if (std::abs(det) < 1e-6f) return feet - f * 4.0f;  // an empty band: anything will do
    const float a = -kB * height * cT / det;
    const float distance = cB * height * cT / det;
    return feet + engine::Vec3(0, a, 0) - f * distance;
}

}  // namespace game

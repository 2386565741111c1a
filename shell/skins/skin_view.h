#pragma once
// Where the skins view's camera stands: the home figure is shown whole, from its shoes to its
// raised hands, in the part of the screen the skin popup leaves free, between the top of its
// panel and the bottom of the home form's gold counter, whatever the screen's shape.

#include "platform/core/math.h"

namespace game {

// A horizontal band of the screen, as fractions of its height from the bottom.
struct ScreenBand {
    float bottom = 0;
    float top = 1;
};

// How far the skin popup's panel reaches up from the screen's bottom, and how far the home
// form's gold counter reaches down from its top, in canvas reference units.
inline constexpr float kSkinPanelTop = 150.0f + 930.0f;  // the banner strip, then the panel
inline constexpr float kGoldCounterBottom = 140.0f;
// The height the figure takes up while it dances in the skins view (the hands go over the
// hair), with a little air round it as a share of the free band.
inline constexpr float kDancingFigureTop = 2.05f;
inline constexpr float kSkinViewAir = 0.06f;

// The band the skin popup leaves free on a screen of that size, less the air above and below.
ScreenBand SkinViewRoom(int screenWidth, int screenHeight);

// The eye of a camera looking along `forward` (tilted down or not) with a vertical field of
// view of `fieldOfView` degrees, for which the upright span from `feet` to `height` above them
// fills `band` of the picture.
engine::Vec3 SkinViewEye(engine::Vec3 feet, float height, engine::Vec3 forward, float fieldOfView,
                         ScreenBand band);

}  // namespace game

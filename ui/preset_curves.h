#pragma once
// The named curves of the interface toolkit, each over progress 0..1, and the Bezier point of a
// list of points. The shaped curves start at 0 and settle at 1, except Bobble, which swells and
// comes back to 0 (a press or a nudge).

#include <span>
#include <string_view>

#include "platform/anim/ease.h"
#include "platform/core/math.h"

namespace game::PresetCurves {

const engine::AnimationCurve& Linear();
const engine::AnimationCurve& InOutEase();
const engine::AnimationCurve& InEase();
const engine::AnimationCurve& InOutClimb();
const engine::AnimationCurve& InClimb();
const engine::AnimationCurve& InOutBounce();
const engine::AnimationCurve& InMiddleBounce();
const engine::AnimationCurve& OutMiddleBounce();
const engine::AnimationCurve& InBounce();
const engine::AnimationCurve& OutBounce();
const engine::AnimationCurve& InOutElastic();
const engine::AnimationCurve& Bobble();

// Every preset by name, for tables and settings; nullptr for an unknown name.
const engine::AnimationCurve* ByName(std::string_view name);
std::span<const std::string_view> Names();

// Linear blend of two points.
engine::Vec2 GetBrizerPos(float t, engine::Vec2 p1, engine::Vec2 p2);
// De Casteljau: the neighbours are blended at t until one point is left; (0, 0) for no points.
engine::Vec2 GetBrizerRecusive(std::span<const engine::Vec2> points, float t);

}  // namespace game::PresetCurves

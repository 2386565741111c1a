#include "ui/preset_curves.h"

#include <array>
#include <vector>

namespace game::PresetCurves {
namespace {

using Key = engine::AnimationCurve::Key;

}  // namespace

const engine::AnimationCurve& Linear() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::Straight();
    return curve;
}

const engine::AnimationCurve& InOutEase() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut();
    return curve;
}

// Slow start, full speed at the end.
const engine::AnimationCurve& InEase() {
    static const engine::AnimationCurve curve{{0, 0, 0, 0}, {1, 1, 2, 2}};
    return curve;
}

// Climbs in two steps: up to a ledge at two thirds, a pause, then the rest.
const engine::AnimationCurve& InOutClimb() {
    static const engine::AnimationCurve curve{
        {0, 0, 0, 0}, {0.4f, 0.66f, 0, 0}, {0.6f, 0.66f, 0, 0}, {1, 1, 0, 0}};
    return curve;
}

// Slow start that rises ever faster.
const engine::AnimationCurve& InClimb() {
    static const engine::AnimationCurve curve{
        {0, 0, 0, 0}, {0.7f, 0.35f, 1.2f, 1.2f}, {1, 1, 3, 3}};
    return curve;
}

// Dips below 0 first, overshoots 1 before settling.
const engine::AnimationCurve& InOutBounce() {
    static const engine::AnimationCurve curve{
        {0, 0, 0, 0}, {0.2f, -0.1f, 0, 0}, {0.75f, 1.1f, 0, 0}, {1, 1, 0, 0}};
    return curve;
}

// Pulls back under 0 at the middle, then shoots to 1 (an exit).
const engine::AnimationCurve& InMiddleBounce() {
    static const engine::AnimationCurve curve{{0, 0, 0, 0}, {0.45f, -0.15f, 0, 0}, {1, 1, 4, 4}};
    return curve;
}

// Reaches past 1 at the middle and settles back.
const engine::AnimationCurve& OutMiddleBounce() {
    static const engine::AnimationCurve curve{{0, 0, 4, 4}, {0.55f, 1.15f, 0, 0}, {1, 1, 0, 0}};
    return curve;
}

// Grows past 1, falls under, settles (a pop in).
const engine::AnimationCurve& InBounce() {
    static const engine::AnimationCurve curve{
        {0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {0.75f, 0.92f, 0, 0}, {1, 1, 0, 0}};
    return curve;
}

// Lands and bounces twice, smaller each time.
const engine::AnimationCurve& OutBounce() {
    static const engine::AnimationCurve curve{{0, 0, 0, 0},         {0.45f, 1, 2.5f, -2.5f},
                                              {0.65f, 0.85f, 0, 0}, {0.82f, 1, 1.5f, -1.5f},
                                              {0.91f, 0.95f, 0, 0}, {1, 1, 0.5f, 0}};
    return curve;
}

// Wobbles around 1 with a shrinking swing.
const engine::AnimationCurve& InOutElastic() {
    static const engine::AnimationCurve curve{{0, 0, 0, 0},         {0.3f, 1.25f, 0, 0},
                                              {0.5f, 0.85f, 0, 0},  {0.7f, 1.08f, 0, 0},
                                              {0.85f, 0.97f, 0, 0}, {1, 1, 0, 0}};
    return curve;
}

// Swells to 1 and comes back to 0.
const engine::AnimationCurve& Bobble() {
    static const engine::AnimationCurve curve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    return curve;
}

std::span<const std::string_view> Names() {
    static constexpr std::array<std::string_view, 12> kNames = {
        "Linear",   "InOutEase",   "InEase",         "InOutClimb",
        "InClimb",  "InOutBounce", "InMiddleBounce", "OutMiddleBounce",
        "InBounce", "OutBounce",   "InOutElastic",   "Bobble"};
    return kNames;
}

const engine::AnimationCurve* ByName(std::string_view name) {
    using Getter = const engine::AnimationCurve& (*)();
    static constexpr std::array<Getter, 12> kCurves = {
        Linear,         InOutEase,       InEase,   InOutClimb, InClimb,      InOutBounce,
        InMiddleBounce, OutMiddleBounce, InBounce, OutBounce,  InOutElastic, Bobble};
    const auto names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return &kCurves[i]();
    }
    return nullptr;
}

engine::Vec2 GetBrizerPos(float t, engine::Vec2 p1, engine::Vec2 p2) {
    return p1 + (p2 - p1) * t;
}

engine::Vec2 GetBrizerRecusive(std::span<const engine::Vec2> points, float t) {
    if (points.empty()) return {0, 0};
    std::vector<engine::Vec2> level(points.begin(), points.end());
    while (level.size() > 1) {
        for (std::size_t i = 0; i + 1 < level.size(); ++i) {
            level[i] = GetBrizerPos(t, level[i], level[i + 1]);
        }
        level.pop_back();
    }
    return level.front();
}

}  // namespace game::PresetCurves

#pragma once
// What the tug of war makes for itself: its synthesised sounds (tap, warning, screams, the
// blade, the thud on the pit floor and the drums of the match) and its figures' animator
// controller with the two poses the shared clips lack (dragged forward on the rope, hanging
// from it).

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class AnimatorController;
}  // namespace engine

namespace game::tug {

// "tug_tap", "tug_warning", "tug_scream_a", "tug_scream_b", "tug_blade", "tug_thud",
// "tug_drums"; each made once and kept. Another name gives nullptr.
std::shared_ptr<const engine::AudioClip> TugClip(std::string_view name);

// Bools, the first listed winning: "Die" (Dead), "Fall" (Fall), "Dance", "Win", "Slip"
// (Stumble), "Step" (dragged forward), "Start" (Pull), "Hang" (hanging); else standing.
std::shared_ptr<const engine::AnimatorController> TugAnimatorController();

}  // namespace game::tug

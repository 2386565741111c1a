#pragma once
// The candy game's own synthesised sounds: "candy_snap" (a piece breaks off cleanly),
// "candy_crack" (the needle strikes the shape and the candy cracks) and "candy_music" (a
// quiet music-box loop that keeps the tension). Each is rendered once and shared.

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace game {

// nullptr (logged) for a name that is not one of the three.
std::shared_ptr<const engine::AudioClip> CandyClip(std::string_view name);

}  // namespace game

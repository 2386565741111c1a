#pragma once
// The team-up game's own sounds, synthesised on first use: the whistle that starts a wave, the
// chime of taking a place and the buzzer of the clock running out. The game's shared catalogue
// (AudioSystem::GameClip) gives the rest.

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace game {

// "team_up_whistle", "team_up_join" or "team_up_buzzer"; nullptr for another name.
std::shared_ptr<const engine::AudioClip> TeamUpClip(std::string_view name);

}  // namespace game

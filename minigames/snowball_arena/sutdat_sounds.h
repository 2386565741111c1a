#pragma once
// The snowball arena's own synthesised clips (the rest come from the game's sound catalogue):
// the last-ten-seconds countdown, ten ticks that rise in pitch, and the arena's music loop.
// Each is rendered once and kept.

#include <memory>

#include "platform/audio/audio_clip.h"

namespace game::sutdat {

std::shared_ptr<const engine::AudioClip> TenSecondsClip();
std::shared_ptr<const engine::AudioClip> ArenaMusicClip();
// The whistle of a snowball dropping from the sky.
std::shared_ptr<const engine::AudioClip> WhistleClip();

}  // namespace game::sutdat

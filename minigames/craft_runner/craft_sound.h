#pragma once
// The Craft runner's scene sound player (the kit's scene sound player with the race's named
// effects), and the race's own synthesised clips (music, checkpoint chime, pad thump, saw
// whirr).

#include <memory>
#include <string_view>

#include "shell/kit/scene_sound_player.h"

namespace game {

class Craft_SoundController : public SceneSoundController<Craft_SoundController> {
  public:
    SoundInfor btnClick, loseBg, victory, jump, pDie, fall, checkpoint, push;
};

// The race's own sounds, rendered once and shared: "craft_music", "craft_checkpoint",
// "craft_push", "craft_saw". An unknown name gives nullptr.
std::shared_ptr<const engine::AudioClip> CraftClip(std::string_view name);

}  // namespace game

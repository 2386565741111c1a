#pragma once
// The scene's sound player of Move Stop Move (the kit's scene sound player with the arena's
// effect records) and the arena's own synthesised sounds (MsmClip).

#include <memory>
#include <string_view>

#include "shell/kit/scene_sound_player.h"

namespace game {

// The arena's synthesised sounds: "msm_click", "msm_lose", "msm_throw", "msm_slash",
// "msm_enemy_die", "msm_player_die", "msm_victory", "msm_jump", "msm_fall", "msm_run",
// "msm_music". Made on first request and kept; an unknown name gives nullptr (logged).
std::shared_ptr<const engine::AudioClip> MsmClip(std::string_view name);

class Move_SoundController : public SceneSoundController<Move_SoundController> {
  public:
    SoundInfor btnClick, loseBg, attack, attack_slash, eDie, pDie, victory, jump, fall;
};

}  // namespace game

#pragma once
// Builders of the Red Light Green Light scene: the track, the doll with its cone, the twenty
// contestants, the guards, the camera and the head-up form.

#include "minigames/red_light_green_light/rlgl_settings.h"
#include "platform/core/math.h"
#include "shell/core/game_enums.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class AIConeDetection;
class Doll;
class PlayerBase;
class RedLightGreenLight;
class RlglGamePlayForm;

// One contestant at `at` under `parent`: id 0 is the player, others are bots.
PlayerBase& BuildContestant(engine::World& world, engine::Transform* parent, int id,
                            engine::Vec3 at, const RlglSettings& settings);

// The giant doll at the far end, facing away from the track, with its vision cone, in one of
// DollVariantCount() looks (a season's doll is variant season modulo the count).
Doll& BuildDoll(engine::World& world, RedLightGreenLight& match, const RlglSettings& settings,
                int variant = 0);
int DollVariantCount();

// The start row positions: index 0 the player in the middle of the front row.
engine::Vec3 StartPosition(int id, const RlglSettings& settings);

struct RlglSceneParts {
    RedLightGreenLight* match = nullptr;
    Doll* doll = nullptr;
    RlglGamePlayForm* form = nullptr;
};

// The whole scene, navigator included.
RlglSceneParts BuildRedLightGreenLightScene(engine::World& world, const RlglSettings& settings,
                                            FormUI id = FormUI::RedLightGreenLight_reskin);

}  // namespace game

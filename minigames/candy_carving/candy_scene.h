#pragma once
// Builder of the candy-carving scene: the room and the table, the round tin whose lid opens,
// the six candies (pieces cut in code around their shapes), the player across the table and
// two neighbours, the camera, the controller and the clock, the sounds and the head-up form.

#include "minigames/candy_carving/candy_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class CountDownv2;
class Dorvak_GameController_TachKeo;
class RandomScene;
class TachKeoGamePlayForm;

struct CandySceneParts {
    Dorvak_GameController_TachKeo* controller = nullptr;
    CountDownv2* clock = nullptr;
    RandomScene* candies = nullptr;
    TachKeoGamePlayForm* form = nullptr;
};

// The whole scene, navigator included.
CandySceneParts BuildCandyCarvingScene(engine::World& world, const CandySettings& settings,
                                       FormUI id = FormUI::Tachkeo_reskin);

}  // namespace game

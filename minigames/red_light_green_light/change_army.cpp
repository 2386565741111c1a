/*
 * Copies a guard template onto each placeholder of a row in two passes, first collecting the
 * places and then creating the guards, with switchE applying this to its own object.
 */
#include "minigames/red_light_green_light/change_army.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

int FillGuardRows(engine::World& world, engine::Transform& rows, const engine::Template& enemy) {
    if (enemy.builder() == nullptr) {
        engine::Log::Error("ChangeArmy: no guard template");
        return 0;
    }
    // The places are taken before any copy is added, as copies become children too.
    std::vector<engine::Transform*> places;
    // Seven children give five places, indices 0 to 4.
    for (int i = 0; i < rows.childCount() - 2; ++i)
        places.push_back(rows.GetChild(i));
    int made = 0;
    for (engine::Transform* place : places) {
        engine::GameObject* guard = engine::Instantiate(world, enemy, &rows);
        // A copy that could not be made leaves its place without a guard and out of the returned
        // count; the remaining places are still filled.
        if (guard == nullptr) continue;
        engine::Transform& t = guard->transform();
        t.SetPosition(place->position());
        t.SetLocalRotation(place->rotation());
        t.SetLocalScale(place->localScale());
        ++made;
    }
    return made;
}

int ChangeArmy::switchE() {
    return FillGuardRows(world(), transform(), enemy);
}

}  // namespace game

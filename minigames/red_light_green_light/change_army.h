#pragma once
// Filling guard rows: a row object holds placeholders (the last two children are not places:
// they are the row's markers), and each place gets a copy of the guard template at its pose.

#include "platform/core/behaviour.h"
#include "platform/core/scene_registry.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

// For every child of `rows` but the last two: a copy of `enemy` under `rows`, at the child's
// world position, with a local rotation equal to the child's world rotation and the child's
// local scale. The placeholders stay. Returns how many copies were made.
int FillGuardRows(engine::World& world, engine::Transform& rows, const engine::Template& enemy);

class ChangeArmy : public engine::Behaviour {
  public:
    engine::Template enemy;

    // Fills this object's rows from `enemy` (a scene builder calls it; nothing at run time).
    int switchE();
};

}  // namespace game

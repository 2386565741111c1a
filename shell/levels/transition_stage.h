#pragma once
// The 3D content of the transition screen: a yard seen from above, contestants walking in from
// the bottom of the screen onto their loops, one carrying a box, and two guards standing by.

namespace engine {
class World;
}

namespace game {

void BuildTransitionStage(engine::World& world);

}  // namespace game

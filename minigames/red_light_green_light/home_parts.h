#pragma once
// The mini-game's figures on the home screen: the home stage's player gets MyPlayer_Home, its
// AI contestants AIPlayer_Home, and its camera goes into a camFollower rig.

namespace engine {
class World;
}

namespace game {

struct HomeStageParts;

// Dresses a built home stage (what the registered hook does).
void DressHomeStage(engine::World& world, const HomeStageParts& parts);
// Adds DressHomeStage to the home stage's hooks (once, however often it is called).
void RegisterRedLightHomeParts();

}  // namespace game

#pragma once
// Dresses a mini-game's humanoids through the skin manager: the player in the worn hair and
// body skins (lent ones included) with the saved contestant number (`user_number`), a bot in a
// drawn look and number. Call after HumanoidRig::Build on the figure's root object.

namespace engine {
class GameObject;
}

namespace game {

class PlayerSkinManager;

PlayerSkinManager& DressAsPlayer(engine::GameObject& figure);
// `number` 1..999, or -1 to draw one.
PlayerSkinManager& DressAsBot(engine::GameObject& figure, int number = -1);

}  // namespace game

#pragma once
// The first-tap hint: a pulsing ring over the outline piece nearest the player, shown while the
// candy is open and the instruction is on screen, so a new player sees exactly what to tap.

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class CandyPieces;

class CandyTapHint : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ring;         // under the form's full-screen root
    engine::Ref<engine::GameObject> instruction;  // the hint shows only with it
    engine::Ref<engine::Canvas> canvas;
    float pulsePerSecond = 2.2f;

    void Update() override;

  private:
    const engine::GameObject* Target() const;
    float time_ = 0.0f;
};

}  // namespace game

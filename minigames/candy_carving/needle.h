#pragma once
// The player's needle over the candy: it glides to where each tap lands and pokes down, so a
// person sees where they struck. Purely for the look; the taps are judged by the controller.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace game {

class CandyNeedle : public engine::Behaviour {
  public:
    float hover = 0.8f;         // the tip's height above the point it pokes
    float pokeSeconds = 0.14f;  // down and back up
    float glide = 18.0f;        // how fast it follows (per second)

    // A tap landed at `point` (world): glide there and poke.
    void PokeAt(engine::Vec3 point);

    void Start() override;
    void Update() override;

  private:
    engine::Vec3 target_{0, 0, 0};
    engine::Vec3 at_{0, 0, 0};
    float poke_ = 1.0f;  // 0..1 through the poke; 1 when resting
    bool shown_ = false;
};

}  // namespace game

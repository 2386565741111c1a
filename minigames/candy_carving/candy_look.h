#pragma once
// How a candy looks and what it is made of.
//
// CandyPieces sits on each candy's root and lists its pieces by kind, so the game never
// searches the scene for them while playing. CandyLook is the candy as the player sees it:
// the candy's material (whole, cracked once, cracked twice) is swapped on every piece still in
// place; the cracks are drawn into the material's texture across the whole disc.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "minigames/candy_carving/candy_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace game {

class CandyPieces : public engine::Behaviour {
  public:
    std::string shapeName;
    std::vector<engine::Ref<engine::GameObject>> outline;  // "vien", in order round the shape
    std::vector<engine::Ref<engine::GameObject>> waste;    // "out"
    std::vector<engine::Ref<engine::GameObject>> inside;   // "inSide"
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;

    // Outline pieces still tagged "vien" and shown.
    int OutlineLeft() const;
};

class CandyLook : public engine::Behaviour {
  public:
    engine::Material full, crack1, crack2;
    engine::Ref<CandyPieces> pieces;  // the candy on show

    // The candy's material for a state (Broken shows crack2).
    void Show(candy::CandyState state);
    candy::CandyState shown() const { return shown_; }

  private:
    candy::CandyState shown_ = candy::CandyState::Full;
};

// The three textures of the candy's materials over the disc seen from above: sugar grain,
// the same with a first set of cracks from the centre, and with those cracks grown to the rim
// and branched. `size` pixels square; the same seed draws the same cracks.
std::array<std::shared_ptr<engine::Texture>, 3> MakeCandyTextures(int size, std::uint32_t seed);

}  // namespace game

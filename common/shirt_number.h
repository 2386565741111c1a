#pragma once
// Contestant numbers printed on the front of a figure's shirt: fixed to the torso (they turn
// and lean with it, never poke out of it), centred on the part of the chest the hanging
// sleeves leave free, and sized so the whole number fits there whatever its digit count.

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/draw2d.h"

namespace engine {
class HumanoidRig;
class RigPart;
class TextMesh3D;
class World;
}  // namespace engine

namespace game {

// Largest em height of a shirt number: short numbers stay number-sized instead of filling the
// chest.
inline constexpr float kShirtNumberMaxSize = 0.15f;

// The area of the shirt's front a number may cover, in the rig's NumberFront anchor space
// (x across the chest, y up, origin at the anchor): the torso's front face less the strips the
// sleeves cover when the arms hang, less a margin all round. Empty when the rig has no torso.
engine::Rect ShirtNumberPanel(const engine::HumanoidRig& rig);

// Keeps a TextMesh3D under the NumberFront anchor fitted to the panel: whenever its text changes
// (the skins write numbers straight into the label) it is sized and centred again.
class ShirtNumberFit : public engine::Behaviour {
  public:
    engine::Rect panel;
    // The torso part whose colour the number contrasts with (dark on a light shirt, white on
    // a dark one); none keeps the label's colour.
    engine::Ref<const engine::RigPart> shirt;

    // Sizes and centres the label for its current text.
    void Fit();
    // The glyphs' bounds in anchor space, as they are now.
    engine::Rect Bounds();

    void LateUpdate() override;

  private:
    std::string fittedText_;
    bool fitted_ = false;
};

// The number's colour on a shirt of colour `shirt`: dark on light cloth, white on dark.
engine::Vec4 ShirtNumberColor(engine::Vec4 shirt);

// Prints `text` on the figure's shirt front (a child "Number" of its NumberFront anchor), in
// the colour that reads on the shirt, and returns the label; nullptr when the rig has no
// anchor.
engine::TextMesh3D* PrintShirtNumber(engine::World& world, engine::HumanoidRig& rig,
                                     std::string_view text);

}  // namespace game

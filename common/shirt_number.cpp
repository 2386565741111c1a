/*
 * Prints a number label on a figure's chest and keeps it fitted and readable. PrintShirtNumber
 * creates the label, measures the free panel from the rig and runs the first Fit. From then on
 * LateUpdate fits again when the text differs from the last fitted one, and takes the colour from
 * the shirt part on each call. It does not measure the panel again, so a change to the rig's
 * proportions needs a new panel and another Fit.
 */
#include "common/shirt_number.h"

#include <algorithm>
#include <limits>

#include "platform/anim/humanoid_rig.h"
#include "platform/anim/rig_part.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/text3d.h"

namespace game {
namespace {

// Kept clear between the number and the panel's edges, in metres.
constexpr float kMargin = 0.02f;
// Off the shirt's surface, so the glyphs never sink into a breathing chest.
constexpr float kLift = 0.003f;

// Looks at direct children only. A child with the right name but no RigPart is passed over, so a
// later namesake can still match.
const engine::RigPart* PartNamed(const engine::Transform* under, std::string_view name) {
    if (under == nullptr) return nullptr;
    for (const engine::Transform* child : under->children()) {
        if (child->gameObject().name() != name) continue;
        if (const auto* part = child->gameObject().GetComponent<engine::RigPart>()) return part;
    }
    return nullptr;
}

struct Extent {
    // The limits start inverted, so the first Add sets all four and empty() can tell no points
    // from a box of zero size.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    void Add(engine::Vec3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool empty() const { return minX > maxX; }
    engine::Rect rect() const {
        return empty() ? engine::Rect{} : engine::Rect{minX, minY, maxX - minX, maxY - minY};
    }
};

// The glyphs' corners in the label's own space (x right, y up).
Extent GlyphExtent(engine::TextMesh3D& text) {
    Extent e;
    for (const engine::PlacedGlyph& g : text.LocalGlyphs()) {
        // Two opposite corners are enough here because the quads are not rotated in label space;
        // Bounds turns them and so adds all four.
        e.Add({g.quad.x, g.quad.y, 0});
        e.Add({g.quad.x + g.quad.width, g.quad.y + g.quad.height, 0});
    }
    return e;
}

}  // namespace

engine::Rect ShirtNumberPanel(const engine::HumanoidRig& rig) {
    const engine::Transform* anchor = rig.numberFront();
    const engine::RigPart* torso = PartNamed(rig.bodySlot(), "Torso");
    if (anchor == nullptr || torso == nullptr) return {};
    // The torso's front face, in the body slot (the anchor's parent).
    const engine::Vec3 at = anchor->localPosition();
    float halfWidth = torso->size.x * 0.5f;
    const float halfHeight = torso->size.y * 0.5f;
    // The sleeves hang from the shoulders over the sides of the chest.
    for (const engine::HumanBone arm :
         {engine::HumanBone::LeftUpperArm, engine::HumanBone::RightUpperArm}) {
        const engine::Transform* bone = rig.GetBone(arm);
        const engine::RigPart* sleeve = nullptr;
        if (bone != nullptr) {
            for (const engine::Transform* child : bone->children()) {
                // The first child of the arm bone that carries a RigPart counts as the sleeve.
                sleeve = child->gameObject().GetComponent<engine::RigPart>();
                if (sleeve != nullptr) break;
            }
        }
        if (sleeve == nullptr) continue;
        // An arm bone at x = 0.20 with a sleeve 0.10 wide has its inner edge at 0.15, so a centred
        // torso 0.40 wide drops from a half width of 0.20 to 0.15, and to 0.13 after the margin.
        // Subtracting the torso's offset keeps the panel, which is centred on the torso, clear of
        // the nearer sleeve.
        const float inner = std::abs(bone->localPosition().x) - sleeve->size.x * 0.5f;
        halfWidth = std::min(halfWidth, inner - std::abs(torso->offset.x));
    }
    halfWidth -= kMargin;
    const float panelHalfHeight = halfHeight - kMargin;
    if (halfWidth <= 0 || panelHalfHeight <= 0) return {};
    return {torso->offset.x - at.x - halfWidth, torso->offset.y - at.y - panelHalfHeight,
            2 * halfWidth, 2 * panelHalfHeight};
}

void ShirtNumberFit::Fit() {
    auto* text = gameObject().GetComponent<engine::TextMesh3D>();
    if (text == nullptr) return;
    // Recorded before the early return below, so a text without glyphs is not fitted again on
    // every LateUpdate.
    fittedText_ = text->text();
    fitted_ = true;
    text->anchor = engine::TextAlign::MiddleCenter;
    // The glyphs are measured at size 1, so their extents can simply be multiplied by the final
    // size.
    text->characterSize = 1.0f;
    const Extent unit = GlyphExtent(*text);
    if (unit.empty() || panel.width <= 0 || panel.height <= 0) return;
    const float width = unit.maxX - unit.minX, height = unit.maxY - unit.minY;
    // Glyphs 1.2 wide and 0.7 high in a panel of 0.12 by 0.30 give min(0.15, 0.1, 0.43) = 0.1:
    // here the width decides.
    const float size = std::min({kShirtNumberMaxSize, panel.width / width, panel.height / height});
    text->characterSize = size;
    // Turned round to read from outside the shirt: the label's x runs along the anchor's -x.
    const float centreX = 0.5f * (unit.minX + unit.maxX) * size;
    const float centreY = 0.5f * (unit.minY + unit.maxY) * size;
    transform().SetLocalEulerAngles({0, 180, 0});
    // The half turn about y flips x but leaves y alone, so the glyphs' off-centre amount is added
    // in x and subtracted in y to bring their middle onto the panel's middle.
    transform().SetLocalPosition(
        {panel.x + 0.5f * panel.width + centreX, panel.y + 0.5f * panel.height - centreY, kLift});
}

engine::Rect ShirtNumberFit::Bounds() {
    auto* text = gameObject().GetComponent<engine::TextMesh3D>();
    if (text == nullptr) return {};
    const engine::Vec3 at = transform().localPosition();
    const engine::Quat turn = transform().localRotation();
    Extent e;
    for (const engine::PlacedGlyph& g : text->LocalGlyphs()) {
        const engine::Rect& q = g.quad;
        for (const engine::Vec3 corner :
             {engine::Vec3{q.x, q.y, 0}, engine::Vec3{q.x + q.width, q.y, 0},
              engine::Vec3{q.x, q.y + q.height, 0},
              engine::Vec3{q.x + q.width, q.y + q.height, 0}}) {
            e.Add(at + turn * corner);
        }
    }
    return e.rect();
}

void ShirtNumberFit::LateUpdate() {
    auto* text = gameObject().GetComponent<engine::TextMesh3D>();
    if (text == nullptr) return;
    // The flag is needed because an empty fittedText_ alone cannot tell a label never fitted from
    // one fitted while empty.
    if (!fitted_ || text->text() != fittedText_) Fit();
    if (const engine::RigPart* cloth = shirt.Get()) text->color = ShirtNumberColor(cloth->color);
}

engine::Vec4 ShirtNumberColor(engine::Vec4 shirt) {
    // Green weighs most: pure green gives 0.7152 and a dark number, pure red gives 0.2126 and a
    // white one.
    const float luminance = 0.2126f * shirt.x + 0.7152f * shirt.y + 0.0722f * shirt.z;
    return luminance > 0.4f ? engine::Vec4{0.05f, 0.05f, 0.08f, 1}
                            : engine::Vec4{0.97f, 0.97f, 0.97f, 1};
}

engine::TextMesh3D* PrintShirtNumber(engine::World& world, engine::HumanoidRig& rig,
                                     std::string_view number) {
    engine::Transform* anchor = rig.numberFront();
    if (anchor == nullptr) return nullptr;
    engine::GameObject& label = world.CreateObject("Number", anchor);
    auto& text = label.AddComponent<engine::TextMesh3D>();
    text.SetText(number);
    text.bold = true;
    ShirtNumberFit& fit = label.AddComponent<ShirtNumberFit>();
    // The panel must be set before Fit, which leaves the label at size 1 and unplaced when the
    // panel is empty.
    fit.panel = ShirtNumberPanel(rig);
    if (const engine::RigPart* torso = PartNamed(rig.bodySlot(), "Torso")) {
        fit.shirt = engine::Ref<const engine::RigPart>(torso);
        text.color = ShirtNumberColor(torso->color);
    }
    fit.Fit();
    return &text;
}

}  // namespace game

/*
 * Builds a humanoid figure as a tree of objects: one per bone, then coloured primitive parts hung
 * on the bones, a body group under the chest and a hair group under the head. Build makes the
 * bones first, since all later steps find their parent through GetBone. Each part goes through
 * AddPart, which takes its colour from the stored look and hands it to an optional process-wide
 * hook that can give it a visual. Later changes reuse the same skeleton: ApplyLook recolours parts
 * in place, and only a new hair style destroys and rebuilds any.
 */
#include "platform/anim/humanoid_rig.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// The static lives inside the function so that it is constructed on first use, whatever order
// other static initialisers run in. It starts empty, and AddPart tests it before calling.
HumanoidRig::PartHook& VisualFactory() {
    static HumanoidRig::PartHook hook;
    return hook;
}

HumanoidRig::PartHook& RecolorHook() {
    static HumanoidRig::PartHook hook;
    return hook;
}

using B = HumanBone;
using S = RigShape;
using C = RigColorSlot;

// The parts that hang on the bones themselves (limbs, head, neck, pelvis).
struct BonePart {
    B bone;
    const char* name;
    S shape;
    Vec3 size;
    Vec3 offset;
    C slot;
};

// Offsets are part centres measured from the bone's joint, so limb parts have a negative y to hang
// below it. The skull, 0.25 high and centred at 0.125, spans 0 to 0.25 above the head joint. A
// bone may appear more than once, as Head does for the eyes.
constexpr BonePart kBoneParts[] = {
    {B::Hips, "Pelvis", S::Box, {0.32f, 0.16f, 0.20f}, {0, -0.01f, 0}, C::Pants},
    {B::Neck, "NeckPart", S::Cylinder, {0.09f, 0.10f, 0.09f}, {0, 0.04f, 0}, C::Skin},
    {B::Head, "Skull", S::Sphere, {0.25f, 0.25f, 0.25f}, {0, 0.125f, 0}, C::Skin},
    {B::Head, "LeftEye", S::Sphere, {0.035f, 0.035f, 0.02f}, {-0.045f, 0.14f, 0.115f}, C::Eyes},
    {B::Head, "RightEye", S::Sphere, {0.035f, 0.035f, 0.02f}, {0.045f, 0.14f, 0.115f}, C::Eyes},
    {B::LeftUpperArm, "LeftSleeve", S::Capsule, {0.10f, 0.31f, 0.10f}, {0, -0.14f, 0}, C::Shirt},
    {B::LeftLowerArm, "LeftForearm", S::Capsule, {0.08f, 0.28f, 0.08f}, {0, -0.13f, 0}, C::Skin},
    {B::LeftHand, "LeftPalm", S::Sphere, {0.08f, 0.10f, 0.05f}, {0, -0.05f, 0}, C::Skin},
    {B::RightUpperArm, "RightSleeve", S::Capsule, {0.10f, 0.31f, 0.10f}, {0, -0.14f, 0}, C::Shirt},
    {B::RightLowerArm, "RightForearm", S::Capsule, {0.08f, 0.28f, 0.08f}, {0, -0.13f, 0}, C::Skin},
    {B::RightHand, "RightPalm", S::Sphere, {0.08f, 0.10f, 0.05f}, {0, -0.05f, 0}, C::Skin},
    {B::LeftUpperLeg, "LeftThigh", S::Capsule, {0.15f, 0.45f, 0.15f}, {0, -0.21f, 0}, C::Pants},
    {B::LeftLowerLeg, "LeftShin", S::Capsule, {0.12f, 0.42f, 0.12f}, {0, -0.20f, 0}, C::Pants},
    {B::LeftFoot, "LeftShoe", S::Box, {0.10f, 0.08f, 0.25f}, {0, -0.04f, 0.05f}, C::Shoes},
    {B::RightUpperLeg, "RightThigh", S::Capsule, {0.15f, 0.45f, 0.15f}, {0, -0.21f, 0}, C::Pants},
    {B::RightLowerLeg, "RightShin", S::Capsule, {0.12f, 0.42f, 0.12f}, {0, -0.20f, 0}, C::Pants},
    {B::RightFoot, "RightShoe", S::Box, {0.10f, 0.08f, 0.25f}, {0, -0.04f, 0.05f}, C::Shoes},
};

struct SlotPart {
    const char* name;
    S shape;
    Vec3 size;
    Vec3 offset;
    C slot;
};

// The default outfit of the body slot, relative to the chest bone.
constexpr SlotPart kBodyParts[] = {
    {"Torso", S::Box, {0.40f, 0.26f, 0.22f}, {0, 0.10f, 0}, C::Shirt},
    {"Belly", S::Box, {0.34f, 0.22f, 0.20f}, {0, -0.11f, 0}, C::Shirt},
};

// Hair styles, relative to the head bone (the skull's centre is 0.125 above it).
constexpr SlotPart kCap{"Cap", S::Sphere, {0.27f, 0.17f, 0.28f}, {0, 0.19f, -0.01f}, C::Hair};
// With z forward, a negative z puts a piece behind the head.
constexpr SlotPart kLongBack{
    "LongBack", S::Box, {0.27f, 0.32f, 0.08f}, {0, 0.07f, -0.10f}, C::Hair};
constexpr SlotPart kTieKnot{
    "TieKnot", S::Sphere, {0.08f, 0.08f, 0.08f}, {0, 0.20f, -0.14f}, C::Hair};
constexpr SlotPart kTail{"Tail", S::Capsule, {0.06f, 0.22f, 0.06f}, {0, 0.08f, -0.17f}, C::Hair};
constexpr SlotPart kBun{"Bun", S::Sphere, {0.12f, 0.12f, 0.12f}, {0, 0.27f, -0.07f}, C::Hair};

}  // namespace

// Affects only parts added afterwards; figures already built are not revisited.
void HumanoidRig::SetPartVisualFactory(PartHook factory) {
    VisualFactory() = std::move(factory);
}

void HumanoidRig::SetPartRecolorHook(PartHook recolor) {
    RecolorHook() = std::move(recolor);
}

GameObject& HumanoidRig::Build(World& world, Transform* parent, const HumanoidLook& look,
                               std::string name) {
    World::AwakeBatch batch(world);
    GameObject& root = world.CreateObject(std::move(name), parent);
    HumanoidRig& rig = root.AddComponent<HumanoidRig>();
    // Must be set before any part is added, because AddPart reads the slot colours from it.
    rig.look_ = look;
    // The bone table has to list a parent before its children: GetBone(info.parent) is
    // dereferenced here and is null until that parent has been stored in bones_. The hips are the
    // exception and hang on the root.
    for (const HumanBoneInfo& info : HumanBones()) {
        Transform& under =
            info.bone == HumanBone::Hips ? root.transform() : *rig.GetBone(info.parent);
        GameObject& bone = world.CreateObject(std::string(info.name), &under);
        bone.transform().SetLocalPosition(info.restOffset);
        rig.bones_[static_cast<std::size_t>(info.bone)] = Ref<GameObject>(bone);
    }
    rig.BuildBody();
    rig.BuildHair(look.hairStyle);
    return root;
}

GameObject& HumanoidRig::AddPart(Transform& under, std::string name, RigShape shape, Vec3 size,
                                 Vec3 offset, RigColorSlot slot) {
    GameObject& part = world().CreateObject(std::move(name), &under);
    part.transform().SetLocalPosition(offset);
    const RigPart& description =
        part.AddComponent<RigPart>(shape, size, offset, slot, look_.color(slot));
    // Runs last, so the factory sees a part that is already placed and described.
    if (const PartHook& factory = VisualFactory()) factory(part, description);
    return part;
}

void HumanoidRig::BuildBody() {
    for (const BonePart& p : kBoneParts) {
        AddPart(*GetBone(p.bone), p.name, p.shape, p.size, p.offset, p.slot);
    }
    // Groups the torso parts and number anchors under one object, while the pelvis, neck and limbs
    // stay directly on their bones.
    GameObject& body = world().CreateObject("Body", GetBone(HumanBone::Chest));
    body_ = Ref<GameObject>(body);
    for (const SlotPart& p : kBodyParts) {
        AddPart(body.transform(), p.name, p.shape, p.size, p.offset, p.slot);
    }
    // Where the contestant number is printed, just off the shirt, front and back.
    GameObject& front = world().CreateObject("NumberFront", &body.transform());
    // The torso box is 0.22 deep, so its face is at 0.11 and the anchor sits 0.005 in front of it.
    front.transform().SetLocalPosition({0, 0.10f, 0.115f});
    GameObject& back = world().CreateObject("NumberBack", &body.transform());
    back.transform().SetLocalPosition({0, 0.10f, -0.115f});
    // Half a turn about y makes the back anchor face away from the figure's back.
    back.transform().SetLocalEulerAngles({0, 180, 0});
    numberFront_ = Ref<GameObject>(front);
    numberBack_ = Ref<GameObject>(back);
}

void HumanoidRig::BuildHair(HairStyle style) {
    // The hair object is created once and kept; a restyle replaces only its children, so the
    // transform given out by hairSlot() stays the same.
    if (!hair_) hair_ = Ref<GameObject>(world().CreateObject("Hair", GetBone(HumanBone::Head)));
    Transform& slot = hair_->transform();
    // Works from a copy, since destroying children would change the list being walked.
    std::vector<Transform*> old(slot.children().begin(), slot.children().end());
    for (Transform* child : old)
        world().DestroyImmediate(child->gameObject());

    auto add = [&](const SlotPart& p) { AddPart(slot, p.name, p.shape, p.size, p.offset, p.slot); };
    switch (style) {
        case HairStyle::Short:
            add(kCap);
            break;
        case HairStyle::Long:
            add(kCap);
            add(kLongBack);
            break;
        case HairStyle::Ponytail:
            add(kCap);
            add(kTieKnot);
            add(kTail);
            break;
        case HairStyle::Bun:
            add(kCap);
            add(kBun);
            break;
        case HairStyle::Bald:
        case HairStyle::Count:
            break;
    }
    // Count is no real style: it adds no parts and is recorded as Bald.
    look_.hairStyle = style == HairStyle::Count ? HairStyle::Bald : style;
}

Transform* HumanoidRig::GetBone(HumanBone bone) const {
    const auto index = static_cast<std::size_t>(bone);
    // The cast to an unsigned index lets this one test reject every value outside the bone range.
    if (index >= bones_.size()) return nullptr;
    GameObject* object = bones_[index].Get();
    return object ? &object->transform() : nullptr;
}

Transform* HumanoidRig::hairSlot() const {
    return hair_ ? &hair_->transform() : nullptr;
}
Transform* HumanoidRig::bodySlot() const {
    return body_ ? &body_->transform() : nullptr;
}
Transform* HumanoidRig::numberFront() const {
    return numberFront_ ? &numberFront_->transform() : nullptr;
}
Transform* HumanoidRig::numberBack() const {
    return numberBack_ ? &numberBack_->transform() : nullptr;
}

void HumanoidRig::SetHairStyle(HairStyle style) {
    // BuildHair takes the head as the parent without checking it, so a missing head is stopped
    // here and the recorded style stays unchanged.
    if (!GetBone(HumanBone::Head)) {
        Log::Warning("HumanoidRig '{}': no head to put hair on", name());
        return;
    }
    BuildHair(style);
}

void HumanoidRig::ApplyLook(const HumanoidLook& look) {
    // Compared now but not stored: BuildHair records the style once the hair is really rebuilt.
    // The number is only stored, as nothing here draws it.
    const bool newHair = look.hairStyle != look_.hairStyle;
    look_.colors = look.colors;
    look_.number = look.number;
    std::vector<RigPart*> parts;
    gameObject().GetComponentsInChildren<RigPart>(parts, true);
    for (RigPart* part : parts) {
        const Vec4 colour = look_.color(part->slot);
        // Parts whose slot colour did not change are skipped, so changing only the shirt colour
        // calls the hook for the sleeves, torso and belly but not the shoes.
        if (part->color == colour) continue;
        part->color = colour;
        if (const PartHook& recolor = RecolorHook()) recolor(part->gameObject(), *part);
    }
    // Comes after the colours are stored, so that new hair parts are created in the new colour.
    if (newHair) SetHairStyle(look.hairStyle);
}

}  // namespace engine

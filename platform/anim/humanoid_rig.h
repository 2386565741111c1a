#pragma once
// The procedural humanoid: a hierarchy of bone GameObjects with primitive parts, built in code.
//
//   <root>                        feet at y = 0, facing +z, carries the HumanoidRig component
//     Hips (y 0.95)
//       Spine - Chest - Neck - Head
//                                   Head/Hair        hair slot: the style's parts
//               Chest/Body                           body slot: the outfit's torso parts and
//                                                    the NumberFront / NumberBack anchors
//               Chest/LeftUpperArm - LeftLowerArm - LeftHand  (and Right...)
//       LeftUpperLeg - LeftLowerLeg - LeftFoot  (and Right...)
//
// Bone names match the humanoid clips' channels, so an Animator on the root poses the figure.
// Skins replace the children of the hair and body slots; colours come from a HumanoidLook.

#include <array>
#include <functional>
#include <string>

#include "platform/anim/humanoid_bones.h"
#include "platform/anim/rig_part.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;

enum class HairStyle : std::uint8_t { Short, Long, Ponytail, Bun, Bald, Count };

inline constexpr int kHairStyleCount = static_cast<int>(HairStyle::Count);

struct HumanoidLook {
    std::array<Vec4, kRigColorSlotCount> colors{{
        {0.96f, 0.78f, 0.64f, 1},  // Skin
        {0.10f, 0.55f, 0.50f, 1},  // Shirt: the contestants' tracksuit green
        {0.10f, 0.55f, 0.50f, 1},  // Pants
        {0.95f, 0.95f, 0.95f, 1},  // Shoes
        {0.12f, 0.09f, 0.07f, 1},  // Hair
        {0.08f, 0.08f, 0.10f, 1},  // Eyes
    }};
    HairStyle hairStyle = HairStyle::Short;
    int number = 1;  // the contestant number printed on the body's anchors

    Vec4 color(RigColorSlot slot) const { return colors[static_cast<std::size_t>(slot)]; }
    void SetColor(RigColorSlot slot, Vec4 value) { colors[static_cast<std::size_t>(slot)] = value; }
};

class HumanoidRig : public Behaviour {
  public:
    using PartHook = std::function<void(GameObject& part, const RigPart& description)>;

    // Makes a figure under `parent` (or at the root of the scene) and returns its root object.
    static GameObject& Build(World& world, Transform* parent, const HumanoidLook& look = {},
                             std::string name = "Humanoid");
    // Called for every part made from now on (the renderer adds its mesh here).
    static void SetPartVisualFactory(PartHook factory);
    // Called for every part whose colour ApplyLook changes.
    static void SetPartRecolorHook(PartHook recolor);

    Transform* GetBone(HumanBone bone) const;
    Transform* spine() const { return GetBone(HumanBone::Spine); }
    Transform* head() const { return GetBone(HumanBone::Head); }
    Transform* hairSlot() const;
    Transform* bodySlot() const;
    Transform* numberFront() const;
    Transform* numberBack() const;

    const HumanoidLook& look() const { return look_; }
    int number() const { return look_.number; }
    // Recolours every part by its slot and rebuilds the hair if the style changed.
    void ApplyLook(const HumanoidLook& look);
    // Replaces the hair slot's children with the parts of `style`.
    void SetHairStyle(HairStyle style);

  private:
    GameObject& AddPart(Transform& under, std::string name, RigShape shape, Vec3 size, Vec3 offset,
                        RigColorSlot slot);
    void BuildBody();
    void BuildHair(HairStyle style);

    HumanoidLook look_;
    std::array<Ref<GameObject>, kHumanBoneCount> bones_{};
    Ref<GameObject> hair_;
    Ref<GameObject> body_;
    Ref<GameObject> numberFront_;
    Ref<GameObject> numberBack_;
};

}  // namespace engine

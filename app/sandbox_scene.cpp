/*
 * Registers a small test scene with a ground slab, a row of coloured boxes, two humanoid figures
 * and a title. Nothing is built at registration: the scene manager gets a callback that fills the
 * world it is handed, using the Box and Figure helpers. One figure keeps running in place of any
 * further logic, while the other also carries KnockOver, which turns it into a ragdoll shortly
 * after it starts.
 */
#include "app/sandbox_scene.h"

#include "common/humanoid_setup.h"
#include "common/timer.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_factory.h"

namespace app {
namespace {

using engine::Vec3;
using engine::Vec4;

// Knocks its figure over as a ragdoll a moment after the scene starts.
class KnockOver : public engine::Behaviour {
  public:
    // Needs the rig on its own object and does nothing without one. The ragdoll gets its bones
    // here, ahead of the delayed push.
    void Start() override {
        auto* rig = GetComponent<engine::HumanoidRig>();
        if (rig == nullptr) return;
        auto& ragdoll = gameObject().AddComponent<engine::Ragdoll>();
        const auto bones = game::HumanoidRagdollBones(*rig);
        ragdoll.SetBones(bones);
        const engine::Ref<engine::Ragdoll> limp(ragdoll);
        const engine::Ref<engine::HumanoidRig> figure(rig);
        // The callback runs 0.8 seconds later, so it holds Refs and checks both: either component
        // may be gone by then.
        game::Timer::Schedule(*this, 0.8f, [limp, figure] {
            if (!limp || !figure) return;
            // Animation goes off before the ragdoll starts, so that the two do not both drive the
            // bones.
            if (auto* animator = figure->GetComponent<engine::Animator>())
                animator->SetEnabled(false);
            // The push is almost all along -z, from the figure at z = 2 towards the camera at z =
            // -6.5, with a slight lift.
            limp->StartRagdoll(figure->GetBone(engine::HumanBone::Chest), {0, 2, -60});
            engine::Log::Info("Sandbox: the second figure falls");
        });
    }
};

// The size is applied as the object's scale, and the position is the box's centre. Without `solid`
// the box is only drawn.
engine::GameObject& Box(engine::World& world, Vec3 at, Vec3 size, Vec4 color, bool solid) {
    engine::GameObject& box = world.CreateObject("Box");
    box.transform().SetPosition(at);
    box.transform().SetLocalScale(size);
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::Mesh::Primitive(engine::PrimitiveType::Box));
    renderer.SetColor(color);
    if (solid) box.AddComponent<engine::BoxCollider>();
    return box;
}

// `state` names a bool parameter of the shared humanoid controller, so it must match one defined
// there. `yaw` is in degrees.
engine::GameObject& Figure(engine::World& world, Vec3 at, float yaw, int number, const char* state,
                           Vec4 shirt) {
    engine::HumanoidLook look;
    look.number = number;
    look.SetColor(engine::RigColorSlot::Shirt, shirt);
    look.SetColor(engine::RigColorSlot::Pants, shirt);
    engine::GameObject& figure = engine::HumanoidRig::Build(world, nullptr, look, "Figure");
    figure.transform().SetPosition(at);
    figure.transform().SetEulerAngles({0, yaw, 0});
    auto& animator = figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    animator.SetBool(state, true);
    return figure;
}

}  // namespace

void RegisterSandboxScene(engine::Engine& engine) {
    engine.scenes().Register(kSandboxScene, [](engine::World& world) {
        engine::GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 3.2f, -6.5f});
        cameraObject.transform().LookAt(Vec3{0, 1.0f, 1.5f});
        cameraObject.AddComponent<engine::Camera>().fieldOfView = 55;
        engine::GameObject& light = world.CreateObject("Sun");
        light.transform().SetEulerAngles({50, 30, 0});
        light.AddComponent<engine::DirectionalLight>();

        // Centred at -0.5 and 1 high, so its top lies at y = 0, where the figures are placed.
        Box(world, {0, -0.5f, 6}, {14, 1, 24}, {0.85f, 0.8f, 0.7f, 1}, true);  // the ground
        for (int i = 0; i < 6; ++i) {
            // Centres run from -4.5 to 4.5 in steps of 1.8, leaving gaps of 1.0 between boxes 0.8
            // wide.
            const float x = -4.5f + 1.8f * static_cast<float>(i);
            Box(world, {x, 0.4f, 7.5f}, {0.8f, 0.8f, 0.8f},
                {0.2f + 0.13f * static_cast<float>(i), 0.35f, 0.8f - 0.1f * static_cast<float>(i),
                 1},
                true);
        }
        Figure(world, {-1.1f, 0, 1.0f}, 20, 456, "Run", {0.1f, 0.55f, 0.5f, 1});
        engine::GameObject& falling =
            Figure(world, {1.2f, 0, 2.0f}, -15, 67, "Idle_InGame", {0.85f, 0.2f, 0.35f, 1});
        falling.AddComponent<KnockOver>();

        engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Canvas", 0);
        engine::Text& title =
            engine::ui::CreateText(world, "Title", canvas.transform(), "SURVIVAL DAYS — sandbox");
        auto* rect = title.GetComponent<engine::RectTransform>();
        // Both anchors are the same point, so sizeDelta is the full size of the title rather than
        // a margin.
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->sizeDelta = {1000, 120};
        rect->anchoredPosition = {0, -120};
        title.fontSize = 64;
        title.bold = true;
    });
}

}  // namespace app

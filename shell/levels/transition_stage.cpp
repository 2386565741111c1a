/*
 * Lays out the 3D yard behind the loading text and fills it with walking contestants and two
 * standing guards. BuildTransitionStage places camera, light and ground, defines the loops as
 * point lists, and then creates each figure and hands it its entry path and the loops; the walking
 * itself is left to MovePath. The loops share one convention: the last point is also the start, so
 * an entry path ends at back() and the loop goes on from there. Positions are in world units, with
 * figures walking at y = 0.
 */
#include "shell/levels/transition_stage.h"

#include "common/humanoid_setup.h"
#include "shell/kit/player_look.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "shell/levels/loading2_parts.h"
#include "shell/levels/move_path.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec3;
using engine::Vec4;

// A closed rectangle walked from `corner0` round its four corners and back.
std::vector<Vec3> Rectangle(float halfX, float halfZ, float centreZ, bool clockwise) {
    // The four corners in order, beginning with corner0 at -halfX on the side of larger z. Half
    // sizes 3.2 and 4.0 round centreZ -0.6 give x = ±3.2 and z from -4.6 to 3.4.
    std::vector<Vec3> corners{{-halfX, 0, centreZ + halfZ},
                              {halfX, 0, centreZ + halfZ},
                              {halfX, 0, centreZ - halfZ},
                              {-halfX, 0, centreZ - halfZ}};
    // Exchanging the second and fourth corner reverses the direction while corner0 stays the
    // start.
    if (!clockwise) std::swap(corners[1], corners[3]);
    // Leaves corner0 out at the front and puts it at the end, so the loop closes on its start and
    // no first leg of zero length arises. For the outer loop, back() is (-3.2, 0, 3.4).
    std::vector<Vec3> loop(corners.begin() + 1, corners.end());
    loop.push_back(corners[0]);
    return loop;
}

// One row of the table of contestants: the loop to join, where to appear, the way in, and the
// number used both for the label on the back and for DressAsBot.
struct Walker {
    e_path id;
    Vec3 spawn;               // below the bottom of the screen
    std::vector<Vec3> entry;  // to the loop's start
    int number;
};

// Builds one humanoid with its animator and the animation component that drives it. The isMinion
// flag decides about the number on the back and is passed on to L2_AnimationManager.
engine::GameObject& Figure(engine::World& world, const engine::HumanoidLook& look, std::string name,
                           Vec3 at, float yaw, bool isMinion) {
    engine::GameObject& root = engine::HumanoidRig::Build(world, nullptr, look, std::move(name));
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0, yaw, 0});
    auto* rig = root.GetComponent<engine::HumanoidRig>();
    // Guards, and rigs without a spot for the number, get no label.
    if (isMinion && rig != nullptr && rig->numberBack() != nullptr) {
        char number[8];
        // Pads to three digits and keeps the last three: 12 becomes "012" and 1047 would become
        // "047". The remainder also keeps the text well within the eight bytes.
        std::snprintf(number, sizeof number, "%03d", look.number % 1000);
        engine::GameObject& label = world.CreateObject("Number", rig->numberBack());
        auto& text = label.AddComponent<engine::TextMesh3D>();
        text.SetText(number);
        text.characterSize = 0.1f;
        text.bold = true;
        text.color = {0.05f, 0.05f, 0.08f, 1};
        text.faceCamera = true;
    }
    engine::Animator& animator =
        root.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    L2_AnimationManager& anim = root.AddComponent<L2_AnimationManager>();
    anim.animator = engine::Ref<engine::Animator>(animator);
    anim.isMinion = isMinion;
    return root;
}

// Wraps the cone as a template, so that the spawner can make as many copies as it wants; the
// lambda builds a fresh object on each call.
engine::Template MakeConeTemplate() {
    auto builder = std::make_shared<const engine::TemplateBuilder>(
        [](engine::World& world) -> engine::GameObject& {
            engine::GameObject& cone = world.CreateObject("Cone");
            MakeSolid(world, "Base", &cone.transform(), PrimitiveType::Box, {0, 0.03f, 0},
                      {0.34f, 0.06f, 0.34f}, {0.95f, 0.45f, 0.1f, 1});
            MakeSolid(world, "Post", &cone.transform(), PrimitiveType::Cylinder, {0, 0.25f, 0},
                      {0.16f, 0.2f, 0.16f}, {0.98f, 0.55f, 0.12f, 1});
            // Slightly wider than the post, 0.17 against 0.16, so the white band shows outside it
            // instead of vanishing inside.
            MakeSolid(world, "Stripe", &cone.transform(), PrimitiveType::Cylinder, {0, 0.28f, 0},
                      {0.17f, 0.04f, 0.17f}, {1, 1, 1, 1});
            return cone;
        });
    return engine::Template("L2_Cone", builder);
}

}  // namespace

void BuildTransitionStage(engine::World& world) {
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 11.5f, 8.0f});
    // Aims at z = -0.6, the centre that the yard and the rectangular loops share; moving one means
    // moving the others.
    camera.transform().LookAt(Vec3{0.0f, 0.0f, -0.6f});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 58.0f;
    cam.backgroundColor = {0.07f, 0.09f, 0.16f, 1.0f};

    engine::GameObject& light = world.CreateObject("Directional Light");
    light.transform().SetEulerAngles({55.0f, 200.0f, 0.0f});
    light.AddComponent<engine::DirectionalLight>().intensity = 1.1f;

    MakeSolid(world, "Ground", nullptr, PrimitiveType::Plane, {0, -0.02f, 0}, {3, 1, 3},
              {0.45f, 0.40f, 0.34f, 1});
    // The slab is 0.02 thick with its centre at -0.01, so its top lies at y = 0, where the figures
    // walk, and the ground plane stays below it.
    MakeSolid(world, "Yard", nullptr, PrimitiveType::Box, {0, -0.01f, -0.6f}, {7.6f, 0.02f, 9.6f},
              {0.66f, 0.58f, 0.47f, 1});
    MakeSolid(world, "Centre", nullptr, PrimitiveType::Cylinder, {0, 0.0f, -0.6f},
              {2.0f, 0.02f, 2.0f}, {0.93f, 0.16f, 0.45f, 1});

    // The loops, in world space.
    const std::vector<Vec3> loop1 = Rectangle(3.2f, 4.0f, -0.6f, true);
    // Runs against the direction of the loops outside and inside it, so neighbouring rows pass
    // each other.
    const std::vector<Vec3> loop2 = Rectangle(2.2f, 3.0f, -0.6f, false);
    const std::vector<Vec3> loop3 = Rectangle(1.4f, 2.0f, -0.6f, true);
    // Written out by hand to start at the +x front corner, (2.6, 0, 2.6), straight ahead of its
    // walker, who comes in along x = 2.6.
    const std::vector<Vec3> loop4{
        {2.6f, 0, -3.8f}, {-2.6f, 0, -3.8f}, {-2.6f, 0, 2.6f}, {2.6f, 0, 2.6f}};
    // A line walked there and back. The first point equals the start, so that leg has no length,
    // and one round is 0 + 6 + 6 = 12 units.
    const std::vector<Vec3> loopBox{{3.0f, 0, -5.0f}, {-3.0f, 0, -5.0f}, {3.0f, 0, -5.0f}};

    // Markers on the corners of the outer loop, turned into positions by Path_All.
    engine::GameObject& markers = world.CreateObject("PathPoints");
    Path_All& pathAll = markers.AddComponent<Path_All>();
    for (std::size_t i = 0; i < loop1.size(); ++i) {
        // Raised by 0.01 so the disc doesn't share the yard's top surface. The parent has no
        // offset of its own, which makes these local positions equal to world ones.
        engine::GameObject& point = MakeSolid(
            world, "Point" + std::to_string(i), &markers.transform(), PrimitiveType::Cylinder,
            loop1[i] + Vec3{0, 0.01f, 0}, {0.5f, 0.01f, 0.5f}, {1, 1, 1, 0.9f});
        pathAll.obj_pathPoints.emplace_back(point);
    }

    // Cones spread along the front edge and the right side of the yard.
    engine::GameObject& conesObject = world.CreateObject("Cones");
    InitManager& cones = conesObject.AddComponent<InitManager>();
    // Three corners of the yard slab: x = ±3.8 is half of 7.6, and z = 4.2 and -5.4 are -0.6 ±
    // 4.8. Resizing the yard means changing these as well.
    cones.points = {{-3.8f, 0, 4.2f}, {3.8f, 0, 4.2f}, {3.8f, 0, -5.4f}};
    cones.soLuong_prefab = 12;
    cones.prefab = MakeConeTemplate();

    // Spawns sit just below the bottom of the screen, so every figure is in view at once.
    const Walker walkers[] = {
        {e_path::path1, {-1.0f, 0, 5.2f}, {{-1.0f, 0, 3.6f}, loop1.back()}, 12},
        {e_path::path1, {1.6f, 0, 6.0f}, {{1.6f, 0, 4.0f}, loop1.back()}, 47},
        {e_path::path2, {0.2f, 0, 5.0f}, {{0.2f, 0, 3.2f}, loop2.back()}, 101},
        {e_path::path2, {-2.3f, 0, 6.2f}, {{-2.3f, 0, 3.8f}, loop2.back()}, 218},
        {e_path::path3, {0.9f, 0, 4.8f}, {{0.9f, 0, 2.4f}, loop3.back()}, 333},
        {e_path::path4, {2.6f, 0, 5.6f}, {loop4.back()}, 456},
        {e_path::pathBox, {3.3f, 0, 4.6f}, {{3.3f, 0, -5.0f}, {3.0f, 0, -5.0f}}, 67},
    };
    const Vec4 suits[] = {{0.10f, 0.55f, 0.50f, 1}, {0.12f, 0.60f, 0.55f, 1}};
    int index = 0;
    for (const Walker& w : walkers) {
        engine::HumanoidLook look;
        look.number = w.number;
        look.SetColor(engine::RigColorSlot::Shirt, suits[index % 2]);
        look.SetColor(engine::RigColorSlot::Pants, suits[index % 2]);
        // Steps through the styles by index and leaves out the last value, because the remainder
        // is taken by one less than the count.
        look.hairStyle = static_cast<engine::HairStyle>(index % (engine::kHairStyleCount - 1));
        // A yaw of 180 degrees turns the figure towards smaller z, the way it walks into the yard.
        engine::GameObject& figure =
            Figure(world, look, "Minion" + std::to_string(index), w.spawn, 180.0f, true);
        DressAsBot(figure, w.number);  // a contestant's drawn skins, in the season's uniform
        MovePath& mover = figure.AddComponent<MovePath>();
        mover.id = w.id;
        mover.path = w.entry;
        // Every figure gets all five loops and starts; its id selects the one it joins. The starts
        // are taken from back(), as most entry paths are, but the box carrier's entry ends in a
        // written-out (3.0, 0, -5.0) that has to match loopBox.back().
        mover.start_pos1 = loop1.back();
        mover.start_pos2 = loop2.back();
        mover.start_pos3 = loop3.back();
        mover.start_pos4 = loop4.back();
        mover.start_pos_box = loopBox.back();
        mover.fullPath1 = loop1;
        mover.fullPath2 = loop2;
        mover.fullPath3 = loop3;
        mover.fullPath4 = loop4;
        mover.fullPathBox = loopBox;
        if (w.id == e_path::pathBox) {
            auto* rig = figure.GetComponent<engine::HumanoidRig>();
            engine::Transform* chest =
                rig != nullptr ? rig->GetBone(engine::HumanBone::Chest) : nullptr;
            // Hung on the chest bone so the box follows the body's animation. Without that bone it
            // is attached to the figure's root with the same offset, which puts it near the feet.
            MakeSolid(world, "Box", chest != nullptr ? chest : &figure.transform(),
                      PrimitiveType::Box, {0, 0.05f, 0.32f}, {0.5f, 0.4f, 0.4f},
                      {0.72f, 0.52f, 0.30f, 1});
        }
        ++index;
    }

    // Guards in pink with black masks, standing at the top corners of the yard.
    engine::HumanoidLook guard;
    guard.SetColor(engine::RigColorSlot::Shirt, {0.93f, 0.16f, 0.45f, 1});
    guard.SetColor(engine::RigColorSlot::Pants, {0.93f, 0.16f, 0.45f, 1});
    guard.SetColor(engine::RigColorSlot::Shoes, {0.08f, 0.08f, 0.1f, 1});
    guard.hairStyle = engine::HairStyle::Bald;
    const Vec3 posts[] = {{-3.4f, 0, -6.0f}, {3.4f, 0, -6.0f}};
    for (int i = 0; i < 2; ++i) {
        // Opposite yaws turn the two guards inwards, each towards the middle of the yard.
        engine::GameObject& g = Figure(world, guard, "Guard" + std::to_string(i), posts[i],
                                       i == 0 ? 20.0f : -20.0f, false);
        auto* rig = g.GetComponent<engine::HumanoidRig>();
        if (engine::Transform* head = rig != nullptr ? rig->head() : nullptr) {
            MakeSolid(world, "Mask", head, PrimitiveType::Sphere, {0, 0.1f, 0.02f},
                      {0.27f, 0.3f, 0.27f}, {0.05f, 0.05f, 0.07f, 1});
            // Set forward of the head's centre, so the mark sits on the front of the mask instead
            // of being buried in it.
            MakeSolid(world, "Mark", head, PrimitiveType::Box, {0, 0.12f, 0.15f},
                      {0.08f, 0.08f, 0.02f}, {0.95f, 0.95f, 0.95f, 1});
        }
    }
}

}  // namespace game

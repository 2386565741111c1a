/*
 * Builds the Move Stop Move level in code from one settings struct: arena, map points, player with
 * camera, manager, weapon stand, on-screen form, input and light. The entry point at the end calls
 * the helpers in order, then joins their components through Ref handles, so the manager ends up
 * knowing the form and the form's panel knows the stand. Enemies and blood effects are not made up
 * front; the manager receives two factories that build them on demand. The navigation mesh is
 * baked last, once the floor, walls and obstacles exist.
 */
#include "minigames/move_stop_move/msm_scene.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/element.h"
#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/touch_input.h"
#include "common/ui_helpers.h"
#include "minigames/move_stop_move/msm_contestant.h"
#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_form.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_select_weapon.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/text3d.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/kit/player_look.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kInk{0.1f, 0.1f, 0.14f, 1};

engine::GameObject& Solid(engine::World& world, const char* name, engine::Transform* parent,
                          PrimitiveType type, Vec3 at, Vec3 scale, Vec4 color, bool unlit = false) {
    engine::Material m;
    m.color = color;
    m.unlit = unlit;
    return MakeSolid(world, name, parent, engine::Mesh::Primitive(type), at, scale, m);
}

// A box that blocks bodies and projectiles and is cut out of the walkable floor.
engine::GameObject& Block(engine::World& world, const char* name, Vec3 centre, Vec3 size,
                          Vec4 color) {
    // No parent, so centre and size are in world units, and the collider added next sits on the
    // same scaled box.
    engine::GameObject& o = Solid(world, name, nullptr, PrimitiveType::Box, centre, size, color);
    o.AddComponent<engine::BoxCollider>();
    auto& nav = o.AddComponent<engine::NavMeshSource>();
    nav.area = engine::NavMeshArea::NotWalkable;
    return o;
}

engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent,
                    std::string text, float size, Vec2 at, Vec2 box, Vec4 color = kWhite) {
    return MakeLabel(world, parent,
                     {.name = name,
                      .text = std::move(text),
                      .at = at,
                      .size = box,
                      .fontSize = size,
                      .color = color,
                      .bold = true});
}

// The range ring as a mesh, in the unit quad's plane (radius 0.5, facing -z): a faint filled
// disc and a solid rim 7% of the radius wide, in vertex colours. Drawn as triangles it blends
// only the disc's own pixels, with no texture fetch, and its rim stays sharp at any size.
std::shared_ptr<engine::Mesh> RingMesh(Vec4 color) {
    constexpr int kSegments = 64;
    // The rim runs from 0.465 to 0.5 in mesh units; on a ring drawn 5 units in radius that is 0.35
    // wide.
    constexpr float kOuter = 0.5f, kInner = 0.5f * 0.93f;
    const Vec4 fill{color.r, color.g, color.b, color.a * 0.12f};
    std::vector<Vec3> positions;
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> triangles;
    // Appends a vertex and returns its index. Positions and colours grow together here, which
    // keeps the two lists the same length.
    const auto vertex = [&](float radius, float angle, Vec4 c) {
        positions.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0f});
        colors.push_back(c);
        return static_cast<std::uint32_t>(positions.size() - 1);
    };
    // Clockwise seen from -z (the renderer's front faces wind clockwise).
    const auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The sign of the cross product's z tells which way the triangle winds, so callers may
        // list the corners in either order and get the same facing.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (n.z > 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    // One centre vertex serves the whole fan; each segment then adds six of its own, 1 + 64 * 6 =
    // 385 vertices in all, for 192 triangles.
    const std::uint32_t centre = vertex(0.0f, 0.0f, fill);
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 2.0f * glm::pi<float>() * static_cast<float>(k) / kSegments;
        const float a1 = 2.0f * glm::pi<float>() * static_cast<float>(k + 1) / kSegments;
        face(centre, vertex(kInner, a0, fill), vertex(kInner, a1, fill));
        // The inner edge is made a second time at the same positions but in the rim's colour.
        // Colours blend across a triangle, so sharing the fill's vertices would smear the rim into
        // the disc.
        const std::uint32_t i0 = vertex(kInner, a0, color), i1 = vertex(kInner, a1, color);
        const std::uint32_t o0 = vertex(kOuter, a0, color), o1 = vertex(kOuter, a1, color);
        face(i0, o0, o1);
        face(i0, o1, i1);
    }
    // Sized from the finished position list, so it must stay after the loop; the mesh is flat,
    // hence one normal for all vertices.
    const std::vector<Vec3> normals(positions.size(), Vec3{0, 0, -1});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

void BuildArena(engine::World& world, const MsmSettings& s) {
    const float h = s.arenaHalfSize;
    // The floor reaches back to the weapon stand in front of the arena and far beyond the walls.
    const float back = s.posStart.z - 6.0f;
    const float far = h + 30.0f;
    // The box is 1 thick and centred at y -0.5, so its top is the y = 0 on which the figures
    // stand. In z it spans back to far: with h = 12 and posStart.z = -20 that is -26 to 42, so 68
    // long and centred at 8.
    engine::GameObject& ground =
        Solid(world, "Ground", nullptr, PrimitiveType::Box, {0, -0.5f, 0.5f * (far + back)},
              {2 * h + 40, 1, far - back},
              Vec4{s.groundColor.r * 0.72f, s.groundColor.g * 0.72f, s.groundColor.b * 0.72f, 1});
    // The collider and the navigation source go on this one big box. The floor and tiles below are
    // given neither here, so they can be restyled without touching movement.
    ground.AddComponent<engine::BoxCollider>();
    ground.AddComponent<engine::NavMeshSource>();
    // The arena's own floor, lighter than the ground around it, with a chequer of tiles so that
    // running reads on screen.
    Solid(world, "Floor", nullptr, PrimitiveType::Box, {0, -0.004f, 0}, {2 * h, 0.012f, 2 * h},
          s.groundColor);
    // The layers are stacked by height to keep them from flickering into each other: ground top at
    // 0, arena floor at 0.002, tiles at 0.01. With h = 12 each tile is 3 wide and the first is
    // centred at -10.5.
    const int tiles = 8;
    const float tile = 2.0f * h / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            // Odd cells are left out and show the floor below, so 32 boxes are made for 64 cells.
            if ((i + j) % 2 != 0) continue;
            Solid(world, "Tile", nullptr, PrimitiveType::Box,
                  {-h + tile * (static_cast<float>(i) + 0.5f), 0.005f,
                   -h + tile * (static_cast<float>(j) + 0.5f)},
                  {tile, 0.01f, tile}, s.tileColor);
        }
    }
    // Each wall's centre is pushed out by half its thickness, so the inner faces lie exactly at
    // plus and minus h. The two walls across z are longer by 2t and close the corners; the side
    // walls fit between them. With h = 12 and t = 1 they are 26 and 24 long, centred 12.5 from the
    // middle.
    const float t = s.wallThickness;
    const float y = 0.5f * s.wallHeight;
    Block(world, "Wall", {0, y, h + 0.5f * t}, {2 * h + 2 * t, s.wallHeight, t}, s.wallColor);
    Block(world, "Wall", {0, y, -h - 0.5f * t}, {2 * h + 2 * t, s.wallHeight, t}, s.wallColor);
    Block(world, "Wall", {h + 0.5f * t, y, 0}, {t, s.wallHeight, 2 * h}, s.wallColor);
    Block(world, "Wall", {-h - 0.5f * t, y, 0}, {t, s.wallHeight, 2 * h}, s.wallColor);
    // Centres and sizes pair up by index, and the loop ends at the shorter list, so an entry
    // without its partner makes no obstacle.
    for (std::size_t k = 0; k < s.obstacleCentres.size() && k < s.obstacleSizes.size(); ++k) {
        AddPropShadow(
            Block(world, "Obstacle", s.obstacleCentres[k], s.obstacleSizes[k], s.obstacleColor),
            {.spread = 1.25f});
    }
}

// Turns a list of points into empty children of one node, in list order, and hands that node back
// through `node`. An empty list still gives a valid node, with no children.
void BuildPoints(engine::World& world, engine::Transform& parent, const char* name,
                 const std::vector<Vec3>& points, engine::Ref<engine::GameObject>& node) {
    engine::GameObject& n = world.CreateObject(name, &parent);
    for (std::size_t k = 0; k < points.size(); ++k) {
        engine::GameObject& p = world.CreateObject(fmt::format("{}_{}", name, k), &n.transform());
        // Sets the world position, so the settings' points hold wherever the parent stands.
        p.transform().SetPosition(points[k]);
    }
    node = engine::Ref<engine::GameObject>(n);
}

engine::AudioSource& Source(engine::World& world, const char* name, engine::Transform& parent,
                            std::string_view clip, bool loop, float volume) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    auto& a = o.AddComponent<engine::AudioSource>(MsmClip(clip));
    a.loop = loop;
    // A looping source starts by itself as soon as it is live, while a one-shot waits to be
    // played. Whoever builds a loop that must start silent has to switch its object off, as
    // BuildPlayer does with the steps.
    a.playOnAwake = loop;
    // The effect volume is multiplied in once, at build time, and this code does not follow later
    // changes to it.
    a.volume = volume * Move_SoundController::EffectVolume();
    return a;
}

// The hand's holder on the body, with the hidden placement template as its first child.
engine::GameObject& Holder(engine::World& world, engine::Transform& body) {
    engine::GameObject& holder = world.CreateObject("WeaponHolder", &body);
    // Hung on the body, not on a hand bone, so held weapons turn with the facing but do not follow
    // the arm's animation.
    holder.transform().SetLocalPosition({0.42f, 1.05f, 0.2f});
    engine::GameObject& place = world.CreateObject("Placement", &holder.transform());
    // The template must remain child 0, where the controllers expect it; weapons added later come
    // after it.
    place.SetActive(false);
    return holder;
}

// Borrowed pointers to the parts of a figure just built, passed back so that BuildEnemy and
// BuildPlayer can wire them into their controllers. The world owns the objects.
struct Figure {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
};

// Builds what the player and the enemies share. The root carries the layer and the capsule, and
// Body below it is what the controllers receive as tran_Rotate. Turning Body therefore leaves
// whatever hangs on the root unturned: the shadow, and for the player the ring and the camera.
Figure BuildFigure(engine::World& world, const char* name, const MsmSettings& s, bool player) {
    Figure f;
    engine::GameObject& root = world.CreateObject(name);
    root.SetLayer(MsmContestantLayer());
    auto& capsule = root.AddComponent<engine::CharacterController>();
    capsule.SetRadius(s.bodyRadius);
    capsule.SetHeight(s.bodyHeight);
    // Half the height up puts the capsule's bottom at the root's origin, so the root's position is
    // the point between the feet. A body 1.8 high gets its centre at 0.9.
    capsule.SetCenter({0, 0.5f * s.bodyHeight, 0});
    engine::GameObject& body = world.CreateObject("Body", &root.transform());
    engine::GameObject& model = engine::HumanoidRig::Build(world, &body.transform(), {}, "Model");
    if (player) {
        DressAsPlayer(model);
    } else {
        DressAsBot(model);
    }
    auto& animator = model.AddComponent<engine::Animator>(MsmAnimatorController());
    // A soft blob shadow under the feet.
    Solid(world, "Shadow", &root.transform(), PrimitiveType::Cylinder, {0, 0.02f, 0},
          {0.9f, 0.005f, 0.9f}, {0, 0, 0, 0.28f}, true);
    f.root = &root;
    f.body = &body;
    f.model = &model;
    f.animator = &animator;
    return f;
}

Move_EnemyController& BuildEnemy(engine::World& world, const MsmSettings& s, int serial) {
    const std::string name = fmt::format("Enemy_{}", serial);
    Figure f = BuildFigure(world, name.c_str(), s, false);
    engine::GameObject& root = *f.root;
    // Switched off before the agent and the controller are added, so their fields are filled while
    // the enemy is inactive. It is also returned that way: the caller of the factory has to
    // activate it.
    root.SetActive(false);
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.speed = s.enemySpeed;
    agent.angularSpeed = s.enemyAngularSpeed;
    agent.acceleration = s.enemyAcceleration;
    // Radius and height repeat the capsule's, and the same two settings go into the navigation
    // bake, so the agent fits the paths the mesh allows.
    agent.radius = s.bodyRadius;
    agent.height = s.bodyHeight;
    // With zero the agent goes for the destination itself and does not halt short of it.
    agent.stoppingDistance = 0.0f;
    Move_EnemyController& e = root.AddComponent<Move_EnemyController>();
    e.thisAgent = engine::Ref<engine::NavMeshAgent>(agent);
    e.baseAgentSpeed = s.enemySpeed;
    e.tran_Rotate = engine::Ref<engine::GameObject>(*f.body);
    e.controller =
        engine::Ref<engine::CharacterController>(root.GetComponent<engine::CharacterController>());
    e.anim = engine::Ref<engine::Animator>(f.animator);
    e.transWeapon = engine::Ref<engine::GameObject>(Holder(world, f.body->transform()));
    engine::GameObject& back = world.CreateObject("Back", &f.body->transform());
    // An empty point at chest height behind the body, which turns with it; the player has its
    // counterpart in front.
    back.transform().SetLocalPosition({0, 1.2f, -0.3f});
    e.txt_back = engine::Ref<engine::GameObject>(back);
    // The little marker over the head that goes out at death.
    engine::GameObject& marker =
        Solid(world, "TargetImg", &root.transform(), PrimitiveType::Cone, {0, 2.25f, 0},
              {0.22f, -0.22f, 0.22f}, {1.0f, 0.35f, 0.3f, 1}, true);
    // The marker's negative y scale turns the cone upside down over the head. It hangs on the
    // root, so it does not spin with the body.
    e.TargetImg = engine::Ref<engine::GameObject>(marker);
    e.Die = engine::Ref<engine::AudioSource>(
        Source(world, "AudioDie", root.transform(), "msm_enemy_die", false, 0.7f));
    return e;
}

// Builds the player on the shared figure and adds what enemies lack: the range ring, the running
// sound and the camera. Unlike an enemy, the player is returned active.
Move_PlayerController& BuildPlayer(engine::World& world, const MsmSettings& s) {
    Figure f = BuildFigure(world, "Player", s, true);
    engine::GameObject& root = *f.root;
    Move_PlayerController& p = root.AddComponent<Move_PlayerController>();
    p.tran_Rotate = engine::Ref<engine::GameObject>(*f.body);
    p.controller =
        engine::Ref<engine::CharacterController>(root.GetComponent<engine::CharacterController>());
    p.anim = engine::Ref<engine::Animator>(f.animator);
    p.transWeapon = engine::Ref<engine::GameObject>(Holder(world, f.body->transform()));
    // These replace the defaults in the class, so the settings decide the opening range, speed and
    // hit points.
    p.range = s.playerRange;
    p.speed = s.playerSpeed;
    p.Hp = s.playerHp;
    engine::GameObject& front = world.CreateObject("Front", &f.body->transform());
    front.transform().SetLocalPosition({0, 1.2f, 0.3f});
    p.txt_front = engine::Ref<engine::GameObject>(front);
    // The range ring: scale s draws a ring of radius s / 0.75 (the ring scale is 0.75 x range).
    engine::GameObject& ring = world.CreateObject("Cycle", &root.transform());
    engine::Material ringLook;
    ringLook.color = kWhite;
    ringLook.unlit = true;
    ringLook.transparent = true;
    engine::GameObject& disc = world.CreateObject("Disc", &ring.transform());
    // The ring's scale multiplies this height too: at a range of 5 the disc floats 0.03 * 3.75,
    // about 0.11 above the floor and clear of the tiles.
    disc.transform().SetLocalPosition({0, 0.03f, 0});
    // A quarter turn about x lays the mesh flat, with the side that faced -z now looking up at the
    // camera.
    disc.transform().SetLocalEulerAngles({90, 0, 0});
    // The mesh has radius 0.5, so this scale makes it 1.333. With range 5 the ring's scale is
    // 3.75, and 1.333 * 3.75 = 5, the range itself.
    disc.transform().SetLocalScale(Vec3{2.0f / 0.75f, 2.0f / 0.75f, 1});
    disc.AddComponent<engine::MeshRenderer>(RingMesh(s.ringColor), ringLook);
    // The same 0.75 as in msm::RingScale and in the disc's scale above; changing one alone would
    // draw a ring that no longer matches the reach.
    const float rs = 0.75f * s.playerRange;
    ring.transform().SetLocalScale({rs, rs, rs});
    p.Cycle = engine::Ref<engine::GameObject>(ring);
    p.Die = engine::Ref<engine::AudioSource>(
        Source(world, "AudioDie", root.transform(), "msm_player_die", false, 1.0f));
    engine::AudioSource& steps = Source(world, "AudioRun", root.transform(), "msm_run", true, 0.6f);
    // The source loops and would play at once, so its object goes off to keep the player's start
    // silent.
    steps.gameObject().SetActive(false);
    p.Run = engine::Ref<engine::AudioSource>(steps);

    // As a child of the root, the camera moves along with the player but does not swing round when
    // the body turns.
    engine::GameObject& cameraObject = world.CreateObject("Main Camera", &root.transform());
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = s.skyColor;
    // Placed in the third pose at once, to match the state 2 set below. The follower's oldState
    // begins at -1, so its first tween ends where the camera already is and no opening sweep
    // shows.
    cameraObject.transform().SetLocalPosition(s.camPos3);
    cameraObject.transform().SetLocalEulerAngles(s.camRot3);
    auto& follow = cameraObject.AddComponent<Move_CameraFollow>();
    follow.Pos1 = s.camPos1;
    follow.Rot1 = s.camRot1;
    follow.Pos2 = s.camPos2;
    follow.Rot2 = s.camRot2;
    follow.Pos3 = s.camPos3;
    follow.Rot3 = s.camRot3;
    follow.time = s.camTime;
    follow.state = 2;
    return p;
}

engine::GameObject& BuildEffect(engine::World& world, bool splash) {
    // Parts are measured from the floor, with the splat at 0.02 and the burst at 1.1, so the
    // caller should put the root at foot height, not at the point of the hit. It is made at the
    // origin.
    engine::GameObject& root = world.CreateObject(splash ? "EfxBloodSplash" : "EfxBlood");
    // A splat on the floor under the hit, and a burst of drops at body height.
    const float size = splash ? 1.6f : 1.1f;
    Solid(world, "Splat", &root.transform(), PrimitiveType::Cylinder, {0, 0.02f, 0},
          {size, 0.01f, size}, {0.75f, 0.05f, 0.08f, 0.85f}, true);
    engine::GameObject& drops = world.CreateObject("Burst", &root.transform());
    drops.transform().SetLocalPosition({0, 1.1f, 0});
    auto& burst = drops.AddComponent<engine::ParticleSystem>();
    burst.loop = false;
    burst.duration = 0.1f;
    // With no steady emission and no loop, the whole effect is one burst of 26 or 18 drops. Each
    // lives 0.6 s and fades to alpha 0, well beyond the 0.1 s duration.
    burst.emissionRate = 0.0f;
    burst.burstCount = splash ? 26 : 18;
    burst.startLifetime = 0.6f;
    burst.startSpeed = 4.0f;
    burst.spreadAngle = 70.0f;
    burst.startSize = 0.22f;
    burst.endSize = 0.1f;
    burst.gravity = {0, -9.81f, 0};
    burst.startColor = {0.9f, 0.08f, 0.1f, 1};
    burst.endColor = {0.6f, 0.02f, 0.05f, 0};
    return root;
}

// Fills the stand in local coordinates and moves it into place near the end, so the children's
// positions below are relative to the stand.
void BuildStand(engine::World& world, const MsmSettings& s, Move_SelectWeapon& stand) {
    const Vec4 pedestal{0.95f, 0.95f, 0.98f, 1};
    for (int k = 0; k < 3; ++k) {
        // Slots 0, 1 and 2 land at x 1.7, 0 and -1.7, which the backward-looking camera shows from
        // left to right.
        const float x =
            (1.0f - static_cast<float>(k)) * 1.7f;  // the camera looks back: +x is screen left
        engine::GameObject& slot =
            world.CreateObject(fmt::format("Slot_{}", k), &stand.transform());
        slot.transform().SetLocalPosition({x, 0, 0});
        engine::GameObject& holder = world.CreateObject("Holder", &slot.transform());
        // Raised above the player's head so that all three show over the shoulders.
        holder.transform().SetLocalPosition({-0.15f, 2.25f, 0});
        holder.transform().SetLocalEulerAngles({0, 0, -25});
        AddPropShadow(Solid(world, "Pedestal", &slot.transform(), PrimitiveType::Cylinder,
                            {0, 1.0f, 0}, {0.7f, 1.0f, 0.7f}, pedestal),
                      {.spread = 1.3f});
        if (k == 2) {
            // The advertisement's mark on the third slot, gone once it has been watched.
            engine::GameObject& mark =
                Solid(world, "AdMark", &slot.transform(), PrimitiveType::Box, {0, 2.05f, 0.36f},
                      {0.5f, 0.3f, 0.05f}, palette::kGold, true);
            engine::GameObject& label = world.CreateObject("Label", &mark.transform());
            // Measured in the mark's own scale: 0.6 of its depth of 0.05 is 0.03, just in front of
            // the face at 0.025. A smaller z would sink the text into the box.
            label.transform().SetLocalPosition({0, 0, 0.6f});
            // Undoes the parent's stretch, as 0.5 * 2.0 = 1 and 0.3 * 3.3 = 0.99, so the letters
            // keep their proportions.
            label.transform().SetLocalScale({2.0f, 3.3f, 1});
            label.transform().SetLocalEulerAngles({0, 180, 0});
            auto& text = label.AddComponent<engine::TextMesh3D>("AD");
            text.characterSize = 0.12f;
            text.bold = true;
            text.color = {0.15f, 0.1f, 0.05f, 1};
        }
        // Added in offer order, so the list index is the offer number.
        stand.listSlot.emplace_back(slot);
    }
    // The "go" sign at the player's side, facing the camera.
    engine::GameObject& go =
        Solid(world, "BtnGo", &stand.transform(), PrimitiveType::Box, {-1.15f, 1.35f, 2.5f},
              {0.8f, 0.5f, 0.08f}, palette::kGreen, true);
    MakeTouchable(go);
    // A trigger gives touches something to hit without standing in the way of bodies.
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    go.AddComponent<Move_BtnGo>().move_SelectWeapon = engine::Ref<Move_SelectWeapon>(stand);
    AddPropShadow(Solid(world, "Post", &stand.transform(), PrimitiveType::Cylinder,
                        {-1.15f, 0.55f, 2.5f}, {0.08f, 0.55f, 0.08f}, kWhite),
                  {.spread = 3.0f});
    engine::GameObject& goLabel = world.CreateObject("Label", &go.transform());
    // As with the mark on the third slot: 0.8 * 0.08 = 0.064 clears the face at 0.04, and the
    // scale below brings 0.8 by 0.5 back to 1 by 1.
    goLabel.transform().SetLocalPosition({0, 0, 0.8f});
    goLabel.transform().SetLocalScale({1.25f, 2.0f, 1});
    goLabel.transform().SetLocalEulerAngles({0, 180, 0});
    auto& goText = goLabel.AddComponent<engine::TextMesh3D>("GO");
    goText.characterSize = 0.14f;
    goText.bold = true;
    goText.color = palette::kWhite;
    // Behind the player as the choice camera sees it, on a backdrop in the arena's colours.
    stand.transform().SetPosition({s.posStart.x, 0, s.posStart.z - 1.6f});
    Solid(world, "Backdrop", &stand.transform(), PrimitiveType::Box, {0, 3.0f, -1.6f},
          {14, 6, 0.3f}, s.tileColor, true);
    Solid(world, "Stage", &stand.transform(), PrimitiveType::Cylinder, {0, 0.02f, 1.6f},
          {3.2f, 0.02f, 3.2f}, s.obstacleColor);
}

// The place on the card is fixed, so two buttons made for the same card cover each other exactly.
// BuildPanel relies on this to swap the advertisement button for the plain one.
engine::Button& OfferButton(engine::World& world, engine::Transform& card, const char* name,
                            const char* text, Vec4 color, std::function<void()> onClick) {
    return MakeButton(world, card,
                      {.name = name,
                       .caption = text,
                       .at = {0, -170},
                       .size = {280, 110},
                       .color = color,
                       .fontSize = 50,
                       .onClick = std::move(onClick)});
}

Move_SelectWeapon_2& BuildPanel(engine::World& world, engine::Transform& root) {
    engine::Image& panel = ui::CreateImage(world, "SelectWeapon", root, {0, 360}, {1040, 680},
                                           {0.08f, 0.1f, 0.18f, 0.82f});
    // Anchored to the middle of the bottom edge, so the panel keeps its distance from the bottom
    // on screens of different heights.
    RectOf(panel).SetAnchors({0.5f, 0}, {0.5f, 0});
    StylePanel(panel);
    Move_SelectWeapon_2& select = panel.gameObject().AddComponent<Move_SelectWeapon_2>();
    Label(world, "Title", panel.transform(), "CHOOSE YOUR WEAPON", 62, {0, 285}, {1000, 90});
    const Vec4 gold{1.0f, 0.78f, 0.15f, 1};
    for (int k = 0; k < 3; ++k) {
        // Cards stand at -335, 0 and 335; at 315 wide that leaves a gap of 20 between neighbours.
        const float x = (static_cast<float>(k) - 1.0f) * 335.0f;
        engine::Button& card = ui::CreateButton(world, fmt::format("Offer{}", k), panel.transform(),
                                                {x, -35}, {315, 470});
        if (auto* img = card.gameObject().GetComponent<engine::Image>()) {
            img->color = {0.93f, 0.95f, 1, 1};
            StyleButton(*img, ButtonStyle::Secondary);
        }
        // The handlers hold a Ref and not a pointer, so a click that comes after the panel is gone
        // finds null and does nothing.
        const engine::Ref<Move_SelectWeapon_2> self(select);
        SetAction(card, k, [self](int offer) {
            if (Move_SelectWeapon_2* p = self.Get()) p->OnSelectWeaon(offer);
        });
        engine::Image& mark =
            ui::CreateImage(world, "Selected", card.transform(), {0, 0}, {335, 490}, gold);
        // Lets touches pass through the frame to the card underneath.
        mark.raycastTarget = false;
        // The frame is 10 larger than the card on each side, so its corner radius grows by 10 as
        // well and the border stays even round the corners.
        mark.box.radius = look::kButtonRadius + 10;
        // Keeps the frame behind the icon, the name and the buttons of the card.
        mark.transform().SetAsFirstSibling();
        // This list, the icons and the names are each filled once per card, so one offer number
        // indexes all three.
        select.selectedObj.emplace_back(mark.gameObject());
        engine::Image& icon = ui::CreateImage(world, "Icon", card.transform(), {0, 85}, {230, 230});
        icon.raycastTarget = false;
        icon.preserveAspect = true;
        select.weaponImg.emplace_back(icon);
        engine::Text& name =
            Label(world, "Name", card.transform(), "", 44, {0, -60}, {300, 60}, kInk);
        select.weaponName.emplace_back(name);
        // Takes k by value, since the click comes long after the loop has ended.
        auto play = [self, k] {
            if (Move_SelectWeapon_2* p = self.Get()) p->OnPlayGame(k);
        };
        // The first offer has a single button. The other two get an advertisement button and a
        // plain one on the same spot, and the panel keeps both to choose which one shows. Both
        // call OnPlayGame with just the offer number, so the handler is not told which was
        // pressed.
        if (k == 0) {
            OfferButton(world, card.transform(), "BtnPlay0", "FREE", palette::kGreen, play);
        } else {
            engine::Button& ad =
                OfferButton(world, card.transform(), k == 1 ? "BtnAds1" : "BtnAds2", "PLAY",
                            palette::kOrange, play);
            AddAdBadge(world, ad);
            engine::Button& normal =
                OfferButton(world, card.transform(), k == 1 ? "BtnPlay1" : "BtnPlay2", "PLAY",
                            palette::kGreen, play);
            (k == 1 ? select.AdsButton1 : select.AdsButton2) =
                engine::Ref<engine::GameObject>(ad.gameObject());
            (k == 1 ? select.NormalButton1 : select.NormalButton2) =
                engine::Ref<engine::GameObject>(normal.gameObject());
        }
    }
    return select;
}

MsmGamePlayForm& BuildForm(engine::World& world, SceneUi& scene, FormUI id, Move_GameManager& m,
                           bool final) {
    MsmGamePlayForm& form = BuildGamePlayForm<MsmGamePlayForm>(world, scene, id);
    engine::RectTransform& root = RectOf(form);
    // The common form brings its own time text; it is hidden because this game shows its own clock
    // further down.
    if (engine::Text* t = form.txt_Time.Get()) t->gameObject().SetActive(false);

    // Both readouts hang under this one full-screen element, so switching obj_Hud on or off takes
    // them together.
    engine::RectTransform& hud = ui::CreateElement(world, "MsmHud", root.transform());
    hud.Stretch();
    // The readouts stand on the kit's head-up pills, which fit their text.
    engine::RectTransform& alivePanel =
        ui::CreateElement(world, "AlivePanel", hud.transform(), {200, -280}, {340, 100});
    // Pinned to the top left corner, where the negative y offset leads down; the clock mirrors
    // this at the top right with a negative x.
    alivePanel.SetAnchors({0, 1}, {0, 1});
    engine::Text& alive =
        Label(world, "txtAlive", alivePanel.transform(), "", 52, {0, 0}, {340, 100});
    MakeHudBacking(world, alive, "person");
    engine::RectTransform& clockPanel =
        ui::CreateElement(world, "ClockPanel", hud.transform(), {-180, -280}, {300, 100});
    clockPanel.SetAnchors({1, 1}, {1, 1});
    engine::Text& clock =
        Label(world, "txtTime", clockPanel.transform(), "", 60, {0, 0}, {300, 100});
    MakeHudBacking(world, clock, "clock");
    // The final round hides the clock but still builds it, so txt_Clock stays a valid reference to
    // write to.
    if (final) clockPanel.gameObject().SetActive(false);
    form.obj_Hud = engine::Ref<engine::GameObject>(hud.gameObject());
    form.txt_Alive = engine::Ref<engine::Text>(alive);
    form.txt_Clock = engine::Ref<engine::Text>(clock);

    // The "ready" overlay: a tap anywhere starts the fight.
    engine::Button& ready = ui::CreateButton(world, "TapToFight", root.transform(), {0, 0}, {0, 0});
    // Created with no size and then stretched over the whole form, which is what makes a tap
    // anywhere count.
    RectOf(ready).Stretch();
    if (auto* img = ready.gameObject().GetComponent<engine::Image>()) img->color = {0, 0, 0, 0.25f};
    // The group lets the overlay, with its dimming and texts, be faded as one; obj_Ready refers to
    // it.
    auto& group = ready.gameObject().AddComponent<engine::CanvasGroup>();
    Label(world, "Go", ready.transform(), "TAP TO FIGHT!", 110, {0, 250}, {1000, 150},
          {1.0f, 0.85f, 0.2f, 1});
    Label(world, "Hint1", ready.transform(), "HOLD & DRAG TO RUN", 58, {0, 60}, {1000, 90});
    Label(world, "Hint2", ready.transform(), "LET GO TO ATTACK", 58, {0, -30}, {1000, 90});
    Label(world, "Hint3", ready.transform(),
          final ? "BE THE LAST ONE STANDING" : "SURVIVE THE CLOCK", 48, {0, -130}, {1000, 80},
          {0.8f, 0.9f, 1.0f, 1});
    const engine::Ref<Move_GameManager> manager(m);
    SetAction(ready, [manager] {
        if (Move_GameManager* g = manager.Get()) g->StartGame();
    });
    // Hidden at first, because the weapon choice comes before it.
    ready.gameObject().SetActive(false);
    form.obj_Ready = engine::Ref<engine::CanvasGroup>(group);
    form.selectWeapon = engine::Ref<Move_SelectWeapon_2>(BuildPanel(world, root.transform()));
    form.manager = engine::Ref<Move_GameManager>(m);
    return form;
}

}  // namespace

MsmSceneParts BuildMoveStopMoveScene(engine::World& world, const MsmSettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Install(world.engine());
    // Must be set before the bake at the end. They are the enemies' own body sizes, so the mesh
    // keeps paths as far from the walls as those bodies need.
    nav.settings.agentRadius = s.bodyRadius;
    nav.settings.agentHeight = s.bodyHeight;

    engine::GameObject& soundObject = world.CreateObject("Move_SoundController");
    Move_SoundController& sound = soundObject.AddComponent<Move_SoundController>();
    sound.btnClick = {MsmClip("msm_click"), 1};
    sound.loseBg = {MsmClip("msm_lose"), 1};
    sound.attack = {MsmClip("msm_throw"), 1};
    sound.attack_slash = {MsmClip("msm_slash"), 1};
    sound.eDie = {MsmClip("msm_enemy_die"), 1};
    sound.pDie = {MsmClip("msm_player_die"), 1};
    sound.victory = {MsmClip("msm_victory"), 1};
    sound.jump = {MsmClip("msm_jump"), 1};
    sound.fall = {MsmClip("msm_fall"), 1};
    // A static member shared beyond this scene, so it is set on each build and does not keep
    // another scene's music.
    Move_SoundController::CurrentBgClip = MsmClip("msm_music");

    BuildArena(world, s);
    engine::GameObject& mapObject = world.CreateObject("Map");
    Move_MapConfig& map = mapObject.AddComponent<Move_MapConfig>();
    // The three point sets become nodes whose children the map component can look up and reorder.
    BuildPoints(world, mapObject.transform(), "Node_Start", s.spawnPoints, map.Node_Start);
    BuildPoints(world, mapObject.transform(), "Node_AI", s.wanderPoints, map.Node_AI);
    BuildPoints(world, mapObject.transform(), "Node_Player", s.playerStartPoints, map.Node_Player);

    Move_PlayerController& player = BuildPlayer(world, s);

    engine::GameObject& managerObject = world.CreateObject("Move_GameManager");
    Move_GameManager& m = managerObject.AddComponent<Move_GameManager>();
    m.modeId = s.modeId;
    m.isFinalGame = s.isFinalGame;
    m.maxTime = s.maxTime;
    m.enemyCount = s.enemyCount;
    m.finalEnemyCount = s.finalEnemyCount;
    m.posStart = s.posStart;
    m.weaponCount = kMsmWeaponKindCount;
    m.projectileSpeed = s.projectileSpeed;
    m.projectileLife = s.projectileLife;
    m.projectileSpin = s.projectileSpin;
    // The list of ranges decides how many bot profiles there are; with an empty list none is made.
    const std::size_t profiles = s.aiRanger.size();
    for (std::size_t k = 0; k < profiles; ++k) {
        // Other lists may be shorter: a missing entry takes the fallback. With three ranges but
        // two speeds, the third profile gets speed 3.0.
        auto at = [k](const auto& v, auto fallback) { return k < v.size() ? v[k] : fallback; };
        Move_AI_Config c;
        c.Ranger = s.aiRanger[k];
        c.Speed = at(s.aiSpeed, 3.0f);
        c.rate_MoveToEnemy = at(s.aiRateToEnemy, 40);
        c.rate_MoveToPlayer = at(s.aiRateToPlayer, 40);
        c.time_MoveToEnemy_Min = at(s.aiMoveToEnemyMin, 1.0f);
        c.time_MoveToEnemy_Max = at(s.aiMoveToEnemyMax, 1.5f);
        c.time_DelayAttack_Min = at(s.aiDelayAttackMin, 0.3f);
        c.time_DelayAttack_Max = at(s.aiDelayAttackMax, 0.7f);
        c.time_MoveEnemy_Idle_Min = at(s.aiIdleMin, 0.5f);
        c.time_MoveEnemy_Idle_Max = at(s.aiIdleMax, 1.0f);
        m.AILevel.push_back(c);
    }
    engine::World* w = &world;
    // The enemy factory runs long after this function has returned, so it owns a copy of the
    // settings; the caller's struct may be gone by then. The world is held by pointer and must
    // outlive the manager.
    const MsmSettings copy = s;
    // Shared, so that copies of the factory go on counting from one number and the names Enemy_0,
    // Enemy_1 and so on do not repeat.
    auto serial = std::make_shared<int>(0);
    m.EnemyObj = [w, copy, serial]() -> Move_EnemyController& {
        return BuildEnemy(*w, copy, (*serial)++);
    };
    m.EfxFactory = [w](bool splash) -> engine::GameObject& { return BuildEffect(*w, splash); };

    engine::GameObject& standObject = world.CreateObject("WeaponStand");
    Move_SelectWeapon& stand = standObject.AddComponent<Move_SelectWeapon>();
    BuildStand(world, s, stand);

    MsmGamePlayForm& form = BuildForm(world, sceneUi, id, m, s.isFinalGame);
    m.form = engine::Ref<MsmGamePlayForm>(form);
    // The manager gets the same objects the form holds, so both act on one set of readouts and
    // overlays.
    m.Canvas = form.obj_Hud;
    m.txtAlive = form.txt_Alive;
    m.txtTime = form.txt_Clock;
    m.TutObj = form.obj_Ready;
    m.selectWeaponObj2 = form.selectWeapon;
    // The panel and the stand show the same three offers, one on screen and one in the scene; this
    // link lets the panel reach the stand. It needs both to be built already.
    if (Move_SelectWeapon_2* panel = form.selectWeapon.Get()) {
        panel->stand = engine::Ref<Move_SelectWeapon>(stand);
    }
    world.CreateObject("Move_TouchRotateSingle").AddComponent<Move_TouchRotateSingle>();
    // Touches on the stand's weapons and the "go" pad.
    engine::GameObject& touch = world.CreateObject("InputManager");
    touch.AddComponent<InputManager>();
    touch.AddComponent<HandleInput>().Active();

    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({55, 30, 0});
    auto& light = sun.AddComponent<engine::DirectionalLight>();
    light.intensity = s.lightIntensity;
    // A dark level tints the light blue but still takes its strength from the settings.
    if (s.dark) light.color = {0.7f, 0.75f, 1.0f, 1};

    // While the revive popup shows, the arena's music and the running steps hold.
    const engine::Ref<Move_SoundController> soundRef(sound);
    const engine::Ref<Move_PlayerController> playerRef(player);
    // One function serves both directions, so what is paused on opening is exactly what resumes on
    // closing. The navigator's session keeps it, so it holds Refs and checks each step: a player
    // or a music source that no longer exists is passed over.
    auto hold = [soundRef, playerRef](bool paused) {
        if (Move_SoundController* sp = soundRef.Get()) {
            if (engine::AudioSource* music = sp->BackgroundSound.Get()) {
                if (paused) {
                    music->Pause();
                } else {
                    music->UnPause();
                }
            }
        }
        if (Move_PlayerController* p = playerRef.Get()) {
            if (engine::AudioSource* steps = p->Run.Get()) {
                if (paused) {
                    steps->Pause();
                } else {
                    steps->UnPause();
                }
            }
        }
    };
    sceneUi.navigator.session().onRevivePopupOpened = [hold] { hold(true); };
    sceneUi.navigator.session().onRevivePopupClosed = [hold] { hold(false); };

    // Needs the ground, walls and obstacles in place and the agent sizes set above; anything solid
    // added after this would not be cut out of the mesh. Enemies come later, from the factory, and
    // find it ready.
    nav.BakeScene();
    // Pointers to components the world owns; the caller may use them but must not delete them.
    return {&m, &player, &form};
}

}  // namespace game

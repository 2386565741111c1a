/*
 * Builds the whole snowball arena in code: HUD form, object pools, hexagon floor with its
 * surroundings, player, bot manager, camera, sun and music. Small helpers make single props and
 * bodies, and BuildSnowballArenaScene calls them and joins the results by filling engine::Ref
 * fields, with the game controller as the hub. Order matters: the controller comes first because
 * form, map, player and bots refer to it, the floor comes before the player because the player's
 * place is picked from the bricks, and the camera comes after the player it follows. Snowballs,
 * shadows, puffs, bricks and bots are made through factory functions handed to other components,
 * which carry their own copy of the settings.
 */
#include "minigames/snowball_arena/sutdat_scene.h"

#include <fmt/format.h>

#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "common/ui_helpers.h"
#include "minigames/snowball_arena/sutdat_bots.h"
#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_form.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "minigames/snowball_arena/sutdat_snowball.h"
#include "minigames/snowball_arena/sutdat_sounds.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/sound.h"
#include "shell/kit/player_look.h"
#include "shell/kit/scene_sounds.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

// The static registers the layer on the first call and later calls return the same index, so the
// bodies' layer and the bots' ray mask agree.
int ContestantLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("Character");
    return layer;
}

// The parent may be null, as the free-standing scenery passes it. The mesh comes as a shared
// pointer, so many objects can draw one mesh, as the bricks do.
engine::GameObject& Shape(engine::World& world, const char* name, engine::Transform* parent,
                          std::shared_ptr<const engine::Mesh> mesh, Vec3 at, Vec3 scale, Vec4 color,
                          Vec4 emission = {0, 0, 0, 0}) {
    engine::Material material;
    material.color = color;
    material.emission = emission;
    return MakeSolid(world, name, parent, std::move(mesh), at, scale, material);
}

std::shared_ptr<const engine::Mesh> Primitive(engine::PrimitiveType type) {
    return engine::Mesh::Primitive(type);
}

// Raycasts are switched off, so a label does not catch a tap or drag meant for what lies behind
// it.
engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent,
                    const std::string& text, float size, Vec2 at, Vec2 box,
                    Vec4 color = {1, 1, 1, 1}) {
    engine::Text& t = ui::CreateText(world, name, parent, text);
    t.fontSize = size;
    t.bold = true;
    t.color = color;
    t.raycastTarget = false;
    RectOf(t).sizeDelta = box;
    RectOf(t).anchoredPosition = at;
    return t;
}

// --- floor -----------------------------------------------------------------------------------

struct FloorLook {
    // The drawn mesh and the collision shape are kept apart: bevel and colours go into the first,
    // while the hull stays a plain prism.
    std::shared_ptr<const engine::Mesh> brick;
    std::vector<Vec3> hull;
    std::vector<std::uint32_t> hullIndices;
};

// Both meshes are built from the same radius, top and thickness, so what is seen matches what is
// stood on. Change these sizes for both together.
FloorLook MakeFloorLook(const SutDatSettings& s) {
    FloorLook look;
    std::shared_ptr<engine::Mesh> prism =
        HexPrismMesh(s.brickRadius, s.brickTopAbove, s.brickThickness);
    // Vertices and indices are copied out, because the prism itself is gone when this function
    // returns.
    look.hull = prism->vertices();
    look.hullIndices = prism->triangles();
    look.brick = HexBrickMesh(s.brickRadius, s.brickTopAbove, s.brickThickness, 0.13f, s.brickColor,
                              s.brickEdgeColor);
    return look;
}

// Makes one brick at a given place. The root carries tag, collider and behaviour, while the
// visible part is a child that the behaviour can reach through graphicBrick without touching the
// collider.
Sut_Dat_Brick& MakeBrick(engine::World& world, engine::Transform* parent, Vec3 at,
                         const FloorLook& look, const SutDatSettings& s) {
    engine::GameObject& o = world.CreateObject("Brick", parent);
    o.SetTag(std::string(kTagWall));
    o.transform().SetPosition(at);
    auto& collider = o.AddComponent<engine::MeshCollider>();
    // A convex hull is enough, since the shape is a plain hexagonal prism without hollows.
    collider.SetConvex(true);
    collider.SetMesh(look.hull, look.hullIndices);
    Sut_Dat_Brick& brick = o.AddComponent<Sut_Dat_Brick>();
    brick.neighbourRadius = s.neighbourRadius;
    engine::GameObject& graphic =
        Shape(world, "Graphic", &o.transform(), look.brick, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    brick.graphicBrick = engine::Ref<engine::GameObject>(graphic);
    return brick;
}

void BuildSurroundings(engine::World& world, const SutDatSettings& s) {
    const float cx = 0.5f * (s.minX + s.maxX);
    const float cz = 0.5f * (s.minZ + s.maxZ);
    const float w = s.maxX - s.minX;
    const float d = s.maxZ - s.minZ;
    // The kill zone: a trigger under the floor, wide enough for anything that drops.
    engine::GameObject& kill = world.CreateObject("KillZone");
    kill.SetTag(std::string(kTagKillZone));
    // The box is 20 high and centred 10 below killZoneY, so its top face lies exactly at
    // killZoneY. With killZoneY = -5 the centre is at -15 and the box spans -25 to -5.
    kill.transform().SetPosition({cx, s.killZoneY - 10.0f, cz});
    auto& box = kill.AddComponent<engine::BoxCollider>();
    // The extra 80 gives 40 units beyond the arena on either side, in x and in z.
    box.SetSize({w + 80.0f, 20.0f, d + 80.0f});
    box.SetIsTrigger(true);
    // Deep water far below, seen through the holes.
    Shape(world, "Abyss", nullptr, Primitive(engine::PrimitiveType::Box), {cx, s.sinkY - 1.5f, cz},
          {w + 120.0f, 1.0f, d + 120.0f}, s.abyssColor);
    // Snow banks round the arena (scenery only).
    const Vec4 snow{0.93f, 0.96f, 1.0f, 1};
    const float rim = 3.0f;
    struct Bank {
        Vec3 at, size;
    };
    // Half the rim is added to each gap, so the inner faces lie 2.0 past maxZ, 1.5 before minZ,
    // 1.8 before minX and 2.5 past maxX. The gaps at the max sides are wider because the brick
    // grid may run past maxX and maxZ. The banks along x reach 6 beyond the arena at both ends,
    // further than the side banks' outer faces at 4.8 and 5.5, which closes the corners.
    const Bank banks[] = {
        {{cx, -0.6f, s.maxZ + 2.0f + rim * 0.5f}, {w + 2 * rim + 6.0f, 2.0f, rim}},
        {{cx, -0.6f, s.minZ - 1.5f - rim * 0.5f}, {w + 2 * rim + 6.0f, 2.0f, rim}},
        {{s.minX - 1.8f - rim * 0.5f, -0.6f, cz}, {rim, 2.0f, d + 2 * rim + 4.0f}},
        {{s.maxX + 2.5f + rim * 0.5f, -0.6f, cz}, {rim, 2.0f, d + 2 * rim + 4.0f}},
    };
    for (const Bank& b : banks) {
        Shape(world, "SnowBank", nullptr, Primitive(engine::PrimitiveType::Box), b.at, b.size,
              snow);
    }
    // Snowfields beyond the banks, so the deep water shows only through the holes.
    const Vec4 field{0.88f, 0.92f, 0.98f, 1};
    const float far = 80.0f;
    // x0, x1, z0 and z1 are the outer faces of the banks: the same gaps as above plus the full
    // rim. If a gap in the bank table changes, change it here too, or the snowfields no longer
    // start where the banks end.
    const float x0 = s.minX - 1.8f - rim;
    const float x1 = s.maxX + 2.5f + rim;
    const float z0 = s.minZ - 1.5f - rim;
    const float z1 = s.maxZ + 2.0f + rim;
    // The fields' tops lie at -0.6, between the banks' bottom at -1.6 and top at 0.4, so a field
    // meets the side of its bank and leaves no slit to the water below.
    const Bank fields[] = {
        {{cx, -1.1f, z1 + far * 0.5f}, {x1 - x0 + 2 * far, 1.0f, far}},
        {{cx, -1.1f, z0 - far * 0.5f}, {x1 - x0 + 2 * far, 1.0f, far}},
        {{x0 - far * 0.5f, -1.1f, cz}, {far, 1.0f, z1 - z0}},
        {{x1 + far * 0.5f, -1.1f, cz}, {far, 1.0f, z1 - z0}},
    };
    for (const Bank& f : fields) {
        Shape(world, "Snowfield", nullptr, Primitive(engine::PrimitiveType::Box), f.at, f.size,
              field);
    }
    // A few pine trees beyond the far bank.
    for (int k = 0; k < 7; ++k) {
        // Seven trees need six steps, so x runs from minX - 4 to maxX + 4. With w = 22 the step is
        // 30 / 6 = 5. The k % 2 below sets odd trees 2.5 further back, which breaks up the line.
        const float x = s.minX - 4.0f + static_cast<float>(k) * (w + 8.0f) / 6.0f;
        const float z = s.maxZ + 7.0f + static_cast<float>(k % 2) * 2.5f;
        // The tree object is given no position of its own; its parts carry the x and z instead.
        engine::GameObject& tree = world.CreateObject("PineTree");
        engine::Transform* t = &tree.transform();
        Shape(world, "Trunk", t, Primitive(engine::PrimitiveType::Cylinder), {x, 0.6f, z},
              {0.5f, 1.2f, 0.5f}, {0.42f, 0.28f, 0.16f, 1});
        Shape(world, "Pine", t, Primitive(engine::PrimitiveType::Cone), {x, 3.2f, z},
              {3.2f, 4.5f, 3.2f}, {0.16f, 0.45f, 0.32f, 1});
        Shape(world, "PineSnow", t, Primitive(engine::PrimitiveType::Cone), {x, 4.7f, z},
              {1.6f, 1.8f, 1.6f}, snow);
        AddPropShadow(tree, {.spread = 0.9f});
    }
}

// --- pools -----------------------------------------------------------------------------------

engine::GameObject& MakeSnowball(engine::World& world, engine::Transform* parent,
                                 const SutDatSettings& s) {
    engine::GameObject& o = world.CreateObject("Snowball", parent);
    // This tag is what marks the object as an impact; the sphere drawn below and the trigger zone
    // have separate radii, so the look can change without changing the hit area.
    o.SetTag(std::string(kTagImpact));
    Shape(world, "Ball", &o.transform(), Primitive(engine::PrimitiveType::Sphere), {0, 0, 0},
          Vec3(2.0f * s.ballRadius), s.snowballColor, {0.08f, 0.1f, 0.14f, 0});
    auto& zone = o.AddComponent<engine::SphereCollider>();
    zone.SetRadius(s.impactRadius);
    zone.SetIsTrigger(true);
    // The trigger starts disabled, so a ball waiting in the pool hits nobody. The ball gets a
    // reference to the zone through impactZone.
    zone.SetEnabled(false);
    Sut_Dat_SnowBall& ball = o.AddComponent<Sut_Dat_SnowBall>();
    ball.impactZone = engine::Ref<engine::SphereCollider>(zone);
    ball.impactSeconds = s.impactSeconds;
    ball.sinkSeconds = s.sinkSeconds;
    // The water is placed from the same value: its box is centred at sinkY - 1.5 and 1 high, so
    // its surface lies one unit below sinkY.
    ball.sinkY = s.sinkY;
    ball.landY = 0.0f;
    ball.Audio_SnowBallHitTheGround = engine::Ref<SoundObject>(
        MakeSoundObject(world, "AudioHit", &o.transform(), CatalogueClip(world, "snow_hit")));
    ball.audioWhistle = engine::Ref<SoundObject>(
        MakeSoundObject(world, "AudioWhistle", &o.transform(), sutdat::WhistleClip(), false, 0.5f));
    return o;
}

engine::GameObject& MakeShadow(engine::World& world, engine::Transform* parent,
                               const SutDatSettings& s) {
    engine::GameObject& o = world.CreateObject("Shadow", parent);
    Sut_Dat_Shadow& shadow = o.AddComponent<Sut_Dat_Shadow>();
    shadow.fullScale = s.shadowFullScale;
    shadow.fullAlpha = s.shadowAlpha;
    // The disc is sized so that at full scale it spans the shadow's radius.
    const float k = 2.0f * s.shadowRadius / s.shadowFullScale;
    Vec4 color = s.shadowColor;
    // The disc starts fully clear; the colour's own alpha is dropped here and the target opacity
    // goes to the component as fullAlpha.
    color.a = 0.0f;
    // The y offset cancels the height spawnHeight - fallDepth, so a shadow object standing there
    // has its disc 0.03 above the floor top. With floorY -0.28, brickTopAbove 0.3, spawnHeight 20
    // and fallDepth 15, the offset is 0.02 + 0.03 - 5 = -4.95, which from height 5 gives 0.05. The
    // small lift keeps the disc from flickering against the bricks.
    engine::GameObject& disc =
        Shape(world, "Sprite", &o.transform(), Primitive(engine::PrimitiveType::Cylinder),
              {0, s.brickTopAbove + s.floorY + 0.03f - (s.spawnHeight - s.fallDepth), 0},
              {k, 0.004f, k}, color);
    auto* renderer = disc.GetComponent<engine::MeshRenderer>();
    // Without blending the alpha would have no effect, and unlit keeps the sun from brightening
    // the shadow.
    renderer->material().transparent = true;
    renderer->material().unlit = true;
    shadow.sprite = engine::Ref<engine::MeshRenderer>(renderer);
    return o;
}

engine::GameObject& MakeEffect(engine::World& world, engine::Transform* parent,
                               const SutDatSettings& s) {
    engine::GameObject& o = world.CreateObject("SnowPuff", parent);
    // The pool turns the effect -90 degrees about x; the particles, which spray along their own
    // up axis, sit on a child turned back so the puff still bursts upward.
    engine::GameObject& spray = world.CreateObject("Spray", &o.transform());
    spray.transform().SetLocalEulerAngles({90.0f, 0, 0});
    auto& particles = spray.AddComponent<engine::ParticleSystem>();
    // The puff neither loops nor starts by itself, and with an emission rate of zero its particles
    // come from the one burst of 28. The limit of 32 set below must stay at or above the burst, or
    // part of it is lost.
    particles.loop = false;
    particles.playOnAwake = false;
    particles.duration = 0.1f;
    particles.emissionRate = 0.0f;
    particles.burstCount = 28;
    particles.startLifetime = 0.7f;
    particles.startSpeed = 6.0f;
    particles.spreadAngle = 80.0f;
    particles.startSize = 0.55f;
    particles.endSize = 0.15f;
    particles.startColor = s.effectColor;
    // The end colour differs from the start in alpha alone, so the snow fades out without changing
    // its tint.
    particles.endColor = {s.effectColor.r, s.effectColor.g, s.effectColor.b, 0};
    particles.gravity = {0, -9.0f, 0};
    particles.maxParticles = 32;
    Sut_Dat_ImpactEffect& effect = o.AddComponent<Sut_Dat_ImpactEffect>();
    effect.particles = engine::Ref<engine::ParticleSystem>(particles);
    return o;
}

// --- contestants -----------------------------------------------------------------------------

struct Body {
    // Plain pointers used while wiring up a contestant. The objects belong to the world, so copy
    // them into engine::Ref fields rather than keep a Body.
    engine::GameObject* root = nullptr;
    engine::Rigidbody* rigid = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
};

// Makes what player and bots have in common: physics body, capsule, model, animator and foot
// shadow. The callers add behaviour, clothes and sounds, so a change here affects both.
Body MakeBody(engine::World& world, const char* name, Vec3 at, const SutDatSettings& s,
              const engine::HumanoidLook& look) {
    Body b;
    engine::GameObject& root = world.CreateObject(name);
    root.transform().SetPosition(at);
    root.SetLayer(ContestantLayer());
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(s.bodyMass);
    // Contacts can push the capsule but not tip it over; turning is left to code.
    body.SetFreezeRotation(true);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(s.bodyRadius);
    capsule.SetHeight(s.bodyHeight);
    // Raising the centre by half the height puts the capsule's lower end at the root's origin.
    // With a height of 1.8 the centre is at 0.9 and the feet are at 0, so a body can be placed by
    // the height of the floor.
    capsule.SetCenter({0, 0.5f * s.bodyHeight, 0});
    engine::GameObject& model = engine::HumanoidRig::Build(world, &root.transform(), look, "Model");
    auto& animator = model.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
    // A soft round shadow under the feet.
    engine::GameObject& blob =
        Shape(world, "BlobShadow", &root.transform(), Primitive(engine::PrimitiveType::Cylinder),
              {0, 0.02f, 0}, {0.8f, 0.005f, 0.8f}, {0, 0, 0, 0.35f});
    blob.GetComponent<engine::MeshRenderer>()->material().unlit = true;
    b.root = &root;
    b.rigid = &body;
    b.capsule = &capsule;
    b.model = &model;
    b.animator = &animator;
    return b;
}

// The height contestants stand on. With floorY -0.28 and brickTopAbove 0.3 it is 0.02. Player,
// bots and the player controller's brickTop take it from here, so they agree.
float FloorTop(const SutDatSettings& s) {
    return s.floorY + s.brickTopAbove;
}

// Looks, shirt number and first heading follow from id alone, so the same id gives the same bot in
// each match. The id must not be negative, since it indexes the skin table.
Sut_Dat_BotBehaviour& MakeBot(engine::World& world, Vec3 at, const SutDatSettings& s,
                              Sut_Dat_GameController& controller, int id) {
    engine::HumanoidLook look;
    static constexpr Vec4 kSkins[] = {{0.96f, 0.78f, 0.64f, 1},
                                      {0.82f, 0.6f, 0.45f, 1},
                                      {0.55f, 0.38f, 0.26f, 1},
                                      {0.98f, 0.84f, 0.72f, 1}};
    // The divisor must match the number of entries in kSkins; a colour added there is not picked
    // until it changes too.
    look.SetColor(engine::RigColorSlot::Skin, kSkins[id % 4]);
    // Taking the remainder by the count less one leaves the last hair style out for bots.
    look.hairStyle = static_cast<engine::HairStyle>(id % (engine::kHairStyleCount - 1));
    // Gives numbers from 10 to 449. Id 1 gets 107 and id 5 gets 10 + 485 % 440 = 55. As 97 and 440
    // share no factor, a number repeats only after 440 ids.
    look.number = 10 + (id * 97) % 440;
    Body b = MakeBody(world, "Bot", at, s, look);
    // Spreads the starting headings, so the crowd does not face one way: id 1 looks to 67 degrees,
    // id 6 to 402 % 360 = 42.
    b.root->transform().SetEulerAngles({0, static_cast<float>((id * 67) % 360), 0});
    DressAsBot(*b.model, look.number);
    Sut_Dat_BotBehaviour& bot = b.root->AddComponent<Sut_Dat_BotBehaviour>();
    bot.controller = engine::Ref<Sut_Dat_GameController>(controller);
    bot.speed = s.botSpeed;
    bot.animator = engine::Ref<engine::Animator>(b.animator);
    bot.rigid = engine::Ref<engine::Rigidbody>(b.rigid);
    bot.capsule = engine::Ref<engine::CapsuleCollider>(b.capsule);
    bot.deathHeight = s.deathHeight;
    bot.lookAheadUp = s.lookAheadUp;
    bot.lookAheadLength = s.lookAheadLength;
    // Every layer bit is set except the contestants', so the look-ahead ray passes through other
    // runners and the bot itself. Bricks on the hole layer stay in the mask.
    bot.lookAheadMask = ~(1u << static_cast<std::uint32_t>(ContestantLayer()));
    // Four below the kill zone's top, which is still inside its 20 units of depth. The player's
    // killDepth uses the same figure.
    bot.restDepth = s.killZoneY - 4.0f;
    SoundObject& run = MakeSoundObject(world, "AudioRun", &b.root->transform(),
                                       CatalogueClip(world, "footstep"), true, 0.08f);
    run.playOnAwake = true;
    bot.Audio_Run = engine::Ref<SoundObject>(run);
    bot.Audio_Fall = engine::Ref<SoundObject>(MakeSoundObject(
        world, "AudioFall", &b.root->transform(), CatalogueClip(world, "fall"), false, 0.4f));
    bot.Audio_HitBySnowBall = engine::Ref<SoundObject>(MakeSoundObject(
        world, "AudioHit", &b.root->transform(), CatalogueClip(world, "hit"), false, 0.5f));
    b.animator->Play("Idle_InGame");
    return bot;
}

// The player is split into two components on one root that refer to each other. Two fields of the
// controller, L_Script and SMF, stay unset here and are filled in by BuildSnowballArenaScene once
// the bricks and the camera are at hand.
Sut_Dat_MyPlayer& MakePlayer(engine::World& world, Vec3 at, const SutDatSettings& s,
                             Sut_Dat_GameController& controller) {
    engine::HumanoidLook look;
    Body b = MakeBody(world, "Player", at, s, look);
    DressAsPlayer(*b.model);
    SoundObject& run = MakeSoundObject(world, "AudioRun", &b.root->transform(),
                                       CatalogueClip(world, "footstep"), true, 0.8f);
    run.playOnAwake = true;
    Sut_Dat_MyPlayer& p = b.root->AddComponent<Sut_Dat_MyPlayer>();
    p.speed = s.playerSpeed;
    p.animator = engine::Ref<engine::Animator>(b.animator);
    // The object to rotate is the root itself, so model, ring and sounds turn with it.
    p.tran_Rotate = engine::Ref<engine::GameObject>(*b.root);
    p.rigid = engine::Ref<engine::Rigidbody>(b.rigid);
    p.myCollider = engine::Ref<engine::CapsuleCollider>(b.capsule);
    p.audio_Run = engine::Ref<SoundObject>(run);
    p.audio_Fall = engine::Ref<SoundObject>(
        MakeSoundObject(world, "AudioFall", &b.root->transform(), CatalogueClip(world, "fall")));
    p.audio_HitBySnowBall = engine::Ref<SoundObject>(
        MakeSoundObject(world, "AudioHit", &b.root->transform(), CatalogueClip(world, "hit")));
    Sut_Dat_PlayerController& c = b.root->AddComponent<Sut_Dat_PlayerController>();
    c.myPlayer = engine::Ref<Sut_Dat_MyPlayer>(p);
    c.controller = engine::Ref<Sut_Dat_GameController>(controller);
    c.killDepth = s.killZoneY - 4.0f;
    c.brickTop = FloorTop(s);
    p.controller = engine::Ref<Sut_Dat_PlayerController>(c);
    b.animator->Play("Idle_InGame");
    // A ring under the player's feet so it stands out in the crowd.
    engine::GameObject& ring = Shape(world, "PlayerRing", b.root ? &b.root->transform() : nullptr,
                                     Primitive(engine::PrimitiveType::Cylinder), {0, 0.03f, 0},
                                     {1.1f, 0.004f, 1.1f}, {1.0f, 0.82f, 0.2f, 0.8f});
    // Its centre at 0.03 sits just above the blob shadow's 0.02, which keeps the two thin discs
    // from cutting into each other.
    ring.GetComponent<engine::MeshRenderer>()->material().unlit = true;
    return p;
}

// --- head-up form ----------------------------------------------------------------------------

SutDatGamePlayForm& BuildForm(engine::World& world, SceneUi& scene, FormUI id,
                              Sut_Dat_GameController& controller) {
    // The shared game form already brings its own clock text in txt_Time; the rest is added to it
    // here. The controller must exist by now, because timer, tutorial and countdown sound are
    // handed to it along the way.
    SutDatGamePlayForm& form = BuildGamePlayForm<SutDatGamePlayForm>(world, scene, id);
    engine::RectTransform& root = RectOf(form);

    // The clock, shown once the match starts, on the in-game form's pill (which follows it);
    // the frame only holds the timer.
    engine::RectTransform& frame =
        ui::CreateElement(world, "TimerFrame", root.transform(), {0, -270}, {380, 140});
    // Anchored to the top middle, so the y of -270 counts down from the upper edge on any screen
    // height. The tutorial below is anchored to the bottom, where its 300 counts up.
    frame.SetAnchors({0.5f, 1}, {0.5f, 1});
    frame.transform().SetAsFirstSibling();
    form.obj_TimerFrame = engine::Ref<engine::GameObject>(frame.gameObject());
    // A form without a clock text is tolerated: the restyling is skipped.
    if (engine::Text* clock = form.txt_Time.Get()) {
        clock->fontSize = 100;
        clock->text = "00:00";
        RectOf(*clock).anchoredPosition = {0, -270};
        RectOf(*clock).sizeDelta = {380, 140};
    }
    engine::RectTransform& aliveBack =
        ui::CreateElement(world, "AliveBack", root.transform(), {0, -380}, {300, 70});
    aliveBack.SetAnchors({0.5f, 1}, {0.5f, 1});
    engine::Text& alive = Label(world, "txt_Alive", aliveBack.transform(), "", 44, {0, 0},
                                {300, 70}, {0.85f, 0.93f, 1.0f, 1});
    MakeHudBacking(world, alive, "person");
    form.txt_Alive = engine::Ref<engine::Text>(alive);

    Sut_Dat_Timer& timer = frame.gameObject().AddComponent<Sut_Dat_Timer>();
    timer.Time = form.obj_TimerFrame;
    timer.TMP_Timer = form.txt_Time;
    // Hidden last, once the timer has both its frame and its text to work on.
    timer.Show(false);  // until the match starts
    controller.timer = engine::Ref<Sut_Dat_Timer>(timer);

    // The tutorial overlay: a finger mark sweeping along a track over "hold and drag".
    engine::RectTransform& tutorial =
        ui::CreateElement(world, "Tutorial", root.transform(), {0, 300}, {1000, 360});
    tutorial.SetAnchors({0.5f, 0}, {0.5f, 0});
    engine::Image& tutorialBack = ui::CreateImage(world, "Back", tutorial.transform(), {0, 0},
                                                  {960, 340}, {0.07f, 0.10f, 0.22f, 0.72f});
    // The overlay's images ignore raycasts, so the drag it asks for is not caught by the overlay
    // itself.
    tutorialBack.raycastTarget = false;
    engine::Image& track =
        ui::CreateImage(world, "Track", tutorial.transform(), {0, 70}, {560, 14}, {1, 1, 1, 0.5f});
    track.raycastTarget = false;
    engine::Image& hand = ui::CreateImage(world, "Hand", tutorial.transform(), {0, 70}, {96, 96},
                                          {1.0f, 0.85f, 0.3f, 1});
    hand.raycastTarget = false;
    // The tip is a child of the hand, so moving the hand alone moves both along the track.
    engine::Image& tip =
        ui::CreateImage(world, "Tip", hand.transform(), {0, 0}, {44, 44}, {1, 1, 1, 1});
    tip.raycastTarget = false;
    Label(world, "HoldAndDrag", tutorial.transform(), "HOLD AND DRAG TO RUN", 64, {0, -70},
          {960, 100});
    Tutorial1& tut = tutorial.gameObject().AddComponent<Tutorial1>();
    tut.obj_All = engine::Ref<engine::GameObject>(tutorial.gameObject());
    tut.obj_Hand = engine::Ref<engine::GameObject>(hand.gameObject());
    controller.tut1 = engine::Ref<Tutorial1>(tut);
    // Form and tutorial component refer to the same objects, so hiding the overlay through one
    // hides it for the other.
    form.obj_Tutorial = tut.obj_All;
    form.obj_Hand = tut.obj_Hand;

    // The start popup: the explanation (first time only) and "tap to start".
    engine::RectTransform& popup =
        ui::CreateElement(world, "PopupTutorial", root.transform(), {0, 120}, {940, 560});
    engine::Image& panel = ui::CreateImage(world, "Panel", popup.transform(), {0, 0}, {940, 560},
                                           {0.07f, 0.10f, 0.22f, 0.82f});
    panel.raycastTarget = false;
    Label(world, "Title", popup.transform(), "SNOWBALL ARENA", 80, {0, 190}, {900, 110},
          {0.75f, 0.9f, 1.0f, 1});
    // The three lines share one parent, so the popup can drop the explanation in one step and
    // still show the title and "TAP TO START".
    engine::RectTransform& info =
        ui::CreateElement(world, "Info", popup.transform(), {0, 30}, {900, 220});
    Label(world, "Line1", info.transform(), "Snowballs fall from the sky!", 50, {0, 70}, {900, 70});
    Label(world, "Line2", info.transform(), "Run from the shadows, keep off the holes", 44, {0, 0},
          {900, 70});
    Label(world, "Line3", info.transform(), "and stand until the clock runs out.", 44, {0, -62},
          {900, 70});
    Label(world, "TapToStart", popup.transform(), "TAP TO START", 70, {0, -200}, {900, 100},
          {1.0f, 0.85f, 0.3f, 1});
    Sut_Dat_PopupTutorial& start = popup.gameObject().AddComponent<Sut_Dat_PopupTutorial>();
    start.txtInfo = engine::Ref<engine::GameObject>(info.gameObject());
    start.controller = engine::Ref<Sut_Dat_GameController>(controller);
    form.obj_PopupTutorial = engine::Ref<engine::GameObject>(popup.gameObject());
    form.obj_Info = start.txtInfo;

    SoundObject& ten =
        MakeSoundObject(world, "AudioTenSeconds", &root.transform(), sutdat::TenSecondsClip());
    controller.Audio_TenSecCountDown = engine::Ref<SoundObject>(ten);
    // Controller and form share this one sound object, so a stop or start by either acts on the
    // same countdown.
    form.soundLast10Serconds = controller.Audio_TenSecCountDown;
    return form;
}

}  // namespace

// Expects a world without this scene in it. The two returned pointers are not owned by the caller;
// they last as long as the world keeps those objects.
SutDatSceneParts BuildSnowballArenaScene(engine::World& world, const SutDatSettings& s, FormUI id) {
    SceneUi sceneUi = BuildSceneNavigator(world);

    // The drag is read before the player runs in each physics step.
    world.CreateObject("TouchRotateSingle").AddComponent<Sut_Dat_TouchRotateSingle>();

    engine::GameObject& controllerObject = world.CreateObject("Sut_Dat_GameController");
    Sut_Dat_GameController& controller = controllerObject.AddComponent<Sut_Dat_GameController>();
    // The pace values are copied as they stand in the settings; neither the season's adjustment
    // nor a speed-up is applied here.
    controller.SeasonIncrease = s.seasonIncrease;
    controller.interval = s.interval;
    controller.max_interval = s.maxInterval;
    controller.interval_SpawnPl = s.intervalSpawnPl;
    controller.maxInterval_SpawnPl = s.maxIntervalSpawnPl;
    controller.interval_Increase = s.intervalIncrease;
    controller.timeMove = s.timeMove;
    controller.max_timeMove = s.maxTimeMove;
    controller._playTime = s.playTime;
    controller.minX = s.minX;
    controller.maxX = s.maxX;
    controller.minZ = s.minZ;
    controller.maxZ = s.maxZ;
    // MakeShadow works out its disc offset from these same two settings, so changing them on the
    // controller alone would lift the shadows off the floor or sink them into it.
    controller.spawnHeight = s.spawnHeight;
    controller.fallDepth = s.fallDepth;
    controller.aimedAhead = s.aimedAhead;
    controller.aimedSpreadMin = s.aimedSpreadMin;
    controller.aimedSpreadMax = s.aimedSpreadMax;

    SutDatGamePlayForm& form = BuildForm(world, sceneUi, id, controller);
    controller.form = engine::Ref<SutDatGamePlayForm>(form);

    // Pools.
    engine::GameObject& poolObject = world.CreateObject("Sut_Dat_ObjectPooler");
    Sut_Dat_ObjectPooler& pooler = poolObject.AddComponent<Sut_Dat_ObjectPooler>();
    // A pool entry is a name, a factory and a size. The pool is a fixed ring that takes over its
    // oldest object when it runs out, so the size must cover the most in use at once, or a ball
    // still falling is reused.
    pooler.pools.push_back(
        {std::string(kPoolSnowballs),
         [s](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
             return MakeSnowball(w, parent, s);
         },
         s.poolSnowballs});
    pooler.pools.push_back(
        {std::string(kPoolShadows),
         [s](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
             return MakeShadow(w, parent, s);
         },
         s.poolShadows});
    pooler.pools.push_back(
        {std::string(kPoolEffects),
         [s](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
             return MakeEffect(w, parent, s);
         },
         s.poolEffects});
    // Comes after the three entries are listed, since it fills the pools from that list.
    pooler.Fill();

    // Floor. Holes touch nothing (rays still see them).
    if (auto* physics = engine::PhysicsWorld::Of(world.engine())) {
        // Goes through the 32 layers, the hole layer itself included. A brick moved to that layer
        // thus stops holding up contestants while keeping its collider for rays.
        for (int layer = 0; layer < 32; ++layer)
            physics->SetLayerCollision(HoleLayer(), layer, false);
    }
    engine::GameObject& mapObject = world.CreateObject("Map");
    Sut_Dat_InitMap& map = mapObject.AddComponent<Sut_Dat_InitMap>();
    map.controller = engine::Ref<Sut_Dat_GameController>(controller);
    map.minX = s.minX;
    map.maxX = s.maxX;
    map.minZ = s.minZ;
    map.maxZ = s.maxZ;
    map.offsetHorizontal1 = s.offsetHorizontal;
    map.offsetVertical1 = s.offsetVertical;
    map.oddRowShift = s.oddRowShift;
    map.floorY = s.floorY;
    // The look is built once and shared: the factory keeps it alive and the bricks draw the same
    // mesh instead of building their own.
    const auto look = std::make_shared<FloorLook>(MakeFloorLook(s));
    map.brick = [look, s](engine::World& w, engine::Transform* parent, Vec3 at) -> Sut_Dat_Brick& {
        return MakeBrick(w, parent, at, *look, s);
    };
    // Needs the bounds, spacing and brick factory set above. The list it returns serves both the
    // search for the start brick and the player controller.
    const std::vector<engine::Ref<Sut_Dat_Brick>> bricks = map.Build();
    BuildSurroundings(world, s);

    // The player on the brick nearest the arena's middle.
    Vec3 start{0.5f * (s.minX + s.maxX), 0, 0.5f * (s.minZ + s.maxZ)};
    // The search measures in x and z alone, as height says nothing about the middle. The strict
    // comparison keeps the earlier brick on a tie: distances 0.9, 0.4, 0.4 pick the second. With
    // no bricks at all, place stays at the arena's middle.
    float nearest = 1e9f;
    Vec3 place = start;
    for (const auto& ref : bricks) {
        const Vec3 at = ref->transform().position();
        const float d = glm::length(Vec3{at.x - start.x, 0, at.z - start.z});
        if (d < nearest) {
            nearest = d;
            place = at;
        }
    }
    // Replaces the brick's own height with the floor top plus a small gap, so the capsule does not
    // start inside the brick.
    place.y = FloorTop(s) + 0.02f;
    Sut_Dat_MyPlayer& player = MakePlayer(world, place, s, controller);
    // MakePlayer has just set this reference, so it is used below without a null check.
    Sut_Dat_PlayerController* playerController = player.controller.Get();
    playerController->L_Script = bricks;
    controller.myPlayer = engine::Ref<Sut_Dat_MyPlayer>(player);
    controller.Player = player.controller;

    // Bots, spawned by their manager when it wakes.
    Sut_Dat_BotManager& botManager = controllerObject.AddComponent<Sut_Dat_BotManager>();
    botManager.controller = engine::Ref<Sut_Dat_GameController>(controller);
    botManager.soLuong_Bot = s.botCount;
    // Same height as the player's start, so bots too begin just clear of the bricks.
    botManager.spawnY = FloorTop(s) + 0.02f;
    // The counter lives on the heap because the factory may be copied: copies then go on counting
    // together and no two bots get the same id. Ids run 1, 2, 3 and so on.
    auto next = std::make_shared<int>(1);
    const engine::Ref<Sut_Dat_GameController> controllerRef(controller);
    // Runs after this function has returned, so it holds the settings by value and the controller
    // by engine::Ref. It uses that reference unchecked, so the controller must still exist when a
    // bot is made.
    botManager.botPrefab = [s, controllerRef, next](engine::World& w,
                                                    Vec3 at) -> Sut_Dat_BotBehaviour& {
        return MakeBot(w, at, s, *controllerRef, (*next)++);
    };
    controller.botManager = engine::Ref<Sut_Dat_BotManager>(botManager);

    // Camera, light, music.
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = s.cameraFieldOfView;
    camera.backgroundColor = s.skyColor;
    auto& follow = cameraObject.AddComponent<Sut_Dat_SmoothCameraFollow>();
    follow.offset = s.cameraOffset;
    follow.mainCamera = engine::Ref<engine::GameObject>(cameraObject);
    follow.player = engine::Ref<engine::GameObject>(player.gameObject());
    // Comes after offset and player are set, since the camera's place follows from the two.
    follow.Snap();
    playerController->SMF = engine::Ref<Sut_Dat_SmoothCameraFollow>(follow);

    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({55, 25, 0});
    sun.AddComponent<engine::DirectionalLight>();

    SoundObject& music = MakeSoundObject(world, "Music", &controllerObject.transform(),
                                         sutdat::ArenaMusicClip(), true, 0.5f);
    music.playOnAwake = true;
    controller.music = engine::Ref<SoundObject>(music);
    return {&controller, &form};
}

}  // namespace game

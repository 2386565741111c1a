/*
 * Defines the arena's weapons as lists of simple solids and turns those lists into icons, models,
 * held weapons and flying projectiles. One part list feeds both the icon painter and the model
 * builder, so a changed outline shows in both. A projectile rests until OnMove launches it; Update
 * then moves it until its time runs out or OnTriggerEnter finds something to stop it, and both
 * finish in End. The _isMove flag guards that cycle, and the manager must be set before a launch.
 */
#include "minigames/move_stop_move/msm_weapons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

MsmWeaponPart Box(Vec2 at, Vec2 extent, float depth, int paint, float turn = 0) {
    return {PrimitiveType::Box, at, {extent.x, extent.y, depth}, turn, paint};
}
// One width serves for both x and z, which keeps the rod round. The length is the full length;
// BuildMsmWeaponModel converts it to the cylinder's scale.
MsmWeaponPart Rod(Vec2 at, float width, float length, int paint, float turn = 0) {
    return {PrimitiveType::Cylinder, at, {width, length, width}, turn, paint};
}
MsmWeaponPart Ball(Vec2 at, Vec2 extent, float depth, int paint) {
    return {PrimitiveType::Sphere, at, {extent.x, extent.y, depth}, 0, paint};
}
// Unturned, the point faces +y. A positive turn swings it toward -x, so 90 points it to -x and -90
// to +x.
MsmWeaponPart Tip(Vec2 at, float width, float length, int paint, float turn = 0) {
    return {PrimitiveType::Cone, at, {width, length, width}, turn, paint};
}

const Vec4 kGrip{0.42f, 0.26f, 0.14f, 1};

// The position in this list is the weapon id, so reordering entries changes what existing ids
// mean. The list must hold kMsmWeaponKindCount entries, because MsmWeaponKindOf clamps ids to that
// count and not to the vector's size. Within a kind the order of parts matters to the icon: where
// parts overlap, the later one is painted on top.
std::vector<MsmWeaponKind> MakeKinds() {
    std::vector<MsmWeaponKind> k;
    k.push_back({"KNIFE",
                 {0.86f, 0.9f, 0.95f, 1},
                 {0.85f, 0.15f, 0.15f, 1},
                 {Box({0, 0.13f}, {0.1f, 0.26f}, 0.07f, 1), Box({0, 0.3f}, {0.2f, 0.05f}, 0.08f, 2),
                  Box({0, 0.58f}, {0.15f, 0.5f}, 0.03f, 0), Tip({0, 0.9f}, 0.15f, 0.16f, 0)}});
    k.push_back({"AXE",
                 {0.85f, 0.2f, 0.18f, 1},
                 {0.9f, 0.92f, 0.95f, 1},
                 {Rod({0, 0.42f}, 0.08f, 0.9f, 2), Box({0.14f, 0.74f}, {0.26f, 0.28f}, 0.06f, 0),
                  Box({0.3f, 0.74f}, {0.06f, 0.38f}, 0.05f, 1)}});
    k.push_back({"HAMMER",
                 {0.45f, 0.5f, 0.6f, 1},
                 {0.25f, 0.28f, 0.34f, 1},
                 {Rod({0, 0.36f}, 0.09f, 0.78f, 2), Box({0, 0.8f}, {0.46f, 0.24f}, 0.24f, 0),
                  Box({-0.25f, 0.8f}, {0.06f, 0.28f}, 0.28f, 1),
                  Box({0.25f, 0.8f}, {0.06f, 0.28f}, 0.28f, 1)}});
    // The two arms lean inward and meet under the ball. The left arm's upper end lies at x = -0.17
    // + 0.31 * sin 35 = 0.01 and y = 0.45 + 0.31 * cos 35 = 0.70, close to the ball's centre at
    // (0, 0.72).
    k.push_back({"BOOMERANG",
                 {0.98f, 0.8f, 0.12f, 1},
                 {0.95f, 0.45f, 0.1f, 1},
                 {Box({-0.17f, 0.45f}, {0.14f, 0.62f}, 0.05f, 0, -35),
                  Box({0.17f, 0.45f}, {0.14f, 0.62f}, 0.05f, 0, 35),
                  Ball({0, 0.72f}, {0.16f, 0.16f}, 0.06f, 1)}});
    k.push_back({"SPEAR",
                 {0.1f, 0.75f, 0.7f, 1},
                 {0.95f, 0.95f, 0.95f, 1},
                 {Rod({0, 0.5f}, 0.06f, 1.1f, 2), Tip({0, 1.15f}, 0.18f, 0.3f, 0),
                  Box({0, 0.98f}, {0.14f, 0.05f}, 0.05f, 1)}});
    // Four bars share one centre and are turned in steps of 45 degrees, which gives eight points.
    // The ball comes last so that the icon shows it over the crossing.
    k.push_back(
        {"SHURIKEN",
         {0.35f, 0.2f, 0.55f, 1},
         {0.9f, 0.9f, 0.95f, 1},
         {Box({0, 0.45f}, {0.12f, 0.7f}, 0.03f, 0, 0), Box({0, 0.45f}, {0.12f, 0.7f}, 0.03f, 0, 45),
          Box({0, 0.45f}, {0.12f, 0.7f}, 0.03f, 0, 90),
          Box({0, 0.45f}, {0.12f, 0.7f}, 0.03f, 0, 135),
          Ball({0, 0.45f}, {0.16f, 0.16f}, 0.05f, 1)}});
    k.push_back(
        {"SWORD",
         {0.55f, 0.75f, 1.0f, 1},
         {0.95f, 0.78f, 0.2f, 1},
         {Box({0, 0.1f}, {0.08f, 0.2f}, 0.07f, 2), Box({0, 0.23f}, {0.34f, 0.07f}, 0.09f, 1),
          Box({0, 0.64f}, {0.13f, 0.76f}, 0.03f, 0), Tip({0, 1.08f}, 0.13f, 0.14f, 0)}});
    k.push_back(
        {"SCYTHE",
         {0.15f, 0.6f, 0.25f, 1},
         {0.12f, 0.12f, 0.14f, 1},
         {Rod({0, 0.48f}, 0.07f, 1.0f, 2), Box({-0.2f, 0.92f}, {0.46f, 0.1f}, 0.03f, 0, -18),
          Tip({-0.44f, 0.84f}, 0.1f, 0.16f, 0, 120)}});
    k.push_back({"TRIDENT",
                 {0.98f, 0.75f, 0.15f, 1},
                 {0.75f, 0.15f, 0.55f, 1},
                 {Rod({0, 0.42f}, 0.06f, 0.9f, 1), Box({0, 0.84f}, {0.34f, 0.06f}, 0.06f, 0),
                  Tip({-0.15f, 0.98f}, 0.08f, 0.24f, 0), Tip({0, 1.02f}, 0.09f, 0.3f, 0),
                  Tip({0.15f, 0.98f}, 0.08f, 0.24f, 0)}});
    k.push_back(
        {"CANDY",
         {0.95f, 0.3f, 0.55f, 1},
         {1, 1, 1, 1},
         {Rod({0, 0.36f}, 0.1f, 0.74f, 0), Box({0, 0.3f}, {0.11f, 0.08f}, 0.11f, 1),
          Box({0, 0.55f}, {0.11f, 0.08f}, 0.11f, 1), Box({0.1f, 0.78f}, {0.3f, 0.1f}, 0.1f, 0),
          Box({0.22f, 0.68f}, {0.1f, 0.24f}, 0.1f, 1)}});
    k.push_back({"BONE",
                 {0.96f, 0.93f, 0.82f, 1},
                 {0.8f, 0.76f, 0.62f, 1},
                 {Rod({0, 0.42f}, 0.1f, 0.68f, 0), Ball({-0.07f, 0.06f}, {0.16f, 0.16f}, 0.14f, 1),
                  Ball({0.07f, 0.06f}, {0.16f, 0.16f}, 0.14f, 1),
                  Ball({-0.07f, 0.78f}, {0.16f, 0.16f}, 0.14f, 1),
                  Ball({0.07f, 0.78f}, {0.16f, 0.16f}, 0.14f, 1)}});
    // The side spikes are turned -90 at +x and 90 at -x, so that both point away from the head.
    k.push_back({"MACE",
                 {0.3f, 0.8f, 0.25f, 1},
                 {0.95f, 0.95f, 0.9f, 1},
                 {Rod({0, 0.34f}, 0.08f, 0.7f, 2), Ball({0, 0.8f}, {0.34f, 0.34f}, 0.34f, 0),
                  Tip({0, 1.02f}, 0.1f, 0.14f, 1), Tip({0.22f, 0.8f}, 0.1f, 0.14f, 1, -90),
                  Tip({-0.22f, 0.8f}, 0.1f, 0.14f, 1, 90)}});
    k.push_back({"GOLD AXE",
                 {1.0f, 0.84f, 0.1f, 1},
                 {0.9f, 0.1f, 0.2f, 1},
                 {Rod({0, 0.44f}, 0.08f, 0.94f, 2), Box({0.17f, 0.78f}, {0.3f, 0.36f}, 0.06f, 0),
                  Box({-0.17f, 0.78f}, {0.3f, 0.36f}, 0.06f, 0),
                  Ball({0, 0.78f}, {0.14f, 0.14f}, 0.1f, 1), Tip({0, 1.0f}, 0.1f, 0.18f, 0)}});
    k.push_back({"FISH",
                 {0.98f, 0.55f, 0.15f, 1},
                 {0.2f, 0.35f, 0.85f, 1},
                 {Ball({0, 0.55f}, {0.26f, 0.66f}, 0.14f, 0), Tip({0, 0.16f}, 0.3f, 0.2f, 1, 180),
                  Ball({0.05f, 0.75f}, {0.06f, 0.06f}, 0.16f, 1)}});
    return k;
}

// Built on first use and not changed afterwards, so references into the list stay valid for the
// rest of the run.
const std::vector<MsmWeaponKind>& Kinds() {
    static const std::vector<MsmWeaponKind> kinds = MakeKinds();
    return kinds;
}

// Any paint value other than 0 or 1 falls through to the grip colour.
Vec4 PaintOf(const MsmWeaponKind& kind, int paint) {
    return paint == 0 ? kind.color : paint == 1 ? kind.accent : kGrip;
}

// --- icon rasterising: each part as a filled outline in the weapon's plane

constexpr int kIconSize = 96;

// Tells whether point q, in the weapon's plane, lies within a part widened by grow on its sides.
// Depth is ignored. Sphere and cone divide by the half sizes, so a part needs a width and length
// above zero.
bool Inside(const MsmWeaponPart& p, Vec2 q, float grow) {
    // The point is turned back by the part's turn, which allows the tests below to work on an
    // upright shape. For a part turned 90 degrees, a point 0.1 to its -x side becomes (0, 0.1), on
    // the side of a cone's tip.
    const float rad = -p.turn * 3.14159265f / 180.0f;
    const Vec2 d = q - p.at;
    const Vec2 l{d.x * std::cos(rad) - d.y * std::sin(rad),
                 d.x * std::sin(rad) + d.y * std::cos(rad)};
    const float hw = 0.5f * p.size.x + grow;
    const float hh = 0.5f * p.size.y + grow;
    switch (p.shape) {
        case PrimitiveType::Sphere: {
            const float nx = l.x / hw;
            const float ny = l.y / hh;
            return nx * nx + ny * ny <= 1.0f;
        }
        case PrimitiveType::Cone: {
            if (l.y < -hh || l.y > hh) return false;
            const float t = (hh - l.y) / (2.0f * hh);  // 0 at the tip, 1 at the base
            // The allowed half width shrinks in a straight line toward the tip: for a cone 0.15
            // wide with no grow, it is 0.0375 at mid height. Adding grow again keeps a rim around
            // the point, where the first term reaches zero.
            return std::fabs(l.x) <= hw * t + grow;
        }
        default:
            // Boxes and cylinders share this test, since a cylinder seen from the side is a
            // rectangle.
            return std::fabs(l.x) <= hw && std::fabs(l.y) <= hh;
    }
}

// Tests each pixel against each part of the kind, 96 * 96 pixels in all, which is why
// MsmWeaponIcon keeps the result.
std::shared_ptr<engine::Texture> PaintIcon(const MsmWeaponKind& kind) {
    auto tex = std::make_shared<engine::Texture>(kIconSize, kIconSize, Vec4{0, 0, 0, 0});
    // The outline spans y -0.05..1.25; x is centred.
    const float span = 1.34f;
    const Vec4 outline{0.08f, 0.08f, 0.1f, 1};
    for (int py = 0; py < kIconSize; ++py) {
        for (int px = 0; px < kIconSize; ++px) {
            // Drawn turned 35 degrees, as icons of blades usually lean.
            const Vec2 c{(static_cast<float>(px) + 0.5f) / kIconSize - 0.5f,
                         (static_cast<float>(py) + 0.5f) / kIconSize - 0.5f};
            const float a = 35.0f * 3.14159265f / 180.0f;
            const Vec2 r{c.x * std::cos(a) - c.y * std::sin(a),
                         c.x * std::sin(a) + c.y * std::cos(a)};
            // Scales the unit square to weapon units and moves its middle to (0, 0.6), halfway up
            // the outline. One pixel is 1.34 / 96, about 0.014 units, so the 0.035 rim below is
            // about two and a half pixels wide.
            const Vec2 q{r.x * span, r.y * span + 0.6f};
            Vec4 colour{0, 0, 0, 0};
            for (const MsmWeaponPart& p : kind.parts) {
                // A fill replaces whatever is there, including the rim of an earlier part, while a
                // rim is laid only on an empty pixel. The dark line therefore survives only where
                // no part fills the pixel, and runs around the whole silhouette instead of around
                // each part.
                if (Inside(p, q, 0.0f)) {
                    colour = PaintOf(kind, p.paint);
                } else if (colour.a == 0.0f && Inside(p, q, 0.035f)) {
                    colour = outline;
                }
            }
            tex->SetPixel(px, py, colour);
        }
    }
    return tex;
}

}  // namespace

// Ids out of range are clamped, not refused: -3 gives kind 0 and 20 gives kind 13.
const MsmWeaponKind& MsmWeaponKindOf(int id) {
    const auto& kinds = Kinds();
    return kinds[static_cast<std::size_t>(std::clamp(id, 0, kMsmWeaponKindCount - 1))];
}

std::shared_ptr<const engine::Texture> MsmWeaponIcon(int id) {
    static std::array<std::shared_ptr<const engine::Texture>, kMsmWeaponKindCount> icons;
    const int i = std::clamp(id, 0, kMsmWeaponKindCount - 1);
    // The id is clamped before the slot is chosen, so ids beyond the end share the last kind's
    // texture and don't index past the array.
    auto& slot = icons[static_cast<std::size_t>(i)];
    if (!slot) slot = PaintIcon(MsmWeaponKindOf(i));
    return slot;
}

// Each part becomes its own object with its own material. The parts carry renderers and no
// colliders, so a model never affects hits; the callers add the triggers they need.
engine::GameObject& BuildMsmWeaponModel(engine::World& world, engine::Transform& parent, int id) {
    const MsmWeaponKind& kind = MsmWeaponKindOf(id);
    engine::GameObject& model = world.CreateObject("Model", &parent);
    for (const MsmWeaponPart& p : kind.parts) {
        engine::GameObject& o = world.CreateObject("Part", &model.transform());
        o.transform().SetLocalPosition({p.at.x, p.at.y, 0});
        o.transform().SetLocalEulerAngles({0, 0, p.turn});
        // The cylinder primitive is two units tall at scale 1, so its y scale is half the wanted
        // length: a rod 0.9 long gets 0.45. The other shapes take their size directly.
        const Vec3 scale =
            p.shape == PrimitiveType::Cylinder ? Vec3{p.size.x, 0.5f * p.size.y, p.size.z} : p.size;
        o.transform().SetLocalScale(scale);
        engine::Material m;
        m.color = PaintOf(kind, p.paint);
        o.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(p.shape), m);
    }
    return model;
}

// Builds the zone before the model because the zone is expected as child 0; swapping the two would
// change which child gets switched on for a swing.
engine::GameObject& BuildMsmHeldWeapon(engine::World& world, engine::Transform& parent, int id,
                                       float meleeReach) {
    engine::GameObject& root = world.CreateObject("Weapon", &parent);
    // Child 0: the killing zone, a fan in front of the body; its trigger sits one level down.
    engine::GameObject& zone = world.CreateObject("KillZone", &root.transform());
    engine::GameObject& box = world.CreateObject("DieBox", &zone.transform());
    box.SetTag("DieBox");
    // Moving the box forward by half its depth puts its near face at the body. With a reach of 2
    // the centre is at z = 1 and the box covers z from 0 to 2, with a width of 1.8.
    box.transform().SetLocalPosition({0, 0, 0.5f * meleeReach});
    auto& trigger = box.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetSize({0.9f * meleeReach, 1.4f, meleeReach});
    // The swing as it is seen: a pale translucent arc over the zone.
    engine::GameObject& arc = world.CreateObject("SlashArc", &box.transform());
    // The arc hangs under the unscaled box, so it is already centred on the zone and the same
    // reach figures fit as its scale. The flattened cylinder gives an ellipse that touches the
    // box's sides.
    arc.transform().SetLocalPosition({0, -0.3f, 0});
    arc.transform().SetLocalScale({0.9f * meleeReach, 0.02f, meleeReach});
    engine::Material slash;
    slash.color = {1, 1, 1, 0.45f};
    slash.unlit = true;
    arc.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(PrimitiveType::Cylinder), slash);
    // Switching off the zone hides the trigger and the arc together, as both are below it.
    zone.SetActive(false);
    // The model, held upright and leaning forward.
    engine::GameObject& model = BuildMsmWeaponModel(world, root.transform(), id);
    model.transform().SetLocalPosition({0, -0.25f, 0});
    model.transform().SetLocalEulerAngles({35, 0, 0});
    return root;
}

// Builds a projectile at rest, with no manager. Until one is assigned, OnMove ends the throw at
// once and End destroys the object instead of pooling it.
Move_DamageEntity& BuildMsmProjectile(engine::World& world, int id) {
    engine::GameObject& root = world.CreateObject("Projectile");
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    // The same radius serves for all weapons, so the look of a weapon doesn't change how easily it
    // hits.
    sphere.SetRadius(0.4f);
    // Laid flat (turned 90 degrees about z) so that the spin about the vertical reads as a
    // whirling blade.
    engine::GameObject& model = BuildMsmWeaponModel(world, root.transform(), id);
    model.transform().SetLocalEulerAngles({0, 0, 90});
    // After the turn, a point at height y on the weapon lies at x = 0.5 - y. The grip is at 0.5
    // and a point at height 1 is at -0.5, so the weapon spins about its middle and not about its
    // grip.
    model.transform().SetLocalPosition({0.5f, 0, 0});
    auto& au = root.AddComponent<engine::AudioSource>();
    au.playOnAwake = false;
    Move_DamageEntity& e = root.AddComponent<Move_DamageEntity>();
    e.weaponId = id;
    e.Au = engine::Ref<engine::AudioSource>(au);
    return e;
}

// The projectile must already stand at its starting point, since this sets its course and heading
// but not its position. After an early end it is back in the pool or destroyed, so the caller must
// not go on using it.
void Move_DamageEntity::OnMove(engine::GameObject& attacker, Vec3 attackerPos, Vec3 target,
                               Vec3 facing) {
    Move_GameManager* m = manager.Get();
    if (m == nullptr || m->GetCountAlive() <= 1) {
        // Nothing left to fight: the throw never leaves the hand.
        End();
        return;
    }
    if (engine::AudioSource* au = Au.Get()) {
        // A reused projectile may still be playing its last throw. Clip and volume are read again
        // for each launch, so a changed effect volume applies from the next throw.
        au->Stop();
        if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
            au->clip = sound->attack.Clip;
            au->volume = Move_SoundController::EffectVolume();
        }
        au->loop = false;
        au->Play();
    }
    Origin = engine::Ref<engine::GameObject>(attacker);
    _dir = msm::ThrowDirection(attackerPos, target, facing);
    _isMove = true;
    const Vec3 at = transform().position();
    // Looking at the target at the projectile's own height turns it about the vertical only and
    // keeps it level.
    transform().LookAt(Vec3{target.x, at.y, target.z});
    // Lifetime sets the range: 0.6 s at speed 10 carries a default throw about 6 units.
    lifeLeft = lifeTime;
}

void Move_DamageEntity::Update() {
    if (!_isMove) return;
    const float dt = engine::Time::deltaTime();
    lifeLeft -= dt;
    // Checked before the move, so the frame in which time runs out adds no further step.
    if (lifeLeft <= 0.0f) {
        End();
        return;
    }
    Vec3 euler = transform().eulerAngles();
    // At 720 degrees a second a default throw turns 1.2 times in its 0.6 s. The path follows _dir
    // and not the object's facing, so the spin doesn't bend it.
    euler.y += dt * static_cast<float>(speedRotate);
    transform().SetEulerAngles(euler);
    transform().SetPosition(transform().position() + _dir * (dt * speed));
}

void Move_DamageEntity::OnTriggerEnter(engine::Collider& other) {
    // The collider stays in the physics world between flights, so contacts can arrive while the
    // projectile is at rest; they must neither kill nor end it a second time.
    if (!_isMove) return;
    engine::GameObject& o = other.gameObject();
    // The thrower can be gone before its weapon lands, and the reference then gives null. The body
    // check is skipped in that case and the flight goes on.
    const engine::GameObject* thrower = Origin.Get();
    // The thrower's whole body is its own: a throw never ends on (or kills) its thrower.
    if (thrower != nullptr && (&o == thrower || o.transform().IsChildOf(thrower->transform()))) {
        return;
    }
    if (other.isTrigger()) return;  // other projectiles and killing zones fly through
    bool killed = false;
    if (auto* player = o.GetComponentInParent<Move_PlayerController>()) {
        if (playerWeapon) return;  // the player's own throw passes through the player
        // The result of SetDied decides about the blood. A contestant for whom it returns false
        // still stops the weapon, but without the effect.
        killed = player->SetDied();
    } else if (auto* bot = o.GetComponentInParent<Move_EnemyController>()) {
        killed = bot->SetDied();
    }
    if (killed) {
        // Has to run before End, which gives the projectile away and with it the position of the
        // hit.
        if (Move_GameManager* m = manager.Get()) m->SpawnBlood(transform().position(), false);
    }
    End();
}

// The flag is cleared before the hand-over, so contacts raised during or after it are ignored. The
// object may be destroyed here, so callers must return without touching it again.
void Move_DamageEntity::End() {
    _isMove = false;
    // A pooled projectile must not carry its last thrower into the next flight, where that body
    // would be ignored.
    Origin.Reset();
    if (Move_GameManager* m = manager.Get()) {
        m->ReturnProjectile(*this);
    } else {
        world().Destroy(gameObject());
    }
}

}  // namespace game

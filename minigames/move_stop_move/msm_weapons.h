#pragma once
// The arena's weapons: fourteen kinds told apart by shape and colour, each with a model held in
// the hand, a projectile that flies and spins, and an icon drawn from the same outline. Weapon
// id i is kind i. The projectile (Move_DamageEntity) flies straight at a fixed direction and
// kills the first contestant it touches other than its thrower; anything solid ends it.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/mesh.h"

namespace engine {
class AudioSource;
class GameObject;
class Texture;
class Transform;
class World;
}  // namespace engine

namespace game {

class Move_GameManager;

// One solid of a weapon's outline, in the weapon's plane: x across, y along the weapon (the
// grip at y = 0), a thickness, and a turn about the plane's normal.
struct MsmWeaponPart {
    engine::PrimitiveType shape = engine::PrimitiveType::Box;
    engine::Vec2 at{0, 0};
    engine::Vec3 size{0.1f, 0.1f, 0.1f};
    float turn = 0.0f;  // degrees
    int paint = 0;      // 0 the weapon's colour, 1 its accent, 2 the grip
};

struct MsmWeaponKind {
    std::string_view name;
    engine::Vec4 color;
    engine::Vec4 accent;
    std::vector<MsmWeaponPart> parts;
};

inline constexpr int kMsmWeaponKindCount = 14;
const MsmWeaponKind& MsmWeaponKindOf(int id);
// The weapon's icon: its outline on a transparent square (made once per id and kept).
std::shared_ptr<const engine::Texture> MsmWeaponIcon(int id);

// The hand's weapon, under `parent`: child 0 is its killing zone ("KillZone", hidden, holding
// a "DieBox" trigger that reaches `meleeReach` in front of the body), then the model.
engine::GameObject& BuildMsmHeldWeapon(engine::World& world, engine::Transform& parent, int id,
                                       float meleeReach);
// The model alone (the stand's display, projectiles), along +y, under `parent`.
engine::GameObject& BuildMsmWeaponModel(engine::World& world, engine::Transform& parent, int id);

// The flying copy of a weapon.
class Move_DamageEntity : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Origin;  // the thrower; its whole body is ignored
    bool playerWeapon = false;
    bool enemyWeapon = false;
    int weaponId = 0;
    float lifeTime = 0.6f;
    float speed = 10.0f;
    int speedRotate = 720;
    engine::Ref<engine::AudioSource> Au;
    engine::Vec3 _dir{0, 0, 1};
    bool _isMove = false;
    float lifeLeft = 0.0f;
    // Back in the pool: out of sight below the floor, its model hidden. The object stays active
    // (its collider keeps its place in the physics world, so taking it again costs nothing).
    bool parked = false;
    engine::Ref<Move_GameManager> manager;

    // Launches from the attacker toward the targeter's position now (when more than one
    // contestant is alive).
    void OnMove(engine::GameObject& attacker, engine::Vec3 attackerPos, engine::Vec3 target,
                engine::Vec3 facing);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Ends the flight and returns the projectile to the manager's pool.
    void End();
};

// A projectile of weapon `id`, inactive, ready to be taken from the pool.
Move_DamageEntity& BuildMsmProjectile(engine::World& world, int id);

}  // namespace game

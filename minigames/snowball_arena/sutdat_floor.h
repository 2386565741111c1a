#pragma once
// The snowball arena's floor and its object pool.
//
// Sut_Dat_Brick: one hexagonal brick. At its start it finds its neighbours (the solid bricks
// whose colliders overlap a sphere round its centre) and keeps them for the match. A landing
// snowball's impact zone (tag "EditorOnly") turns it into a hole for good: tag "Fire", graphic
// hidden, collider a trigger, so contestants drop through while rays still see the hole.
// detectConnect is the depth-first fill over neighbours still solid.
//
// Sut_Dat_InitMap lays the bricks out in rows from the arena's corner (sutdat::LayOutGrid).
//
// Sut_Dat_ObjectPooler keeps, per tag, a fixed set of objects made once and hands them out in
// turn, first in first out; it never grows, so when more are wanted at once than it holds the
// oldest is taken over while still in use.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/snowball_arena/sutdat_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Collider;
class GameObject;
class Mesh;
class World;
}  // namespace engine

namespace game {

class Sut_Dat_GameController;

inline constexpr std::string_view kTagWall = "Wall";
inline constexpr std::string_view kTagHole = "Fire";
inline constexpr std::string_view kTagKillZone = "WallEndMap";
inline constexpr std::string_view kTagImpact = "EditorOnly";
inline constexpr std::string_view kTagElement = "Element";
inline constexpr std::string_view kPoolSnowballs = "ObjectDestroy";
inline constexpr std::string_view kPoolShadows = "Shad";
inline constexpr std::string_view kPoolEffects = "VFX";

class Sut_Dat_Brick : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> graphicBrick;
    bool isCheck = false;
    std::vector<engine::Ref<engine::Collider>> colliders;  // the neighbours' colliders
    std::vector<engine::Ref<Sut_Dat_Brick>> scripts;       // the neighbours
    bool isCheck1 = false;
    float neighbourRadius = 1.5f;
    int index = -1;  // place in the map's list of bricks

    bool IsSolid() const;
    // Turns the brick into a hole (once).
    void MakeHole();
    // Depth-first fill: marks this brick, runs `dosomething`, appends its object to `objs`,
    // then goes on into every neighbour that is solid and not yet marked.
    void detectConnect(const std::function<void()>& dosomething,
                       std::vector<engine::Ref<engine::GameObject>>& objs);
    // Finds the neighbours (the brick's start does this).
    void FindNeighbours();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// The shared hexagonal prism of the bricks: pointy along z, `radius` centre to corner, its top
// face `top` above the pivot and `thickness` deep (no bottom face: it is never seen). With
// colours, the top's middle is `topColor` and a rim of `rim` (part of the radius) and the sides
// are `edgeColor`, in vertex colours, so a brick is one draw.
std::shared_ptr<engine::Mesh> HexPrismMesh(float radius, float top, float thickness);
std::shared_ptr<engine::Mesh> HexBrickMesh(float radius, float top, float thickness, float rim,
                                           engine::Vec4 topColor, engine::Vec4 edgeColor);

// The layer holes go to: it touches nothing, so a hole costs the physics no trigger tests,
// while rays (the bots' look-ahead) still see it.
int HoleLayer();

class Sut_Dat_InitMap : public engine::Behaviour {
  public:
    // Makes one brick at a world position under the map (the brick template).
    std::function<Sut_Dat_Brick&(engine::World&, engine::Transform* parent, engine::Vec3 at)> brick;
    engine::Ref<Sut_Dat_GameController> controller;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    engine::Vec3 offsetHorizontal1{1.72f, 0, 0};
    engine::Vec3 offsetVertical1{0, 0, 1.5f};
    engine::Vec3 initPos1{0, 0, 0};
    float oddRowShift = 0.872f;
    float floorY = -0.28f;

    // Lays the floor; every brick made, in order.
    std::vector<engine::Ref<Sut_Dat_Brick>> Build();
    int rows() const { return rows_; }

  private:
    int rows_ = 0;
};

class Sut_Dat_ObjectPooler : public engine::Behaviour {
  public:
    struct pool {
        std::string tag;
        std::function<engine::GameObject&(engine::World&, engine::Transform* parent)> prefab;
        int size = 0;
    };
    static inline engine::Ref<Sut_Dat_ObjectPooler> instance;

    std::vector<pool> pools;

    // Makes every pool's copies (inactive) once; later calls do nothing.
    void Fill();
    // The object at the head of `tag`'s queue, activated and placed, now at the tail; nullptr
    // (and "error" in the log) for a tag the pooler does not have.
    engine::GameObject* SpawnFromPool(std::string_view tag, engine::Vec3 position,
                                      engine::Quat rotation);
    // Every object of a pool in hand-out order of their making (empty for an unknown tag).
    std::span<const engine::Ref<engine::GameObject>> Objects(std::string_view tag) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    struct Queue {
        std::string tag;
        std::vector<engine::Ref<engine::GameObject>> objects;
        sutdat::Ring ring;
    };
    std::vector<Queue> poolDictionary_;
    bool filled_ = false;
};

}  // namespace game

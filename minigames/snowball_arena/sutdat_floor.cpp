/*
 * Builds the arena's floor of hexagonal bricks, opens holes in it and keeps a pool of reusable
 * objects. Build lays the bricks out from a computed grid, and each brick then looks up its
 * neighbours by a physics query. An impact zone touching a brick turns it into a hole, and the
 * object's tag is what records this, so the search for connected floor skips holes without the
 * neighbour lists being changed. The two mesh functions make the hexagon shapes with flat shading.
 * The pool has to be filled before it can hand out objects, which it does slot by slot in a ring.
 */
#include "minigames/snowball_arena/sutdat_floor.h"

#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace game {

// --- bricks ----------------------------------------------------------------------------------

bool Sut_Dat_Brick::IsSolid() const {
    // The tag is the only record of a brick's state, so retagging the object changes what the
    // connection search and the neighbour lookup see.
    return gameObject().CompareTag(kTagWall);
}

int HoleLayer() {
    // Registered on the first call and kept, so every hole gets the same layer number.
    static const int layer = engine::LayerMask::RegisterLayer("SutDatHole");
    return layer;
}

void Sut_Dat_Brick::MakeHole() {
    // A second impact on the same brick ends here, so a hole is made once.
    if (gameObject().CompareTag(kTagHole)) return;
    gameObject().SetTag(std::string(kTagHole));
    gameObject().SetLayer(HoleLayer());
    if (engine::GameObject* graphic = graphicBrick.Get()) graphic->SetActive(false);
    // The collider stays as a trigger instead of being removed: bodies drop through it, while the
    // bots' look-ahead ray still has something to meet.
    if (auto* collider = gameObject().GetComponent<engine::Collider>())
        collider->SetIsTrigger(true);
}

void Sut_Dat_Brick::detectConnect(const std::function<void()>& dosomething,
                                  std::vector<engine::Ref<engine::GameObject>>& objs) {
    // Depth-first search over solid neighbours. isCheck is set before going deeper, which ends the
    // recursion where bricks border each other in a circle. It is not cleared here, so the marks
    // must be reset before another search. The first brick is taken without a test for being
    // solid, and objs is added to, not emptied. In a row A, B, C with B a hole, a search from A
    // collects only A.
    if (isCheck) return;
    isCheck = true;
    if (dosomething) dosomething();
    objs.emplace_back(gameObject());
    for (const engine::Ref<Sut_Dat_Brick>& ref : scripts) {
        Sut_Dat_Brick* next = ref.Get();
        if (next != nullptr && next->IsSolid() && !next->isCheck) {
            next->detectConnect(dosomething, objs);
        }
    }
}

void Sut_Dat_Brick::FindNeighbours() {
    colliders.clear();
    scripts.clear();
    // The query reports at most 64 colliders, this brick's own included, so neighbourRadius has to
    // stay small enough for the real neighbours to fit.
    std::array<engine::Collider*, 64> found{};
    const int count =
        engine::Physics::OverlapSphereNonAlloc(transform().position(), neighbourRadius, found);
    for (int k = 0; k < count; ++k) {
        engine::Collider* c = found[static_cast<std::size_t>(k)];
        engine::GameObject& other = c->gameObject();
        if (&other == &gameObject() || other.CompareTag(kTagKillZone) ||
            !other.CompareTag(kTagWall)) {
            continue;
        }
        auto* brick = other.GetComponent<Sut_Dat_Brick>();
        if (brick == nullptr) continue;
        // Both lists grow together, so the same index means the same brick in each.
        colliders.emplace_back(c);
        scripts.emplace_back(brick);
    }
}

void Sut_Dat_Brick::Start() {
    // Done in Start and not on waking, because a brick also needs the neighbours that Build makes
    // after it.
    FindNeighbours();
}

void Sut_Dat_Brick::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTagImpact)) MakeHole();
}

std::shared_ptr<engine::Mesh> HexPrismMesh(float radius, float top, float thickness) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vec3> v;
    std::vector<engine::Vec3> n;
    std::vector<std::uint32_t> idx;
    const float bottom = top - thickness;
    std::array<engine::Vec3, 6> corner{};
    for (int k = 0; k < 6; ++k) {
        // Corners at 0, 60, ... degrees from +z: a point toward +z and -z, flat sides at +-x.
        const float a = glm::radians(60.0f * static_cast<float>(k));
        // With radius 1 the hexagon measures 2 from point to point along z and about 1.73 between
        // its flat sides along x.
        corner[static_cast<std::size_t>(k)] = {radius * std::sin(a), 0, radius * std::cos(a)};
    }
    auto add = [&](engine::Vec3 p, engine::Vec3 normal) {
        v.push_back(p);
        n.push_back(normal);
        return static_cast<std::uint32_t>(v.size() - 1);
    };
    // Top and bottom faces as fans (flat normals).
    for (int face = 0; face < 2; ++face) {
        const float y = face == 0 ? top : bottom;
        const engine::Vec3 normal{0, face == 0 ? 1.0f : -1.0f, 0};
        const std::uint32_t centre = add({0, y, 0}, normal);
        std::array<std::uint32_t, 6> ring{};
        for (int k = 0; k < 6; ++k) {
            engine::Vec3 p = corner[static_cast<std::size_t>(k)];
            p.y = y;
            ring[static_cast<std::size_t>(k)] = add(p, normal);
        }
        for (int k = 0; k < 6; ++k) {
            const std::uint32_t a = ring[static_cast<std::size_t>(k)];
            // The remainder closes the ring: after corner 5 comes corner 0.
            const std::uint32_t b = ring[static_cast<std::size_t>((k + 1) % 6)];
            if (face == 0) {
                idx.insert(idx.end(), {centre, a, b});
            } else {
                // Reversed against the top, so that the triangles of the bottom face downward as
                // their normals do.
                idx.insert(idx.end(), {centre, b, a});
            }
        }
    }
    // Six sides.
    for (int k = 0; k < 6; ++k) {
        engine::Vec3 a = corner[static_cast<std::size_t>(k)];
        engine::Vec3 b = corner[static_cast<std::size_t>((k + 1) % 6)];
        // The sum of two neighbouring corners points to the middle of the side between them:
        // corners at 0 and 60 degrees give a normal at 30. Each side has four vertices of its own,
        // since sharing them with the caps would need one normal for two directions.
        const engine::Vec3 normal = glm::normalize(a + b);
        const std::uint32_t at = add({a.x, top, a.z}, normal);
        const std::uint32_t bt = add({b.x, top, b.z}, normal);
        const std::uint32_t ab = add({a.x, bottom, a.z}, normal);
        const std::uint32_t bb = add({b.x, bottom, b.z}, normal);
        idx.insert(idx.end(), {at, ab, bt, bt, ab, bb});
    }
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetTriangles(idx);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> HexBrickMesh(float radius, float top, float thickness, float rim,
                                           engine::Vec4 topColor, engine::Vec4 edgeColor) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vec3> v;
    std::vector<engine::Vec3> n;
    std::vector<engine::Vec4> c;
    std::vector<std::uint32_t> idx;
    const float bottom = top - thickness;
    auto corner = [radius](int k, float scale) {
        // The remainder lets the side loop ask for corner 6 and get corner 0.
        const float a = glm::radians(60.0f * static_cast<float>(k % 6));
        return engine::Vec3{scale * radius * std::sin(a), 0, scale * radius * std::cos(a)};
    };
    auto add = [&](engine::Vec3 p, engine::Vec3 normal, engine::Vec4 colour) {
        v.push_back(p);
        n.push_back(normal);
        c.push_back(colour);
        return static_cast<std::uint32_t>(v.size() - 1);
    };
    const engine::Vec3 up{0, 1, 0};
    // The top: its middle a millimetre proud, then the whole hexagon in the rim's colour, which
    // shows only round the middle. Each a fan of four from a corner: 8 triangles where a
    // fan and a band took 18 (a few hundred bricks fill the screen), and the hidden part of the
    // lower one fails the depth test before it is shaded.
    const auto hexagon = [&](float scale, float y, engine::Vec4 colour) {
        std::array<std::uint32_t, 6> ring{};
        for (int k = 0; k < 6; ++k) {
            engine::Vec3 p = corner(k, scale);
            p.y = y;
            ring[static_cast<std::size_t>(k)] = add(p, up, colour);
        }
        // k runs from 1 to 4, giving the triangles 0-1-2, 0-2-3, 0-3-4 and 0-4-5.
        for (std::size_t k = 1; k + 1 < ring.size(); ++k)
            idx.insert(idx.end(), {ring[0], ring[k], ring[k + 1]});
    };
    // The rim is a share of the radius: 0.1 draws the middle at 0.9 of full size. The small lift
    // keeps the two hexagons out of one plane, where they would flicker against each other.
    hexagon(1.0f - rim, top + 0.001f, topColor);
    hexagon(1.0f, top, edgeColor);
    // Six sides, a little darker.
    const engine::Vec4 side{edgeColor.r * 0.85f, edgeColor.g * 0.85f, edgeColor.b * 0.9f,
                            edgeColor.a};
    // No bottom face is built, unlike in HexPrismMesh, so the mesh is open from below: 8 triangles
    // on top and 12 round the sides.
    for (int k = 0; k < 6; ++k) {
        const engine::Vec3 a = corner(k, 1.0f), b = corner(k + 1, 1.0f);
        const engine::Vec3 normal = glm::normalize(a + b);
        const std::uint32_t at = add({a.x, top, a.z}, normal, side);
        const std::uint32_t bt = add({b.x, top, b.z}, normal, side);
        const std::uint32_t ab = add({a.x, bottom, a.z}, normal, side);
        const std::uint32_t bb = add({b.x, bottom, b.z}, normal, side);
        idx.insert(idx.end(), {at, ab, bt, bt, ab, bb});
    }
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetColors(c);
    mesh->SetTriangles(idx);
    mesh->RecalculateBounds();
    return mesh;
}

// --- map -------------------------------------------------------------------------------------

std::vector<engine::Ref<Sut_Dat_Brick>> Sut_Dat_InitMap::Build() {
    std::vector<engine::Ref<Sut_Dat_Brick>> all;
    // Without a brick factory there is no floor, and the caller gets an empty list.
    if (!brick) return all;
    initPos1 = {minX, floorY, minZ};
    sutdat::GridLayout layout;
    layout.minX = minX;
    layout.maxX = maxX;
    layout.minZ = minZ;
    layout.maxZ = maxZ;
    layout.floorY = floorY;
    layout.horizontal = offsetHorizontal1;
    layout.vertical = offsetVertical1;
    layout.oddRowShift = oddRowShift;
    const sutdat::Grid grid = sutdat::LayOutGrid(layout);
    rows_ = static_cast<int>(grid.rows.size());
    all.reserve(grid.bricks.size());
    for (const sutdat::GridRow& row : grid.rows) {
        // The row starter marks where the row begins; brick 0 takes its place, so the starter
        // is kept switched off, untagged and renamed.
        Sut_Dat_Brick& starter = brick(world(), &transform(), row.starter);
        for (int j = 0; j < row.count; ++j) {
            // row.first is where the row begins in the grid's flat list: if a first row holds 5
            // bricks, the second starts at 5.
            const sutdat::GridBrick& b = grid.bricks[static_cast<std::size_t>(row.first + j)];
            Sut_Dat_Brick& made = brick(world(), &transform(), b.position);
            // Taken before the brick is added, so index is its place in the returned list, counted
            // on across the rows.
            made.index = static_cast<int>(all.size());
            all.emplace_back(made);
        }
        starter.SetEnabled(false);
        // Without the wall tag the starter fails IsSolid and FindNeighbours passes over it, so it
        // cannot count as floor beside brick 0.
        starter.gameObject().SetTag("Untagged");
        starter.gameObject().SetName("NonObject");
        starter.gameObject().SetActive(false);
    }
    return all;
}

// --- pool ------------------------------------------------------------------------------------

void Sut_Dat_ObjectPooler::Awake() {
    instance = engine::Ref<Sut_Dat_ObjectPooler>(this);
}

void Sut_Dat_ObjectPooler::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void Sut_Dat_ObjectPooler::Fill() {
    // A second call changes nothing, so the pools must be set before the first one.
    if (filled_) return;
    filled_ = true;
    for (const pool& entry : pools) {
        Queue queue;
        queue.tag = entry.tag;
        const int size = entry.size > 0 ? entry.size : 0;
        queue.objects.reserve(static_cast<std::size_t>(size));
        // A negative size or a missing prefab gives an empty queue that still answers to its tag.
        for (int k = 0; k < size && entry.prefab; ++k) {
            engine::GameObject& o = entry.prefab(world(), &transform());
            o.SetActive(false);
            queue.objects.emplace_back(o);
        }
        // Sized by the objects really made, not by the size asked for, so a slot is always a valid
        // index.
        queue.ring = sutdat::Ring(static_cast<int>(queue.objects.size()));
        poolDictionary_.push_back(std::move(queue));
    }
}

engine::GameObject* Sut_Dat_ObjectPooler::SpawnFromPool(std::string_view tag, engine::Vec3 position,
                                                        engine::Quat rotation) {
    for (Queue& queue : poolDictionary_) {
        if (queue.tag != tag) continue;
        // There is no test for an object still in use, so a pool has to hold at least as many as
        // are out at the same time.
        const int slot = queue.ring.Next();
        // An empty pool gives null without an error; only an unknown tag, or a call before Fill,
        // reaches the log below.
        if (slot < 0) return nullptr;
        engine::GameObject* o = queue.objects[static_cast<std::size_t>(slot)].Get();
        if (o == nullptr) return nullptr;
        o->SetActive(true);
        o->transform().SetPositionAndRotation(position, rotation);
        return o;
    }
    engine::Log::Error("error");
    return nullptr;
}

std::span<const engine::Ref<engine::GameObject>> Sut_Dat_ObjectPooler::Objects(
    std::string_view tag) const {
    for (const Queue& queue : poolDictionary_) {
        // The span looks into the pool's own list, so it must not outlive the pooler.
        if (queue.tag == tag) return queue.objects;
    }
    return {};
}

}  // namespace game

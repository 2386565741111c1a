#pragma once
// Shared layout of the navigation tests: a 20x20 floor (top at y = 0) centred on the origin with
// a 4x2x4 obstacle in the middle, and an agent walking across it.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_system.h"

namespace navtest {

using engine::Vec3;

inline constexpr float kHalfFloor = 10.0f;
inline constexpr float kHalfBox = 2.0f;  // the obstacle covers |x|, |z| < 2
inline constexpr double kFrame = 1.0 / 90.0;

inline engine::NavMeshGeometry FloorGeometry(bool withBox) {
    engine::NavMeshGeometry geometry;
    geometry.AddBox({0, -0.1f, 0}, {2 * kHalfFloor, 0.2f, 2 * kHalfFloor},
                    engine::NavMeshArea::Walkable);
    if (withBox) {
        geometry.AddBox({0, 1, 0}, {2 * kHalfBox, 2, 2 * kHalfBox},
                        engine::NavMeshArea::NotWalkable);
    }
    return geometry;
}

inline bool InsideBox(Vec3 p, float margin = 0.0f) {
    return std::abs(p.x) < kHalfBox + margin && std::abs(p.z) < kHalfBox + margin;
}

// An engine with the navigation system and the floor-and-box scene built out of sources.
class NavScene : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& floor = engine.world().CreateObject("floor").AddComponent<engine::NavMeshSource>();
        floor.SetBox({0, -0.1f, 0}, {2 * kHalfFloor, 0.2f, 2 * kHalfFloor});
        auto& box = engine.world().CreateObject("box").AddComponent<engine::NavMeshSource>();
        box.SetBox({0, 1, 0}, {2 * kHalfBox, 2, 2 * kHalfBox});
        box.area = engine::NavMeshArea::NotWalkable;
    }

    engine::NavMeshAgent& SpawnAgent(Vec3 at) {
        engine::GameObject& object = engine.world().CreateObject("walker");
        object.transform().SetPosition(at);
        return object.AddComponent<engine::NavMeshAgent>();
    }

    void RunSeconds(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }

    // Runs frames until `done` holds or `seconds` have passed; true if it held.
    template <typename Done>
    bool RunUntil(double seconds, Done done) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    engine::Engine engine;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Install(engine);
};

}  // namespace navtest

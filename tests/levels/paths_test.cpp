// The transition screen's helpers on a bare engine: walking paths, spreading copies along a
// polyline, marker positions, the figures' animator set-up and the stage as a whole.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/tween_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/levels/loading2_parts.h"
#include "shell/levels/move_path.h"
#include "shell/levels/transition_stage.h"

namespace game::test {
namespace {

using engine::Vec3;

// Checks the helpers on an engine to which only the tween manager has been added. A test creates
// objects in the world, opens an AwakeBatch, adds the component and fills in its fields, and then
// drops the batch, so that the component starts with its fields set. Tests of movement then step
// time with Run and compare positions or angles. The order matters: the batch must be open before
// AddComponent and gone before a result is read.
class PathsTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;
    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        engine::TweenManager::Install(*engine);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole
        // number does not lose one: 1.1 s gives 66 frames.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            engine->Frame(kStep);
        }
    }
    engine::World& world() { return engine->world(); }
    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // Shares its name with the namespace; `engine::` still finds the namespace, since lookup
    // before `::` skips variables.
    std::unique_ptr<engine::Engine> engine;
};

// The signed difference of two angles in degrees, in -180..180.
float AngleGap(float a, float b) {
    // The remainder is taken to the nearest multiple of 360, so 359 against 1 gives -2 where fmod
    // would give 358.
    return std::remainder(a - b, 360.0f);
}

engine::Template Marker() {
    return engine::Template("Marker", std::make_shared<const engine::TemplateBuilder>(
                                          [](engine::World& w) -> engine::GameObject& {
                                              return w.CreateObject("Marker");
                                          }));
}

struct SpreadCase {
    const char* what;
    std::vector<Vec3> points;
    int copies;
    // Places at equal steps of total / copies along the line, the first one step in and the last
    // on the end point. In the second case 6 / 3 = 2, so copy two lies 4 units along: 3 on the
    // first leg and 1 on the next, at (3, 0, 1).
    std::vector<Vec3> expected;
    float total;
};

TEST_F(PathsTest, InitManagerSpreadsCopiesEvenlyRoundCorners) {
    const SpreadCase cases[] = {
        {"one corner",
         {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}},
         4,
         {{2, 0, 0}, {4, 0, 0}, {4, 0, 2}, {4, 0, 4}},
         8.0f},
        {"corner inside a step",
         {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}},
         3,
         {{2, 0, 0}, {3, 0, 1}, {3, 0, 3}},
         6.0f},
        {"straight line", {{1, 0, 1}, {1, 0, 7}}, 2, {{1, 0, 4}, {1, 0, 7}}, 6.0f},
        {"no copies asked", {{0, 0, 0}, {4, 0, 0}}, 0, {}, 4.0f},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& host = world().CreateObject("Init");
        auto batch = std::make_unique<engine::World::AwakeBatch>(world());
        InitManager& init = host.AddComponent<InitManager>();
        init.points = c.points;
        init.soLuong_prefab = c.copies;
        init.prefab = Marker();
        batch.reset();
        EXPECT_NEAR(init.allDistance, c.total, 1e-4f);
        // One length per leg, so one fewer than the points; the lengths are expected even when no
        // copies are asked for.
        ASSERT_EQ(init.distances.size(), c.points.size() - 1);
        ASSERT_EQ(init.copies.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(init.copies[i]->transform().position(), c.expected[i]);
            EXPECT_EQ(init.copies[i]->transform().parent(), nullptr);
        }
    }
}

TEST_F(PathsTest, PathAllCollectsMarkerWorldPositionsInOrder) {
    engine::GameObject& parent = world().CreateObject("Markers");
    parent.transform().SetPosition({10, 0, 0});
    auto batch = std::make_unique<engine::World::AwakeBatch>(world());
    Path_All& all = parent.AddComponent<Path_All>();
    // The offsets lie on different axes, so a swapped order shows as well as a missing parent
    // offset: the first must come out as (10, 0, 1).
    const Vec3 locals[] = {{0, 0, 1}, {2, 0, 0}, {0, 1, 0}};
    for (const Vec3& local : locals) {
        engine::GameObject& point = world().CreateObject("P", &parent.transform());
        point.transform().SetLocalPosition(local);
        all.obj_pathPoints.emplace_back(point);
    }
    batch.reset();
    ASSERT_EQ(all.posPoints.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        ExpectNear(all.posPoints[i], locals[i] + Vec3{10, 0, 0});
}

TEST_F(PathsTest, AWalkerCrossesItsEntryPathAtItsSpeedThenLoopsForEver) {
    engine::GameObject& figure = world().CreateObject("Walker");
    figure.transform().SetPosition({0, 0, 0});
    auto batch = std::make_unique<engine::World::AwakeBatch>(world());
    MovePath& mover = figure.AddComponent<MovePath>();
    mover.spdMove = 9.0f;  // the scene's value is replaced by the walking speed
    mover.id = e_path::path2;
    mover.path = {{1, 0, 0}, {1, 0, 2}};  // 1 + 2 = 3 units: 2 s at 1.5 per second
    // Belongs to the other loop; a walker that took it despite path2 would end up near x 50 and
    // miss the range checked below.
    mover.start_pos1 = {50, 0, 50};
    mover.start_pos2 = {5, 0, 0};
    mover.fullPath2 = {{8, 0, 0}, {5, 0, 0}};  // 6 units: 4 s per round
    batch.reset();
    EXPECT_FLOAT_EQ(mover.spdMove, MovePath::kSpeed);
    EXPECT_FLOAT_EQ(mover.lookat, MovePath::kLookAt);
    EXPECT_NEAR(mover.DistancePath(), 3.0f, 1e-5f);
    EXPECT_NEAR(MovePath::DistanceFullPath(mover.start_pos2, mover.fullPath2), 6.0f, 1e-5f);

    Run(1.0);  // half way: 1.5 units along, on the second leg
    // One frame moves the figure 0.025 units, so the tolerance allows two frames of lag.
    ExpectNear(figure.transform().position(), {1, 0, 0.5f}, 0.05f);
    EXPECT_FALSE(mover.onLoop());
    // 2.1 s in all leaves 0.1 s on the loop, about 0.15 units from its start at x 5; the entry
    // path ended at x 1, so the range also proves the change.
    Run(1.1);  // on the loop, just past its start
    EXPECT_TRUE(mover.onLoop());
    EXPECT_NEAR(figure.transform().position().z, 0.0f, 1e-4f);
    EXPECT_GE(figure.transform().position().x, 5.0f);
    EXPECT_LT(figure.transform().position().x, 5.5f);
    // The loop runs 4 s a round; two rounds later it stands at the same point again.
    const Vec3 onRound = figure.transform().position();
    Run(8.0);
    ExpectNear(figure.transform().position(), onRound, 0.05f);
}

TEST_F(PathsTest, AWalkerUnderAMovedParentKeepsItsSpeed) {
    engine::GameObject& parent = world().CreateObject("Group");
    parent.transform().SetPosition({100, 0, -40});
    engine::GameObject& figure = world().CreateObject("Walker", &parent.transform());
    auto batch = std::make_unique<engine::World::AwakeBatch>(world());
    MovePath& mover = figure.AddComponent<MovePath>();
    mover.path = {{1, 0, 0}, {1, 0, 2}};  // in the parent's space: 3 units, 2 s
    mover.fullPath1 = {{200, 0, 0}};
    batch.reset();
    // Read in world space, the first leg alone would be about 107 units, from (100, 0, -40) to (1,
    // 0, 0).
    EXPECT_NEAR(mover.DistancePath(), 3.0f, 1e-5f);
    Run(1.0);
    ExpectNear(figure.transform().localPosition(), {1, 0, 0.5f}, 0.05f);
}

TEST_F(PathsTest, WalkersStayUprightAndTheBoxCarrierLeans) {
    for (const e_path id : {e_path::path1, e_path::pathBox}) {
        SCOPED_TRACE(static_cast<int>(id));
        engine::GameObject& figure = world().CreateObject("Walker");
        auto batch = std::make_unique<engine::World::AwakeBatch>(world());
        MovePath& mover = figure.AddComponent<MovePath>();
        mover.id = id;
        // At 1.5 units a second, the half second below covers 0.75 of a first leg about 3.6 long,
        // so the angles are read mid-climb.
        mover.path = {{0, 2, 3}, {3, 4, 3}};  // climbing: the path tween pitches the figure
        batch.reset();
        Run(0.5);
        const Vec3 e = figure.transform().eulerAngles();
        if (id == e_path::pathBox) {
            // Compared as a gap because an angle just below zero may be given as nearly 360.
            EXPECT_NEAR(AngleGap(e.z, MovePath::kBoxRoll), 0.0f, 0.5f);
            EXPECT_GT(std::abs(AngleGap(e.x, 0.0f)), 5.0f);  // the climb's pitch is kept
        } else {
            EXPECT_NEAR(AngleGap(e.x, 0.0f), 0.0f, 0.5f);
            EXPECT_NEAR(AngleGap(e.z, 0.0f), 0.0f, 0.5f);
        }
        world().DestroyImmediate(figure);
    }
}

TEST_F(PathsTest, AnimationManagerSetsWalkingOrStanding) {
    for (const bool minion : {true, false}) {
        SCOPED_TRACE(minion ? "minion" : "guard");
        engine::GameObject& figure = world().CreateObject("Figure");
        engine::Behaviour* marked = nullptr;
        L2_AnimationManager::markNotUser = [&marked](engine::Behaviour& skin) { marked = &skin; };
        auto batch = std::make_unique<engine::World::AwakeBatch>(world());
        engine::Animator& animator =
            figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        // Three flags are set beforehand, so the checks below show that the component clears them
        // and not merely that they start false.
        animator.SetBool("Run", true);
        animator.SetBool("Dance", true);
        animator.SetBool("Idle_InGame", true);
        auto& anim = figure.AddComponent<L2_AnimationManager>();
        anim.isMinion = minion;
        anim.PlayerSkinManager = engine::Ref<engine::Behaviour>(&animator);  // any component
        batch.reset();
        // The hook is static and its lambda refers to a local of this pass, so it is cleared as
        // soon as the batch has used it.
        L2_AnimationManager::markNotUser = nullptr;
        EXPECT_EQ(animator.GetBool("Walk_Up"), minion);
        EXPECT_EQ(animator.GetBool("Idle"), !minion);
        for (const char* name : {"Run", "Dead", "Win", "Dance", "Attack", "Ulti", "Idle_InGame"}) {
            EXPECT_FALSE(animator.GetBool(name)) << name;
        }
        EXPECT_EQ(marked, &animator);
    }
}

TEST_F(PathsTest, TheStageWalkersAllReachTheirLoopsAndKeepWalking) {
    auto batch = std::make_unique<engine::World::AwakeBatch>(world());
    BuildTransitionStage(world());
    batch.reset();
    const std::vector<MovePath*> walkers = world().FindObjectsOfType<MovePath>();
    ASSERT_GE(walkers.size(), 5u);
    // Twelve seconds at 1.5 units a second make 18 units, so the test holds only while each entry
    // path is shorter than that.
    Run(12.0);
    for (MovePath* m : walkers) {
        SCOPED_TRACE(m->gameObject().name());
        EXPECT_TRUE(m->onLoop());
    }
    std::vector<Vec3> before;
    for (MovePath* m : walkers)
        before.push_back(m->transform().position());
    Run(0.5);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        // Half a second is 0.75 units of walking; the bound is lower because the straight distance
        // shrinks when a walker turns a corner meanwhile.
        EXPECT_GT(glm::length(walkers[i]->transform().position() - before[i]), 0.5f);
    }
}

}  // namespace
}  // namespace game::test

// Agents of the crowd driven through whole engine frames.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/nav/nav_test_scene.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;
using navtest::InsideBox;
using navtest::NavScene;

// Drives crowd agents over a baked mesh and checks where they are after many simulated frames. A
// typical test bakes, spawns an agent, gives it a destination and lets frames run through
// RunSeconds or RunUntil; Warp and Move are checked right after the call instead. The agent's
// simulated position, nextPosition, and the object's transform are separate values, and several
// tests check how one follows the other. Order matters: a destination set before the bake stays
// pending, and one set on a disabled agent is refused.
const Vec3 kStart{-8, 0, 0.5f};
// The straight line from kStart to kGoal passes through the origin, which lies in the box, so a
// direct walk is impossible.
const Vec3 kGoal{8, 0, -0.5f};

// Distance in the XZ plane. Height is dropped, so a small difference in y between the agent and
// its target does not count against arrival.
float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

TEST_F(NavScene, AgentReachesItsGoalWithinStoppingDistanceGoingAroundTheObstacle) {
    ASSERT_TRUE(nav.BakeScene());
    for (float stopping : {0.0f, 1.5f}) {
        NavMeshAgent& agent = SpawnAgent(kStart);
        agent.stoppingDistance = stopping;
        ASSERT_TRUE(agent.SetDestination(kGoal));
        bool touchedBox = false;
        bool facedMotion = false;
        const bool arrived = RunUntil(20.0, [&] {
            const Vec3 p = agent.transform().position();
            // Both flags latch over the whole run: a single frame in the box fails the test, while
            // a single fast frame facing the motion is enough to pass.
            touchedBox = touchedBox || InsideBox(p, 0.1f);
            const Vec3 v = agent.velocity();
            // The speed limit also keeps normalize away from a zero vector, which would give NaN.
            // A dot product above 0.95 means facing within about 18 degrees of the motion.
            if (glm::length(v) > 2.0f) {
                facedMotion =
                    facedMotion || glm::dot(agent.transform().forward(), glm::normalize(v)) > 0.95f;
            }
            // Needs standstill as well as closeness, so an agent merely passing through the zone
            // has not arrived. With a stopping distance of 1.5 the limit is 1.6.
            return glm::length(v) < 0.01f && Flat(p, kGoal) < stopping + 0.1f;
        });
        EXPECT_TRUE(arrived) << "stopping " << stopping << " ended at "
                             << agent.transform().position().x << ", "
                             << agent.transform().position().z;
        EXPECT_FALSE(touchedBox) << "stopping " << stopping;
        EXPECT_TRUE(facedMotion) << "stopping " << stopping;
        EXPECT_LE(agent.remainingDistance(), stopping + 0.1f);
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        EXPECT_EQ(agent.destination(), kGoal);
        // With a stopping distance of 1.5 the agent must rest between 0.5 and 1.6 from the goal.
        // At 0 this check would contradict the arrival limit of 0.1.
        if (stopping > 0) {
            EXPECT_GT(Flat(agent.transform().position(), kGoal), 0.5f) << "braked early";
        }
        // Removed at once, so the agent of the next pass does not find this one standing near the
        // goal.
        engine.world().DestroyImmediate(agent.gameObject());
    }
}

TEST_F(NavScene, AgentWalksAtItsSpeed) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent({-8, 0, 6});
    agent.speed = 2.0f;
    agent.acceleration = 100.0f;
    ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
    // At 100 units per second squared a speed of 2 takes about 0.02 s to reach, so the stretch
    // measured after this second is at constant speed.
    RunSeconds(1.0);
    const float x0 = agent.transform().position().x;
    RunSeconds(2.0);
    EXPECT_NEAR((agent.transform().position().x - x0) / 2.0f, agent.speed, 0.1f);
    EXPECT_NEAR(glm::length(agent.velocity()), agent.speed, 0.05f);
    // The route along z = 6 is straight, so what remains is the gap in x: after about 3 s at speed
    // 2 the agent is near x = -2 with about 10 to go.
    EXPECT_NEAR(agent.remainingDistance(), 8.0f - agent.transform().position().x, 0.1f);
}

TEST_F(NavScene, IsStoppedHaltsTheAgentAndKeepsItsPath) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent.SetDestination(kGoal));
    RunSeconds(0.5);
    agent.isStopped = true;
    RunSeconds(1.0);  // brakes at its acceleration
    const Vec3 halted = agent.transform().position();
    RunSeconds(1.0);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 1e-3f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 5.0f);

    // ResetPath would have cleared the route; a stop keeps it, so dropping the flag is enough to
    // go on without another SetDestination.
    agent.isStopped = false;
    EXPECT_TRUE(RunUntil(20.0, [&] { return Flat(agent.transform().position(), kGoal) < 0.1f; }));
}

TEST_F(NavScene, WarpTeleportsOntoTheMeshAndKeepsTheDestination) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent.SetDestination(kGoal));
    RunSeconds(0.5);

    // The point is 1 above the ground. Warp snaps it down to y = 0, moves both the transform and
    // nextPosition and zeroes the velocity, all before another frame runs.
    ASSERT_TRUE(agent.Warp({5, 1, 5}));
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(5, 0, 5)), 0.15f);
    EXPECT_LT(glm::distance(agent.nextPosition(), Vec3(5, 0, 5)), 0.15f);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);

    const Vec3 before = agent.transform().position();
    // With no mesh near the point Warp returns false and leaves the transform exactly where it
    // was.
    EXPECT_FALSE(agent.Warp({60, 0, 60}));
    EXPECT_EQ(agent.transform().position(), before);

    // No new SetDestination: the goal given before the warp is now pursued from the new place.
    EXPECT_TRUE(RunUntil(10.0, [&] { return Flat(agent.transform().position(), kGoal) < 0.1f; }));
}

TEST_F(NavScene, MoveDisplacesAlongTheSurfaceWithoutChangingTheDestination) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent({-6, 0, 0});
    engine.Frame(navtest::kFrame);

    // Move takes an offset, not a target, and acts without a frame: -6 + 2 = -4. The second call
    // would end at x = 1 if nothing stood in the way.
    agent.Move({2, 0, 0});
    EXPECT_NEAR(agent.transform().position().x, -4.0f, 0.01f);
    agent.Move({5, 0, 0});  // into the obstacle: the eroded wall at x = -2.5 stops it
    EXPECT_NEAR(agent.transform().position().x, -2.5f, 0.25f);
    EXPECT_FALSE(InsideBox(agent.transform().position(), 0.2f));

    ASSERT_TRUE(agent.SetDestination({-6, 0, 8}));
    RunSeconds(0.3);
    const float zBefore = agent.transform().position().z;
    agent.Move({0, 0, -3});  // knocked back away from the goal
    EXPECT_NEAR(agent.transform().position().z, zBefore - 3.0f, 0.01f);
    EXPECT_EQ(agent.destination(), Vec3(-6, 0, 8));
    // The push leaves the destination alone, so the agent walks back over the lost 3 units by
    // itself.
    EXPECT_TRUE(RunUntil(10.0, [&] {
        return Flat(agent.transform().position(), {-6, 0, 8}) < 0.1f;
    }));
}

TEST_F(NavScene, APushOnTheTransformIsTakenIntoTheAgent) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent({-6, 0, -6});
    engine.Frame(navtest::kFrame);
    // This writes the transform behind the agent's back; nextPosition is compared only after a
    // frame has let the agent pick the change up.
    agent.transform().SetPosition({-6, 0, -3});  // a physics body shoved it
    engine.Frame(navtest::kFrame);
    EXPECT_LT(glm::distance(agent.nextPosition(), Vec3(-6, 0, -3)), 0.05f);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-6, 0, -3)), 0.05f);

    agent.transform().SetPosition({0, 0, 0});  // shoved into the box: its wall stops it
    engine.Frame(navtest::kFrame);
    EXPECT_FALSE(InsideBox(agent.transform().position(), 0.4f));
    // The mesh has the last word: the transform is put back at the box's edge, not left at the
    // position written to it.
    EXPECT_GT(Flat(agent.transform().position(), {0, 0, 0}), 2.0f);
}

TEST_F(NavScene, TimeScaleZeroFreezesTheCrowd) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent.SetDestination(kGoal));
    RunSeconds(0.5);
    // Frames keep running at scale 0, but simulated time does not advance, so position and heading
    // are compared for exact equality rather than within a tolerance.
    engine.clock().SetTimeScale(0.0);
    const Vec3 frozen = agent.transform().position();
    const engine::Quat heading = agent.transform().rotation();
    RunSeconds(2.0);
    EXPECT_EQ(agent.transform().position(), frozen);
    EXPECT_EQ(agent.transform().rotation(), heading);

    engine.clock().SetTimeScale(1.0);
    RunSeconds(0.5);
    EXPECT_GT(glm::distance(agent.transform().position(), frozen), 0.5f);
}

TEST_F(NavScene, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheObjectIs) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent.SetDestination(kGoal));
    RunSeconds(0.5);
    ASSERT_EQ(nav.crowdAgentCount(), 1);

    // Takes effect without a frame: the agent leaves the crowd, is off the mesh and refuses new
    // destinations until it is enabled again.
    agent.SetEnabled(false);
    EXPECT_EQ(nav.crowdAgentCount(), 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vec3 parked = agent.transform().position();
    RunSeconds(1.0);
    EXPECT_EQ(agent.transform().position(), parked);
    EXPECT_FALSE(agent.SetDestination(kGoal));

    agent.transform().SetPosition({6, 0.7f, 6});  // placed while off, as spawners do
    agent.SetEnabled(true);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(6, 0, 6)), 0.15f) << "snapped";
    // The path from before the disabling is gone, unlike after isStopped, so the agent stays put
    // for the next second until it gets a new destination.
    EXPECT_FALSE(agent.hasPath());
    RunSeconds(1.0);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(6, 0, 6)), 0.15f);

    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    EXPECT_TRUE(RunUntil(10.0, [&] {
        return Flat(agent.transform().position(), {6, 0, -6}) < 0.1f;
    }));
}

TEST_F(NavScene, AgentsWaitForTheBakeAndJoinOnceItIsDone) {
    NavMeshAgent& agent = SpawnAgent(kStart);
    // An agent waiting for a mesh accepts a destination and reports it as pending, whereas a
    // disabled one returns false.
    EXPECT_TRUE(agent.SetDestination(kGoal));
    EXPECT_TRUE(agent.pathPending());
    RunSeconds(1.0);
    EXPECT_EQ(agent.transform().position(), kStart);
    EXPECT_EQ(nav.crowdAgentCount(), 0);

    ASSERT_TRUE(nav.BakeScene());
    // BakeScene itself brings waiting agents into the crowd: the count is 1 before any frame runs,
    // and the pending destination then needs no second call.
    EXPECT_EQ(nav.crowdAgentCount(), 1);
    EXPECT_TRUE(RunUntil(20.0, [&] { return Flat(agent.transform().position(), kGoal) < 0.1f; }));
}

TEST_F(NavScene, RebakingCarriesAgentsOverAndDestroyedAgentsLeave) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& walker = SpawnAgent(kStart);
    NavMeshAgent& other = SpawnAgent({-8, 0, 8});
    ASSERT_TRUE(walker.SetDestination(kGoal));
    RunSeconds(0.5);
    const Vec3 mid = walker.transform().position();

    // Baking again in the middle of a walk must keep both agents, the walker's place to within
    // 0.15 and its destination.
    ASSERT_TRUE(nav.BakeScene());
    EXPECT_EQ(nav.crowdAgentCount(), 2);
    EXPECT_LT(glm::distance(walker.transform().position(), mid), 0.15f);
    EXPECT_TRUE(RunUntil(20.0, [&] { return Flat(walker.transform().position(), kGoal) < 0.1f; }));

    // Destroy is followed by a frame before the counts are read. Both must fall to 1, since an
    // agent can be registered without being in the crowd.
    engine.world().Destroy(other.gameObject());
    engine.Frame(navtest::kFrame);
    EXPECT_EQ(nav.agentCount(), 1);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
}

TEST_F(NavScene, AgentsCrossingHeadOnKeepApart) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& a = SpawnAgent({-8, 0, 6});
    NavMeshAgent& b = SpawnAgent({8, 0, 6});
    ASSERT_TRUE(a.SetDestination({8, 0, 6}));
    ASSERT_TRUE(b.SetDestination({-8, 0, 6}));
    // Starts above any distance in the scene, so the first sample replaces it.
    float closest = 1e9f;
    const bool crossed = RunUntil(20.0, [&] {
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
        return Flat(a.transform().position(), {8, 0, 6}) < 0.2f &&
               Flat(b.transform().position(), {-8, 0, 6}) < 0.2f;
    });
    EXPECT_TRUE(crossed);
    // The centres may come closer than the sum of the radii by up to a tenth: two radii of 0.5
    // would allow 0.9.
    EXPECT_GT(closest, (a.radius + b.radius) * 0.9f);
}

}  // namespace

namespace {

TEST_F(NavScene, FollowsADestinationSetEveryFrame) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent({-8, 0, -8});
    // A target sliding along z = 7 from x = -8 to x = 8 over 4 s, then resting there.
    Vec3 target{-8, 0, 7};
    const bool caught = RunUntil(15.0, [&] {
        // Once the sum passes 8, min returns 8.0f itself, so the exact float comparison in the
        // return below is reliable.
        target.x = std::min(target.x + 4.0f * static_cast<float>(navtest::kFrame), 8.0f);
        EXPECT_TRUE(agent.SetDestination(target));
        return target.x == 8.0f && Flat(agent.transform().position(), target) < 0.1f;
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(agent.destination(), target);
}

TEST_F(NavScene, SetVelocityShovesAnIdleAgentThatThenBrakes) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent({-6, 0, -6});
    engine.Frame(navtest::kFrame);
    // Sets the velocity directly, readable before the next frame. With no destination nothing
    // sustains it, so the agent drifts along +z and slows to rest.
    agent.SetVelocity({0, 0, 4});
    EXPECT_EQ(agent.velocity(), Vec3(0, 0, 4));
    RunSeconds(2.0);
    const Vec3 p = agent.transform().position();
    EXPECT_GT(p.z, -6.0f + 0.5f) << "the shove moved it along +z";
    EXPECT_NEAR(p.x, -6.0f, 0.05f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f) << "no destination: it braked to a halt";
}

TEST_F(NavScene, UpdateFlagsAndBaseOffsetDecideWhatTheTransformFollows) {
    ASSERT_TRUE(nav.BakeScene());
    struct Case {
        bool updatePosition;
        bool updateRotation;
        float baseOffset;
    };
    // The cases cover both flags on, position only with the object raised by 1, and rotation only.
    for (const Case c :
         {Case{true, true, 0.0f}, Case{true, false, 1.0f}, Case{false, true, 0.0f}}) {
        NavMeshAgent& agent = SpawnAgent({-8, c.baseOffset, 6});
        agent.updatePosition = c.updatePosition;
        agent.updateRotation = c.updateRotation;
        agent.baseOffset = c.baseOffset;
        agent.transform().SetEulerAngles({0, 180, 0});  // facing away from the goal (−z)
        const engine::Quat startHeading = agent.transform().rotation();
        // Read before the walk starts; with updatePosition off the transform must still equal it
        // exactly two seconds later.
        const Vec3 placed = agent.transform().position();  // snapped onto the mesh on joining
        ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
        RunSeconds(2.0);

        const Vec3 simulated = agent.nextPosition();
        EXPECT_GT(simulated.x, -4.0f) << "the agent itself always walks";
        EXPECT_NEAR(simulated.y, 0.0f, 0.05f);
        const Vec3 shown = agent.transform().position();
        // baseOffset lifts only the transform: in the second case the agent walks at y = 0 while
        // the object is shown at y = 1.
        if (c.updatePosition) {
            EXPECT_LT(glm::distance(shown, simulated + Vec3(0, c.baseOffset, 0)), 1e-4f);
        } else {
            EXPECT_EQ(shown, placed);
        }
        // In degrees. The agent starts facing -z with its goal toward +x, so this begins at 90 and
        // must fall below 5 when rotation follows.
        const float turned = engine::Angle(agent.transform().forward(), Vec3(1, 0, 0));
        if (c.updateRotation) {
            EXPECT_LT(turned, 5.0f) << "turned toward +x";
        } else {
            EXPECT_EQ(agent.transform().rotation(), startHeading);
        }
        // Clears the lane, as the next case starts from the same x and z.
        engine.world().DestroyImmediate(agent.gameObject());
    }
}

}  // namespace

namespace {

TEST_F(NavScene, ResetPathForgetsTheDestinationAndBrakes) {
    ASSERT_TRUE(nav.BakeScene());
    NavMeshAgent& agent = SpawnAgent(kStart);
    ASSERT_TRUE(agent.SetDestination(kGoal));
    RunSeconds(0.5);
    // The path and the remaining distance are cleared at once, but the agent still has speed, so
    // it gets a second to brake before its position is taken.
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    RunSeconds(1.0);
    const Vec3 halted = agent.transform().position();
    RunSeconds(1.0);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 1e-3f);
    // Start and goal are about 16 apart, so more than 10 left shows that it did not carry on to
    // the goal.
    EXPECT_GT(Flat(halted, kGoal), 10.0f);
}

}  // namespace

// Trigger enter/stay/exit for bodies and for objects moved only by their Transform, callbacks
// reaching both objects (and a body's object), and callbacks that destroy what they touch.

#include "platform/physics/layer_mask.h"
#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Moves its object by its Transform a fixed distance each physics step.
class TransformMover : public Behaviour {
  public:
    explicit TransformMover(Vec3 perStep) : perStep_(perStep) {}
    void FixedUpdate() override { transform().Translate(perStep_, Space::World); }

  private:
    Vec3 perStep_;
};

enum class Mover { FallingBody, MovedCollider, MovedTrigger, ChildOfMovedBody };

struct PassCase {
    const char* label;
    Mover mover;
    bool layersCollide;
};

// A zone at the origin; a mover starts 3 above it and passes down through it.
class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, EnterOnceStayWhileInsideExitOnce) {
    const PassCase& c = GetParam();
    const bool zoneIsTrigger = c.mover != Mover::MovedTrigger;
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 1, 2}, zoneIsTrigger);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();

    GameObject& mover = world().CreateObject("mover");
    mover.transform().SetPosition({0, 3, 0});
    GameObject* shapeOwner = &mover;
    if (c.mover == Mover::ChildOfMovedBody) {
        shapeOwner = &world().CreateObject("moverChild", &mover.transform());
    }
    auto& sphere = shapeOwner->AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetIsTrigger(c.mover == Mover::MovedTrigger);
    if (c.mover == Mover::FallingBody) {
        mover.AddComponent<Rigidbody>();
    } else {
        if (c.mover == Mover::ChildOfMovedBody)
            mover.AddComponent<Rigidbody>().SetIsKinematic(true);
        mover.AddComponent<TransformMover>(Vec3(0, -0.1f, 0));
    }
    auto& moverLog = mover.AddComponent<ContactRecorder>();
    if (!c.layersCollide) {
        const int layer = LayerMask::RegisterLayer("TriggerTestApart");
        mover.SetLayer(layer);
        if (shapeOwner != &mover) shapeOwner->SetLayer(layer);
        physics.SetLayerCollision(layer, LayerMask::kDefault, false);
    }

    RunSeconds(2.0);  // the mover ends well below the zone

    ASSERT_LT(mover.transform().position().y, -2.0f);
    const int expected = c.layersCollide ? 1 : 0;
    for (ContactRecorder* log : {&zoneLog, &moverLog}) {
        EXPECT_EQ(log->triggerEnters, expected);
        EXPECT_EQ(log->triggerExits, expected);
        EXPECT_EQ(log->collisionEnters, 0);
        if (c.layersCollide) {
            EXPECT_GT(log->triggerStays, 0);
        }
    }
    if (c.layersCollide) {
        EXPECT_EQ(zoneLog.lastOther, shapeOwner->name());
        EXPECT_EQ(moverLog.lastOther, "zone");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(PassCase{"falling body", Mover::FallingBody, true},
                      PassCase{"collider moved by its transform", Mover::MovedCollider, true},
                      PassCase{"trigger moved over a solid box", Mover::MovedTrigger, true},
                      PassCase{"collider on the child of a kinematic body", Mover::ChildOfMovedBody,
                               true},
                      PassCase{"layers that do not touch", Mover::MovedCollider, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Reacts to its first trigger contact by destroying or deactivating an object.
class Wrecker : public Behaviour {
  public:
    enum class Action { DestroyNow, DestroyLater, Deactivate, DestroyOther };
    explicit Wrecker(Action action) : action_(action) {}
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        switch (action_) {
            case Action::DestroyNow:
                world().DestroyImmediate(gameObject());
                break;
            case Action::DestroyLater:
                world().Destroy(gameObject());
                break;
            case Action::Deactivate:
                gameObject().SetActive(false);
                break;
            case Action::DestroyOther:
                world().DestroyImmediate(other.gameObject());
                break;
        }
    }
    int enters = 0;

  private:
    Action action_;
};

class DestroyInCallbackTest : public PhysicsTest,
                              public ::testing::WithParamInterface<Wrecker::Action> {};

TEST_P(DestroyInCallbackTest, LaterCallbacksAreSkippedSafely) {
    // Three balls fall into one trigger at the same step; the zone reacts to the first.
    GameObject& zone = Box("zone", {0, 0, 0}, {6, 1, 2}, true);
    const Ref<Wrecker> wrecker(zone.AddComponent<Wrecker>(GetParam()));
    const Ref<ContactRecorder> zoneLog(zone.AddComponent<ContactRecorder>());
    std::vector<Ref<ContactRecorder>> ballLogs;
    for (int i = 0; i < 3; ++i) {
        GameObject& ball = world().CreateObject("ball" + std::to_string(i));
        ball.transform().SetPosition({-2.0f + 2.0f * i, 2, 0});
        ball.AddComponent<SphereCollider>().SetRadius(0.3f);
        ball.AddComponent<Rigidbody>();
        ballLogs.emplace_back(ball.AddComponent<ContactRecorder>());
    }

    RunSeconds(2.0);

    int ballEnters = 0;
    for (const auto& log : ballLogs) {
        if (log) ballEnters += log->triggerEnters;
    }
    switch (GetParam()) {
        case Wrecker::Action::DestroyNow:
            // The zone is gone before the first ball hears of it, and no later event runs.
            EXPECT_FALSE(wrecker);
            EXPECT_EQ(ballEnters, 0);
            break;
        case Wrecker::Action::DestroyLater:
            // The zone lives to the end of the frame: the balls still hear of it, but the
            // zone's own components, being destroyed, hear nothing more.
            EXPECT_FALSE(wrecker);
            EXPECT_FALSE(zoneLog);
            EXPECT_EQ(ballEnters, 3);
            break;
        case Wrecker::Action::Deactivate:
            // A switched-off collider takes part in no more callbacks.
            ASSERT_TRUE(wrecker);
            EXPECT_EQ(wrecker->enters, 1);
            EXPECT_EQ(zoneLog->triggerEnters, 0);
            EXPECT_EQ(ballEnters, 0);
            break;
        case Wrecker::Action::DestroyOther:
            // Each ball is destroyed by the zone as it arrives, before anyone else hears of it.
            ASSERT_TRUE(wrecker);
            EXPECT_EQ(wrecker->enters, 3);
            EXPECT_EQ(zoneLog->triggerEnters, 0);
            EXPECT_EQ(zoneLog->triggerExits, 0);
            for (const auto& log : ballLogs)
                EXPECT_FALSE(log);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, DestroyInCallbackTest,
                         ::testing::Values(Wrecker::Action::DestroyNow,
                                           Wrecker::Action::DestroyLater,
                                           Wrecker::Action::Deactivate,
                                           Wrecker::Action::DestroyOther));

TEST_F(PhysicsTest, DisabledComponentsStillReceiveTriggerCallbacks) {
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 1, 2}, true);
    auto& log = zone.AddComponent<ContactRecorder>();
    log.SetEnabled(false);
    GameObject& ball = world().CreateObject("ball");
    ball.transform().SetPosition({0, 2, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    RunSeconds(1.5);
    EXPECT_EQ(log.triggerEnters, 1);
}

TEST_F(PhysicsTest, ATriggerThatTurnsSolidEndsItsTriggerPair) {
    Floor();
    GameObject& pad = Box("pad", {0, 0.5f, 0}, {2, 1, 2}, true);
    GameObject& ball = world().CreateObject("ball");
    ball.transform().SetPosition({0, 0.5f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    ball.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& log = ball.AddComponent<ContactRecorder>();
    RunSteps(2);
    EXPECT_EQ(log.triggerEnters, 1);
    pad.GetComponent<BoxCollider>()->SetIsTrigger(false);
    RunSteps(2);
    EXPECT_EQ(log.triggerExits, 1);
}

}  // namespace
}  // namespace engine::test

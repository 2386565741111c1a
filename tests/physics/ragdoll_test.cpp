// A simple figure (hips, spine, head, two-part arms and legs) going limp, settling on the floor,
// blending back to its animated pose, and being pushed by pooled explosions.

#include "platform/physics/ragdoll.h"
#include "platform/physics/ragdoll_explosion_pool.h"
#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Writes a fixed local rotation onto one bone every frame, as an animator would.
class PoseWriter : public Behaviour {
  public:
    // Keeps a pointer to the bone, so the bone has to outlive this component's updates.
    PoseWriter(Transform& bone, Quat pose) : bone_(&bone), pose_(pose) {}
    void Update() override { bone_->SetLocalRotation(pose_); }

  private:
    Transform* bone_;
    Quat pose_;
};

class RagdollTest : public PhysicsTest {
  protected:
    // Builds the figure and describes it to the ragdoll. Standing, the hips are at y = 1, the
    // spine at 1.1 and the head at 1.65. The order of bones is relied on by index in the tests: 0
    // hips, 1 spine, 2 head, then upper arm, lower arm, upper leg and lower leg for x < 0 (3 to 6)
    // and again for x > 0 (7 to 10).
    void SetUp() override {
        Floor();
        figure = &world().CreateObject("figure");
        // A null parent attaches the bone to the figure itself.
        auto bone = [&](const char* name, Transform* parent, Vec3 local) -> Transform& {
            GameObject& o = world().CreateObject(name, parent ? parent : &figure->transform());
            o.transform().SetLocalPosition(local);
            return o.transform();
        };
        Transform& hips = bone("hips", nullptr, {0, 1.0f, 0});
        Transform& spine = bone("spine", &hips, {0, 0.1f, 0});
        Transform& head = bone("head", &spine, {0, 0.55f, 0});
        RagdollBone b;
        b.bone = &hips;
        b.shape = RagdollShape::Box;
        b.size = {0.32f, 0.2f, 0.2f};
        b.mass = 3;
        bones.push_back(b);
        bones.push_back(Capsule(spine, &hips, 0.12f, 0.5f, 3, RagdollJoint::ConeTwist));
        // Cleared so that nothing set for the hips carries over to the head.
        b = {};
        b.bone = &head;
        b.parentBone = &spine;
        b.shape = RagdollShape::Sphere;
        // For a sphere the radius goes in x, and the other two parts are left at zero.
        b.size = {0.11f, 0, 0};
        b.center = {0, 0.1f, 0};
        b.mass = 1;
        bones.push_back(b);
        for (float side : {-1.0f, 1.0f}) {
            Transform& upperArm = bone("upperArm", &spine, {0.2f * side, 0.45f, 0});
            Transform& lowerArm = bone("lowerArm", &upperArm, {0, -0.3f, 0});
            Transform& upperLeg = bone("upperLeg", &hips, {0.1f * side, -0.1f, 0});
            Transform& lowerLeg = bone("lowerLeg", &upperLeg, {0, -0.45f, 0});
            bones.push_back(Capsule(upperArm, &spine, 0.05f, 0.3f, 1, RagdollJoint::ConeTwist));
            bones.push_back(Capsule(lowerArm, &upperArm, 0.045f, 0.28f, 0.8f, RagdollJoint::Hinge));
            bones.push_back(Capsule(upperLeg, &hips, 0.07f, 0.45f, 2, RagdollJoint::ConeTwist));
            bones.push_back(Capsule(lowerLeg, &upperLeg, 0.06f, 0.43f, 1.5f, RagdollJoint::Hinge));
        }
        ragdoll = &figure->AddComponent<Ragdoll>();
        ragdoll->SetBones(bones);
        ragdoll->onHit = [this] { ++hits; };
        ragdoll->onTransitionStarted = [this] { ++transitions; };
        ragdoll->onLast = [this] { ++lasts; };
        // Records the local pose in the same order as bones, before any physics has moved them.
        // Later tests compare index by index against it.
        for (const RagdollBone& rb : bones)
            standing.push_back({rb.bone->localPosition(), rb.bone->localRotation()});
    }

    // A capsule hanging down from its joint.
    static RagdollBone Capsule(Transform& bone, Transform* parent, float radius, float length,
                               float mass, RagdollJoint joint) {
        RagdollBone b;
        b.bone = &bone;
        b.parentBone = parent;
        b.shape = RagdollShape::Capsule;
        b.size = {radius, length, 0};
        // The spine is the exception that points up: its local y is 0.1, its joint is a cone twist
        // and its name is not listed, so its centre is at +0.25. The upper arm also has a positive
        // local y, 0.45, and hangs only because of the name check, with its centre at -0.15.
        const bool hangs = bone.localPosition().y <= 0.0f || joint == RagdollJoint::Hinge ||
                           bone.gameObject().name() == "upperLeg" ||
                           bone.gameObject().name() == "upperArm";
        b.center = {0, hangs ? -length / 2 : length / 2, 0};
        b.mass = mass;
        b.joint = joint;
        // Hinges turn about the bone's x axis, while the cone twist joints use y, the axis the
        // capsule lies along.
        b.jointAxis = joint == RagdollJoint::Hinge ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        b.hingeMin = 0;
        b.hingeMax = 140;
        return b;
    }

    // Strikes the head toward -z and gives the figure four seconds to come to rest, the same start
    // as the falling test.
    void GoLimpAndSettle() {
        ragdoll->StartRagdoll(&bones[2].bone->gameObject().transform(), {0, 0, -5});
        RunSeconds(4.0);
    }

    GameObject* figure = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<RagdollBone> bones;
    std::vector<std::pair<Vec3, Quat>> standing;
    int hits = 0;
    int transitions = 0;
    int lasts = 0;
};

TEST_F(RagdollTest, FallsAndComesToRestAboveTheFloor) {
    ASSERT_EQ(ragdoll->bones().size(), 11u);
    // Read before the hit; 1 + 0.1 + 0.55 = 1.65.
    const float headStanding = bones[2].bone->position().y;
    ragdoll->StartRagdoll(bones[2].bone, {0, 0, -5});
    EXPECT_EQ(hits, 1);
    // Checked before any frame runs, so the switch to limp and the onHit call must happen inside
    // StartRagdoll.
    EXPECT_TRUE(ragdoll->isFullyLimp());
    EXPECT_FALSE(ragdoll->isResting());

    RunSeconds(4.0);

    EXPECT_TRUE(ragdoll->isResting());
    EXPECT_LT(bones[2].bone->position().y, 0.5f);  // the head is down
    EXPECT_LT(bones[2].bone->position().y, headStanding - 1.0f);
    EXPECT_LT(bones[2].bone->position().z, 0.0f);  // pushed toward -z
    for (std::size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(bones[i].bone->gameObject().name());
        const Vec3 p = bones[i].bone->position();
        EXPECT_GT(p.y, 0.0f);
        // The Transforms must have been written back from physics, so both sources give the same
        // position for each bone.
        EXPECT_NEAR(glm::length(p - ragdoll->BonePosition(static_cast<int>(i))), 0.0f, 1e-4f);
    }
    // The joints hold: each bone is still at its local offset from its parent bone.
    for (std::size_t i = 1; i < bones.size(); ++i) {
        const Transform& bone = *bones[i].bone;
        const Transform& parent = *bones[i].parentBone;
        const float rest = glm::length(standing[i].first);
        // Compares lengths, as the direction of the offset turns with the parent. A lower arm, for
        // example, must stay within 0.03 of 0.3 from its upper arm.
        EXPECT_NEAR(glm::distance(bone.position(), parent.position()), rest, 0.03f);
    }
}

TEST_F(RagdollTest, BlendsBackToThePoseItHadWithoutAnAnimator) {
    GoLimpAndSettle();
    // Saved before the blend starts, because the figure's own object is moved to the hips' x and z
    // in that call.
    const Vec3 hips = bones[0].bone->position();
    ragdoll->BlendToAnimation(0.5f);
    EXPECT_EQ(transitions, 1);
    EXPECT_TRUE(ragdoll->isGettingUp());
    EXPECT_FALSE(ragdoll->isFullyLimp());
    EXPECT_NEAR(figure->transform().position().x, hips.x, 1e-4f);
    EXPECT_NEAR(figure->transform().position().z, hips.z, 1e-4f);

    RunSeconds(0.25);
    EXPECT_TRUE(ragdoll->isGettingUp());
    EXPECT_EQ(lasts, 0);
    // Together with the first 0.25 this makes about 0.6 seconds, past the 0.5 second blend.
    RunSeconds(0.35);
    EXPECT_FALSE(ragdoll->isGettingUp());
    EXPECT_EQ(lasts, 1);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(bones[i].bone->localPosition(), standing[i].first), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(bones[i].bone->localRotation(), standing[i].second)), 1.0f,
                    1e-4f);
    }
    RunSeconds(0.5);
    EXPECT_EQ(lasts, 1);  // once
}

TEST_F(RagdollTest, PhysicsOverridesTheAnimatorWhileLimpAndTheBlendEndsOnItsPose) {
    Transform& spine = *bones[1].bone;
    // Differs from the standing pose, so the final check shows that the blend ends on what the
    // component writes each frame and not on the pose recorded in SetUp.
    const Quat animated = QuatFromEuler({20, 0, 0});
    figure->AddComponent<PoseWriter>(spine, animated);
    GoLimpAndSettle();
    EXPECT_NEAR(glm::length(spine.position() - ragdoll->BonePosition(1)), 0.0f, 1e-4f);
    ragdoll->BlendToAnimation(0.2f);
    RunSeconds(0.4);
    EXPECT_EQ(lasts, 1);
    EXPECT_NEAR(std::abs(glm::dot(spine.localRotation(), animated)), 1.0f, 1e-4f);
}

TEST_F(RagdollTest, PooledExplosionsPushLimpBonesAndBodiesInRange) {
    GoLimpAndSettle();
    GameObject& crate = world().CreateObject("crate");
    crate.transform().SetPosition({3, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    // Lets the crate settle, so that any later movement comes from an explosion.
    RunSeconds(0.5);
    auto& pool = world().CreateObject("explosions").AddComponent<RagdollExplosionPool>(2);
    pool.effectSeconds = 0.5f;
    int effects = 0;
    pool.onExplode = [&](const RagdollExplosion&) { ++effects; };

    // Out of range: nothing is pushed.
    const Vec3 crateAtRest = crate.transform().position();
    // Returns false when no bone is in range; the centre is some 70 units away and the radius is
    // 5. Note the argument order: force comes first here, but position comes first in Explode.
    EXPECT_FALSE(ragdoll->AddExplosionForce(30.0f, {50, 0, 50}, 5.0f));
    pool.Explode({50, 0, 50}, 30.0f, 5.0f);
    RunSteps(1);
    EXPECT_NEAR(glm::distance(crate.transform().position(), crateAtRest), 0.0f, 1e-4f);
    EXPECT_LT(crate.GetComponent<Rigidbody>()->speed(), 0.01f);

    // In range of both: the bones are thrown up and the crate away.
    const Vec3 hips = bones[0].bone->position();
    // The centre is half a unit below the hips, so the push on them points up, and the radius of
    // 20 also takes in the crate.
    pool.Explode(hips + Vec3(0, -0.5f, 0), 30.0f, 20.0f);
    RunSteps(1);
    EXPECT_GT(bones[0].bone->position().y, hips.y + 0.01f);
    EXPECT_GT(crate.GetComponent<Rigidbody>()->speed(), 0.5f);
    // The out-of-range explosion counts too: onExplode runs whether or not anything was pushed.
    EXPECT_EQ(effects, 2);

    // Slots: two busy at most (a third explosion reuses one); all free once their effect ends.
    pool.Explode({50, 0, 50}, 1, 1);
    // Only a few frames have passed since the first two explosions, so both slots are still within
    // their 0.5 seconds and the third has to take one over.
    EXPECT_EQ(pool.busyCount(), 2);
    RunSeconds(0.6);
    EXPECT_EQ(pool.busyCount(), 0);
}

TEST_F(RagdollTest, StartingWithoutBonesOrTwiceIsHarmless) {
    Ragdoll& empty = world().CreateObject("nobody").AddComponent<Ragdoll>();
    // With no bones set, the call must leave the ragdoll not limp.
    empty.StartRagdoll(nullptr, {0, 0, 0});
    EXPECT_FALSE(empty.isFullyLimp());

    // The hit bone may be null; the figure still goes limp and the hit is counted.
    ragdoll->StartRagdoll(nullptr, {0, 0, 1});
    ragdoll->StartRagdoll(bones[5].bone, {0, 0, 1});  // a second hit pushes again
    EXPECT_EQ(hits, 2);
    RunSeconds(0.2);
    // From here on figure, ragdoll and the bone pointers dangle and must not be used. The frames
    // that follow check that physics keeps running without the destroyed bodies and joints.
    world().DestroyImmediate(*figure);  // destroyed while limp
    RunSeconds(0.2);
}

}  // namespace
}  // namespace engine::test

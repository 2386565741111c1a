// The small parts of the mini-game: the bomb, the self-removing effect and the guard-row fill.

#include <cmath>
#include <string>

#include "tests/rlgl/rlgl_fixture.h"

#include "common/humanoid_setup.h"
#include "minigames/red_light_green_light/bomb.h"
#include "minigames/red_light_green_light/change_army.h"
#include "minigames/red_light_green_light/destroy_obj.h"
#include "minigames/red_light_green_light/third_person_ragdoll_user.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/scene_registry.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/ragdoll_explosion_pool.h"
#include "platform/render/camera.h"

namespace game::test {
namespace {

using engine::Vec3;

// The helpers build inside an AwakeBatch, so a part is fully set up when the batch closes. Their
// references belong to the running world and are valid after Launch and until that world ends.
class RlglPartsTest : public RlglTest {
  protected:
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    // A kinematic bomb with a sphere collider at `at`.
    Bomb& AddBomb(Vec3 at) {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        engine::GameObject& o = world.CreateObject("Bomb");
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        // A kinematic body neither falls nor gets pushed by its own blast, so distances to the
        // bomb stay as the test set them.
        o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        return o.AddComponent<Bomb>();
    }
    // A floating box body (no gravity, no drag) at `at`.
    engine::Rigidbody& AddCrate(Vec3 at) {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        engine::GameObject& o = world.CreateObject("Crate");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        auto& body = o.AddComponent<engine::Rigidbody>();
        // Without gravity the crate rests in the air, so any speed measured later comes from the
        // blast.
        body.SetUseGravity(false);
        return body;
    }
    // A collider without a body is a fixed obstacle: it blocks the line of sight and does not
    // move.
    void AddWall(Vec3 at, Vec3 size) {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        engine::GameObject& o = world.CreateObject("Wall");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
    }
};

TEST_F(RlglPartsTest, BlastPushesBodiesInRangeAndInSightOnly) {
    Launch();
    Bomb& bomb = AddBomb({0, 1, 0});
    engine::Rigidbody& near = AddCrate({4, 1, 0});
    engine::Rigidbody& far = AddCrate({14, 1, 0});
    engine::Rigidbody& hidden = AddCrate({0, 1, 6});
    // The wall spans x -2 to 2 at z 3, between the bomb and the hidden crate at z 6. The line to
    // the near crate runs along z 0 and stays clear of it.
    AddWall({0, 1, 3}, {4, 3, 0.4f});
    // One frame before the blast lets the new bodies enter the physics scene, and one after it
    // turns the push into velocity.
    Run(kFrame);
    bomb.startExplosion(bomb.radius, 1.0f, bomb.power);
    Run(kFrame);
    EXPECT_GT(near.velocity().x, 0.5f) << "thrown away from the bomb";
    EXPECT_GT(near.velocity().y, 0.0f) << "and lifted";
    EXPECT_LT(glm::length(far.velocity()), 1e-4f) << "beyond the radius";
    EXPECT_LT(glm::length(hidden.velocity()), 1e-4f) << "behind the wall";
    EXPECT_EQ(bomb.explosions, 1);
}

TEST_F(RlglPartsTest, StrongerMultiplierThrowsHarder) {
    Launch();
    Bomb& bomb = AddBomb({0, 1, 0});
    engine::Rigidbody& a = AddCrate({4, 1, 0});
    Run(kFrame);
    bomb.startExplosion(10.0f, 1.0f, 8.0f);
    Run(kFrame);
    const float once = a.velocity().x;
    // Brings the crate to rest, so the second blast is measured alone and not on top of the first.
    a.SetVelocity({0, 0, 0});
    bomb.startExplosion(10.0f, 2.0f, 8.0f);
    Run(kFrame);
    // Twice the multiplier should give about twice the speed. The check asks for 1.5 times, since
    // the crate has drifted a little further from the bomb in between.
    EXPECT_GT(a.velocity().x, 1.5f * once);
}

TEST_F(RlglPartsTest, BlastThrowsAContestantsRagdollButNotOneOutOfRange) {
    Launch();
    BuildMatch();
    Bomb& bomb = AddBomb({0, 1, 0});
    PlayerBase& close = AddContestant(1, {3, 0, 0});
    PlayerBase& away = AddContestant(2, {20, 0, 0});
    Run(0.1);
    bomb.startExplosion(bomb.radius, 1.0f, bomb.power);
    // Read without running a frame: startExplosion itself makes the ragdoll go limp.
    EXPECT_TRUE(close.m_Ragdoll->isRagdolled());
    EXPECT_FALSE(away.m_Ragdoll->isRagdolled());
}

// RagdollHitForce is a static calculation, so this needs neither an engine nor the fixture.
TEST(RlglBombForce, RagdollHitForceFallsOffToAQuarter) {
    struct Case {
        float distance;
        float falloff;
    };
    // The falloff is 1 - distance / radius, held at 0.25 or more: 5 of 10 gives 0.5, 7.5 gives
    // 0.25, and 10, which would give 0, stays at 0.25.
    const Case cases[] = {
        {0.0f, 1.0f}, {5.0f, 0.5f}, {7.5f, 0.25f}, {10.0f, 0.25f}, {30.0f, 0.25f}};
    // The centre is away from the origin, so a force worked out from the position alone instead of
    // the offset would be noticed.
    const Vec3 centre{1, 0, 2};
    for (const Case& c : cases) {
        const Vec3 at = centre + Vec3{c.distance, 0, 0};
        const Vec3 hit = Bomb::RagdollHitForce(centre, at, 10.0f, 8.0f);
        EXPECT_NEAR(glm::length(hit), c.falloff * 8.0f, 1e-4f) << "at " << c.distance;
        EXPECT_GT(hit.y, 0.0f) << "the blast lifts, at " << c.distance;
        // At distance 0 there is no direction to push in and the force is pure lift, so x may be
        // exactly zero.
        EXPECT_GE(hit.x, 0.0f) << "and pushes away, at " << c.distance;
    }
    // Straight up the line from bomb to ragdoll plus a lift of falloff x force x 0.5.
    const Vec3 hit = Bomb::RagdollHitForce({0, 0, 0}, {5, 0, 0}, 10.0f, 8.0f);
    // With distance 5 and force 8 the lift is 0.5 x 8 x 0.5 = 2, so the direction is (5, 2, 0) and
    // the ratio 0.4. Scaling it to the length 4 leaves that ratio unchanged.
    EXPECT_NEAR(hit.y / hit.x, (0.5f * 8.0f * 0.5f) / 5.0f, 1e-4f);
}

TEST_F(RlglPartsTest, TapOnTheBombExplodesItAndATapBesideItDoesNot) {
    Launch();
    engine::World& world = running->world();
    {
        engine::World::AwakeBatch batch(world);
        // The tap is traced through the main camera, which is found by its tag. The test needs one
        // of its own because no match scene is built here.
        engine::GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 1, -8});
        cam.AddComponent<engine::Camera>();
    }
    Bomb& bomb = AddBomb({0, 1, 0});
    engine::Rigidbody& crate = AddCrate({3, 1, 0});
    Run(0.1);
    engine::Camera& camera = *engine::Camera::main();
    const Vec3 onScreen = camera.WorldToScreenPoint(bomb.transform().position());
    const Vec3 onCrate = camera.WorldToScreenPoint(crate.transform().position());
    // The wrong target comes first. After a blast the crate would have moved and this tap could no
    // longer serve as a control.
    script().Tap({onCrate.x, onCrate.y});
    Run(0.1);
    EXPECT_EQ(bomb.explosions, 0) << "the tap hit the crate, not the bomb";
    EXPECT_LT(glm::length(crate.velocity()), 1e-4f);
    script().Tap({onScreen.x, onScreen.y});
    Run(0.1);
    EXPECT_EQ(bomb.explosions, 1);
    EXPECT_GT(crate.velocity().x, 0.5f);
}

TEST_F(RlglPartsTest, BombFindsThePoolAndItsBodyWhenItStarts) {
    Launch();
    engine::RagdollExplosionPool* pool = nullptr;
    {
        engine::World::AwakeBatch batch(running->world());
        pool = &running->world().CreateObject("Pool").AddComponent<engine::RagdollExplosionPool>();
    }
    Bomb& bomb = AddBomb({0, 1, 0});
    Run(kFrame);
    // Neither reference is set by hand; the bomb looks both up in its first frame, so the pool has
    // to be in the world before then.
    EXPECT_EQ(bomb.pool.Get(), pool);
    EXPECT_EQ(bomb.body.Get(), bomb.GetComponent<engine::Rigidbody>());
}

TEST_F(RlglPartsTest, DestroyObjHidesOrDestroysAfterItsLifetime) {
    Launch();
    for (const bool isDisable : {true, false}) {
        // A Ref turns empty when its object is destroyed, which lets the test tell hidden from
        // destroyed. A plain pointer would be left dangling.
        engine::Ref<engine::GameObject> effect;
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& o = running->world().CreateObject("Effect");
            DestroyObj& d = o.AddComponent<DestroyObj>();
            d.lifeTime = 0.5f;
            d.isDisable = isDisable;
            effect = engine::Ref<engine::GameObject>(o);
        }
        Run(0.4);
        ASSERT_TRUE(effect) << "isDisable " << isDisable;
        EXPECT_TRUE(effect->activeSelf())
            << "still showing before its lifetime, isDisable " << isDisable;
        // Brings the total to 0.6 s, past the lifetime of 0.5 s.
        Run(0.2);
        if (isDisable) {
            ASSERT_TRUE(effect) << "hidden, not destroyed";
            EXPECT_FALSE(effect->activeSelf());
            // Shown again, it waits its lifetime again.
            effect->SetActive(true);
            Run(0.3);
            EXPECT_TRUE(effect->activeSelf());
            Run(0.3);
            EXPECT_FALSE(effect->activeSelf());
        } else {
            EXPECT_FALSE(effect) << "destroyed";
        }
    }
}

TEST_F(RlglPartsTest, GuardRowsGetACopyOnEveryChildButTheLastTwo) {
    Launch();
    running->templates().Register("ArmyTemplate", [](engine::World& w) -> engine::GameObject& {
        return w.CreateObject("Guard");  // copies are named after the template
    });
    const engine::Template guard = running->templates().Get("ArmyTemplate");
    // Covers the border of the rule: up to two children give no copies, 3 give one and 6 give
    // four.
    for (const int children : {0, 1, 2, 3, 6}) {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        engine::GameObject& rows = world.CreateObject("Rows");
        rows.transform().SetPosition({10, 0, 5});
        // The parent is turned so that local and world rotation differ; otherwise the rotation
        // check below could not tell which of them was copied.
        rows.transform().SetEulerAngles({0, 90, 0});
        // Each place has its own position, turn and scale, so a copy made from the wrong place is
        // noticed.
        for (int i = 0; i < children; ++i) {
            engine::GameObject& place = world.CreateObject("Place", &rows.transform());
            place.transform().SetLocalPosition(
                {static_cast<float>(i), 0, 2.0f * static_cast<float>(i)});
            place.transform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 0});
            place.transform().SetLocalScale(Vec3{1.0f + 0.1f * static_cast<float>(i)});
        }
        ChangeArmy& army = rows.AddComponent<ChangeArmy>();
        army.enemy = guard;
        const int expected = children > 2 ? children - 2 : 0;
        EXPECT_EQ(army.switchE(), expected) << children << " children";
        // Copies are appended behind the existing children, so the copy for place i is found at
        // index children + i.
        ASSERT_EQ(rows.transform().childCount(), children + expected) << "placeholders stay";
        for (int i = 0; i < expected; ++i) {
            const engine::Transform& place = *rows.transform().GetChild(i);
            const engine::Transform& copy = *rows.transform().GetChild(children + i);
            EXPECT_EQ(copy.gameObject().name(), "ArmyTemplate") << "a copy of the template";
            EXPECT_LT(glm::length(copy.position() - place.position()), 1e-4f);
            EXPECT_LT(glm::length(copy.localScale() - place.localScale()), 1e-5f);
            // A quaternion and its negative describe the same rotation, hence the absolute value.
            // Place 2 has a local turn of 30 degrees under a parent turned by 90, so its copy has
            // a local turn of 120.
            const float same = std::abs(glm::dot(copy.localRotation(), place.rotation()));
            EXPECT_NEAR(same, 1.0f, 1e-5f) << "local rotation = the place's world rotation";
        }
    }
}

TEST_F(RlglPartsTest, RagdollCompanionStepsTheBodyAsideWhileLimpAndBackAfter) {
    Launch();
    engine::World& world = running->world();
    ThirPersonRagdollUser* user = nullptr;
    engine::Ragdoll* ragdoll = nullptr;
    {
        engine::World::AwakeBatch batch(world);
        engine::GameObject& root = world.CreateObject("Walker");
        root.AddComponent<engine::Rigidbody>();
        root.AddComponent<engine::CapsuleCollider>().SetCenter({0, 0.9f, 0});
        engine::GameObject& model =
            engine::HumanoidRig::Build(world, &root.transform(), engine::HumanoidLook{}, "Model");
        ragdoll = &model.AddComponent<engine::Ragdoll>();
        ragdoll->SetBones(HumanoidRagdollBones(*model.GetComponent<engine::HumanoidRig>()));
        // The companion sits on the root next to the body and the capsule, while the ragdoll is on
        // the child model. None of them is handed over; it finds them itself.
        user = &root.AddComponent<ThirPersonRagdollUser>();
    }
    Run(0.1);
    ASSERT_TRUE(user->body);
    ASSERT_TRUE(user->collider);
    EXPECT_TRUE(user->body->freezeRotation());
    ragdoll->StartRagdoll(nullptr, {0, 0, -5});
    // Checked without a frame in between: the capsule has to step aside at once, or it would
    // collide with the bones that start to fall inside it.
    EXPECT_TRUE(user->body->isKinematic());
    EXPECT_FALSE(user->body->detectCollisions());
    EXPECT_FALSE(user->collider->enabled());
    Run(0.5);
    ragdoll->BlendToAnimation(0.2f);
    // The blend takes 0.2 s, and until it is over the bones are not yet back under the animation.
    // The body comes back after that, which the following 0.5 s cover.
    EXPECT_TRUE(user->body->isKinematic()) << "still blending back";
    Run(0.5);
    EXPECT_FALSE(user->body->isKinematic());
    EXPECT_TRUE(user->body->detectCollisions());
    EXPECT_TRUE(user->collider->enabled());
}

}  // namespace
}  // namespace game::test

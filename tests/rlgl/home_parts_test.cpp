// The home-screen parts: the camera rig's screen fit and glide, the home figures' animator
// parameters and the one-finger walker.

#include "tests/rlgl/rlgl_fixture.h"

#include "minigames/red_light_green_light/cam_follower.h"
#include "minigames/red_light_green_light/char_movement.h"
#include "minigames/red_light_green_light/home_players.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace game::test {
namespace {

using engine::Vec3;

TEST(RlglCamFit, TallScreensPullTheCameraBack) {
    struct Case {
        int width, height;
        float scale;
    };
    // Above a height-to-width ratio of about 1.789 the scale grows by 0.4 for each unit of ratio;
    // below it the scale stays 1. 1080 x 2340 is 2.1667, which is 0.3778 over, giving 1 + 0.1511 =
    // 1.151. 16:9 is 1.7778 and stays just under the limit. A width of zero must give 1 and not a
    // division by zero.
    const Case cases[] = {
        {1080, 1920, 1.0f},                                         // 16:9 keeps its place
        {540, 960, 1.0f},                                           // the same shape, smaller
        {1080, 1080, 1.0f},                                         // wider than 16:9
        {1080, 2340, 1.0f + 0.4f * (2340.0f / 1080 - 1.7888889f)},  // 19.5:9
        {1080, 2400, 1.0f + 0.4f * (2400.0f / 1080 - 1.7888889f)},  // 20:9
        {0, 1920, 1.0f},                                            // no screen yet
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(camFollower::ScreenFitScale(c.width, c.height), c.scale, 1e-5f)
            << c.width << "x" << c.height;
    }
    const float tall = camFollower::ScreenFitScale(1080, 2340);
    EXPECT_GT(tall, 1.14f);
    EXPECT_LT(tall, 1.16f) << "19.5:9 moves out by about 15 per cent";
}

// The fraction is 20 times the frame time, held at 1: 1/60 s gives 1/3, 1/20 s gives exactly 1,
// and 0.25 s would give 5 without the limit. At 1 the rig lands on its target; anything more would
// carry it past.
TEST(RlglCamFit, GlideFractionNeverOvershoots) {
    EXPECT_NEAR(camFollower::GlideFraction(1.0f / 60.0f), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(camFollower::GlideFraction(1.0f / 90.0f), 2.0f / 9.0f, 1e-6f);
    EXPECT_EQ(camFollower::GlideFraction(1.0f / 20.0f), 1.0f);
    EXPECT_EQ(camFollower::GlideFraction(0.25f), 1.0f) << "4 fps would have gone 5 times past";
    EXPECT_EQ(camFollower::GlideFraction(0.0f), 0.0f);
}

class RlglHomePartsTest : public RlglTest {
  protected:
    // The screen size is global and one test changes it, so it is put back for whatever runs next.
    void TearDown() override {
        engine::Screen::Set(540, 960);
        RlglTest::TearDown();
    }

    // A rig at the home pose with its camera 6 units behind it, the player's figure and the
    // two home-screen parts the glide hides.
    void BuildRig() {
        // Needs a running game, so Launch comes first. The world owns all that is made here, and
        // the raw pointers kept in the fixture die with `running`.
        engine::World& world = running->world();
        // The batch stays open until the method returns, so it spans all the wiring below, where
        // references are filled in after their components have been added.
        engine::World::AwakeBatch batch(world);
        engine::GameObject& rigObject = world.CreateObject("CamRig");
        rigObject.transform().SetLocalPosition(home);
        // The rig starts at the first pose, with the same place and pitch as localPosition_1 and
        // angle_1, so its first frames have nowhere to glide. The yaw of 180 is in neither pose
        // and has to survive a glide.
        rigObject.transform().SetLocalEulerAngles({12, 180, 0});
        engine::GameObject& camObject = world.CreateObject("Main Camera", &rigObject.transform());
        // The camera's distance is its local z under the rig. The screen fit changes this offset,
        // while the glide moves the rig itself.
        camObject.transform().SetLocalPosition({0, 0, -6});
        auto& camera = camObject.AddComponent<engine::Camera>();
        engine::GameObject& figure = world.CreateObject("Figure");
        auto& animator =
            figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        player = &figure.AddComponent<MyPlayer_Home>();
        player->animator = engine::Ref<engine::Animator>(animator);
        piggy = &world.CreateObject("PiggyBank");
        skin = &world.CreateObject("Btn_Skin");
        rig = &rigObject.AddComponent<camFollower>();
        rig->_camera = engine::Ref<engine::Camera>(camera);
        // Pose 1 is the home view and pose 2 the skin view; each is a local position and a pitch.
        rig->localPosition_1 = home;
        rig->angle_1 = 12;
        rig->localPosition_2 = skinPose;
        rig->angle_2 = 6;
        rig->homePlayer = engine::Ref<MyPlayer_Home>(player);
        rig->txt_PiggyBank = engine::Ref<engine::GameObject>(piggy);
        rig->obj_BtnSkin = engine::Ref<engine::GameObject>(skin);
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i)
            running->Frame(dt);
    }
    Vec3 RigPosition() const { return rig->transform().localPosition(); }
    // How much of the straight way from home to the skin pose is done: 0 at home, 1 at a distance
    // equal to the skin pose's. It measures distance from home only, so a rig off the line could
    // also read 1; the resting checks compare positions instead.
    float Covered() const {
        return glm::length(RigPosition() - home) / glm::length(skinPose - home);
    }

    const Vec3 home{0, 1.05f, 0};
    const Vec3 skinPose{0.45f, 0.95f, -2.6f};
    camFollower* rig = nullptr;
    MyPlayer_Home* player = nullptr;
    engine::GameObject* piggy = nullptr;
    engine::GameObject* skin = nullptr;
};

TEST_F(RlglHomePartsTest, ScreenFitKeeps16By9AndPullsBackOnA19And5By9Screen) {
    struct Case {
        int width, height;
        float distance;
    };
    const Case cases[] = {{1080, 1920, 6.0f},
                          {1080, 2340, 6.0f * camFollower::ScreenFitScale(1080, 2340)}};
    for (const Case& c : cases) {
        // Each case gets a game of its own. The screen is set before the rig is built, so the
        // rig's first frame already sees the new shape.
        Launch();
        engine::Screen::Set(c.width, c.height);
        BuildRig();
        Frames(1, 1.0 / 60.0);
        const Vec3 local = rig->_camera->transform().localPosition();
        // The camera sits on the negative z side, so pulling back makes z smaller: for 1080 x 2340
        // it is -6 * 1.151, about -6.91.
        EXPECT_NEAR(local.z, -c.distance, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(local.x, 0.0f, 1e-5f);
        EXPECT_EQ(camFollower::Instance.Get(), rig);
        // Ends this game before the next Launch. From here on `rig` and the other fixture pointers
        // dangle until BuildRig sets them again.
        running.reset();
    }
}

TEST_F(RlglHomePartsTest, GlideCoversNearlyAllTheWayInTenFramesAndRestsOnTheTarget) {
    Launch();
    BuildRig();
    Frames(2, 1.0 / 60.0);
    EXPECT_EQ(rig->state, camFollower::kStateRest) << "it starts at the home pose";
    // Writing the state is what starts a glide; there is no separate call for it.
    rig->state = camFollower::kStateSkin;
    Frames(10, 1.0 / 60.0);
    // Each frame at 1/60 s covers a third of what is left, so (2/3)^10 = 0.017 of the way remains
    // after ten and about 0.983 is covered.
    EXPECT_NEAR(Covered(), 1.0f - std::pow(2.0f / 3.0f, 10.0f), 0.01f);
    EXPECT_EQ(rig->state, camFollower::kStateSkin) << "still on its way";
    // The limit of 120 frames lets a rig that does not settle fail the next check and not hang the
    // test.
    for (int i = 0; i < 120 && rig->state != camFollower::kStateRest; ++i)
        Frames(1, 1.0 / 60.0);
    EXPECT_EQ(rig->state, camFollower::kStateRest);
    // Shrinking the gap by a third each time would not reach the target by itself, so coming to
    // rest has to include a final step onto it.
    EXPECT_LT(glm::length(RigPosition() - skinPose), 1e-5f) << "exactly on the target";
    const Vec3 euler = rig->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 6.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 180.0f, 1e-3f) << "the yaw is kept";
}

TEST_F(RlglHomePartsTest, SlowFramesDoNotOvershoot) {
    Launch();
    BuildRig();
    Frames(1, 1.0 / 60.0);
    rig->state = camFollower::kStateSkin;
    // 20 * 0.2 = 4 is held at 1, so this single frame covers the whole way and also brings the rig
    // to rest.
    Frames(1, 0.2);
    EXPECT_LT(glm::length(RigPosition() - skinPose), 1e-5f);
    EXPECT_EQ(rig->state, camFollower::kStateRest);
}

TEST_F(RlglHomePartsTest, SkinPoseDancesAndHidesTheHomePartsHomePoseBringsThemBack) {
    Launch();
    BuildRig();
    Frames(2, 1.0 / 60.0);
    engine::Animator& animator = *player->animator;
    EXPECT_EQ(player->ani_Apply, Ani_State::Idle);
    rig->state = camFollower::kStateSkin;
    // Three frames leave (2/3)^3, about 30 per cent, of the glide to go, so hiding the parts and
    // starting the dance must not wait for arrival.
    Frames(3, 1.0 / 60.0);
    EXPECT_FALSE(piggy->activeSelf());
    EXPECT_FALSE(skin->activeSelf());
    EXPECT_EQ(player->ani_Apply, Ani_State::Dance);
    EXPECT_TRUE(animator.GetBool("Dance"));
    EXPECT_FALSE(animator.GetBool("Idle"));
    // Sent home in the middle of the glide, before the skin pose was reached; the way back has to
    // work from there too.
    rig->state = camFollower::kStateHome;
    Frames(3, 1.0 / 60.0);
    EXPECT_TRUE(piggy->activeSelf());
    EXPECT_TRUE(skin->activeSelf());
    EXPECT_EQ(player->ani_Apply, Ani_State::Idle);
    // Both flags are checked, since setting the new state without clearing the old one would leave
    // the animator with two.
    EXPECT_TRUE(animator.GetBool("Idle"));
    EXPECT_FALSE(animator.GetBool("Dance"));
}

TEST_F(RlglHomePartsTest, HomePlayerAppliesStatesWithTheStartStanceRule) {
    Launch();
    BuildMatch();
    // The pose comes from the doll's turn, counted round in tens from 1: 13 gives 13 % 10 + 1 = 4,
    // the number the second case expects.
    doll->turn = 13;
    struct Case {
        // `applied` is the state the figure is in beforehand, `wanted` the one then asked for, and
        // `result` the one it ends in. The first case is the exception to learn: a figure in
        // Idle_InGame that is asked for Pose_InGame stays as it is, and its pose number stays 0.
        Ani_State applied, wanted, result;
        int pose;
    };
    const Case cases[] = {
        {Ani_State::Idle_InGame, Ani_State::Pose_InGame, Ani_State::Idle_InGame, 0},
        {Ani_State::Run, Ani_State::Pose_InGame, Ani_State::Pose_InGame, 4},
        {Ani_State::Idle, Ani_State::Dance, Ani_State::Dance, 0},
        {Ani_State::Dance, Ani_State::Run, Ani_State::Run, 0},
    };
    for (const Case& c : cases) {
        engine::World::AwakeBatch batch(running->world());
        engine::GameObject& figure = running->world().CreateObject("Figure");
        auto& animator =
            figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        MyPlayer_Home& p = figure.AddComponent<MyPlayer_Home>();
        p.animator = engine::Ref<engine::Animator>(animator);
        p.ani = c.applied;
        // The first call brings the figure into its starting state, the second makes the change
        // under test. Both are called directly, so no frame has to run between them.
        p.ReloadAnimation();
        p.ani = c.wanted;
        p.ReloadAnimation();
        const int k = static_cast<int>(c.wanted);
        EXPECT_EQ(p.ani_Apply, c.result) << "case " << k;
        EXPECT_EQ(animator.GetInteger("Pose_InGame"), c.pose) << "case " << k;
        // Each flag is compared with the result and not just the one that should be on, so a flag
        // left over from the first state shows up. After Pose_InGame all four are off and the
        // number alone carries the pose.
        EXPECT_EQ(animator.GetBool("Idle_InGame"), c.result == Ani_State::Idle_InGame);
        EXPECT_EQ(animator.GetBool("Dance"), c.result == Ani_State::Dance);
        EXPECT_EQ(animator.GetBool("Run"), c.result == Ani_State::Run);
        EXPECT_EQ(animator.GetBool("Idle"), c.result == Ani_State::Idle);
    }
    EXPECT_EQ(MyPlayer_Home::PoseNumber(0), 1);
    EXPECT_EQ(MyPlayer_Home::PoseNumber(9), 10);
    // The tenth turn wraps round: pose numbers run from 1 to 10 and 0 is not among them.
    EXPECT_EQ(MyPlayer_Home::PoseNumber(10), 1);
}

TEST_F(RlglHomePartsTest, HomeContestantsTakeTheirHomePoseAndDefaultAnimPlaysOnEnable) {
    Launch();
    engine::World& world = running->world();
    AIPlayer_Home* ai = nullptr;
    PlayDefaultAnim* dance = nullptr;
    {
        engine::World::AwakeBatch batch(world);
        engine::GameObject& a = world.CreateObject("AI");
        auto& animator = a.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        ai = &a.AddComponent<AIPlayer_Home>();
        ai->animator = engine::Ref<engine::Animator>(animator);
        ai->idChar = 7;
        ai->idPose = 6;
        engine::GameObject& d = world.CreateObject("Dancer");
        auto& other = d.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        dance = &d.AddComponent<PlayDefaultAnim>();
        dance->anim = engine::Ref<engine::Animator>(other);
        dance->animDefault = "Dance";
        // Switched off inside the batch, so the frame below runs with the dancer disabled and must
        // not start its animation.
        d.SetActive(false);
    }
    Run(kFrame);
    // The id set to 7 above does not survive the start, while the pose id of 6 goes to the
    // animator unchanged.
    EXPECT_EQ(ai->idChar, 1);
    EXPECT_EQ(ai->animator->GetInteger("Pose_InHome"), 6);
    EXPECT_FALSE(dance->anim->IsInState("Dance"));
    dance->gameObject().SetActive(true);
    // No frame runs after SetActive, so the animation has to start within the enabling itself.
    EXPECT_TRUE(dance->anim->IsInState("Dance"));
    // Moves the animator off Dance first; otherwise the last check would pass even if enabling
    // again did nothing.
    dance->anim->Play("Idle");
    dance->gameObject().SetActive(false);
    dance->gameObject().SetActive(true);
    EXPECT_TRUE(dance->anim->IsInState("Dance")) << "every enabling plays it again";
}

TEST_F(RlglHomePartsTest, WalkerSpeedDoesNotDependOnTheFrameRate) {
    Launch();
    // The two frame times differ by a factor of three, so a velocity that was multiplied by the
    // frame time would be wrong in at least one pass.
    for (const double dt : {1.0 / 30.0, 1.0 / 90.0}) {
        CharMovement* walker = nullptr;
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& o = running->world().CreateObject("Walker");
            // A yaw of 90 turns the object's forward from +z to +x, so walking forward shows as
            // v.x = 2.5 and v.z = 0, and moving along the world's z would be caught.
            o.transform().SetEulerAngles({0, 90, 0});
            auto& body = o.AddComponent<engine::Rigidbody>();
            // With gravity off, falling adds nothing to the body's velocity.
            body.SetUseGravity(false);
            engine::GameObject& model = running->world().CreateObject("Model", &o.transform());
            // The one Animator sits on the child model, and walker->animator is not assigned here
            // although it is read below: the walker has to fill it in itself.
            model.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
            walker = &o.AddComponent<CharMovement>();
            walker->rigid = engine::Ref<engine::Rigidbody>(body);
            walker->tran_Rotate = engine::Ref<engine::GameObject>(model);
            walker->moveSpeed = 2.5f;
        }
        // The finger is held on one spot without dragging, so a plain hold must be enough to walk.
        running->Get<engine::ScriptedInput>()->Hold({270, 300});
        Frames(3, dt);
        const Vec3 v = walker->rigid->velocity();
        EXPECT_NEAR(v.x, 2.5f, 1e-3f) << "along the object's own forward, dt " << dt;
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        EXPECT_TRUE(walker->isWalking);
        EXPECT_TRUE(walker->animator->GetBool("Walk"));
        // Ends the touch, which also keeps it from carrying over into the next pass.
        running->Get<engine::ScriptedInput>()->Release();
        Frames(2, dt);
        EXPECT_FALSE(walker->isWalking);
        EXPECT_FALSE(walker->animator->GetBool("Walk"));
        // The walker is removed and one more frame run before the next pass builds its own, so two
        // walkers do not answer the same finger.
        running->world().Destroy(walker->gameObject());
        Frames(1, dt);
    }
}

}  // namespace
}  // namespace game::test

// The real home scene with the mini-game's figures and camera rig hooked in.

#include <cstdlib>
#include <string>

#include "tests/home/home_fixture.h"
#include "tests/support/offscreen_renderer.h"

#include "common/humanoid_setup.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

#include "minigames/red_light_green_light/cam_follower.h"
#include "minigames/red_light_green_light/home_parts.h"
#include "minigames/red_light_green_light/home_players.h"
#include "platform/anim/animator.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_stage.h"
#include "shell/skins/register_skins.h"

namespace game::test {
namespace {

using engine::Vec3;

// Each test starts the home screen itself with LaunchToHome, after setting the save or the screen
// size it needs. SetUp has to register the parts before that launch, because the stage is dressed
// while the scene is being built.
class RlglHomeSceneTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        RegisterRedLightHomeParts();
        RegisterRedLightHomeParts();  // a second call adds nothing
    }
    void TearDown() override {
        HomeTest::TearDown();
        // The screen size is static and outlives the fixture. Tests here switch to sizes such as
        // 390x844 and 1080x2340, so the reference size is put back for whichever test runs next.
        engine::Screen::Set(540, 960);
    }
    // Looks the rig up through the form on each call, so it follows a relaunch. Call it after
    // LaunchToHome, when the form exists.
    camFollower& Rig() {
        camFollower* rig = HomeForm()->camFollower->GetComponent<camFollower>();
        EXPECT_NE(rig, nullptr);
        return *rig;
    }
};

TEST_F(RlglHomeSceneTest, HookDressesTheStageOnce) {
    EXPECT_EQ(HomeStageHooks().size(), 1u);
    saved.level = 0;
    LaunchToHome();
    Form_Home& home = *HomeForm();
    ASSERT_TRUE(home.myPlayerHome);
    MyPlayer_Home* player = home.myPlayerHome->GetComponent<MyPlayer_Home>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->idChar, 0);
    EXPECT_EQ(player->ani_Apply, Ani_State::Idle);
    EXPECT_TRUE(player->animator->GetBool("Idle"));
    ASSERT_FALSE(home.listAIPlayer.empty());
    for (std::size_t i = 0; i < home.listAIPlayer.size(); ++i) {
        AIPlayer_Home* ai = home.listAIPlayer[i]->GetComponent<AIPlayer_Home>();
        ASSERT_NE(ai, nullptr) << "contestant " << i;
        // Poses run from 1 to 10 and then repeat: index 0 gets pose 1, index 9 gets pose 10 and
        // index 10 gets pose 1 again.
        EXPECT_EQ(ai->idPose, 1 + static_cast<int>(i) % 10);
        EXPECT_EQ(ai->animator->GetInteger("Pose_InHome"), ai->idPose);
    }
    // The static instance and the component found through the form have to be the same object, or
    // code using one would steer a different rig from the other.
    EXPECT_EQ(&Rig(), camFollower::Instance.Get());
    EXPECT_EQ(Rig().state, camFollower::kStateRest);
}

TEST_F(RlglHomeSceneTest, CameraKeepsTheStagesViewOn16By9AndGlidesToTheSkinPoseAndBack) {
    engine::Screen::Set(540, 960);
    LaunchToHome();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The stage's own camera place, kept by the rig on a 16:9 screen.
    EXPECT_LT(glm::length(camera->transform().position() - kStageCamera), 1e-3f);
    // Both points are taken before the glide, as the measure for how close the skin pose comes and
    // for the exact return at the end.
    const Vec3 homeView = camera->transform().position();
    const Vec3 figure = HomeForm()->myPlayerHome->transform().position();

    // Writing the state is the whole request. The rig picks it up while frames run, glides, and
    // sets itself back to rest on arrival, which is why the next check expects kStateRest and not
    // kStateSkin.
    Rig().state = camFollower::kStateSkin;
    Run(1.0);
    EXPECT_EQ(Rig().state, camFollower::kStateRest);
    EXPECT_LT(glm::length(camera->transform().position() - figure),
              glm::length(homeView - figure) - 1.5f)
        << "the skin pose comes closer to the player";
    // The same state change also drives the rest of the screen: the skin button and the piggy bank
    // text go away and the player starts to dance. The way home has to undo the hiding.
    EXPECT_FALSE(HomeForm()->obj_BtnSkin->activeSelf());
    EXPECT_FALSE(HomeForm()->txt_PiggyBank->gameObject().activeInHierarchy());
    EXPECT_EQ(HomeForm()->myPlayerHome->GetComponent<MyPlayer_Home>()->ani_Apply, Ani_State::Dance);

    Rig().state = camFollower::kStateHome;
    Run(1.0);
    EXPECT_LT(glm::length(camera->transform().position() - homeView), 1e-3f);
    EXPECT_TRUE(HomeForm()->obj_BtnSkin->activeSelf());
    EXPECT_TRUE(HomeForm()->txt_PiggyBank->gameObject().activeInHierarchy());
}

// The lowest and highest screen rows the player's figure covers over `seconds` of its dance.
struct Span {
    float bottom = 1e9f, top = -1e9f;
};

// Measures the figure by projecting the corners of its mesh bounds to the screen while it dances,
// then compares the extremes with the edges of the two UI rectangles.
TEST_F(RlglHomeSceneTest, TheSkinViewFramesTheWholeFigureBetweenTheCounterAndThePanel) {
    struct Size {
        int width, height;
    };
    // The reference screen, a taller and a wider one.
    for (const Size size : {Size{540, 960}, Size{390, 844}, Size{600, 960}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::Set(size.width, size.height);
        // Has to be assigned before LaunchToHome. It is set again on each pass because a pass ends
        // with a full TearDown and SetUp.
        beforeUi = [](engine::Engine& e) {
            RegisterSkinsPopup(e);
            InstallHumanoidVisuals();  // the figure's meshes, to measure
        };
        LaunchToHome();
        Form_Home& home = *HomeForm();
        home.Btn_Skin();
        Run(1.0);  // the glide
        engine::GameObject* panel = running->world().Find("Panel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        ASSERT_TRUE(home.obj_Gold);
        // Screen y grows upward and a rectangle's y is its lower edge, so the panel's top is y
        // plus height while the counter's bottom is plain y.
        const float panelTop = panel->GetComponent<engine::RectTransform>()->GetWorldRect().y +
                               panel->GetComponent<engine::RectTransform>()->GetWorldRect().height;
        const float counterBottom =
            home.obj_Gold->GetComponent<engine::RectTransform>()->GetWorldRect().y;
        const engine::Camera& camera = *engine::Camera::main();
        std::vector<engine::MeshRenderer*> parts;
        home.myPlayerHome->GetComponentsInChildren(parts);
        // Without any parts the span would keep its inverted start values, and the two edge checks
        // below would pass without having measured anything.
        ASSERT_GT(parts.size(), 10u);
        Span span;
        // 44 samples of 0.05 s make 2.2 s, so one loop of the dance lasts about 1.1 s and each
        // part of it is sampled twice.
        for (int sample = 0; sample < 44; ++sample) {  // two loops of the dance
            Run(0.05);
            for (const engine::MeshRenderer* part : parts) {
                // Parts without a material, or with a blended first material, do not count towards
                // the figure's outline.
                if (part->materials().empty() || part->materials()[0].IsBlended()) continue;
                const engine::Mat4& model = part->transform().localToWorldMatrix();
                const engine::Bounds& b = part->mesh()->bounds();
                // The three low bits of the index choose the sign on x, y and z: corner 5 is
                // binary 101 and gives (+1, -1, +1). A box encloses its mesh, so if the corners
                // fit on the screen, the figure does too.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 local =
                        b.center + b.extents * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                    corner & 4 ? 1 : -1);
                    const float y =
                        camera.WorldToScreenPoint(Vec3(model * engine::Vec4(local, 1))).y;
                    span.bottom = std::min(span.bottom, y);
                    span.top = std::max(span.top, y);
                }
            }
        }
        EXPECT_LT(span.top, counterBottom) << "the hair stays below the gold counter";
        EXPECT_GT(span.bottom, panelTop) << "the feet stay above the panel";
        // And the figure is not lost in the middle: it fills most of the room between them.
        EXPECT_GT(span.top - span.bottom, 0.6f * (counterBottom - panelTop));
        // A fresh scene for the next size. The calls stay balanced, as the last SetUp is matched
        // by the framework's own TearDown. TearDown also resets the screen, so the size has to be
        // set at the top of each pass.
        TearDown();
        SetUp();
    }
}

TEST_F(RlglHomeSceneTest, TallScreenPullsTheCameraBackAlongItsView) {
    engine::Screen::Set(1080, 2340);
    LaunchToHome();
    // The point the camera distance is measured from, 1.05 above the ground. Both vectors start
    // here, so their lengths can be compared as a plain ratio.
    const Vec3 pivot{0, 1.05f, 0};
    const Vec3 base = kStageCamera - pivot;
    const Vec3 at = engine::Camera::main()->transform().position() - pivot;
    EXPECT_NEAR(glm::length(at) / glm::length(base), camFollower::ScreenFitScale(1080, 2340),
                1e-3f);
    // The dot product of two unit vectors is 1 when they point the same way; this tolerance allows
    // a little under one degree. Together with the length check it proves a pure pull back, with
    // no shift sideways.
    EXPECT_NEAR(glm::dot(glm::normalize(at), glm::normalize(base)), 1.0f, 1e-4f) << "same view";
}

}  // namespace
}  // namespace game::test

// The candy scene with the shell's own end-of-game and revive popups and ad stand-ins: the
// careless player breaks the candy, revives once by a rewarded ad, breaks it again and gives
// up, as a person would by pressing the popups' buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "minigames/candy_carving/module.h"
#include "minigames/candy_carving/tach_keo.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/minigame_session.h"
#include "shell/popups.h"
#include "shell/popups/register_popups.h"
#include "shell/scene_manager.h"
#include "shell/shell_scenes.h"
#include "tests/support/shell_harness.h"

namespace game::test {
namespace {

using Controller = Dorvak_GameController_TachKeo;
constexpr double kFrame = 1.0 / 90.0;

class CandyWithShellPopups : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = MakeTempDataDir("sd-candy-shell");
        engine::Random::Global().Seed(9);
        engine::Screen::Set(540, 960);
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, FastServiceSettings(), true);
        engine::PhysicsWorld::Install(*running);
        engine::AnimationSystem::Install(*running);
        engine::RegisterHumanoidClips();
        engine::UiSystem::Install(*running);
        RegisterShellPopups(*running);
        {
            // The run-long managers as the start-up scene makes them, ads included.
            engine::World::AwakeBatch batch(running->world());
            BuildRunLongManagers(running->world());
            running->world()
                .Find("GameManager")
                ->GetComponent<GameManager>()
                ->isFirstOpen_FormHome = true;
        }
        Run(1.0);  // the ads load
        const MiniGameModule modules[] = {MiniGameModule_candy_carving()};
        RegisterMiniGames(*running, modules, Pilot::Careless);
        ASSERT_TRUE(running->LoadSceneNow("Tachkeo_reskin"));
        running->Frame(kFrame);
    }
    void TearDown() override {
        running.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            running->Frame(kFrame);
    }
    template <typename Done>
    bool RunUntil(Done done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (done()) return true;
            running->Frame(kFrame);
        }
        return done();
    }
    static bool Open(const engine::Ref<PopupReviveBase>& popup) {
        return popup && popup->gameObject().activeInHierarchy();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

TEST_F(CandyWithShellPopups, ReviveByAnAdThenGiveUp) {
    SceneManager& nav = *SceneManager::ins;
    ASSERT_TRUE(RunUntil([&] { return Open(nav.popup_Revive); }, 20.0)) << "the candy broke";
    Run(0.6);  // the popup settles
    EXPECT_TRUE(Controller::isEnd);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup pauses the game";
    const int frozen = CountDownv2::temp;
    Run(1.0);
    EXPECT_EQ(CountDownv2::temp, frozen);

    running->Get<engine::ScriptedInput>()->ClickElement("BtnRevive");
    // The rewarded ad plays in real time; frames go on meanwhile.
    ASSERT_TRUE(RunUntil([&] { return !Open(nav.popup_Revive); }, 3000.0)) << "the ad plays";
    Run(0.2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Controller::isEnd) << "revived";
    EXPECT_TRUE(Controller::canShowRev);
    EXPECT_EQ(nav.session().revives(), 1);
    EXPECT_FALSE(nav.session().decided());

    // The careless player breaks it again; this time the player gives up.
    ASSERT_TRUE(RunUntil([&] { return Open(nav.popup_Revive); }, 20.0));
    Run(0.6);
    running->Get<engine::ScriptedInput>()->ClickElement("BtnLoseIt");
    ASSERT_TRUE(RunUntil([&] { return nav.session().decided(); }, 3000.0));
    EXPECT_EQ(nav.session().outcome(), MiniGameOutcome::Lost);
    Run(0.3);
    EXPECT_TRUE(Controller::ins->crumbled());
    EXPECT_FALSE(Controller::isWin);
}

}  // namespace
}  // namespace game::test

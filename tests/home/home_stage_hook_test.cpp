// The home stage's extension hooks: called once per build with what the stage made.

#include "home_fixture.h"

#include "platform/render/camera.h"
#include "shell/home/home_stage.h"

namespace game::test {
namespace {

// The hook list outlives a single test, and the lambdas here capture locals by reference. Clearing
// it after the base class has shut down keeps later launches from calling into variables that are
// gone.
class HomeStageHookTest : public HomeTest {
  protected:
    void TearDown() override {
        HomeTest::TearDown();
        HomeStageHooks().clear();
    }
};

TEST_F(HomeStageHookTest, HooksSeeTheBuiltStageInOrder) {
    std::vector<int> calls;
    HomeStageParts seen;
    HomeStageHooks().push_back([&](engine::World&, const HomeStageParts& parts) {
        calls.push_back(1);
        seen = parts;
    });
    HomeStageHooks().push_back([&](engine::World&, const HomeStageParts&) { calls.push_back(2); });
    HomeStageHooks().push_back(nullptr);  // an empty slot is skipped
    LaunchToHome();
    Form_Home& home = *HomeForm();
    // Exact equality covers the order, a single call for each hook, and the empty slot neither
    // ending the loop nor being called.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen.form, &home);
    EXPECT_EQ(seen.player, home.myPlayerHome.Get());
    ASSERT_EQ(seen.contestants.size(), home.listAIPlayer.size());
    for (std::size_t i = 0; i < seen.contestants.size(); ++i) {
        // Hooks get the contestants in the form's own order, so an index means the same figure in
        // both lists.
        EXPECT_EQ(seen.contestants[i], home.listAIPlayer[i].Get());
    }
    ASSERT_NE(seen.camera, nullptr);
    EXPECT_EQ(seen.camera->GetComponent<engine::Camera>(), engine::Camera::main());
}

}  // namespace
}  // namespace game::test

/*
 * Loads scenes by name or index and instantiates templates, checking what is destroyed, what
 * survives and when new objects wake. Registered builders fill a scene with journalled objects, so
 * the log shows old teardown against new wake-up. LoadSceneNow takes effect within the call, while
 * LoadScene only requests a switch that a later frame carries out. The tests therefore run frames
 * between a request and its checks.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_registry.h"
#include "tests/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        // Registration order sets the index: First is 0 and Second is 1, which the load by index
        // relies on.
        engine.scenes().Register("First", [this](World& w) {
            w.CreateObject("first-a").AddComponent<Journal>(log, "1a").logUpdates = false;
            w.CreateObject("first-b").AddComponent<Journal>(log, "1b").logUpdates = false;
        });
        engine.scenes().Register("Second", [this](World& w) {
            w.CreateObject("second-a").AddComponent<Journal>(log, "2a").logUpdates = false;
            w.CreateObject("second-b").AddComponent<Journal>(log, "2b").logUpdates = false;
        });
    }
};

TEST_F(SceneTest, SwitchHappensLaterAndOldDestroysPrecedeNewAwakes) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    RunFrames(1);
    log.clear();

    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_EQ(engine.activeSceneName(), "First") << "a load never happens inside the call";
    EXPECT_TRUE(log.empty());
    RunFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    // Separate roots are torn down one at a time, each disabled and destroyed before the next. No
    // Start appears yet: the new objects wake in the switching frame and start in the following
    // one.
    EXPECT_THAT(log, ElementsAre("1a:OnDisable", "1a:OnDestroy", "1b:OnDisable", "1b:OnDestroy",
                                 "2a:Awake", "2a:OnEnable", "2b:Awake", "2b:OnEnable"));
    RunFrames(1);
    EXPECT_EQ(log.back(), "2b:Start");
}

TEST_F(SceneTest, PersistentObjectsSurviveAndStayFindable) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    GameObject& manager = world().CreateObject("manager");
    GameObject& child = world().CreateObject("child", &manager.transform());
    // Called on the child, yet its root, manager, must end up in the persistent scene too.
    world().DontDestroyOnLoad(child);  // applies to the whole tree
    Ref<GameObject> ref(manager);
    engine.LoadScene("Second");
    RunFrames(2);
    EXPECT_TRUE(ref);
    EXPECT_EQ(world().Find("child"), &child);
    EXPECT_EQ(world().Find("first-a"), nullptr);
    EXPECT_EQ(&manager.scene(), &world().persistentScene());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    Log::Capture capture;
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // Frames run after the refused load to show that no switch was left pending.
    RunFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "First");
    EXPECT_TRUE(capture.Contains("Nowhere"));
    EXPECT_EQ(engine.scenes().IndexOf("Second"), 1);
    EXPECT_TRUE(engine.LoadScene(1));
    RunFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "Second");
}

// Records the speed visible at the moment of Awake. The -1 start value tells a component that
// never woke from one that woke with the default speed of 0.
class Wired : public Behaviour {
  public:
    void Awake() override { speedSeenInAwake = speed; }
    float speed = 0;
    float speedSeenInAwake = -1;
};

TEST_F(SceneTest, InstantiateWakesTheCopyAfterItsBuilderWiredIt) {
    engine.templates().Register("Runner", [](World& w) -> GameObject& {
        GameObject& go = w.CreateObject("built");
        // The speed is set after AddComponent returns. If the component woke at once, as it does
        // outside a batch, Awake would see 0, so waking has to wait until the builder is done.
        go.AddComponent<Wired>().speed = 7;
        w.CreateObject("part", &go.transform());
        return go;
    });
    const Template runner = engine.templates().Get("Runner");
    GameObject* copy = Instantiate(world(), runner, Vec3{1, 2, 3}, kIdentityRotation);
    ASSERT_NE(copy, nullptr);
    // The copy takes the template's registered name, replacing the one its builder gave.
    EXPECT_EQ(copy->name(), "Runner");
    EXPECT_EQ(copy->GetComponent<Wired>()->speedSeenInAwake, 7) << "Awake ran before return";
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().childCount(), 1);

    Log::Capture capture;
    // An unknown name still yields a template value; instantiating it gives null and the log names
    // it.
    EXPECT_EQ(Instantiate(world(), engine.templates().Get("Missing")), nullptr);
    EXPECT_TRUE(capture.Contains("Missing"));
}

}  // namespace
}  // namespace engine::test

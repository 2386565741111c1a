/*
 * Steps a fresh engine a few frames at a time and checks when lifecycle hooks run relative to
 * creation, activation, enabling and destruction. Journal components append their tag and hook
 * name to the fixture's shared log, so a single ElementsAre pins both which hooks ran and their
 * order across objects. Start, Update and deferred destruction happen only inside a frame, so the
 * tests call RunFrames before asserting on them. Where Update entries would only add noise,
 * logUpdates is switched off before the first frame.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "tests/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, AddComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject& go = world().CreateObject("a");
    go.AddComponent<Journal>(log, "a");
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable"));
    RunFrames(2);
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"));
}

TEST_F(EngineTest, BatchRunsEveryAwakeBeforeAnyStartInCreationOrder) {
    {
        // The inner scope ends the batch before any frame runs. While it is alive, AddComponent
        // leaves the log empty, unlike the immediate wake outside a batch.
        World::AwakeBatch batch(world());
        world().CreateObject("a").AddComponent<Journal>(log, "a").logUpdates = false;
        world().CreateObject("b").AddComponent<Journal>(log, "b").logUpdates = false;
        EXPECT_TRUE(log.empty()) << "nothing wakes until the batch ends";
    }
    RunFrames(1);
    // Awake and OnEnable run as a pair for each object, so b wakes only after a is enabled. Both
    // Starts still wait for the frame.
    EXPECT_THAT(
        log, ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& go = world().CreateObject("a");
    // Deactivated before the component is added, so AddComponent has nothing to wake and the log
    // stays empty through a whole frame.
    go.SetActive(false);
    auto& j = go.AddComponent<Journal>(log, "a");
    j.logUpdates = false;
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    go.SetActive(true);
    // Switching off and on between frames is not merged into nothing: each call leaves its own
    // OnDisable or OnEnable. No frame runs in between, so Start is still pending and comes once,
    // at the end.
    go.SetActive(false);
    go.SetActive(true);
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start"));
}

TEST_F(EngineTest, ParentDeactivationReachesChildrenAndSkipsTheirUpdates) {
    GameObject& parent = world().CreateObject("p");
    GameObject& child = world().CreateObject("c", &parent.transform());
    child.AddComponent<Journal>(log, "c");
    RunFrames(1);
    parent.SetActive(false);
    // The child's own flag is untouched; only the state combined with its ancestors turns false.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Two more frames must add nothing: the single c:Update comes from the frame before the parent
    // was switched off.
    RunFrames(2);
    EXPECT_THAT(log, ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:OnDisable"));
}

TEST_F(EngineTest, DisabledComponentGetsNoStartUntilEnabled) {
    auto& j = world().CreateObject("a").AddComponent<Journal>(log, "a");
    // AddComponent has already run Awake and OnEnable, so this holds back a Start that is already
    // due.
    j.SetEnabled(false);
    RunFrames(2);
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));
    j.SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(log, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start",
                                 "a:Update"));
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrame) {
    class Destroyer : public Behaviour {
      public:
        void Update() override {
            if (target) world().Destroy(*target);
            // Reads the reference right after Destroy, within the same Update. A second frame
            // would overwrite this with false, because target reads none by then, so the test runs
            // exactly one.
            stillThere = static_cast<bool>(target);
        }
        Ref<GameObject> target;
        bool stillThere = false;
    };

    GameObject& victim = world().CreateObject("victim");
    victim.AddComponent<Journal>(log, "v").logUpdates = false;
    GameObject& child = world().CreateObject("child", &victim.transform());
    child.AddComponent<Journal>(log, "c").logUpdates = false;
    auto& destroyer = world().CreateObject("d").AddComponent<Destroyer>();
    destroyer.target = victim;
    // The plain child reference must not be used once the frame has destroyed the object; the weak
    // Ref can still be asked.
    Ref<GameObject> childRef(child);

    RunFrames(1);
    EXPECT_TRUE(destroyer.stillThere) << "Destroy must not free the object during Update";
    EXPECT_FALSE(destroyer.target);
    EXPECT_FALSE(childRef) << "children go with their parent";
    // Within one destroyed tree, every OnDisable comes before the first OnDestroy, and the parent
    // precedes its child in both passes.
    EXPECT_THAT(log,
                ElementsAre("v:Awake", "v:OnEnable", "c:Awake", "c:OnEnable", "v:Start", "c:Start",
                            "v:OnDisable", "c:OnDisable", "v:OnDestroy", "c:OnDestroy"));
    EXPECT_EQ(world().Find("victim"), nullptr);
}

TEST_F(EngineTest, WeakRefReadsNoneAfterDestroyEvenWhenSlotIsReused) {
    GameObject& a = world().CreateObject("a");
    Ref<GameObject> ref(a);
    // Copied now because a cannot be read after DestroyImmediate.
    const ObjectId oldId = a.Id();
    world().DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    GameObject& b = world().CreateObject("b");  // likely takes the freed slot
    EXPECT_FALSE(ref) << "a reused slot must not revive an old reference";
    // Slot reuse is not guaranteed, so generations are compared only when the index matches. Equal
    // index and generation would let the old reference resolve to b.
    if (b.Id().index == oldId.index) {
        EXPECT_NE(b.Id().generation, oldId.generation);
    }
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
    GameObject& a = world().CreateObject("a");
    Ref<GameObject> ref(a);
    world().Destroy(a, 0.5f);
    // 0.4 s is 36 frames and the later 0.2 s is 18, so the checks fall at 0.4 s and 0.6 s, a clear
    // margin either side of the 0.5 s delay.
    RunSeconds(0.4);
    EXPECT_TRUE(ref);
    RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    class Thrower : public Behaviour {
      public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    class Counter : public Behaviour {
      public:
        void Update() override { ++count; }
        int count = 0;
    };
    // Created before the counter, so it updates first; an exception that escaped the update loop
    // would leave the count at 0.
    world().CreateObject("t").AddComponent<Thrower>();
    auto& counter = world().CreateObject("c").AddComponent<Counter>();
    Log::Capture capture;
    RunFrames(3);
    EXPECT_EQ(counter.count, 3);
    // One error per frame: a component that throws keeps being updated in later frames.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(EngineTest, FindHonoursActiveFlagAndTypeSearchCanIncludeInactive) {
    class Marker : public Behaviour {};
    GameObject& hidden = world().CreateObject("hidden");
    hidden.SetTag("bot");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    GameObject& shown = world().CreateObject("shown");
    shown.SetTag("bot");

    EXPECT_EQ(world().Find("hidden"), nullptr);
    EXPECT_EQ(world().Find("shown"), &shown);
    EXPECT_EQ(world().FindGameObjectsWithTag("bot").size(), 1u);
    EXPECT_EQ(world().FindObjectOfType<Marker>(false), nullptr);
    EXPECT_NE(world().FindObjectOfType<Marker>(true), nullptr);
    // The marker sits on hidden itself, so the search starts with the object it is called on, and
    // the inactive filter applies there too.
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(false), nullptr);
    EXPECT_NE(hidden.GetComponentInChildren<Marker>(true), nullptr);
}

TEST_F(EngineTest, UpdatesVisitComponentsInCreationOrderAcrossObjects) {
    GameObject& a = world().CreateObject("a");
    GameObject& b = world().CreateObject("b");
    // Objects were created a then b, but components are added b1, a1, b2. Updating by object
    // order, or grouping by object, would give a different sequence.
    b.AddComponent<Journal>(log, "b1");
    a.AddComponent<Journal>(log, "a1");
    b.AddComponent<Journal>(log, "b2");
    RunFrames(1);
    // Drops the wake and start entries so that only the update order is compared.
    log.erase(
        std::remove_if(log.begin(), log.end(),
                       [](const std::string& s) { return s.find(":Update") == std::string::npos; }),
        log.end());
    EXPECT_THAT(log, ElementsAre("b1:Update", "a1:Update", "b2:Update"));
}

}  // namespace
}  // namespace engine::test

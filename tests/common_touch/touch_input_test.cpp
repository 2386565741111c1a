/*
 * Feeds pointer positions to the input manager one frame at a time and checks the events it sends,
 * then checks how a handler turns a touch into a press on the element under the pointer. The
 * gesture tests log events with their frame index, and the press tests put box colliders in front
 * of a camera and record what the elements report. InputManager::Ins is static and shared by these
 * tests, so it is reset around them. The press tests run a frame before the first touch, by which
 * time the handler has subscribed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/element.h"
#include "common/touch_input.h"
#include "platform/core/game_object.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "tests/common_touch/touch_fixture.h"

namespace game::test {
namespace {

using engine::Vec2;

// Writes every event of a manager as "name(x,y)@frame" (frames counted from the first step).
class EventLog {
  public:
    // The listeners keep this log and the counter by reference, so both must stay in place while
    // the manager can send events. The counter is read when an event fires and not when the
    // listener is added.
    EventLog(InputManager& m, const int& frame) {
        auto add = [this, &frame](const char* name, bool withPosition) {
            return [this, &frame, name, withPosition](Vec2 p) {
                std::string e = name;
                // Coordinates are cut to whole numbers, so 12.7 is logged as 12.
                if (withPosition)
                    e += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
                events.push_back(e + "@" + std::to_string(frame));
            };
        };
        m.OnTouch.AddListener(add("touch", true));
        m.OnTap.AddListener(add("tap", true));
        m.OnDraging.AddListener(add("draging", false));
        m.OnFinishDrag.AddListener(add("finish", true));
        m.OnStartDrag.AddListener(
            [this, &frame] { events.push_back("startDrag@" + std::to_string(frame)); });
    }
    std::vector<std::string> events;
};

// The manager wakes when the batch closes on return. Without the batch it would wake inside
// AddComponent and square its default threshold instead of the one passed in. Called inside an
// outer batch, it wakes when that one closes.
InputManager& MakeManager(engine::World& world, const char* name, float threshold = 20.0f) {
    engine::World::AwakeBatch batch(world);  // set-up values are in place when it wakes
    engine::GameObject& o = world.CreateObject(name);
    InputManager& m = o.AddComponent<InputManager>();
    m.dragThreshold = threshold;
    return m;
}

class InputManagerTest : public TouchTest {
  protected:
    void TearDown() override { InputManager::Ins.Reset(); }
};

// One frame of input. Wait leaves the pointer as the previous step set it, so a pressed finger
// stays down, and its p is not read.
struct Step {
    enum Kind { DownAt, UpAt, Wait } kind;
    Vec2 p{0, 0};
};
Step D(float x, float y) {
    return {Step::DownAt, {x, y}};
}
Step U(float x, float y) {
    return {Step::UpAt, {x, y}};
}
const Step W{Step::Wait, {}};

struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

TEST_F(InputManagerTest, GesturesBecomeTouchTapAndDragEvents) {
    // Distances are measured from the touch-down point against a threshold of 20, or 400 squared.
    // A move of (10,10) gives 200 and one of (20,0) gives exactly 400, and both stay taps; (50,0)
    // gives 2500 and starts a drag. The frame that starts a drag sends no "draging", and the
    // release frame sends "draging" before "finish" unless the drag started in that same frame.
    const GestureCase cases[] = {
        {"press and release in place is a tap",
         {D(100, 100), U(100, 100)},
         {"touch(100,100)@0", "tap(100,100)@1"}},
        {"a move inside the threshold is still a tap",
         {D(100, 100), D(110, 110), U(110, 110)},
         {"touch(100,100)@0", "tap(110,110)@2"}},
        {"a move of exactly the threshold is not a drag",
         {D(100, 100), D(120, 100), U(120, 100)},
         {"touch(100,100)@0", "tap(120,100)@2"}},
        {"a drag starts the frame it passes the threshold, then reports every frame",
         {D(100, 100), D(150, 100), D(160, 100), W, U(170, 100)},
         {"touch(100,100)@0", "startDrag@1", "draging@2", "draging@3", "draging@4",
          "finish(170,100)@4"}},
        {"released the frame it passes the threshold",
         {D(100, 100), U(150, 100)},
         {"touch(100,100)@0", "startDrag@1", "finish(150,100)@1"}},
        {"a held pointer does not touch again",
         {D(100, 100), W, W, U(100, 100), W},
         {"touch(100,100)@0", "tap(100,100)@3"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine fresh;  // a scene of its own for each gesture
        engine::InputSystem& in = engine::InputSystem::Install(fresh);
        // Ins is static while each case has an engine of its own, so it is emptied before the new
        // manager wakes and claims it.
        InputManager::Ins.Reset();
        InputManager& m = MakeManager(fresh.world(), "Input");
        int frame = 0;
        EventLog log(m, frame);
        // This frame is not counted: the counter is still 0 for the first step and goes up only
        // after each step's frame has run.
        fresh.Frame(kFrame);  // wakes and starts with nothing pressed
        for (const Step& s : c.steps) {
            if (s.kind != Step::Wait) in.SetPointer(s.kind == Step::DownAt, s.p);
            fresh.Frame(kFrame);  // events of this frame are logged with this step's index
            ++frame;
        }
        EXPECT_EQ(log.events, c.expected);
        EXPECT_EQ(m.inputState, InputManager::INPUT_STATE::FREE);
    }
}

TEST_F(InputManagerTest, ThresholdIsSquaredWhenTheManagerWakes) {
    InputManager& m = MakeManager(world(), "Input", 12.0f);
    // 12 x 12 = 144, already there when MakeManager returns and before a frame has run.
    EXPECT_FLOAT_EQ(m.dragThresholdSqr, 144.0f);
    EXPECT_EQ(InputManager::Ins.Get(), &m);
}

TEST_F(InputManagerTest, TwoManagersWakingTogetherLeaveTheFirst) {
    InputManager* first = nullptr;
    {
        // Holds back both managers until the block ends, so the second exists before the first has
        // claimed Ins. The inner batches in MakeManager do not wake them early.
        engine::World::AwakeBatch batch(world());
        first = &MakeManager(world(), "First");
        MakeManager(world(), "Second");
    }
    Frame();
    const auto alive = world().FindObjectsOfType<InputManager>();
    ASSERT_EQ(alive.size(), 1u);
    EXPECT_EQ(alive[0], first);
    EXPECT_EQ(InputManager::Ins.Get(), first);
    // The second manager's whole object is gone, not just its component.
    EXPECT_EQ(world().Find("Second"), nullptr);

    int taps = 0;
    first->OnTap.AddListener([&](Vec2) { ++taps; });
    Down({10, 10});
    Up({10, 10});
    EXPECT_EQ(taps, 1) << "the manager left behind still handles input";
}

TEST_F(InputManagerTest, ALaterManagerRemovesItselfAndALaterSceneMayHaveItsOwn) {
    InputManager& first = MakeManager(world(), "First");
    Frame();
    // Wakes while Ins is already taken, so it gives way; the frame after it lets the removal go
    // through.
    MakeManager(world(), "Late");
    Frame();
    EXPECT_EQ(world().FindObjectsOfType<InputManager>().size(), 1u);
    EXPECT_EQ(InputManager::Ins.Get(), &first);

    int touches = 0;
    first.OnTouch.AddListener([&](Vec2) { ++touches; });
    world().Destroy(first.gameObject());
    Frame();
    EXPECT_FALSE(InputManager::Ins) << "a destroyed manager is no longer the scene's";
    InputManager& next = MakeManager(world(), "Next");
    EXPECT_EQ(InputManager::Ins.Get(), &next);
    Down({5, 5});
    // The listener belonged to the destroyed manager and does not carry over to the next one.
    EXPECT_EQ(touches, 0);
}

// --- pressing 3D elements

class HandleInputTest : public TouchTest {
  protected:
    void SetUp() override {
        InputManager::Ins.Reset();
        manager = &MakeManager(world(), "Input");
        engine::GameObject& cam = world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();  // at the origin, looking along +z
        handler = &world().CreateObject("Handle").AddComponent<HandleInput>();
    }
    void TearDown() override { InputManager::Ins.Reset(); }

    Element& Target(bool tagged, bool onElementLayer, engine::Vec3 at = {0, 0, 5}) {
        engine::GameObject& o = world().CreateObject("Slot");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        if (tagged) o.SetTag("Element");
        if (onElementLayer) o.SetLayer(ElementLayer());
        Element& e = o.AddComponent<Element>();
        // Init takes the slot first and the weapon id second, but the callback gets them the other
        // way round, so a press adds {7, 2} to chosen.
        e.Init(2, 7, [this](int idWeapon, int slot) { chosen.push_back({idWeapon, slot}); });
        return e;
    }

    // Half of the 540x960 screen, so the ray from here runs straight along the camera's +z axis
    // into boxes placed at x = y = 0.
    const Vec2 centre{270, 480};
    InputManager* manager = nullptr;
    HandleInput* handler = nullptr;
    std::vector<std::pair<int, int>> chosen;
};

TEST_F(HandleInputTest, ATouchDownPressesTheElementUnderItOnce) {
    Target(true, true);
    Frame();
    ASSERT_TRUE(handler->isActive);
    Down(centre);
    ASSERT_EQ(chosen.size(), 1u) << "pressed at touch-down, before the release";
    EXPECT_EQ(chosen[0], std::make_pair(7, 2)) << "reports its weapon id and slot";
    Frames(3);
    Up(centre);
    EXPECT_EQ(chosen.size(), 1u) << "holding and releasing press nothing more";
}

TEST_F(HandleInputTest, OnlyTaggedObjectsOnTheElementLayerArePressed) {
    struct Case {
        const char* name;
        bool tagged, onLayer, active;
        Vec2 at;
        std::size_t presses;
    };
    const Case cases[] = {
        {"tagged on the layer", true, true, true, {270, 480}, 1},
        {"not tagged", false, true, true, {270, 480}, 0},
        {"on the default layer", true, false, true, {270, 480}, 0},
        {"handler switched off", true, true, false, {270, 480}, 0},
        {"touch beside the element", true, true, true, {20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        Element& e = Target(c.tagged, c.onLayer);
        Frame();
        if (!c.active) handler->Deactive();
        Down(c.at);
        // The release is needed even where nothing is pressed: a pointer still held would not send
        // a touch for the next case.
        Up(c.at);
        EXPECT_EQ(chosen.size(), c.presses);
        handler->Active();
        // Removed at once, because a box left at the same spot could take the touch meant for the
        // next case's element.
        world().DestroyImmediate(e.gameObject());
    }
}

TEST_F(HandleInputTest, ObjectsOffTheLayerDoNotShieldAnElementBehindThem) {
    engine::GameObject& wall = world().CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 3});
    // The wall's near face is at z = 2.9 and the element's at 7.5, so the ray meets the wall first
    // unless the cast is limited to the element layer.
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
    Target(true, true, {0, 0, 8});
    Frame();
    Down(centre);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(HandleInputTest, DestroyingTheHandlerUnsubscribesIt) {
    Frame();
    EXPECT_EQ(manager->OnTouch.listenerCount(), 1);
    EXPECT_EQ(manager->OnFinishDrag.listenerCount(), 1);
    world().Destroy(handler->gameObject());
    Frame();
    EXPECT_EQ(manager->OnTouch.listenerCount(), 0);
    EXPECT_EQ(manager->OnStartDrag.listenerCount(), 0);
    EXPECT_EQ(manager->OnTap.listenerCount(), 0);
    // A pressable element is placed only now, so an empty list means that the touch no longer
    // reaches the destroyed handler.
    Target(true, true);
    Frame();
    Down(centre);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(HandleInputTest, DerivedElementsRunTheirOwnActionAndUnwiredOnesDoNothing) {
    struct Go : Element {
        int runs = 0;
        void Action() override { ++runs; }
    };
    engine::GameObject& o = world().CreateObject("Go");
    o.transform().SetPosition({0, 0, 5});
    o.AddComponent<engine::BoxCollider>();
    // Stands in for the tag and layer that Target sets by hand; without both, the touch would pass
    // this box by.
    MakeTouchable(o);
    Go& go = o.AddComponent<Go>();
    Frame();
    EXPECT_EQ(go.mTrans, &o.transform());
    Down(centre);
    EXPECT_EQ(go.runs, 1);
    EXPECT_FALSE(go.CheckInteractive());

    Element& unwired = world().CreateObject("Unwired").AddComponent<Element>();
    // Called directly and not through a touch, since this object has no collider to hit.
    unwired.Press();  // no stand wired: logged, nothing else happens
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace game::test

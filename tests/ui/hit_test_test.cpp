// Which element the pointer reaches: topmost first, blockers, canvas groups, inactive and
// non-interactable controls, clipped parts; and clicks by name through scripted input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Two buttons on top of each other at the screen centre: "Under" first, "Over" on top.
struct TwoButtons : UiHarness {
    static constexpr Vec2 kCentre{270, 480};
    // Over covers 200 units, 100 px at the canvas scale of 0.5, inside Under's 150 px. The screen
    // centre therefore lies in both, and the order of drawing alone decides which button a tap
    // there reaches.
    TwoButtons()
        : canvas(ui::CreateCanvas(world(), "Canvas")),
          under(ui::CreateButton(world(), "Under", canvas.transform(), {0, 0}, {300, 300})),
          over(ui::CreateButton(world(), "Over", canvas.transform(), {0, 0}, {200, 200})),
          underClicks(under),
          overClicks(over) {}
    // The tap is only queued; the frames after it deliver the press and the release. Checking the
    // counters before they have run would see no click.
    void TapCentre() {
        script.Tap(kCentre);
        RunFrames(3);
    }
    // Declaration order is the order of construction, whatever the initialiser list says: the
    // canvas must exist before the buttons, Under before Over to make Over the later sibling, and
    // the buttons before the counters that watch them.
    Canvas& canvas;
    Button& under;
    Button& over;
    ClickCounter underClicks, overClicks;
};

class HitTest : public ::testing::Test, public TwoButtons {};

// One row of the table. arrange is a plain function pointer, so its lambdas capture nothing and
// reach the scene through the argument. overUI is separate from the click counts: a blocker gives
// no click on either button yet the pointer is over UI.
struct HitCase {
    const char* name;
    void (*arrange)(TwoButtons&);
    int underClicks, overClicks;
    bool overUI;
};

const HitCase kHitCases[] = {
    {"later sibling on top", [](TwoButtons&) {}, 0, 1, true},
    {"moved to the top", [](TwoButtons& t) { t.under.transform().SetAsLastSibling(); }, 1, 0, true},
    {"higher canvas wins over sibling order",
     [](TwoButtons& t) {
         Canvas& top = ui::CreateCanvas(t.world(), "Top", 5);
         // Under sits at {0, 0} in both canvases, so it stays below the tap and just its canvas
         // order changes.
         t.under.transform().SetParent(&top.transform(), false);
     },
     1, 0, true},
    {"blocker swallows", [](TwoButtons& t) { ui::CreateInputBlocker(t.world(), "Blocker"); }, 0, 0,
     true},
    {"disabled blocker lets through",
     [](TwoButtons& t) { ui::CreateInputBlocker(t.world(), "Blocker").SetEnabled(false); }, 0, 1,
     true},
    {"group not blocking lets through",
     [](TwoButtons& t) { t.over.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
     1, 0, true},
    {"invisible group still catches",
     [](TwoButtons& t) { t.over.gameObject().AddComponent<CanvasGroup>().alpha = 0; }, 0, 1, true},
    {"inactive button gets nothing", [](TwoButtons& t) { t.over.gameObject().SetActive(false); }, 1,
     0, true},
    {"non-interactable does not fire and still blocks",
     [](TwoButtons& t) { t.over.interactable = false; }, 0, 0, true},
    {"group not interactable: inert but blocking",
     [](TwoButtons& t) { t.over.gameObject().AddComponent<CanvasGroup>().interactable = false; }, 0,
     0, true},
    {"clipped away by a mask",
     [](TwoButtons& t) {
         // The box lies 400 units right of the centre, at x 445..495 px, well away from the tap at
         // x 270.
         RectTransform& box =
             ui::CreateElement(t.world(), "Box", t.canvas.transform(), {400, 0}, {100, 100});
         box.gameObject().AddComponent<Mask>();
         t.over.transform().SetParent(&box.transform(), false);
         // Undoes the box's offset: Over's rect is back at x 220..320, around the tap, but wholly
         // outside the mask. The tap must fall through to Under, which shows that clipping counts
         // for hits and not just for drawing.
         t.over.GetComponent<RectTransform>()->anchoredPosition = {-400, 0};
     },
     1, 0, true},
    {"nothing there",
     [](TwoButtons& t) {
         // The canvas itself stays active, so this row also shows that a bare canvas is no hit
         // target.
         t.over.gameObject().SetActive(false);
         t.under.gameObject().SetActive(false);
     },
     0, 0, false},
};

TEST(HitTestTable, TopmostReachableElementTakesTheClick) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, because arrange changes it for good and the counters keep
        // adding up.
        TwoButtons t;
        c.arrange(t);
        t.RunFrames(1);
        // Asked before the tap, so the answer describes the arranged scene and not one a click has
        // changed.
        EXPECT_EQ(t.ui.eventSystem().RaycastObject(TwoButtons::kCentre) != nullptr, c.overUI);
        t.TapCentre();
        EXPECT_EQ(t.underClicks.clicks, c.underClicks);
        EXPECT_EQ(t.overClicks.clicks, c.overClicks);
    }
}

// Writes down the pointer events a target gets.
class EventProbe : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  public:
    // The log stays the caller's and is held by pointer, so it must outlive the last event the
    // probe receives.
    explicit EventProbe(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

  private:
    // The frame number goes into the text, as in "down@10", so one comparison of vectors checks
    // both the order of the events and their timing.
    void Note(const char* what) {
        log_->push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
    }
    std::vector<std::string>* log_;
};

TEST_F(HitTest, ScriptedClickByNameGoesThroughThePointerPath) {
    std::vector<std::string> log;
    over.gameObject().AddComponent<EventProbe>(log);
    over.onClick.AddListener(
        [&] { log.push_back("onClick@" + std::to_string(Time::frameCount())); });
    script.AddClick(0.1, "Over");
    RunFrames(20);
    // At 90 frames a second, 0.1 s is 9 frames: ceil(9 - 0.000001) = 9, plus 1 gives frame 10 for
    // the press and 11 for the release and click. The small subtraction keeps a product that
    // rounds to just above 9 from becoming 10.
    const int down = static_cast<int>(std::ceil(0.1 * 90 - 1e-6)) + 1;  // frame counts from 1
    const std::vector<std::string> expected = {
        "down@" + std::to_string(down), "up@" + std::to_string(down + 1),
        // the Button and the probe on the same object both get the click
        "onClick@" + std::to_string(down + 1), "click@" + std::to_string(down + 1)};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(overClicks.clicks, 1);
    EXPECT_EQ(underClicks.clicks, 0);
}

TEST_F(HitTest, EventsBubbleToTheNearestHandlingAncestor) {
    Text& label = ui::CreateText(world(), "Caption", over.transform(), "Go");
    label.raycastTarget = true;  // the label itself is hit, the button above it handles
    TapCentre();
    EXPECT_EQ(overClicks.clicks, 1);
}

TEST_F(HitTest, ClickNeedsDownAndUpOnTheSameButton) {
    // 600 units are 300 px, so Over now spans y 730..830 and Under y 405..555.
    over.GetComponent<RectTransform>()->anchoredPosition = {0, 600};  // apart from Under
    script.Hold(kCentre);                                             // down on Under
    // A frame between the steps lets the press land on Under before the finger moves; the release
    // then happens over a different button, and neither may count it.
    RunFrames(1);
    script.Hold({270, 780});  // slides onto Over
    RunFrames(1);
    script.Release();
    RunFrames(2);
    EXPECT_EQ(underClicks.clicks, 0);
    EXPECT_EQ(overClicks.clicks, 0);
}

TEST_F(HitTest, LocateElementFindsOnlyReachableElements) {
    EXPECT_TRUE(ui.LocateElement("Over"));
    // Over still covers this point, yet Under is found: the lookup does not ask that the element
    // be topmost at its centre.
    const std::optional<Vec2> centre = ui.LocateElement("Under");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270, 1e-3);
    EXPECT_NEAR(centre->y, 480, 1e-3);
    EXPECT_FALSE(ui.LocateElement("Nope"));
    over.gameObject().SetActive(false);
    EXPECT_FALSE(ui.LocateElement("Over"));
    // Under is still active here; being transparent to raycasts is enough to make it unfindable.
    under.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_FALSE(ui.LocateElement("Under"));

    // Capturing starts after the lookups above, so the count belongs to the scripted click. One
    // error over three frames also means the failed click is not tried again each frame.
    Log::Capture capture;
    script.AddClick(0, "Over");  // inactive now: logged and skipped
    RunFrames(3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(overClicks.clicks, 0);
}

TEST_F(HitTest, IsPointerOverUIFollowsTheFinger) {
    script.Hold({10, 10});  // empty corner
    RunFrames(1);
    EXPECT_FALSE(ui.eventSystem().IsPointerOverUI(0));
    // The finger moves without being lifted, so the answer has to follow its position and not
    // where it first went down.
    script.Hold(kCentre);
    RunFrames(1);
    EXPECT_TRUE(ui.eventSystem().IsPointerOverUI(0));
    EXPECT_TRUE(ui.eventSystem().IsAnyPointerOverUI());
    EXPECT_EQ(EventSystem::current(), &ui.eventSystem());
}

// Writes down the drag events a target gets.
class DragProbe : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
  public:
    void OnBeginDrag(const PointerEventData& d) override {
        ++begins;
        // Where the finger went down, which is not where the drag was recognised: that happens
        // some pixels later.
        pressPosition = d.pressPosition;
    }
    void OnDrag(const PointerEventData& d) override {
        ++drags;
        deltaSum += d.delta;
        last = d.position;
    }
    void OnEndDrag(const PointerEventData&) override { ++ends; }
    int begins = 0, drags = 0, ends = 0;
    Vec2 deltaSum{0, 0}, last{0, 0}, pressPosition{0, 0};
};

TEST_F(HitTest, DragEventsCarryDeltasAndStartPastTheThreshold) {
    DragProbe& probe = over.gameObject().AddComponent<DragProbe>();
    script.Hold(kCentre);
    RunFrames(1);
    script.Hold(kCentre + Vec2{4, 0});  // under the 10 px threshold: no drag yet
    RunFrames(1);
    EXPECT_EQ(probe.begins, 0);
    // Offsets of 15, 26, 37 and 48 px from the press. The first passes the threshold and starts
    // the drag; the last is still within the button's half width of 50 px, which the click check
    // below relies on.
    for (int i = 1; i <= 4; ++i) {
        script.Hold(kCentre + Vec2{4 + 11.0f * i, 0});  // stays on the 100 px wide button
        RunFrames(1);
    }
    script.Release();
    RunFrames(1);
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.ends, 1);
    // Four moves give four drags, so the frame that begins the drag delivers its first OnDrag too.
    EXPECT_EQ(probe.drags, 4);
    EXPECT_EQ(probe.pressPosition, kCentre);
    // 4 * 11 px. The 4 px moved before the drag began are not handed over later, which is why the
    // sum is 44 while the last position is 48 px from the press.
    EXPECT_EQ(probe.deltaSum, Vec2(44, 0)) << "every move from the drag's start on";
    EXPECT_EQ(probe.last, kCentre + Vec2(48, 0));
    EXPECT_EQ(overClicks.clicks, 1) << "a drag taken by the button itself keeps its click";
}

TEST_F(HitTest, TwoFingersPressTwoButtonsAtOnce) {
    over.GetComponent<RectTransform>()->anchoredPosition = {0, 600};  // at y 780 px
    script.Hold(kCentre, 0);
    script.Hold({270, 780}, 1);
    RunFrames(1);
    EXPECT_TRUE(under.isPressed());
    EXPECT_TRUE(over.isPressed());
    // Lifting the second finger first shows that each finger keeps its own pressed button.
    script.Release(1);
    RunFrames(1);
    EXPECT_EQ(overClicks.clicks, 1);
    EXPECT_EQ(underClicks.clicks, 0) << "finger 0 is still down";
    script.Release(0);
    RunFrames(1);
    EXPECT_EQ(underClicks.clicks, 1);
}

TEST_F(HitTest, ButtonGoneBeforeReleaseGetsNothing) {
    script.Hold(kCentre);
    RunFrames(1);
    // Without a press that really landed on Over, the zero at the end would prove nothing.
    ASSERT_TRUE(over.isPressed());
    // The pressed object vanishes while the finger is down, leaving Under topmost at the release
    // point. From here on over refers to a destroyed object and must not be used.
    world().DestroyImmediate(over.gameObject());
    script.Release();
    RunFrames(2);
    EXPECT_EQ(underClicks.clicks, 0) << "the press was not on Under";
}

TEST_F(HitTest, ClickThatHidesItsPanelStopsFurtherClicks) {
    int clicks = 0;
    over.onClick.AddListener([&] {
        ++clicks;
        // Switches the canvas off from inside the click's own dispatch, so the event code has to
        // cope with its target going inactive midway. Under is on the same canvas, so the second
        // tap finds nothing at all.
        canvas.gameObject().SetActive(false);
    });
    script.Tap(kCentre);
    RunFrames(3);
    script.Tap(kCentre);
    RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.eventSystem().RaycastObject(kCentre));
}

}  // namespace
}  // namespace engine::test

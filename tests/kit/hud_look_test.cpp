// The head-up pills: a pill fits its text (the text keeps its place, the icon sits left of it,
// nothing overlaps) and keeps fitting it as the text moves, grows, hides and comes back.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;

// The tests go from pure geometry to live objects: FitHudBacking is checked as a function of
// numbers, then MakeHudBacking is attached to real texts and followed through engine frames, and
// last StyleHudPanel is checked on plain images. Positions are centres, so an edge is the centre
// plus or minus half the width. The live tests change the text, run a frame and then read the
// pill's rect, since the pill catches up with its text during the frame.
TEST(HudFit, ThePillHoldsTheTextWhereItIsAndTheIconLeftOfIt) {
    struct Case {
        const char* what;
        Vec2 textAt;
        float textWidth, height;
        bool icon;
    };
    const Case cases[] = {
        {"a level label, no icon", {0, -150}, 180, 76, false},
        {"a clock with its icon", {0, -260}, 210, 110, true},
        {"a readout at the right edge", {-180, -280}, 170, 81, true},
        {"an empty text", {40, 10}, 0, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the padding. For the level label the text spans -90 to 90, so the
        // pill spans -120 to 120: 240 wide and centred on the text.
        const HudFit fit = FitHudBacking(c.textAt, c.textWidth, c.height, c.icon, 30);
        const float pillLeft = fit.centre.x - fit.size.x * 0.5f;
        const float pillRight = fit.centre.x + fit.size.x * 0.5f;
        const float textLeft = c.textAt.x - c.textWidth * 0.5f;
        const float textRight = c.textAt.x + c.textWidth * 0.5f;
        EXPECT_FLOAT_EQ(fit.centre.y, c.textAt.y);
        EXPECT_FLOAT_EQ(fit.size.y, c.height);
        EXPECT_NEAR(pillRight - textRight, 30, 1e-3) << "the padding right of the text";
        // This is a lower bound because an icon pushes the left end further out; the exact value
        // for a pill without one is checked below.
        EXPECT_GE(textLeft - pillLeft, 30 - 1e-3) << "at least the padding left of the text";
        if (!c.icon) {
            EXPECT_FLOAT_EQ(fit.iconSize, 0);
            EXPECT_NEAR(textLeft - pillLeft, 30, 1e-3);
            continue;
        }
        EXPECT_GT(fit.iconSize, 0);
        EXPECT_LT(fit.iconSize, c.height) << "the icon fits the pill's height";
        // iconX is measured from the pill's centre, not from the text or the canvas, so the centre
        // is added to compare it with the other edges.
        const float iconLeft = fit.centre.x + fit.iconX - fit.iconSize * 0.5f;
        const float iconRight = fit.centre.x + fit.iconX + fit.iconSize * 0.5f;
        EXPECT_NEAR(iconLeft - pillLeft, 30, 1e-3) << "the icon starts after the padding";
        EXPECT_LT(iconRight, textLeft) << "the icon stays clear of the text";
    }
}

class HudBackingTest : public ::testing::Test {
  protected:
    // The screen size and the UI system are set up before the canvas is created. The canvas object
    // belongs to the engine's world, so the fixture keeps just a pointer to its transform.
    HudBackingTest() {
        engine::Screen::Set(540, 960);
        engine::UiSystem::Install(engine);
        canvas = &engine::ui::CreateCanvas(engine.world(), "Canvas").transform();
    }
    void RunFrame() { engine.Frame(1.0 / 90.0); }
    // The returned label belongs to the world. Its anchor is the middle of the parent's top edge,
    // which is why the y offsets in these tests are negative.
    engine::Text& Clock(const std::string& text) {
        engine::Text& t = MakeLabel(engine.world(), *canvas,
                                    {.name = "txt_Time",
                                     .text = text,
                                     .at = {0, -260},
                                     .size = {400, 110},
                                     .fontSize = 84,
                                     .bold = true,
                                     .anchor = {0.5f, 1.0f}});
        return t;
    }
    static engine::RectTransform& Rect(engine::Behaviour& b) {
        // The component is dereferenced without a check, so this suits only behaviours whose
        // object has a RectTransform.
        return *b.gameObject().GetComponent<engine::RectTransform>();
    }

    engine::Engine engine;
    engine::Transform* canvas = nullptr;
};

TEST_F(HudBackingTest, ThePillFollowsItsTextsPlaceLengthAndVisibility) {
    engine::Text& clock = Clock("0:30");
    HudBacking& backing = MakeHudBacking(engine.world(), clock, "clock");
    auto* pill = backing.GetComponent<engine::Image>();
    ASSERT_NE(pill, nullptr);
    EXPECT_LT(backing.transform().GetSiblingIndex(), clock.transform().GetSiblingIndex())
        << "the pill is drawn under its text";
    std::vector<engine::SvgIcon*> icons;
    backing.gameObject().GetComponentsInChildren<engine::SvgIcon>(icons, true);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->icon, "clock");
    RunFrame();

    engine::RectTransform& pillRect = Rect(backing);
    engine::RectTransform& textRect = Rect(clock);
    // An anchored position means something only relative to its anchor, so the pill has to share
    // the text's anchor before the two y values can be compared.
    EXPECT_EQ(pillRect.anchorMin, textRect.anchorMin);
    EXPECT_FLOAT_EQ(pillRect.anchoredPosition.y, -260);
    EXPECT_TRUE(pill->enabled());
    // The width of the "0:30" pill is the baseline for the later steps, so it is taken before the
    // text changes.
    const float shortWidth = pillRect.sizeDelta.x;

    struct Step {
        const char* what;
        Vec2 moveTo;
        const char* text;
        bool shown;
        int widthChange;  // -1 narrower, 0 same, +1 wider than the "0:30" pill
    };
    // The steps run in order on the same clock and pill, so each starts from the state the one
    // before it left. The hidden step also sets up the next one: the pill has to come back at a
    // new place with a shorter text.
    const Step steps[] = {
        {"the clock counts: same width", {0, -260}, "0:29", true, 0},
        {"a mini-game moves the clock", {-180, -280}, "0:29", true, 0},
        {"more digits: wider", {-180, -280}, "10:00", true, +1},
        {"the clock hides", {-180, -280}, "10:00", false, +1},
        {"it comes back shorter", {0, -290}, "9", true, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        textRect.anchoredPosition = s.moveTo;
        clock.SetText(s.text);
        clock.gameObject().SetActive(s.shown);
        RunFrame();
        // Hiding is seen on the pill's own image and icon, which are switched off as components.
        // The pill is a sibling of the text, so deactivating the text's object does not hide it by
        // itself.
        EXPECT_EQ(pill->enabled(), s.shown);
        EXPECT_EQ(icons[0]->enabled(), s.shown);
        // Place and width are not checked while hidden, so the widthChange of that step is not
        // used.
        if (!s.shown) continue;
        EXPECT_FLOAT_EQ(pillRect.anchoredPosition.y, s.moveTo.y);
        // The text keeps its place: the pill's right end is past the text's centre.
        EXPECT_GT(pillRect.anchoredPosition.x + pillRect.sizeDelta.x * 0.5f, s.moveTo.x);
        EXPECT_LT(pillRect.anchoredPosition.x, s.moveTo.x) << "grown to the left for the icon";
        const float change = pillRect.sizeDelta.x - shortWidth;
        if (s.widthChange == 0) {
            // Both texts have four characters and differ only in digits; half a unit allows for
            // rounding while still catching a pill that jitters as the clock counts.
            EXPECT_NEAR(change, 0, 0.5f);
        } else if (s.widthChange > 0) {
            EXPECT_GT(change, 20);
        } else {
            EXPECT_LT(change, -20);
        }
        // The radius must follow the height on each refit, as half the height is what makes the
        // ends fully round.
        EXPECT_FLOAT_EQ(pill->box.radius, pillRect.sizeDelta.y * 0.5f) << "a pill";
    }
}

TEST_F(HudBackingTest, ATextStretchedOverItsParentGetsAPillOfItsOwnSizeAtItsMiddle) {
    engine::RectTransform& holder =
        engine::ui::CreateElement(engine.world(), "Holder", *canvas, {0, -380}, {300, 70});
    engine::Text& alive =
        engine::ui::CreateText(engine.world(), "txt_Alive", holder.transform(), "ALIVE 13");
    alive.fontSize = 44;
    engine::RectTransform& textRect = Rect(alive);
    // These anchors stretch the text over its holder. Copying them would stretch the pill too, so
    // it takes their midpoint, (0 + 1) / 2 = 0.5 on each axis, and keeps the text's offset of 10.
    textRect.anchorMin = {0, 0};
    textRect.anchorMax = {1, 1};
    textRect.sizeDelta = {300, 70};
    textRect.anchoredPosition = {10, 0};
    // No icon is named, so nothing widens the pill to the left and its centre falls exactly on the
    // text's x.
    HudBacking& backing = MakeHudBacking(engine.world(), alive);
    RunFrame();
    engine::RectTransform& pill = Rect(backing);
    EXPECT_EQ(pill.anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(pill.anchorMax, pill.anchorMin) << "a point, not stretched";
    EXPECT_FLOAT_EQ(pill.anchoredPosition.x, 10);
    // The height comes from the font size: 44 * 1.35 = 59.4, less than the 70 of the text's box.
    EXPECT_NEAR(pill.sizeDelta.y, 44 * 1.35f, 1e-3f) << "the text's line, not its box";
    EXPECT_LT(pill.sizeDelta.x, 300) << "the measured text plus padding";
}

TEST_F(HudBackingTest, AnEmptyTextShowsNoPill) {
    engine::Text& rank = Clock("");
    HudBacking& backing = MakeHudBacking(engine.world(), rank);
    RunFrame();
    EXPECT_FALSE(backing.GetComponent<engine::Image>()->enabled());
    // Filling the text is enough to bring the pill back on the next frame; nobody has to tell the
    // backing.
    rank.SetText("TOP #3");
    RunFrame();
    EXPECT_TRUE(backing.GetComponent<engine::Image>()->enabled());
}

TEST(HudPanelStyle, SlabsBecomePillsAndTallBoxesGetPanelCorners) {
    engine::Engine engine;
    engine::UiSystem::Install(engine);
    engine::Transform& canvas = engine::ui::CreateCanvas(engine.world(), "Canvas").transform();
    struct Case {
        Vec2 size;
        float radius;  // asked
        float expected;
    };
    // A radius of 0 leaves the choice to the shape: a height of 120 gives 60 and 70 gives 35, but
    // the box 340 high gets the fixed panel radius instead of 170. A radius that is asked for
    // wins, so the 100 by 100 box gets 22 and not 50.
    const Case cases[] = {
        {{560, 120}, 0, 60},
        {{300, 70}, 0, 35},
        {{960, 340}, 0, look::kPanelRadius},
        {{100, 100}, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.y);
        const engine::Vec4 green{0.2f, 0.7f, 0.3f, 1};
        engine::Image& slab =
            engine::ui::CreateImage(engine.world(), "Slab", canvas, {0, 0}, c.size, green);
        // No frame runs before the checks, so the styling has to be written to the image at once.
        StyleHudPanel(slab, c.radius);
        EXPECT_FLOAT_EQ(slab.box.radius, c.expected);
        EXPECT_GT(slab.box.shadow, 0);
        EXPECT_GT(slab.box.gradient, 0);
        EXPECT_EQ(slab.color, green) << "a sign keeps its colour";
    }
}

}  // namespace
}  // namespace game

// Shirt numbers: fitted wholly inside the free part of the shirt's front for any digit count,
// centred on it, large enough to read, refitted when the text changes, and in a colour that
// stands out from the shirt.

#include <gtest/gtest.h>

#include "common/shirt_number.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/text3d.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::Rect;

class ShirtNumberTest : public engine::test::EngineTest {
  protected:
    // Builds another figure at each call, so the loop below prints each number on a shirt that has
    // none yet.
    engine::HumanoidRig& Rig() {
        engine::GameObject& root = engine::HumanoidRig::Build(world(), nullptr, {}, "Figure");
        return *root.GetComponent<engine::HumanoidRig>();
    }
    // Needs a label that PrintShirtNumber made: the lookup result is dereferenced at once, so
    // ShirtNumberFit must sit on the label's own object.
    static ShirtNumberFit& FitOf(engine::TextMesh3D& label) {
        return *label.gameObject().GetComponent<ShirtNumberFit>();
    }
};

// Each edge may overrun by 1e-4 so that float rounding in the centring does not count as sticking
// out. Against an outer right edge at 0.5, an inner one at 0.50005 passes and one at 0.5002 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1e-4f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

TEST_F(ShirtNumberTest, ThePanelIsTheChestBetweenTheSleeves) {
    engine::HumanoidRig& rig = Rig();
    const Rect panel = ShirtNumberPanel(rig);
    ASSERT_GT(panel.width, 0);
    ASSERT_GT(panel.height, 0);
    // Centred across the chest, narrower than the torso (the sleeves hang over its sides)
    // and within its height.
    EXPECT_NEAR(panel.x + panel.width / 2, 0.0f, 1e-4f);
    const engine::Transform* anchor = rig.numberFront();
    ASSERT_NE(anchor, nullptr);
    const engine::Transform* torso = rig.bodySlot()->Find("Torso");
    ASSERT_NE(torso, nullptr);
    const auto* part = torso->gameObject().GetComponent<engine::RigPart>();
    EXPECT_LT(panel.width, part->size.x);
    // The panel is measured from the number anchor, so the anchor's height is taken off the
    // torso's lower edge before the two are compared. With a torso 0.6 high centred at 0.3 and the
    // anchor at 0.4, the edge is 0.3 - 0.3 - 0.4 = -0.4 and the top is 0.2.
    const float torsoLow = part->offset.y - part->size.y / 2 - anchor->localPosition().y;
    EXPECT_GE(panel.y, torsoLow);
    EXPECT_LE(panel.y + panel.height, torsoLow + part->size.y);
}

TEST_F(ShirtNumberTest, NumbersOfAnyLengthFitThePanelCentredAndReadable) {
    ASSERT_NE(engine::Font::Get(true), nullptr) << "the tests need the bold font";
    struct Case {
        const char* text;
    };
    // Strings and not integers, so "001" keeps its zeros and is measured as three glyphs.
    const Case cases[] = {{"7"}, {"42"}, {"001"}, {"456"}, {"888"}, {"1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::HumanoidRig& rig = Rig();
        engine::TextMesh3D* label = PrintShirtNumber(world(), rig, c.text);
        ASSERT_NE(label, nullptr);
        const Rect panel = ShirtNumberPanel(rig);
        const Rect bounds = FitOf(*label).Bounds();
        EXPECT_TRUE(Inside(bounds, panel))
            << "number " << bounds.x << "," << bounds.y << " " << bounds.width << "x"
            << bounds.height << " panel " << panel.x << "," << panel.y << " " << panel.width << "x"
            << panel.height;
        EXPECT_NEAR(bounds.x + bounds.width / 2, panel.x + panel.width / 2, 1e-3f);
        EXPECT_NEAR(bounds.y + bounds.height / 2, panel.y + panel.height / 2, 1e-3f);
        // It fills the panel one way or is as large as numbers get.
        const bool fills =
            bounds.width > 0.97f * panel.width || bounds.height > 0.97f * panel.height;
        // A short number may reach the size cap before either side fills 97% of the panel. The
        // comparison with the cap is exact, so the fit has to end on the constant itself and not
        // on a value computed close to it.
        EXPECT_TRUE(fills || label->characterSize == kShirtNumberMaxSize) << label->characterSize;
        // Fixed to the shirt, reading outward (the glyphs read from the label's -z side).
        EXPECT_FALSE(label->faceCamera);
        // Turns the label's reading side into its parent's space. An unrotated label would give z
        // = -1, so it needs a half turn; 0.99 allows about 8 degrees of tilt.
        const engine::Vec3 out = label->transform().localRotation() * engine::Vec3{0, 0, -1};
        EXPECT_GT(out.z, 0.99f);
    }
}

TEST_F(ShirtNumberTest, ALongerNumberWrittenLaterIsFittedAgain) {
    ASSERT_NE(engine::Font::Get(true), nullptr);
    engine::HumanoidRig& rig = Rig();
    engine::TextMesh3D* label = PrintShirtNumber(world(), rig, "1");
    ASSERT_NE(label, nullptr);
    const float single = label->characterSize;
    label->SetText("10000");
    // The size is read only after a frame has run, so the refit may happen during the frame and
    // need not be finished when SetText returns.
    RunFrames(1);
    EXPECT_LT(label->characterSize, single);
    EXPECT_TRUE(Inside(FitOf(*label).Bounds(), ShirtNumberPanel(rig)));
}

TEST(ShirtNumberColor, ContrastsWithTheShirt) {
    struct Case {
        const char* shirt;
        engine::Vec4 color;
        bool darkText;
    };
    // A plain sum of the channels cannot satisfy these rows: the green shirt adds up to 1.15 and
    // needs dark text, while pink adds up to 1.54 and needs light text. Green has to weigh more;
    // with weights 0.2126, 0.7152 and 0.0722 the two come to about 0.45 and 0.34.
    const Case cases[] = {
        {"tracksuit green", {0.10f, 0.55f, 0.50f, 1}, true},
        {"white", {0.95f, 0.95f, 0.95f, 1}, true},
        {"yellow", {0.85f, 0.85f, 0.20f, 1}, true},
        {"black", {0.15f, 0.15f, 0.18f, 1}, false},
        {"purple", {0.55f, 0.25f, 0.75f, 1}, false},
        {"pink", {0.93f, 0.16f, 0.45f, 1}, false},
    };
    for (const Case& c : cases) {
        const engine::Vec4 text = ShirtNumberColor(c.color);
        const float brightness = text.x + text.y + text.z;
        EXPECT_EQ(brightness < 1.5f, c.darkText) << c.shirt;
    }
}

}  // namespace
}  // namespace game

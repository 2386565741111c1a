// The rest of the helper library: copies, sprite sizing, pivots, mirrored paths, the graphics
// under an object, stepwise moves and scales, and the device conveniences.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/more_helpers.h"
#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::test::EngineTest;

// A component that only hosts the sequences of a test.
class Host : public engine::Behaviour {};

TEST(MoreHelpers, ADeepCloneSharesNothingWithItsSource) {
    std::vector<std::vector<int>> source = {{1, 2}, {3}};
    std::vector<std::vector<int>> copy = DeepClone(source);
    // The write goes into an inner list, so a copy that shared its inner lists would turn
    // source[0][1] into 9 as well.
    copy[0][1] = 9;
    EXPECT_EQ(source[0][1], 2);
    EXPECT_EQ(copy[1], std::vector<int>{3});
}

TEST(MoreHelpers, FlipListMirrorsXAndDropsZ) {
    const std::vector<Vec3> points = {{1, 2, 3}, {-4, 5, 6}, {0, -1, 7}};
    const std::vector<Vec2> expected = {{-1, 2}, {4, 5}, {0, -1}};
    // The comparison is exact, and a zero x passes whether it comes out as 0 or -0, since the two
    // compare equal.
    EXPECT_EQ(FlipList(points), expected);
    EXPECT_TRUE(FlipList({}).empty());
}

TEST(MoreHelpers, StepsTowardsATargetNeverPassIt) {
    struct Case {
        Vec2 from, to;
        float step;
        Vec2 expected;
    };
    // (3, 4) is exactly one step of 5 away and is reached, while (6, 8) is 10 away and gets
    // halfway. In the last case the distance is zero, so there is no direction to divide out and
    // the point must come back unchanged.
    for (const Case c : {Case{{0, 0}, {10, 0}, 5, {5, 0}}, Case{{0, 0}, {3, 4}, 5, {3, 4}},
                         Case{{0, 0}, {6, 8}, 5, {3, 4}}, Case{{2, 2}, {2, 2}, 5, {2, 2}}}) {
        const Vec2 got = StepTowards(c.from, c.to, c.step);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    }
}

// GoogleTest wants one fixture class per suite, so the tests that need a world cannot share the
// MoreHelpers name with the plain ones.
class MoreHelpersWorld : public EngineTest {};

TEST_F(MoreHelpersWorld, SpritesAreSizedByTheirPixels) {
    engine::GameObject& object = world().CreateObject("Sprite");
    const engine::Texture picture(200, 50);
    struct Case {
        bool byWidth;
        float size, scale;
    };
    // The scale is the wanted size over the picture's pixels: 100 / 200 = 0.5 and 400 / 200 = 2 by
    // width, 100 / 50 = 2 and 25 / 50 = 0.5 by height. The cases reuse one object, so the scale
    // left by the previous case must not enter the result.
    for (const Case c :
         {Case{true, 100, 0.5f}, Case{true, 400, 2}, Case{false, 100, 2}, Case{false, 25, 0.5f}}) {
        if (c.byWidth) {
            SetSizeX(object.transform(), picture, c.size);
        } else {
            SetSizeY(object.transform(), picture, c.size);
        }
        // Both axes take the same factor, which keeps the picture's proportions, and z is set to
        // 0.
        EXPECT_EQ(object.transform().localScale(), (Vec3{c.scale, c.scale, 0})) << c.size;
    }
    const engine::Texture empty;
    // Setting z back to 1 makes an untouched scale distinguishable from one the helper has
    // written, which would have z at 0.
    object.transform().SetLocalScale({1, 1, 1});
    SetSizeX(object.transform(), empty, 100);
    EXPECT_EQ(object.transform().localScale(), (Vec3{1, 1, 1})) << "no pixels: left alone";
}

TEST_F(MoreHelpersWorld, PivotsAndGraphicsBelowAnObject) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::Image& image = engine::ui::CreateImage(world(), "Img", canvas.transform(), {0, 0},
                                                   {200, 100}, {1, 1, 1, 1});
    // The pivot is the point as a share of the 200 by 100 rect: 50 / 200 = 0.25 and 100 / 100 = 1.
    AlignWithPivot(image, {50, 100});
    EXPECT_EQ(image.GetComponent<engine::RectTransform>()->pivot, (Vec2{0.25f, 1.0f}));

    // The label hangs under the image and the inner image under the label, so the search has to go
    // on below a graphic it has already collected.
    engine::Text& label = engine::ui::CreateText(world(), "T", image.transform(), "hi");
    engine::Image& inner = engine::ui::CreateImage(world(), "Inner", label.transform(), {0, 0},
                                                   {10, 10}, {1, 1, 1, 1});
    const std::vector<engine::Graphic*> found = GetAllImagesAndTexts(canvas.transform());
    const std::vector<engine::Graphic*> expected = {&image, &label, &inner};
    EXPECT_EQ(found, expected) << "depth first";
}

TEST_F(MoreHelpersWorld, MoveToAndScaleToStepEachFrameUntilThere) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::RectTransform& rect = engine::ui::CreateElement(world(), "R", canvas.transform());
    engine::GameObject& host = world().CreateObject("Host");
    auto& runner = host.AddComponent<Host>();
    // Both sequences run side by side on one host, and they do not disturb each other because one
    // changes the anchored position and the other the local scale.
    runner.StartCoroutine(MoveTo(engine::Ref<engine::RectTransform>(rect), {0, 0}, {0, 23}));
    runner.StartCoroutine(
        ScaleTo(engine::Ref<engine::GameObject>(rect.gameObject()), {1, 1, 1}, {1.35f, 1, 1}));
    RunFrames(1);
    // A single frame must make some progress but cover no more than 10 of the 23 units.
    EXPECT_GT(rect.anchoredPosition.y, 0.0f);
    EXPECT_LE(rect.anchoredPosition.y, 10.0f);
    RunFrames(6);
    // Exact equality is meant: the last, shorter step has to land on the target itself and not
    // merely close to it.
    EXPECT_EQ(rect.anchoredPosition, (Vec2{0, 23}));
    EXPECT_NEAR(rect.transform().localScale().x, 1.35f, 1e-5f);
}

TEST_F(MoreHelpersWorld, ShareRateAndToastGoThroughTheDevice) {
    // These two checks must come before the services are installed, because the same ShareApp call
    // succeeds afterwards.
    EXPECT_FALSE(ShareApp(engine)) << "no device service yet";
    EXPECT_FALSE(RateApp(engine));
    const auto folder = std::filesystem::temp_directory_path() / "sd-more-helpers";
    engine::ServiceSettings settings;
    settings.store.url = "https://store.example.invalid/app/x";
    auto services = engine::Services::InstallWith(engine, settings, folder, true);
    EXPECT_TRUE(ShareApp(engine));
    // With these services sharing shows up as a toast, whose text has to carry the store link from
    // the settings.
    ASSERT_TRUE(services.device.CurrentToast().has_value());
    EXPECT_NE(services.device.CurrentToast()->text.find(settings.store.url), std::string::npos);
    // The last argument picks the duration, 0 for short and 1 for long, and a new toast takes the
    // place of the current one. No frame runs before the reading, so the full time is still left.
    ShowToast(engine, "hello", 0);
    EXPECT_EQ(services.device.CurrentToast()->text, "hello");
    EXPECT_DOUBLE_EQ(services.device.CurrentToast()->secondsLeft,
                     engine::Device::kShortToastSeconds);
    ShowToast(engine, "long", 1);
    EXPECT_DOUBLE_EQ(services.device.CurrentToast()->secondsLeft,
                     engine::Device::kLongToastSeconds);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game

// The SVG icon set: rasterised at the size asked, sharp at any scale, shared by size, and a
// missing or broken file gives a logged error and the visible "missing" picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/render/recording_draw2d.h"
#include "platform/render/svg_raster.h"
#include "platform/storage/asset_folder.h"
#include "platform/ui/svg_icon.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A red square covering the middle 60 % of a 10 x 10 view box.
constexpr std::string_view kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect x="2" y="2" width="6" height="6" fill="#ff0000"/></svg>)";

// Pixels of the middle row that are neither fully clear nor fully covered.
int BlurredPixelsOnMiddleRow(const Texture& t) {
    int blurred = 0;
    const int y = t.height() / 2;
    for (int x = 0; x < t.width(); ++x) {
        const float a = t.GetPixel(x, y).a;
        if (a > 0.02f && a < 0.98f) ++blurred;
    }
    return blurred;
}

int FirstOpaqueOnMiddleRow(const Texture& t) {
    for (int x = 0; x < t.width(); ++x)
        if (t.GetPixel(x, t.height() / 2).a > 0.5f) return x;
    return -1;
}

TEST(SvgRaster, DrawsAtTheSizeAskedAndStaysSharpAtEveryScale) {
    for (int size : {20, 48, 64, 200}) {
        SCOPED_TRACE(size);
        std::string error;
        const auto t = RasteriseSvg(kSquare, size, &error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->width(), size);
        EXPECT_EQ(t->height(), size);
        // The square's edge is where the view box puts it, at every size...
        EXPECT_NEAR(FirstOpaqueOnMiddleRow(*t), size * 0.2f, 1.0f);
        // ...with at most one soft pixel per edge: the picture was drawn at this size, not
        // stretched from another one.
        EXPECT_LE(BlurredPixelsOnMiddleRow(*t), 2);
        const Vec4 middle = t->GetPixel(size / 2, size / 2);
        EXPECT_NEAR(middle.r, 1.0f, 0.01f);
        EXPECT_NEAR(middle.g, 0.0f, 0.01f);
        EXPECT_NEAR(middle.a, 1.0f, 0.01f);
        EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
        EXPECT_EQ(t->GetPixel(size - 1, size - 1).a, 0.0f);
    }
}

TEST(SvgRaster, KeepsTheRowsBottomFirstAndTheColoursUnpremultiplied) {
    // Top half blue, bottom half half-transparent green.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">)"
        R"(<rect x="0" y="0" width="4" height="2" fill="#0000ff"/>)"
        R"(<rect x="0" y="2" width="4" height="2" fill="#00ff00" fill-opacity="0.5"/></svg>)";
    const auto t = RasteriseSvg(svg, 16, nullptr);
    ASSERT_NE(t, nullptr);
    const Vec4 top = t->GetPixel(8, 14), bottom = t->GetPixel(8, 1);
    EXPECT_NEAR(top.b, 1.0f, 0.01f);
    EXPECT_NEAR(top.a, 1.0f, 0.01f);
    EXPECT_NEAR(bottom.g, 1.0f, 0.02f);  // straight colour, not darkened by its alpha
    EXPECT_NEAR(bottom.a, 0.5f, 0.02f);
}

class IconLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("sd_icons_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        Write("square.svg", kSquare);
        library.SetFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, std::string_view text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::filesystem::path folder;
    IconLibrary library;
};

TEST_F(IconLibraryTest, AMissingOrBrokenFileLogsOnceAndShowsTheMissingPicture) {
    Write("garbage.svg", "this is not a picture");
    Write("cut.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x=")");
    Write("empty.svg", "");
    const std::shared_ptr<Texture> missing = MissingPicture(48);
    for (const char* name : {"nowhere", "garbage", "cut", "empty"}) {
        SCOPED_TRACE(name);
        Log::Capture log;
        std::shared_ptr<const Texture> t;
        ASSERT_NO_THROW(t = library.Icon(name, 48));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 48);
        EXPECT_FALSE(library.Loaded(name));
        // The stand-in is visible: the same tile and red cross as the missing picture.
        EXPECT_GT(t->GetPixel(24, 24).a, 0.9f);
        EXPECT_GT(t->GetPixel(24, 24).r, 0.8f);
        EXPECT_EQ(std::vector<std::uint8_t>(t->pixels().begin(), t->pixels().end()),
                  std::vector<std::uint8_t>(missing->pixels().begin(), missing->pixels().end()));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(name));
        library.Icon(name, 96);  // another size: no second error for the same file
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(IconLibraryTest, PicturesAreSharedPerRoundedSizeAndRedrawnForANewOne) {
    Log::Capture log;
    const auto a = library.Icon("square", 46);
    EXPECT_TRUE(library.Loaded("square"));
    EXPECT_EQ(a->width(), 48);                  // rounded up to a multiple of 4
    EXPECT_EQ(library.Icon("square", 48), a);   // the same picture, not drawn again
    const auto b = library.Icon("square", 96);  // a bigger screen: drawn anew
    EXPECT_NE(b, a);
    EXPECT_EQ(b->width(), 96);
    EXPECT_EQ(library.cachedCount(), 2u);
    EXPECT_EQ(IconLibrary::RoundedSize(0), 4);
    EXPECT_EQ(IconLibrary::RoundedSize(5000), 1024);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ShippedIcons, EveryIconOfTheSetRasterisesCleanlyAndIsNotEmpty) {
    const std::filesystem::path folder = AssetPath("icons");
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        const auto t = RasteriseSvg(text, 64, &error);
        ASSERT_NE(t, nullptr) << error;
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                covered += t->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(covered, 64 * 64 / 10) << "an icon covers a fair part of its square";
        ++count;
    }
    EXPECT_GE(count, 20);
}

// An icon element asks for a picture as large as it is on screen, so it is sharp in a small
// window and in a large one.
TEST(SvgIconElement, RasterisesAtTheCanvasScale) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sd_icon_scale";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "square.svg") << kSquare;
    IconLibrary::Get().SetFolder(folder);
    struct Case {
        int width, height;
        int expectedPixels;  // a 100-unit icon on a 1080x1920 reference canvas
    };
    for (const Case c : {Case{540, 960, 52}, Case{1080, 1920, 100}, Case{270, 480, 28}}) {
        SCOPED_TRACE(c.width);
        UiHarness h;
        Screen::Set(c.width, c.height);
        Canvas& canvas = ui::CreateCanvas(h.world(), "Canvas");
        RectTransform& rect =
            ui::CreateElement(h.world(), "Icon", canvas.transform(), {0, 0}, {100, 100});
        rect.gameObject().AddComponent<SvgIcon>().icon = "square";
        h.RunFrames(1);
        RecordingDraw2D draw;
        h.ui.Paint(draw);
        const Texture* drawn = nullptr;
        for (const RecordedDraw& d : draw.calls())
            if (d.texture != nullptr) drawn = d.texture;
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->width(), c.expectedPixels);
    }
    IconLibrary::Get().SetFolder({});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::test

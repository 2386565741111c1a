// The PNG icons the web build reads in place of the SVGs: which size an icon takes, which folders
// count as sizes, and how a file becomes a texture (row order, bled edges, unreadable files).

#include "platform/render/png_icons.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::test {
namespace {

TEST(NearestPngIconSize, TakesTheSmallestSizeAtOrAboveOrElseTheLargest) {
    const std::vector<int> sizes = {32, 64, 128, 256};
    struct Case {
        int pixels, expected;
    };
    for (const Case c : {Case{1, 32}, Case{32, 32}, Case{33, 64}, Case{64, 64}, Case{65, 128},
                         Case{200, 256}, Case{256, 256}, Case{900, 256}}) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(NearestPngIconSize(sizes, c.pixels), c.expected);
    }
    EXPECT_EQ(NearestPngIconSize({}, 48), 48);  // nothing drawn: the size asked
}

class PngIconFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("sd_png_icons_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(PngIconFolder, OnlyNumericSubfoldersAreSizes) {
    for (const char* dir : {"128", "32", "64", "big", "12x", "0"})
        std::filesystem::create_directories(folder / dir);
    std::ofstream(folder / "16") << "a file, not a folder";
    EXPECT_EQ(PngIconSizes(folder), (std::vector<int>{32, 64, 128}));
    EXPECT_TRUE(PngIconSizes(folder / "nowhere").empty());
}

TEST_F(PngIconFolder, LoadsTheFileOfItsSizeBottomRowFirstWithBledEdges) {
    // 3 x 2: the top row opaque red, green, blue; the bottom row fully transparent black.
    std::filesystem::create_directories(folder / "3");
    const std::array<unsigned char, 24> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                                0,   0, 0, 0,   0, 0,   0, 0,   0, 0, 0,   0};
    ASSERT_NE(
        stbi_write_png((folder / "3" / "dot.png").string().c_str(), 3, 2, 4, rgba.data(), 3 * 4),
        0);
    std::string error;
    const auto t = LoadPngIcon(folder, "dot", 3, &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    struct Case {
        int x, y;
        Vec4 expected;
    };
    // Texture row 1 is the file's top row; row 0 keeps alpha 0 but takes its neighbour's colour.
    for (const Case c :
         {Case{0, 1, {1, 0, 0, 1}}, Case{1, 1, {0, 1, 0, 1}}, Case{2, 1, {0, 0, 1, 1}},
          Case{0, 0, {1, 0, 0, 0}}, Case{1, 0, {0, 1, 0, 0}}, Case{2, 0, {0, 0, 1, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const Vec4 p = t->GetPixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.expected.r, 0.01f);
        EXPECT_NEAR(p.g, c.expected.g, 0.01f);
        EXPECT_NEAR(p.b, c.expected.b, 0.01f);
        EXPECT_NEAR(p.a, c.expected.a, 0.01f);
    }
}

TEST_F(PngIconFolder, AMissingOrBrokenFileIsAnErrorNamingIt) {
    std::filesystem::create_directories(folder / "8");
    std::ofstream(folder / "8" / "broken.png", std::ios::binary) << "not a picture";
    for (const char* name : {"absent", "broken"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(LoadPngIcon(folder, name, 8, &error), nullptr);
        EXPECT_NE(error.find(std::string(name) + ".png"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(LoadPngIcon(folder, "absent", 16, &error), nullptr);  // no such size either
    EXPECT_NE(error.find("16"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test

// The mini-game pictures made by the game are read back the right way up, each into its place.

#include <stb_image_write.h>

#include <filesystem>

#include "shell/demo_pictures.h"
#include "shell/scene_variants.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

// Writes two small pictures under the names the loader looks for, then checks their places, size
// and orientation.
TEST(DemoPictures, PicturesOnDiskAreReadIntoTheirPlacesTopRowLast) {
    // Emptied first, so files left by an earlier run cannot add to the count of loaded pictures.
    const auto folder = std::filesystem::temp_directory_path() / "sd-demo-pictures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // 3 x 2, the top row red, the bottom row blue.
    const unsigned char pixels[] = {255, 0, 0,   255, 255, 0, 0,   255, 255, 0, 0,   255,
                                    0,   0, 255, 255, 0,   0, 255, 255, 0,   0, 255, 255};
    // Each mini-game with the index its picture must take in DemoPictures().
    const std::pair<MiniGame, std::size_t> written[] = {{MiniGame::CraftRunner_ios, 6},
                                                        {MiniGame::SutDat_Reskin, 8}};
    for (auto [game, index] : written) {
        const auto file = DemoPictureMaker::PictureFile(folder, NameOf(game));
        // Three pixels wide, two high and four bytes per pixel, so a row takes 3 * 4 = 12 bytes.
        ASSERT_NE(stbi_write_png(file.string().c_str(), 3, 2, 4, pixels, 12), 0);
    }
    // The pictures are shared by the whole process; clearing them ensures that those found below
    // come from this folder.
    for (auto& picture : DemoPictures())
        picture.reset();
    EXPECT_EQ(DemoPictureMaker::LoadPictures(folder), 2);
    for (auto [game, index] : written) {
        SCOPED_TRACE(NameOf(game));
        const auto& picture = DemoPictures()[index];
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 3);
        EXPECT_EQ(picture->height(), 2);
        // Texture rows count from the bottom, so y = 1 is the red top row and y = 0 the blue one.
        EXPECT_GT(picture->GetPixel(0, 1).r, 0.9f) << "the file's top row is the texture's top";
        EXPECT_GT(picture->GetPixel(2, 0).b, 0.9f);
    }
    EXPECT_FALSE(DemoPictures()[0]) << "no file, no picture";
    for (auto& picture : DemoPictures())
        picture.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game::test

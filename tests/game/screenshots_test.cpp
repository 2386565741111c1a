// The pictures of every screen: each is a real 540x960 picture with something on it, and the
// screens differ from one another (a click that never landed would leave two alike).

#include <stb_image.h>

#include <map>
#include <set>

#include "app/screenshots.h"
#include "platform/render/offscreen_context.h"
#include "tests/support/shell_harness.h"

namespace game::test {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::size_t colours = 0;
    std::uint64_t hash = 0;
};

Picture Read(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels == nullptr) return picture;
    std::set<std::uint32_t> colours;
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < count; i += 7) {  // a sample of the pixels is enough
        const std::uint32_t rgb =
            (pixels[i * 3] << 16) | (pixels[i * 3 + 1] << 8) | pixels[i * 3 + 2];
        colours.insert(rgb);
        picture.hash = picture.hash * 1099511628211ull + rgb;
    }
    picture.colours = colours.size();
    stbi_image_free(pixels);
    return picture;
}

TEST(Screenshots, EveryScreenIsDrawnAndNoTwoAreAlike) {
    engine::OffscreenContext probe(16, 16);
    if (!probe.ok()) GTEST_SKIP() << "no offscreen GL here: " << probe.error();
    const std::filesystem::path folder = MakeTempDataDir("sd-shots");
    engine::RunOptions options;
    const std::vector<std::string> written = app::WriteScreenshotsOfAll(folder, options);
    EXPECT_EQ(written.size(), app::ScreenshotCount());
    std::map<std::uint64_t, std::string> seen;
    for (const std::string& file : written) {
        SCOPED_TRACE(file);
        const Picture picture = Read(folder / file);
        EXPECT_EQ(picture.width, 540);
        EXPECT_EQ(picture.height, 960);
        EXPECT_GT(picture.colours, 40u) << "a drawn screen, not a blank one";
        const auto [it, fresh] = seen.emplace(picture.hash, file);
        EXPECT_TRUE(fresh) << "the same picture as " << it->second;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game::test

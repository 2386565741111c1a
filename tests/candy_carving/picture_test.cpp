// Pictures of the candy-carving scene for a person to look at, written only when
// CANDY_SHOT_DIR names a folder: the box opening, the candy half carved, the cracks, the freed
// shape, a candy that broke apart, and each of the six candies.

#include <cstdlib>
#include <string>

#include "tests/candy_carving/candy_scene_fixture.h"
#include "tests/support/offscreen_renderer.h"

#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace game::test {
namespace {

// Launches the candy scene with an offscreen renderer, plays it to chosen moments with scripted
// taps and writes a PNG of each. Open has to come first and return true, since it makes the
// context and renderer that Picture uses; when it returns false the test skips itself. The
// renderer is off between pictures, and Picture turns it on for a single frame, which also moves
// the game on by that frame.
class CandyPicture : public CandySceneTest {
  protected:
    bool Open(int season, int candyIndex) {
        dir = std::getenv("CANDY_SHOT_DIR") ? std::getenv("CANDY_SHOT_DIR") : "";
        if (dir.empty()) return false;
        // Made once per test, so the six launches of EveryCandy share one context.
        if (!context) context = std::make_unique<engine::OffscreenContext>(540, 960);
        if (!context->ok()) return false;
        Launch(Pilot::Person, season, candyIndex,
               [this](engine::Engine& e) { renderer = &InstallOffscreenRenderer(e, *context); });
        renderer->PrepareGpu();
        renderer->SetEnabled(false);
        return true;
    }
    void Picture(const std::string& name) {
        renderer->SetEnabled(true);
        running->Frame(kFrame);
        renderer->SetEnabled(false);
        context->Finish();
        EXPECT_TRUE(context->WritePng(dir + "/" + name));
    }
    std::string dir;
    std::unique_ptr<engine::OffscreenContext> context;
    engine::Renderer* renderer = nullptr;
};

TEST_F(CandyPicture, OpeningCarvingAndCracks) {
    if (!Open(0, 1)) GTEST_SKIP() << "set CANDY_SHOT_DIR (and have offscreen GL) for pictures";
    Run(0.4);
    Picture("candy_box_opening.png");
    WaitUntilPlayable();
    Picture("candy_open.png");
    // The argument is how many pieces to keep, so half the outline stays.
    TapOutline(pieces().outline.size() / 2);
    Run(0.3);
    Picture("candy_half_carved.png");
    TapInside();
    Run(0.1);
    Picture("candy_crack1.png");
    Run(0.6);
    TapInside();
    Run(0.6);
    Picture("candy_crack2.png");
    TapOutline();
    Run(0.7);
    Picture("candy_won.png");
}

TEST_F(CandyPicture, EveryCandy) {
    for (int k = 0; k < 6; ++k) {
        // Candies 0 to 2 are opened with season 0 and 3 to 5 with season 1.
        if (!Open(k < 3 ? 0 : 1, k)) GTEST_SKIP() << "set CANDY_SHOT_DIR for pictures";
        WaitUntilPlayable();
        Run(0.5);
        Picture("candy_shape_" + std::to_string(k) + ".png");
        // Ends this run of the shell before Open starts the next.
        running.reset();
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

class CandyLossPicture : public CandyPicture {};

TEST_F(CandyLossPicture, TheCandyFallsApart) {
    if (!Open(0, 2)) GTEST_SKIP() << "set CANDY_SHOT_DIR (and have offscreen GL) for pictures";
    WaitUntilPlayable();
    // Three taps inside the shape lose the game, and GiveUp then turns down the revive.
    for (int k = 0; k < 3; ++k) {
        TapInside();
        Run(0.7);
    }
    revivePopup().GiveUp();
    Run(0.35);
    Picture("candy_broken.png");
}

}  // namespace
}  // namespace game::test

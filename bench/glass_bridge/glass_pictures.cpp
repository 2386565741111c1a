// Pictures of the glass bridge at its telling moments, drawn offscreen at 540x960 from the real
// scene: the control chooser and the swipe tutorial of a first play, the bridge mid-crossing,
// a pane breaking under a bot, the player's fall, and the winner camera.
//
//     build/bench/glass_bridge/glass_pictures OUT_DIR

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/minigame_boot.h"
#include "common/humanoid_setup.h"
#include "minigames/glass_bridge/glass_bots.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_player.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/module.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One picture: the conditions set before the scene loads, and the steps that lead from there to
// the moment. Draw applies seasons, firstPlay and pilot first, so reach gets a loaded scene that
// has already run one frame.
struct Moment {
    const char* file;
    // Becomes gameSave.victoryAllCount before the scene loads.
    int seasons;
    // True leaves the tutorial key absent from the emptied store; false writes "done" to it.
    bool firstPlay;
    Pilot pilot;
    // Runs the scene to the moment; false when it never came.
    std::function<bool(engine::Engine&)> reach;
};

// Tests done before each frame and once more after the last, so a condition that already holds
// costs no frame and one met by the final frame still counts. The limit is in simulated seconds:
// 60.0 allows about 5400 frames, however long they take to draw.
bool RunUntil(engine::Engine& engine, const std::function<bool()>& done, double limit) {
    for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
        if (done()) return true;
        engine.Frame(kFrame);
    }
    return done();
}

// Simulated seconds are cut down to whole frames: 0.25 s is 22.5 frames, so 22 run.
void Run(engine::Engine& engine, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i)
        engine.Frame(kFrame);
}

// Each call builds its own engine and preference store but draws into the context shared by all
// moments. A missed moment is still drawn and written, to show where the scene got stuck, yet the
// result is false.
bool Draw(const Moment& m, engine::OffscreenContext& context, const std::filesystem::path& out) {
    const auto dir = std::filesystem::temp_directory_path() / "sd-glass-pictures";
    // Emptied first, or the "done" key saved by an earlier moment would hide the tutorial from a
    // later one with firstPlay set.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GlassGame3::UserData::Forget();
    // The generator is global and outlives the engine, so it is seeded again for each moment;
    // otherwise a picture would depend on the moments drawn before it.
    engine::Random::Global().Seed(4);
    engine::Engine engine;
    engine.Emplace<engine::Renderer>(
        engine,
        engine::RenderTarget{context.framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
    // A store that can't be opened ends this moment only: main counts it as failed and goes on
    // with the next.
    auto store = engine::PreferenceStore::Open(dir);
    if (!store) return false;
    // Without navigation; rewarded hints granted at once.
    bench::BootMiniGameBench(engine, std::move(*store), kFrame,
                             {.navigation = false, .skipAds = true});
    // The preference and the season count go in after the boot has taken over the store and before
    // the scene loads, so that the scene starts with them.
    if (!m.firstPlay) engine::PlayerPrefs::SetString(GlassGame3::kKeyTutorial, "done");
    DataManager::ins->gameSave.victoryAllCount = m.seasons;
    const MiniGameModule modules[] = {MiniGameModule_glass_bridge()};
    RegisterMiniGames(engine, modules, m.pilot);
    engine.LoadSceneNow("GlassGameAddAsset_reskin");
    engine.Frame(kFrame);
    const bool reached = m.reach(engine);
    // Draws the state that reach left, and Finish then waits for the GL work to end before the
    // pixels are saved.
    engine.Frame(kFrame);
    context.Finish();
    const std::string path = (out / m.file).string();
    const bool written = context.WritePng(path);
    std::printf("%s: %s%s\n", m.file, written ? "written" : "not written",
                reached ? "" : " (the moment never came; drawn as it stood)");
    engine.SendApplicationQuit();
    return written && reached;
}

}  // namespace

// Exits with 2 when the directory argument is missing, 1 when there is no context or any moment
// failed, and 0 when every picture was reached and written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    engine::TuneAllocatorForRendering();
    // Screen and framebuffer share one size, so the taps at x = 270 below land at half the width.
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) {
        std::fprintf(stderr, "EGL surfaceless unavailable: %s\n", context.error().c_str());
        return 1;
    }
    game::InstallHumanoidVisuals();
    using GlassGame3::GlassGameHandle;
    using GlassGame3::ManagePlayerGlass;
    // The lambdas look up the singletons anew in each run, since every moment lives in its own
    // engine and a pointer kept from an earlier one would dangle.
    const Moment moments[] = {
        {"glass_chooser.png", 0, true, Pilot::Person,
         [](engine::Engine& e) {
             Run(e, 0.5);
             return true;
         }},
        {"glass_tutorial.png", 0, true, Pilot::Person,
         [](engine::Engine& e) {
             Run(e, 0.3);
             // The chooser gets 0.3 s to come up before its button is clicked, and the tutorial
             // 0.6 s to show afterwards.
             e.Get<engine::ScriptedInput>()->ClickElement("ButtonControl2");
             Run(e, 0.6);
             return true;
         }},
        {"glass_crossing.png", 1, false, Pilot::Autopilot,
         [](engine::Engine& e) {
             return RunUntil(
                 e,
                 [] {
                     const auto* p = ManagePlayerGlass::Instance();
                     // Height counts as well as distance: a player at z = 10 but y = 0.2 is
                     // already dropping and doesn't qualify.
                     return p != nullptr && p->transform().position().z > 9.0f &&
                            p->transform().position().y > 0.5f;
                 },
                 60.0);
         }},
        {"glass_bot_breaks.png", 2, false, Pilot::Person,
         [](engine::Engine& e) {
             e.Get<engine::ScriptedInput>()->Tap({270, 200});
             const bool fell = RunUntil(
                 e,
                 [] {
                     auto* hub = GlassGameHandle::Instance();
                     auto* bots = hub != nullptr && hub->bots
                                      ? hub->bots->GetComponent<GlassGame3::ManageGenBotGlass>()
                                      : nullptr;
                     // Missing bots mean "not yet", so the search goes on until the limit.
                     if (bots == nullptr) return false;
                     for (const auto& b : bots->bots)
                         if (b && b->falls > 0) return true;
                     return false;
                 },
                 60.0);
             // Lets the break play on for a moment after the fall is counted, so the picture shows
             // it under way.
             Run(e, 0.25);
             return fell;
         }},
        {"glass_fall.png", 0, false, Pilot::Person,
         [](engine::Engine& e) {
             e.Get<engine::ScriptedInput>()->Tap({270, 200});
             Run(e, 1.5);
             auto* gen = GlassGame3::GenGlass::Instance();
             auto* p = ManagePlayerGlass::Instance();
             // Checked before front(), which is undefined on an empty vector.
             if (gen == nullptr || p == nullptr || gen->pairs.empty()) return false;
             // Onto the breaking pane of the first pair, as a wrong guess would land.
             const engine::Vec3 at = gen->pairs.front()->BreakingPane()->transform().position();
             // Starts 0.6 above the pane's position, so the player drops onto it.
             p->transform().SetPosition(at + engine::Vec3{0, 0.6f, 0});
             const bool fell = RunUntil(
                 e, [p] { return p->falls > 0; }, 3.0);
             Run(e, 0.45);
             return fell;
         }},
        {"glass_winner.png", 0, false, Pilot::Autopilot,
         [](engine::Engine& e) {
             const bool won = RunUntil(
                 e,
                 [] {
                     const auto* p = ManagePlayerGlass::Instance();
                     return p != nullptr && p->isGoal;
                 },
                 60.0);
             // Time for the winner camera to move in after the goal is reached.
             Run(e, 2.6);
             return won;
         }},
    };
    int failed = 0;
    // A failure doesn't stop the loop, so one run yields every picture it can.
    for (const Moment& m : moments)
        failed += Draw(m, context, out) ? 0 : 1;
    return failed == 0 ? 0 : 1;
}

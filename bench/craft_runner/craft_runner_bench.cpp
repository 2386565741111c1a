// The busiest moment of the Craft runner, headless: the real scene of the longest track with
// the autopilot racing, every bot running and looking ahead, every blade spinning and sliding.
// A treadmill keeps the moment going: a bot that died or went far is put back on the start
// running, and the player is put back before the finish. Prints the median microseconds per
// frame at 90 frames per second and the heap allocations per steady frame; the second case also
// draws each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/module.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

class Treadmill : public engine::Behaviour {
  public:
    float playerBackAt = 80.0f;
    float botBackAt = 60.0f;
    int botsReset = 0;
    int playerResets = 0;
    void FixedUpdate() override {
        Craft_GameManager* gm = Craft_GameManager::Ins.Get();
        if (gm == nullptr) return;
        gm->timeValue = 1000.0f;
        for (auto& ref : gm->bots) {
            Craft_BotControl* bot = ref.Get();
            if (bot == nullptr) continue;
            const engine::Vec3 at = bot->transform().position();
            if (!bot->_isDead && !bot->isWin && at.z < botBackAt && at.y > -3.0f) continue;
            bot->PutBack({at.x > 0 ? 2.0f : -2.0f, 0.05f, 3.0f});
            ++botsReset;
        }
        Craft_PlayerController* player = Craft_PlayerController::Ins.Get();
        if (player != nullptr && player->transform().position().z > playerBackAt) {
            player->gameObject().SetActive(false);
            player->transform().SetPosition({0, 0.05f, 4.0f});
            player->gameObject().SetActive(true);
            ++playerResets;
        }
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    std::unique_ptr<engine::OffscreenContext> context;
    engine::Screen::Set(kWidth, kHeight);
    if (rendered) {
        engine::TuneAllocatorForRendering();  // as the drivers do
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-craft-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Engine engine;
    if (rendered) {
        engine.Emplace<engine::Renderer>(
            engine,
            engine::RenderTarget{context->framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
    }
    auto store = engine::PreferenceStore::Open(dir);
    if (!store) {
        state.SkipWithError("no preference store");
        return;
    }
    bench::BootMiniGameBench(engine, std::move(*store), kFrame);
    DataManager::ins->gameSave.victoryAllCount = 2;  // the longest track, the most blades
    const MiniGameModule modules[] = {MiniGameModule_craft_runner()};
    RegisterMiniGames(engine, modules, Pilot::Autopilot);
    engine.LoadSceneNow("CraftRunner");
    Treadmill& treadmill = engine.world().CreateObject("Treadmill").AddComponent<Treadmill>();
    // Well under way: the effect pool and the physics' pair lists have grown to what the
    // moment needs.
    for (int i = 0; i < 90 * 20; ++i)
        engine.Frame(kFrame);

    Craft_GameManager& gm = *Craft_GameManager::Ins;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    // Frames in which the treadmill moved nobody are the steady ones.
    std::uint64_t steadyAllocations = 0;
    std::uint64_t steadyFrames = 0;
    for (auto _ : state) {
        const int resetsBefore = treadmill.botsReset + treadmill.playerResets;
        const std::uint64_t frameAllocations = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        if (context) context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (treadmill.botsReset + treadmill.playerResets == resetsBefore) {
            steadyAllocations += bench::AllocationCount() - frameAllocations;
            ++steadyFrames;
        }
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    int running = 0;
    for (const auto& bot : gm.bots)
        running += bot && bot->ani == Craft_Ani_State::Run;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["bots_running"] = running;
    state.counters["bots_reset"] = treadmill.botsReset;
    state.counters["allocs_per_steady_frame"] =
        steadyFrames == 0
            ? 0.0
            : static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// The busiest moment of the glass bridge, headless: the longest bridge (seven pairs) with all
// seven bots in the air at once, jumping pair to pair without pause, the player standing at the
// start line with its camera, the clock running and the lamps lit. A treadmill keeps every bot
// jumping (the panes hold for the moment, so nobody falls out of the picture). Prints the median
// microseconds per frame at 90 frames per second; the second case also draws each frame
// offscreen at 540x960 (EGL surfaceless, glFinish every frame). With GLASS_BENCH_PNG set, the
// drawn case writes its last frame there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/glass_bridge/glass_bots.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "minigames/glass_bridge/module.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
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

// Sends every bot that has landed straight off again, and back to the first pair from the goal.
class Treadmill : public engine::Behaviour {
  public:
    std::vector<engine::Ref<GlassGame3::ManageBotGlass>> bots;
    engine::Ref<engine::GameObject> firstPair;
    int inAir = 0;
    void Update() override {
        inAir = 0;
        for (const auto& ref : bots) {
            GlassGame3::ManageBotGlass* bot = ref.Get();
            if (bot == nullptr) continue;
            inAir += bot->jumping ? 1 : 0;
            if (bot->jumping) continue;
            if (bot->isGoal) {
                bot->isGoal = false;
                bot->nextGlass = firstPair;
            }
            bot->canJump = true;
            bot->delayJump = 1e9f;
        }
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        engine::TuneAllocatorForRendering();
        engine::Screen::Set(kWidth, kHeight);
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-glass-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GlassGame3::UserData::Forget();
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
    engine::ScriptedInput& script = *engine.Get<engine::ScriptedInput>();
    engine::PlayerPrefs::SetString(GlassGame3::kKeyTutorial, "done");
    DataManager::ins->gameSave.victoryAllCount = 3;  // the longest bridge, every bot
    const MiniGameModule modules[] = {MiniGameModule_glass_bridge()};
    RegisterMiniGames(engine, modules, Pilot::Person);
    engine.LoadSceneNow("GlassGameAddAsset_reskin");
    engine.Frame(kFrame);
    script.Tap({270, 200});  // the first touch starts the play
    for (int i = 0; i < 150; ++i)
        engine.Frame(kFrame);

    GlassGame3::GenGlass& gen = *GlassGame3::GenGlass::Instance();
    for (const auto& pair : gen.pairs) {
        for (engine::GameObject* pane : {pair->glass1.Get(), pair->glass2.Get()}) {
            if (auto* box = pane->GetComponent<engine::BoxCollider>()) box->SetIsTrigger(false);
        }
    }
    GlassGame3::ManageUIGlass::Instance()->globalCountDown = 1e6f;
    auto& treadmill = engine.world().CreateObject("Treadmill").AddComponent<Treadmill>();
    auto* genBots = GlassGame3::GlassGameHandle::Instance()
                        ->bots->GetComponent<GlassGame3::ManageGenBotGlass>();
    for (const auto& bot : genBots->bots) {
        if (bot && bot->gameObject().activeInHierarchy()) treadmill.bots.push_back(bot);
    }
    treadmill.firstPair = engine::Ref<engine::GameObject>(gen.pairs.front()->gameObject());
    for (int i = 0; i < 90 * 6; ++i)
        engine.Frame(kFrame);  // every bot at its post and on its way

    std::vector<double> micros;
    micros.reserve(1 << 20);
    int inAirFrames = 0, frames = 0;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        if (context) context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        ++frames;
        inAirFrames += treadmill.inAir == static_cast<int>(treadmill.bots.size()) ? 1 : 0;
    }
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["bots"] = static_cast<double>(treadmill.bots.size());
    state.counters["all_in_air_share"] =
        frames > 0 ? static_cast<double>(inAirFrames) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (context) {
        if (const char* png = std::getenv("GLASS_BENCH_PNG")) context->WritePng(png);
    }
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

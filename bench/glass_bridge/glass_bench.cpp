// The busiest moment of the glass bridge, headless: the longest bridge (seven pairs) with all
// seven bots in the air at once, jumping pair to pair without pause, the player standing at the
// start line with its camera, the clock running and the lamps lit. A treadmill keeps every bot
// jumping (the panes hold for the moment, so nobody falls out of the picture). Prints the median
// microseconds per frame at 90 frames per second; the second case also draws each frame
// offscreen at 540x960 (EGL surfaceless, glFinish every frame). With GLASS_BENCH_PNG set, the
// drawn case writes its last frame there.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/support/minigame_bench.h"
#include "minigames/glass_bridge/glass_bots.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "minigames/glass_bridge/module.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/offscreen_context.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"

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
    GlassGame3::UserData::Forget();
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-glass-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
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

    int inAirFrames = 0, frames = 0;
    bench::FrameMeter meter;
    for (auto _ : state) {
        meter.Frame(engine, run.context(), kFrame);
        ++frames;
        inAirFrames += treadmill.inAir == static_cast<int>(treadmill.bots.size()) ? 1 : 0;
    }
    meter.Report(state);
    state.counters["bots"] = static_cast<double>(treadmill.bots.size());
    state.counters["all_in_air_share"] =
        frames > 0 ? static_cast<double>(inAirFrames) / static_cast<double>(frames) : 0.0;
    if (engine::OffscreenContext* context = run.context()) {
        if (const char* png = std::getenv("GLASS_BENCH_PNG")) context->WritePng(png);
    }
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

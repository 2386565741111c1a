// The busiest moment of the Craft runner, headless: the real scene of the longest track with
// the autopilot racing, every bot running and looking ahead, every blade spinning and sliding.
// A treadmill keeps the moment going: a bot that died or went far is put back on the start
// running, and the player is put back before the finish. Prints the median microseconds per
// frame at 90 frames per second and the heap allocations per steady frame; the second case also
// draws each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include "bench/support/minigame_bench.h"
#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/module.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "shell/core/data_manager.h"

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
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-craft-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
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
    // Frames in which the treadmill moved nobody are the steady ones.
    std::uint64_t steadyAllocations = 0;
    std::uint64_t steadyFrames = 0;
    bench::FrameMeter meter;
    for (auto _ : state) {
        const int resetsBefore = treadmill.botsReset + treadmill.playerResets;
        const std::uint64_t allocations = meter.Frame(engine, run.context(), kFrame);
        if (treadmill.botsReset + treadmill.playerResets == resetsBefore) {
            steadyAllocations += allocations;
            ++steadyFrames;
        }
    }
    meter.Report(state);
    int running = 0;
    for (const auto& bot : gm.bots)
        running += bot && bot->ani == Craft_Ani_State::Run;
    state.counters["bots_running"] = running;
    state.counters["bots_reset"] = treadmill.botsReset;
    state.counters["allocs_per_steady_frame"] =
        steadyFrames == 0
            ? 0.0
            : static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

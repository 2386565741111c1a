// The busiest moment of the tug of war, headless: the real scene in play with the autopilot
// tapping, both teams animating on the moving assembly, the steps tweening, the band gliding
// and every member's ground check running each physics step. The limits are put out of reach
// and the clock far away so that the moment lasts. Prints the median microseconds per frame at
// 90 frames per second and the heap allocations per steady frame; the second case also draws
// each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include "bench/support/minigame_bench.h"
#include "minigames/tug_of_war/module.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

// Keeps the assembly near the start line so that nobody is dragged off and the moment lasts.
class Treadmill : public engine::Behaviour {
  public:
    void LateUpdate() override {
        G8_MatchManager* m = G8_MatchManager::Ins.Get();
        engine::GameObject* a = m != nullptr ? m->assembly.Get() : nullptr;
        if (a == nullptr) return;
        engine::Vec3 p = a->transform().position();
        if (p.z < 15.5f) p.z += 2.0f;
        if (p.z > 19.0f) p.z -= 2.0f;
        a->transform().SetPosition(p);
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-tug-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
    const MiniGameModule modules[] = {MiniGameModule_tug_of_war()};
    RegisterMiniGames(engine, modules, Pilot::Autopilot);
    engine.LoadSceneNow("TugOfWar");
    engine.world().CreateObject("Treadmill").AddComponent<Treadmill>();
    G8_GameManager& gm = *G8_GameManager::Ins;
    G8_MatchManager& match = *G8_MatchManager::Ins;
    // Out of reach: nothing ends the match while it is measured.
    match.MaxFaller = 1000;
    match.winDistZ = -1000.0f;
    match.loseDistZ = 1000.0f;
    for (int i = 0; i < 90 * 7 && !gm.isStartGame; ++i)
        engine.Frame(kFrame);  // the opening, then the autopilot presses START
    gm.timeCountdown = 1000000;
    match.MaxFaller = 1000;  // the start applied the season's row
    for (int i = 0; i < 90 * 4; ++i)
        engine.Frame(kFrame);  // the pool of tweens and the band's first glide

    bench::FrameMeter meter;
    for (auto _ : state)
        meter.Frame(engine, run.context(), kFrame);
    meter.Report(state);
    state.counters["pull_steps"] = match.pullSteps;
    state.counters["pulled_steps"] = match.beingPulledSteps;
    state.counters["playing"] = gm.IsPlaying() ? 1 : 0;
    int standing = 0;
    for (const auto& f : match.teamAnims)
        standing += f && !f->isFell;
    for (const auto& f : match.enemyAnims)
        standing += f && !f->isFell;
    state.counters["standing"] = standing;
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

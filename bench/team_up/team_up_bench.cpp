// The busiest moment of the team-up game, headless: the real scene mid-wave with the player and
// all 24 bots on their navigation agents running for circles that keep moving (a mover sends
// every circle to a new place every two seconds, so members leave, rejoin and shove), and the
// wave clock held so the wave never ends. Prints the median microseconds per frame at 90 frames
// per second and the heap allocations per steady frame; the second case also draws each frame
// offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include "bench/support/minigame_bench.h"
#include "minigames/team_up/module.h"
#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

// Holds the wave clock and moves the circles round a ring of places.
class CircleMover : public engine::Behaviour {
  public:
    void Update() override {
        TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
        TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
        if (ui == nullptr || gm == nullptr) return;
        ui->tt = 14.5f;
        if (++frames_ % 180 != 0) return;
        static constexpr engine::Vec3 kPlaces[] = {{-1.2f, 0, 3.6f}, {1.2f, 0, 4.2f},
                                                   {-1.0f, 0, 6.4f}, {1.3f, 0, 7.2f},
                                                   {0.0f, 0, 8.2f},  {0.1f, 0, 5.3f}};
        int k = ++turn_;
        for (const auto& ref : gm->circles) {
            if (TeamUp_Circle* c = ref.Get()) c->posToMove = kPlaces[k++ % 6];
        }
    }

  private:
    int frames_ = 0;
    int turn_ = 0;
};

void BM_BusiestFrame(benchmark::State& state) {
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-team-up-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
    engine::ScriptedInput& script = *engine.Get<engine::ScriptedInput>();
    const MiniGameModule modules[] = {MiniGameModule_team_up()};
    RegisterMiniGames(engine, modules, Pilot::Person);
    engine.LoadSceneNow("Scene_TeamUp1");
    engine.world().CreateObject("CircleMover").AddComponent<CircleMover>();
    TeamUp_GameManager& gm = *TeamUp_GameManager::instance;
    gm.Onclick_TapToReady();
    for (int i = 0; i < 90 * 5; ++i)
        engine.Frame(kFrame);  // the count-down, and everyone under way
    // The player runs too: a finger held on the joystick, dragged toward the circles.
    script.Hold({270, 250});
    engine.Frame(kFrame);
    script.Hold({300, 300});
    for (int i = 0; i < 90 * 4; ++i)
        engine.Frame(kFrame);

    bench::FrameMeter meter;
    for (auto _ : state)
        meter.Frame(engine, run.context(), kFrame);
    meter.Report(state);
    int walking = 0;
    int agents = 0;
    for (const auto& ref : TeamUp_SpawnPlayer::instance->alivePlayer) {
        const TeamUp_Member* m = ref.Get();
        if (m == nullptr) continue;
        walking += m->isRun;
        if (const auto* bot = dynamic_cast<const TeamUp_Bot*>(m))
            agents += bot->agent.Get() != nullptr;
    }
    state.counters["agents"] = agents;
    state.counters["running"] = walking;
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// The busiest moment of Red Light Green Light, headless: the real scene with all twenty
// contestants running (the player by a held finger, the bots by their own decisions) and the
// doll facing the track, its vision cone casting every frame and redrawing the red zone. A
// treadmill puts runners back down the track before they reach the line so the moment lasts.
// Prints the median microseconds per frame at 90 frames per second; the second case also draws
// each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include "bench/support/minigame_bench.h"
#include "minigames/red_light_green_light/ai_cone_detection.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/module.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

// Keeps every contestant alive and running on the open track.
class Treadmill : public engine::Behaviour {
  public:
    void FixedUpdate() override {
        RedLightGreenLight* m = RedLightGreenLight::ins.Get();
        if (m == nullptr) return;
        for (const auto& ref : m->listAllPlayer) {
            PlayerBase* p = ref.Get();
            if (p == nullptr) continue;
            if (auto* bot = dynamic_cast<AIPlayer*>(p)) {
                bot->timeIdle_AI = 0.0f;
                bot->timeRun_AI = 10.0f;
            }
            if (p->LocalZ() > 40.0f) {
                engine::Vec3 at = p->transform().localPosition();
                at.z = -80.0f;
                p->transform().SetLocalPosition(at);
            }
        }
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-rlgl-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
    engine::ScriptedInput& script = *engine.Get<engine::ScriptedInput>();
    const MiniGameModule modules[] = {MiniGameModule_red_light_green_light()};
    RegisterMiniGames(engine, modules, Pilot::Person);
    engine.LoadSceneNow("RedLightGreenLight");
    engine.world().CreateObject("Treadmill").AddComponent<Treadmill>();
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);  // past the start block

    RedLightGreenLight& match = *RedLightGreenLight::ins;
    Doll& doll = *match.doll;
    // Everyone runs while the doll faces the track; nobody is shot, so the moment lasts.
    match.form->isStartGame = true;
    match.form->timeCountdown = 1000000;
    match.myPlayer->isCanControl = true;
    script.Hold({270, 300});
    doll.head->transform().SetLocalEulerAngles({0, 180, 0});
    doll.isCheckAndKill = false;
    if (auto* cone = doll.cone.Get(); cone && cone->drawing) cone->drawing->SetActive(true);
    for (int i = 0; i < 180; ++i)
        engine.Frame(kFrame);  // up to full speed

    bench::FrameMeter meter;
    for (auto _ : state)
        meter.Frame(engine, run.context(), kFrame);
    int running = 0;
    for (const auto& ref : match.listAllPlayer)
        running += ref && ref->ani == Ani_State::Run;
    meter.Report(state);
    state.counters["running"] = running;
    state.counters["seen_by_cone"] = static_cast<double>(match.listPlayerInRedZone.size());
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

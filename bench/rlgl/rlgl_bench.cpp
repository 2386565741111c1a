// The busiest moment of Red Light Green Light, headless: the real scene with all twenty
// contestants running (the player by a held finger, the bots by their own decisions) and the
// doll facing the track, its vision cone casting every frame and redrawing the red zone. A
// treadmill puts runners back down the track before they reach the line so the moment lasts.
// Prints the median microseconds per frame at 90 frames per second; the second case also draws
// each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/red_light_green_light/ai_cone_detection.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/module.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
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
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        engine::TuneAllocatorForRendering();  // as the drivers do
        engine::Screen::Set(kWidth, kHeight);
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-rlgl-bench";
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

    std::vector<double> micros;
    micros.reserve(1 << 20);
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        if (context) context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    int running = 0;
    for (const auto& ref : match.listAllPlayer)
        running += ref && ref->ani == Ani_State::Run;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["running"] = running;
    state.counters["seen_by_cone"] = static_cast<double>(match.listPlayerInRedZone.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

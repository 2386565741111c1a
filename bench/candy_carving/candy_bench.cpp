// The busiest moments of candy carving, on the real scene.
//
// BM_FallingFrame: the waste and half the outline are broken off and falling (kept falling
// instead of being removed), the clock runs, and every frame a finger goes down on the candy
// and the tap's ray is cast (into a hole, so nothing more breaks). The second case also draws
// each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame). Prints the median
// microseconds per frame and the heap allocations per steady frame.
//
// BM_BreakFrame: the two frames of one tap that breaks an outline piece off (the tap, the
// ray, the retag, the body let go, the collider removed), one piece per iteration.

#include <benchmark/benchmark.h>

#include "bench/support/minigame_bench.h"
#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/module.h"
#include "minigames/candy_carving/random_scene.h"
#include "minigames/candy_carving/tach_keo.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;
using Controller = Dorvak_GameController_TachKeo;

struct Scene {
    bench::MiniGameBench run;
    engine::Engine* engine = nullptr;
    bool ok = false;

    // The carving needs neither the scripted input nor the navigation.
    explicit Scene(bool rendered, benchmark::State& state)
        : run(state, rendered, "sd-candy-bench", kFrame,
              {.scriptedInput = false, .navigation = false}) {
        if (!run.ok()) return;
        engine = &run.engine();
        engine::Engine& e = *engine;
        const MiniGameModule modules[] = {MiniGameModule_candy_carving()};
        RegisterMiniGames(e, modules, Pilot::Person);
        e.LoadSceneNow("Tachkeo_reskin");
        RandomScene::ins->forcedIndex = 3;  // the flower: the most outline pieces
        for (int i = 0; i < 200; ++i)
            e.Frame(kFrame);  // past the opening
        // Broken pieces stay and keep falling, so the moment lasts.
        Controller::ins->fallenLifetime = 1e9f;
        CountDownv2::temp = 1000000;
        ok = Controller::isPlayable;
        if (!ok) state.SkipWithError("the candy never became playable");
    }

    // A finger down and up at `point` (two frames).
    void Tap(engine::Vec2 point) {
        engine::InputSystem* input = engine->Get<engine::InputSystem>();
        input->SetPointer(true, point);
        engine->Frame(kFrame);
        input->SetPointer(false, point);
        engine->Frame(kFrame);
    }
    engine::Vec2 ScreenOf(const engine::GameObject& piece) const {
        const engine::Vec3 s =
            engine::Camera::main()->WorldToScreenPoint(piece.transform().position());
        return {s.x, s.y};
    }
};

void BM_FallingFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    Scene scene(rendered, state);
    if (!scene.ok) return;
    CandyPieces& pieces = *RandomScene::ins->Active();
    for (const auto& piece : pieces.waste) {
        if (piece) scene.Tap(scene.ScreenOf(*piece));
    }
    // The first waste piece's place is a hole now: taps there find nothing to break.
    const engine::Vec2 hole = scene.ScreenOf(*pieces.waste.front());
    for (std::size_t k = 0; k < pieces.outline.size(); k += 2) {
        if (pieces.outline[k]) scene.Tap(scene.ScreenOf(*pieces.outline[k]));
    }
    const int broken = Controller::ins->piecesBroken;
    engine::InputSystem* input = scene.engine->Get<engine::InputSystem>();
    for (int i = 0; i < 30; ++i)
        scene.engine->Frame(kFrame);

    bool down = false;
    bench::FrameMeter meter;
    for (auto _ : state) {
        down = !down;
        input->SetPointer(down, hole);
        meter.Frame(*scene.engine, scene.run.context(), kFrame);
    }
    meter.Report(state);
    state.counters["pieces_falling"] = broken;
    state.counters["broken_by_taps_in_the_hole"] = Controller::ins->piecesBroken - broken;
}
BENCHMARK(BM_FallingFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FallingFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BreakFrame(benchmark::State& state) {
    Scene scene(false, state);
    if (!scene.ok) return;
    CandyPieces& pieces = *RandomScene::ins->Active();
    std::size_t next = 0;
    std::uint64_t allocations = 0;
    int breaks = 0;
    for (auto _ : state) {
        if (next >= pieces.outline.size()) {
            state.SkipWithError("out of outline pieces");
            break;
        }
        engine::GameObject* piece = pieces.outline[next++].Get();
        const engine::Vec2 at = scene.ScreenOf(*piece);
        const std::uint64_t before = bench::AllocationCount();
        scene.Tap(at);
        allocations += bench::AllocationCount() - before;
        breaks += piece->CompareTag("fallen");
    }
    state.counters["breaks"] = breaks;
    state.counters["allocs_per_break"] =
        breaks > 0 ? static_cast<double>(allocations) / breaks : 0.0;
}
BENCHMARK(BM_BreakFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

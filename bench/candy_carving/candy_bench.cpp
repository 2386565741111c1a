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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "common/humanoid_setup.h"
#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/module.h"
#include "minigames/candy_carving/random_scene.h"
#include "minigames/candy_carving/tach_keo.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
using Controller = Dorvak_GameController_TachKeo;

struct Scene {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::Engine> engine;
    bool ok = false;

    explicit Scene(bool rendered, benchmark::State& state) {
        if (rendered) {
            engine::TuneAllocatorForRendering();
            context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
            if (!context->ok()) {
                state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
                return;
            }
            InstallHumanoidVisuals();
        }
        engine::Screen::Set(kWidth, kHeight);
        const auto dir = std::filesystem::temp_directory_path() / "sd-candy-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine = std::make_unique<engine::Engine>();
        engine::Engine& e = *engine;
        if (rendered) {
            e.Emplace<engine::Renderer>(
                e, engine::RenderTarget{
                       context->framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
        }
        auto store = engine::PreferenceStore::Open(dir);
        if (!store) {
            state.SkipWithError("no preference store");
            return;
        }
        engine::Preferences::Install(e, std::move(*store));
        engine::InputSystem::Install(e);
        engine::AudioSystem::Install(e, {engine::AudioBackend::Null, {}});
        engine::PhysicsWorld::Install(e);
        engine::TweenManager::Install(e);
        engine::AnimationSystem::Install(e);
        engine::RegisterHumanoidClips();
        engine::UiSystem::Install(e);
        {
            engine::World::AwakeBatch batch(e.world());
            engine::GameObject& go = e.world().CreateObject("GameManager");
            go.AddComponent<GameManager>().isFirstOpen_FormHome = true;
            go.AddComponent<DataManager>();
            e.world().DontDestroyOnLoad(go);
        }
        e.Frame(kFrame);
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

    std::vector<double> micros;
    micros.reserve(1 << 20);
    bool down = false;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        down = !down;
        input->SetPointer(down, hole);
        const auto start = std::chrono::steady_clock::now();
        scene.engine->Frame(kFrame);
        if (scene.context) scene.context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["pieces_falling"] = broken;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["broken_by_taps_in_the_hole"] = Controller::ins->piecesBroken - broken;
    scene.engine->SendApplicationQuit();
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
    scene.engine->SendApplicationQuit();
}
BENCHMARK(BM_BreakFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

// Pictures of the snowball arena for a person to look at, drawn offscreen (EGL surfaceless) at
// 540x960: the start popup, and mid-match with holes, shadows and a snowball in its last plunge.
//
//   sutdat_pictures <folder> [seed]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/snowball_arena/sutdat_harness.h"
#include "common/humanoid_setup.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "minigames/snowball_arena/sutdat_snowball.h"
#include "platform/core/log.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace {

using namespace game;

// Steps a real match with drawing switched off, then draws and saves a single frame as a PNG. Open
// builds the GL context, the engine and the renderer; Run and RunUntil move the match to the
// wanted moment; Write takes the picture. The last three use the engine and renderer that Open
// sets up, so they need an Open that returned true.
class Pictures {
  public:
    bool Open(Pilot pilot, unsigned seed) {
        context_ = std::make_unique<engine::OffscreenContext>(540, 960);
        if (!context_->ok()) {
            std::fprintf(stderr, "no offscreen context: %s\n", context_->error().c_str());
            return false;
        }
        InstallHumanoidVisuals();
        // The harness calls this once the engine exists but before the scene loads. The engine
        // owns the renderer; renderer_ only points at it.
        const bool loaded = harness_.Launch(pilot, seed, 0, [this](engine::Engine& e) {
            renderer_ = &e.Emplace<engine::Renderer>(
                e, engine::RenderTarget{context_->framebuffer(), 540, 960, {0, 0, 540, 960}});
            renderer_->SetEnabled(false);
        });
        // The order matters: a launch that fails before the callback leaves renderer_ null.
        return loaded && renderer_->PrepareGpu();
    }
    void Run(double seconds) {
        // Run(1.0) steps 90 frames.
        for (int i = 0, n = static_cast<int>(seconds / bench_sutdat::Harness::kFrame); i < n; ++i)
            harness_.engine->Frame(bench_sutdat::Harness::kFrame);
    }
    template <typename Done>
    bool RunUntil(Done done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / bench_sutdat::Harness::kFrame); i < n; ++i) {
            // Tested before each frame, so a condition that already holds costs no step; the test
            // after the loop covers the last frame.
            if (done()) return true;
            harness_.engine->Frame(bench_sutdat::Harness::kFrame);
        }
        return done();
    }
    bool Write(const std::string& path) {
        renderer_->SetEnabled(true);
        // Drawing needs a step, so the picture shows the match one frame later than the moment
        // reached.
        harness_.engine->Frame(bench_sutdat::Harness::kFrame);
        renderer_->SetEnabled(false);
        context_->Finish();
        const bool ok = context_->WritePng(path);
        std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
        return ok;
    }
    // Leaves the harness a null engine, so its own destructor skips the quit message and just
    // removes its folder.
    ~Pictures() {
        harness_.engine.reset();  // the renderer frees its GL objects before the context goes
        context_.reset();
    }

  private:
    std::unique_ptr<engine::OffscreenContext> context_;
    bench_sutdat::Harness harness_;
    engine::Renderer* renderer_ = nullptr;
};

// A snowball low in its plunge, near enough to the player to be in the picture.
bool SnowballInView() {
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    const Sut_Dat_ObjectPooler* pool = Sut_Dat_ObjectPooler::instance.Get();
    if (player == nullptr || pool == nullptr) return false;
    const engine::Vec3 me = player->transform().position();
    for (const auto& ref : pool->Objects(kPoolSnowballs)) {
        const auto* ball = ref->GetComponent<Sut_Dat_SnowBall>();
        const engine::Vec3 at = ref->transform().position();
        // With the player at z 2, a falling ball at z 9 passes (between 1 and 10) and one at z
        // 10.5 does not.
        if (ball->phase() == Sut_Dat_SnowBall::Phase::Falling && at.y < 7.0f && at.y > 3.0f &&
            std::abs(at.x - me.x) < 4.5f && at.z > me.z - 1.0f && at.z < me.z + 8.0f) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sutdat_pictures <folder> [seed]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 11;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    bool ok = true;
    {
        // The block ends this match before the next opens: both use the same seed and season,
        // hence the same scratch folder, which Launch wipes.
        Pictures p;
        if (!p.Open(Pilot::Person, seed)) return 1;
        p.Run(1.0);
        ok = p.Write(folder + "/sutdat_start.png") && ok;
    }
    {
        Pictures p;
        if (!p.Open(Pilot::Autopilot, seed)) return 1;
        p.RunUntil([] { return Sut_Dat_GameController::instance->isPlay; }, 3.0);
        p.Run(8.0);
        // A miss is only reported; the picture is still written and the exit code does not change.
        if (!p.RunUntil(SnowballInView, 15.0)) std::fprintf(stderr, "no snowball came into view\n");
        // Write stands left of && so that it runs even when the first picture failed.
        ok = p.Write(folder + "/sutdat_mid.png") && ok;
    }
    return ok ? 0 : 1;
}

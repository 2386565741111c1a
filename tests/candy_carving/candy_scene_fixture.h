#pragma once
// The real candy-carving scene in a headless run of the shell: the run-long managers made as
// the start-up scene makes them, stand-in end-of-game and revive popups that record what the
// mini-game asked for, and the scene loaded by name. Tests tap the candy through the scripted
// input at the screen points of its pieces.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "minigames/candy_carving/candy_form.h"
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
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/minigame_session.h"
#include "shell/popups.h"
#include "shell/scene_manager.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

using CandyStubEndGame = StubEndGame;
// Records every opening of the revive popup and keeps the revive action. Like the shell's
// popup it pauses the game while open; Revive and GiveUp are its two ways out.
class CandyStubRevive : public PopupReviveBase {
  public:
    static inline int shows = 0;
    static inline std::function<void()> lastAction;
    void Show() override {
        PopupBase::Show();
        ++shows;
        lastAction = actionRevive;
        if (SceneManager::ins) SceneManager::ins->isPause = true;
    }
    void Revive() {
        Leave(true);
        if (actionRevive) actionRevive();
    }
    void GiveUp() override {
        Leave(false);
        if (SceneManager::ins) SceneManager::ins->ShowPopup_EndGame(false, true);
    }

  private:
    void Leave(bool revived) {
        if (SceneManager::ins) SceneManager::ins->isPause = false;
        Close(true);
        if (MiniGameSession* session = MiniGameSession::Current()) session->ReviveClosed(revived);
    }
};

class CandySceneTest : public MiniGameSceneTest<CandyStubEndGame, CandyStubRevive> {
  protected:
    CandySceneTest() : MiniGameSceneTest("candy") {}
    using Controller = Dorvak_GameController_TachKeo;

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        engine::Random::Global().Seed(seed);
    }

    // `season` is the saved victoryAllCount; `candyIndex` >= 0 forces that candy.
    void Launch(Pilot pilot = Pilot::Person, int season = 0, int candyIndex = -1,
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        StartShell([&](engine::Engine& e) {
            device =
                &engine::Services::InstallWith(e, engine::ServiceSettings{}, dataDir, true).device;
            if (beforeScene) beforeScene(e);
        });
        DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_candy_carving()};
        RegisterMiniGames(*running, modules, pilot);
        forcedCandy = candyIndex;
        ASSERT_TRUE(running->LoadSceneNow("Tachkeo_reskin"));
        ASSERT_TRUE(Controller::ins);
        if (candyIndex >= 0 && RandomScene::ins) RandomScene::ins->forcedIndex = candyIndex;
        running->Frame(kFrame);  // the scene's components start
    }

    Controller& controller() { return *Controller::ins; }
    CountDownv2& clock() { return *CountDownv2::ins; }
    TachKeoGamePlayForm& form() { return *controller().form; }
    CandyPieces& pieces() { return *RandomScene::ins->Active(); }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    CandyStubRevive& revivePopup() {
        return *dynamic_cast<CandyStubRevive*>(SceneManager::ins->popup_Revive.Get());
    }

    // A screen point whose ray lands on `piece` first (its centre, or else a point of its
    // upper face); nullopt when none does.
    std::optional<engine::Vec2> PointOn(const engine::GameObject& piece) {
        const engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr) return std::nullopt;
        auto lands = [&](engine::Vec3 world) -> std::optional<engine::Vec2> {
            const engine::Vec3 s = camera->WorldToScreenPoint(world);
            const engine::Ray ray = camera->ScreenPointToRay({s.x, s.y});
            const auto hit = engine::Physics::Raycast(ray.origin, ray.direction);
            if (hit && hit->collider && &hit->collider->gameObject() == &piece) {
                return engine::Vec2{s.x, s.y};
            }
            return std::nullopt;
        };
        if (auto p = lands(piece.transform().position())) return p;
        const auto* renderer = piece.GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr || !renderer->mesh()) return std::nullopt;
        const auto& v = renderer->mesh()->vertices();
        const auto& tri = renderer->mesh()->triangles();
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            const engine::Vec3 c = (v[tri[i]] + v[tri[i + 1]] + v[tri[i + 2]]) / 3.0f;
            if (auto p = lands(piece.transform().TransformPoint(c))) return p;
        }
        return std::nullopt;
    }
    // Taps `piece` now and lets two frames pass (down, then up).
    void Tap(const engine::GameObject& piece) {
        const auto point = PointOn(piece);
        ASSERT_TRUE(point.has_value()) << "no screen point lands on " << piece.name();
        script().Tap(*point);
        running->Frame(kFrame);
        running->Frame(kFrame);
    }
    void TapInside() { Tap(*pieces().inside.front()); }
    // Breaks off every outline piece but `keep` of them.
    void TapOutline(int keep = 0) {
        const auto outline = pieces().outline;
        for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < outline.size(); ++i) {
            if (outline[i]) Tap(*outline[i]);
        }
    }
    // Past the opening of the box and the first 1.5 s.
    void WaitUntilPlayable() {
        ASSERT_TRUE(RunUntil([] { return Controller::isPlayable; }, 3.0));
    }

    std::uint64_t seed = 5;
    int forcedCandy = -1;
    engine::Device* device = nullptr;
};

}  // namespace game::test

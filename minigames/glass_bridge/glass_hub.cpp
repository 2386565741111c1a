/*
 * Keeps the glass game's shared flags and turns events into changes of them. Awake records the
 * engine settings, Start subscribes to the events and applies the saved control scheme, and
 * StartGame raises the start event one second later. From then on the player raises events such as
 * OnGoal and OnPlayerFall, the listeners here set flags or show and hide the controls, and the
 * player reads those flags back before it reports a fall or a goal.
 */
#include "minigames/glass_bridge/glass_hub.h"

#include "common/timer.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_player.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas_group.h"
#include "shell/core/data_manager.h"

namespace GlassGame3 {

// Without a DataManager the count is 0, for which the free function returns the size {2, 2}. A
// positive count also overwrites data.currentLevel, so data changes here although the method is
// const.
LevelData GlassGameHandle::SetupLevelData(UserData& data) const {
    const int seasons =
        game::DataManager::ins ? game::DataManager::ins->gameSave.victoryAllCount : 0;
    return GlassGame3::SetupLevelData(data, seasons);
}

// Hiding goes through the group and leaves the object's active state alone. A null object, or one
// without a CanvasGroup, is passed over.
void GlassGameHandle::SetGroup(engine::GameObject* object, bool on) {
    if (object == nullptr) return;
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) {
        group->alpha = on ? 1.0f : 0.0f;
        group->interactable = on;
        group->blocksRaycasts = on;
    }
}

void GlassGameHandle::ActiveCanvasControl() {
    SetGroup(canvasControl.Get(), true);
}

void GlassGameHandle::DeactiveCanvasControl() {
    SetGroup(canvasControl.Get(), false);
}

void GlassGameHandle::Awake() {
    Singleton::Awake();
    // The game runs at its own frame rate and gravity; what was there comes back when it ends.
    previousFrameRate_ = engine::Application::targetFrameRate();
    // Saved here although gravity is changed in Start, so OnDestroy can restore it whether or not
    // Start has run.
    previousGravity_ = engine::Physics::gravity();
    installed_ = true;
    engine::Application::targetFrameRate() = frameRate;
    isTutorial = !engine::PlayerPrefs::HasKey(kKeyTutorial);
}

void GlassGameHandle::Start() {
    isGameOver = false;
    canCallRevive = true;
    canStartGame = false;
    canTurnOffLight = true;
    engine::Physics::SetGravity({0, gravity, 0});
    GlassEvents& e = Events();
    const engine::Ref<GlassGameHandle> self(this);
    e.OnTriggerLight.Add(this, [self] {
        if (self) self->TurnOffLight();
    });
    e.OnGoal.Add(this, [self] {
        if (!self) return;
        self->OnPlayerGotGoal();
        self->DeactiveCanvasControl();
    });
    e.OnPlayerReviveComplete.Add(this, [self] {
        if (!self) return;
        self->OnPlayerRevive();
        self->ActiveCanvasControl();
    });
    e.OnSettingClose.Add(this, [self] {
        if (self) self->OnCloseSelectControl();
    });
    e.OnPlayerFall.Add(this, [self] {
        if (self) self->DeactiveCanvasControl();
    });
    e.OnGlassGameStart.Add(this, [self] {
        if (self) self->ActiveCanvasControl();
    });
    DeactiveCanvasControl();
    // Applies the saved scheme before the branch below. If the player does not exist yet, just the
    // jump button is set.
    OnCloseSelectControl();
    if (isTutorial) {
        SetGroup(canvasMain.Get(), false);
        if (engine::GameObject* b = bots.Get()) b->SetActive(false);
    } else {
        if (engine::GameObject* jump = buttonJump.Get())
            jump->SetActive(UserData::Instance().isControl1);
        if (engine::GameObject* tut = canvasTutorial.Get()) tut->SetActive(false);
        SetGroup(canvasMain.Get(), true);
        if (engine::GameObject* b = bots.Get()) b->SetActive(true);
    }
}

void GlassGameHandle::Update() {
    if (engine::GameObject* joy = fakeJoy.Get()) {
        // fakeJoy shows exactly while isTouching is false, so equal values mean it is out of step
        // and must flip.
        if (joy->activeSelf() == isTouching) joy->SetActive(!isTouching);
    }
}

void GlassGameHandle::OnDestroy() {
    // Keeps a hub that never woke from writing its initial frame rate of -1 over the engine's
    // setting.
    if (installed_) {
        engine::Application::targetFrameRate() = previousFrameRate_;
        engine::Physics::SetGravity(previousGravity_);
        installed_ = false;
    }
    // This drops the listeners of other objects too, such as the player's.
    Events().ClearAll();
    Singleton::OnDestroy();
}

void GlassGameHandle::StartGame() {
    ++startGameCalls;
    const engine::Ref<GlassGameHandle> self(this);
    game::Timer::Schedule(*this, 1.0f, [self] {
        // Two calls within the second leave two timers. The first to fire sets canStartGame and
        // the second stops here, so the start event is raised once.
        if (!self || self->canStartGame) return;
        self->canStartGame = true;
        Events().OnGlassGameStart.Raise();
    });
    isGoal = false;
    // Listening again is harmless: an event keeps one listener per key.
    Events().OnGoal.Add(this, [self] {
        if (!self) return;
        self->OnPlayerGotGoal();
        self->DeactiveCanvasControl();
    });
    Events().OnGameOver.Add(this, [self] {
        if (!self) return;
        self->HandleOnGameOver();
        self->DeactiveCanvasControl();
    });
}

void GlassGameHandle::TurnOffLight() {
    // Start re-arms this flag. The player also reads it before raising OnTriggerLight.
    if (!canTurnOffLight) return;
    canTurnOffLight = false;
    engine::World& w = world();
    if (engine::GameObject* sun = w.FindWithTag("directLight")) {
        if (auto* light = sun->GetComponent<engine::DirectionalLight>()) light->intensity = 0.0f;
    }
    for (engine::GameObject* lamp : w.FindGameObjectsWithTag("light")) {
        lamp->SetActive(false);
    }
    for (engine::GameObject* cam : w.FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = cam->GetComponent<engine::Camera>())
            c->backgroundColor = {0.02f, 0.03f, 0.06f, 1};
    }
}

void GlassGameHandle::OnPlayerGotGoal() {
    if (engine::GameObject* glow = world().FindWithTag("cameraGlow")) {
        cameraGlow = engine::Ref<engine::GameObject>(glow);
    }
    isGoal = true;
    if (engine::GameObject* glow = cameraGlow.Get(); glow && glow->activeSelf())
        glow->SetActive(false);
}

void GlassGameHandle::OnPlayerRevive() {
    // Re-arms ReportFall in the player, which clears this flag so that one life reports one fall.
    canCallRevive = true;
}

void GlassGameHandle::HandleOnGameOver() {
    // The player's goal trigger reads this flag and refuses a goal once the game is over.
    isGameOver = true;
}

void GlassGameHandle::OnCloseSelectControl() {
    // With isControl1 true the player steers by joystick and the jump button shows; with false
    // both player flags turn on swipe control and the button is hidden.
    const bool scheme1 = UserData::Instance().isControl1;
    if (ManagePlayerGlass* player = ManagePlayerGlass::Instance()) {
        player->isNewControl = !scheme1;
        player->isTestUnit = !scheme1;
    }
    if (engine::GameObject* jump = buttonJump.Get()) jump->SetActive(scheme1);
}

}  // namespace GlassGame3

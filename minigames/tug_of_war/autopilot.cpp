#include "minigames/tug_of_war/autopilot.h"

#include <algorithm>
#include <cmath>

#include "minigames/tug_of_war/tug_components.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
}

float MidY(const engine::RectTransform& rect) {
    return rect.GetScreenCenter().y;
}

// Presses START once the start panel is on screen; true once it has been pressed.
bool PressStart(engine::Behaviour& self, bool& pressed) {
    const G8_GameManager* gm = G8_GameManager::Ins.Get();
    if (gm == nullptr) return false;
    if (gm->isStartGame) return true;
    if (pressed || !Shown(gm->startPanel)) return false;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return false;
    if (engine::ScriptedInput* script = Script(self)) {
        script->ClickElement("StartButton");
        pressed = true;
    }
    return false;
}

}  // namespace

GaugeReading ReadGauge() {
    GaugeReading r;
    const G8_InputController* input = G8_InputController::Ins.Get();
    if (input == nullptr) return r;
    const engine::Slider* slider = input->statusSlider.Get();
    const engine::RectTransform* handle = input->handle.Get();
    const engine::RectTransform* top = input->topZone.Get();
    const engine::RectTransform* bot = input->botZone.Get();
    if (slider == nullptr || handle == nullptr || top == nullptr || bot == nullptr) return r;
    const auto* track = slider->gameObject().GetComponent<engine::RectTransform>();
    if (track == nullptr || !slider->gameObject().activeInHierarchy()) return r;
    const auto corners = track->GetWorldCorners();  // bottom-left, ..., top-left
    const float low = corners[0].y;
    const float high = corners[2].y;
    if (high - low < 1.0f) return r;
    auto percent = [&](float y) { return (y - low) * 100.0f / (high - low); };
    r.needle = percent(MidY(*handle));
    r.bandTop = percent(MidY(*top));
    r.bandBot = percent(MidY(*bot));
    r.valid = true;
    return r;
}

void TugAutopilot::Update() {
    if (!PressStart(*this, startPressed_)) return;
    // What it goes by is on screen: the gauge while it shows, nothing else.
    const GaugeReading g = ReadGauge();
    if (!g.valid) return;
    const float dt = engine::Time::deltaTime();
    sinceTap_ += dt;
    if (before_ >= 0.0f) {
        // The frame after a tap: what it did to the needle (less one frame's drain).
        const float rise = g.needle - before_;
        if (rise > 1.0f && g.needle < 99.0f) riseSeen = 0.5f * riseSeen + 0.5f * rise;
        before_ = -1.0f;
    }
    if (sinceTap_ < gap_) return;
    const float top = g.bandTop - margin;
    const float bot = g.bandBot + margin;
    // Inside the band it leans towards the gauge's middle: wherever the band jumps next, the
    // needle has less far to go.
    const float lo = bot + 0.5f * riseSeen;
    const float hi = top - 0.5f * riseSeen;
    const float centre = 0.5f * (g.bandBot + g.bandTop);
    const float aim = lo < hi ? centre + lean * (std::clamp(50.0f, lo, hi) - centre) : centre;
    const bool low = g.needle < aim;
    const bool fits = g.needle + riseSeen < std::max(top, aim + 0.5f * riseSeen);
    if (!low || !fits) return;
    if (engine::ScriptedInput* script = Script(*this)) {
        script->Tap(finger);
        ++taps;
        sinceTap_ = 0.0f;
        before_ = g.needle;
        gap_ = minTapGap + engine::Random::Range(0.0f, tapJitter);
    }
}

void TugCarelessPlayer::Update() {
    if (!PressStart(*this, startPressed_)) return;
    // It taps while the play panel is up, without looking at the gauge on it.
    const G8_GameManager* gm = G8_GameManager::Ins.Get();
    if (gm == nullptr || !Shown(gm->gamePlayPanel)) return;
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0.0f) return;
    // Steady mashing at random moments: each wait is the mean gap, give or take a fifth.
    wait_ = engine::Random::Range(0.8f, 1.2f) / std::max(0.1f, tapRate);
    if (engine::ScriptedInput* script = Script(*this)) {
        script->Tap(finger);
        ++taps;
    }
}

}  // namespace game

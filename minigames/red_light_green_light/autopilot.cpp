#include "minigames/red_light_green_light/autopilot.h"

#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "shell/scene_manager.h"

namespace game {

void RlglAutopilot::Press(bool down) {
    if (down == holding) return;
    engine::ScriptedInput* script = world().engine().Get<engine::ScriptedInput>();
    if (script == nullptr) return;
    holding = down;
    if (down) {
        ++holdsStarted;
        script->Hold(finger);
    } else {
        script->Release();
    }
}

void RlglAutopilot::Update() {
    RedLightGreenLight* m = match.Get();
    const MyPlayer* player = m != nullptr ? m->myPlayer.Get() : nullptr;
    const RlglGamePlayForm* form = m != nullptr ? m->form.Get() : nullptr;
    if (player == nullptr || form == nullptr) return;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (form->isEndGame || player->isWin || player->IsDead() || m->endReportCount > 0) {
        Press(false);
        return;
    }
    if (!form->isStartGame) {
        // The first touch starts the match; the doll sings at once.
        Press(true);
        return;
    }
    const Doll* doll = m->doll.Get();
    if (doll == nullptr) return;
    if (doll->state != Doll_State::TurnOff) {
        Press(false);
        return;
    }
    // The green light lasts the short pause plus the song; stop in time for the turn.
    const double now = world().engine().clock().time();
    const double turnsAt = doll->phaseStartedAt + rlgl::kSingDelay + doll->timeTurnOff;
    Press(now < turnsAt - static_cast<double>(safety));
}

void AddRedLightAutopilot(engine::World& world) {
    RedLightGreenLight* m = RedLightGreenLight::ins.Get();
    if (m == nullptr) {
        engine::Log::Warning("RedLightGreenLight autopilot: this scene has no match");
        return;
    }
    if (m->GetComponent<RlglAutopilot>() != nullptr) return;
    RlglAutopilot& pilot = m->gameObject().AddComponent<RlglAutopilot>();
    pilot.match = engine::Ref<RedLightGreenLight>(m);
    (void)world;
}

}  // namespace game

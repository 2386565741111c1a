#include "minigames/red_light_green_light/autopilot.h"

#include <cmath>

#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

constexpr float kHeadAwayDegrees = 20.0f;  // the head counts as looking away within this

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
}

// Whether the doll's head is turned away from the track (yaw near 0), as seen on screen.
bool HeadLooksAway(const Doll& doll) {
    const engine::GameObject* head = doll.head.Get();
    if (head == nullptr) return false;
    const float yaw = std::fmod(std::fabs(head->transform().localEulerAngles().y), 360.0f);
    return yaw < kHeadAwayDegrees || yaw > 360.0f - kHeadAwayDegrees;
}

// Seconds of the doll's song still to be heard, or a negative number when it is not playing.
float SongLeft(const Doll& doll) {
    const SoundObject* song = doll.audioSing.Get();
    const engine::AudioSource* source = song != nullptr ? song->source() : nullptr;
    if (source == nullptr || !source->isPlaying() || source->clip == nullptr) return -1.0f;
    const float pitch = source->pitch > 0.01f ? source->pitch : 1.0f;
    return (source->clip->length() - source->time()) / pitch;
}

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

bool MatchOver(const RedLightGreenLight* match, const RlglGamePlayForm* form) {
    const MyPlayer* player = match->myPlayer.Get();
    return form->isEndGame || form->IsDecided() || player == nullptr || player->isWin ||
           player->IsDead();
}

}  // namespace

void RlglAutopilot::Press(bool down) {
    if (down == holding) return;
    engine::ScriptedInput* script = Script(*this);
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
    const RedLightGreenLight* match = RedLightGreenLight::ins.Get();
    const RlglGamePlayForm* form = match != nullptr ? match->form.Get() : nullptr;
    const Doll* doll = match != nullptr ? match->doll.Get() : nullptr;
    if (form == nullptr || doll == nullptr) return;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (MatchOver(match, form)) {
        Press(false);
        return;
    }
    if (!form->isStartGame) {
        Press(true);  // the first touch starts the match
        return;
    }
    const bool green = Shown(form->obj_ImgGreenLight) && !Shown(form->obj_ImgRedLight);
    if (green && !greenShown_) songHeard_ = false;  // a new green light: a new song to come
    greenShown_ = green;
    if (!green || !HeadLooksAway(*doll)) {
        Press(false);
        return;
    }
    const float left = SongLeft(*doll);
    if (left >= 0.0f) songHeard_ = true;
    // Before the song starts the doll cannot turn; once it has ended, it is turning.
    Press(left >= 0.0f ? left > safety : !songHeard_);
}

void RlglCarelessPlayer::Update() {
    if (holding_) return;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (engine::ScriptedInput* script = Script(*this)) {
        script->Hold(finger);
        holding_ = true;
    }
}

}  // namespace game

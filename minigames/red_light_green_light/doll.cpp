/*
 * Runs the doll's light cycle as one coroutine and passes its timing on to the bots, the form, the
 * sounds and the cone's drawing. StartGame starts Cycle; a full pass sets a green length, deals
 * running times, waits, then draws a red length, deals standing times and turns the head. The bots
 * count their dealt times down in AIPlayer::DecisionStep and read state there, so a length must be
 * set before the times worked out from it. isCheckAndKill marks the part of the red light in which
 * movers are caught.
 */
#include "minigames/red_light_green_light/doll.h"

#include "minigames/red_light_green_light/ai_cone_detection.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Every bot of the match (the player is the first contestant, skipped).
template <typename Visit>
void ForEachBot(RedLightGreenLight* match, Visit&& visit) {
    if (match == nullptr) return;
    for (std::size_t i = 1; i < match->listAllPlayer.size(); ++i) {
        // Empty references and contestants of other types cast to null and are skipped.
        if (auto* bot = dynamic_cast<AIPlayer*>(match->listAllPlayer[i].Get())) visit(*bot);
    }
}

}  // namespace

int DieCountOnLevel() {
    return DataManager::ins ? DataManager::ins->gameSave.dieCount_levelCur : 0;
}

// started_ stays set when Cycle ends, so a second call neither runs two cycles at once nor revives
// one that has finished.
void Doll::StartGame() {
    if (started_) return;
    started_ = true;
    StartCoroutine(Cycle());
}

void Doll::OnDestroy() {
    twn_Head.Kill();
}

void Doll::ShowRedZone(bool on) {
    if (AIConeDetection* c = cone.Get()) Show(c->drawing, on);
}

void Doll::PlayHead(bool forward) {
    engine::GameObject* pivot = head.Get();
    if (pivot == nullptr) return;
    // The targets are absolute yaws, so a turn can begin wherever an unfinished one left the head;
    // that one is killed first so that two tweens do not pull on the same pivot.
    twn_Head.Kill();
    twn_Head = engine::DOLocalRotate(pivot->transform(), {0.0f, forward ? 180.0f : 0.0f, 0.0f},
                                     headTurnSeconds);
}

void Doll::SetTimeRun_AIPlayers() {
    engine::Rng& rng = engine::Random::Global();
    ForEachBot(match.Get(), [&](AIPlayer& bot) {
        // Drawn anew for each bot so that they do not all stop together; the field keeps just the
        // last draw.
        randomTimeRun_AI = rlgl::BotRunPercent(rng.Range(-15, 2));
        bot.timeRun_AI = rlgl::BotRunTime(timeTurnOff, randomTimeRun_AI);
    });
}

void Doll::SetTimeIdle_AIPlayers() {
    engine::Rng& rng = engine::Random::Global();
    ForEachBot(match.Get(), [&](AIPlayer& bot) {
        randomTimeIdle_AI = rng.Range(2, 36);
        bot.timeIdle_AI = rlgl::BotIdleTime(timeTurnOn, randomTimeIdle_AI);
    });
}

engine::Routine Doll::Cycle() {
    for (;;) {
        // Green light.
        RedLightGreenLight* m = match.Get();
        RlglGamePlayForm* form = m != nullptr ? m->form.Get() : nullptr;
        // The end of play is noticed only here, so a red light under way runs to its end first.
        if (form == nullptr || !form->isStartGame || form->timeCountdown < 0) co_return;
        state = Doll_State::TurnOff;
        phaseStartedAt = engine::Engine::Current().clock().time();
        if (isFirstTime) {
            // The head already looks away.
            isFirstTime = false;
            timeTurnOff = rlgl::kFirstTimeTurnOff;
        } else {
            // The previous length goes in, so this field carries the pace from cycle to cycle.
            timeTurnOff = rlgl::NextTimeTurnOff(timeTurnOff, DieCountOnLevel());
            if (SoundObject* turnSound = audioTurnAround.Get()) turnSound->PlaySound(0);
            PlayHead(false);
        }
        SetTimeRun_AIPlayers();
        Show(form->obj_EffectRedLight, false);
        Show(form->obj_ImgRedLight, false);
        Show(form->obj_TurnCue, false);
        Show(obj_EffectEye, false);
        ShowRedZone(false);
        Show(form->obj_ImgGreenLight, true);
        co_await engine::WaitForSeconds{rlgl::kSingDelay};
        // The song is pitched to end as the doll turns.
        if (SoundObject* song = audioSing.Get()) song->PlaySound(0, 4.55f / (timeTurnOff + 0.2f));
        // Green lasts kSingDelay plus timeTurnOff, and the running times were dealt before the
        // first of these waits.
        co_await engine::WaitForSeconds{timeTurnOff};

        // Red light: the head turns; nobody is caught until it faces the track.
        state = Doll_State::TurnOn;
        phaseStartedAt = engine::Engine::Current().clock().time();
        timeTurnOn = engine::Random::Global().Range(rlgl::kTimeTurnOnMin, rlgl::kTimeTurnOnMax);
        SetTimeIdle_AIPlayers();
        PlayHead(true);
        if (SoundObject* turnSound = audioTurnAround.Get()) turnSound->PlaySound(0);
        // The turn is told on screen too, not only by its sound: stop now.
        if (form != nullptr) {
            Show(form->obj_ImgGreenLight, false);
            Show(form->obj_TurnCue, true);
        }
        co_await engine::WaitForSeconds{rlgl::kTurnGrace};

        m = match.Get();
        form = m != nullptr ? m->form.Get() : nullptr;
        if (form != nullptr) Show(form->obj_TurnCue, false);
        if (m != nullptr) m->listPlayer_WillBeKill.Reset(rlgl::kFirstKillDelay);
        // Red lasts kTurnGrace plus timeTurnOn, and the catching window covers just the second
        // part.
        isCheckAndKill = true;
        if (SoundObject* song = audioSing.Get()) song->PlaySound(1);
        if (form != nullptr) {
            Show(form->obj_ImgRedLight, true);
            Show(form->obj_EffectRedLight, true);
            Show(form->obj_ImgGreenLight, false);
        }
        Show(obj_EffectEye, true);
        ShowRedZone(true);
        co_await engine::WaitForSeconds{timeTurnOn};
        isCheckAndKill = false;
        ++turn;
    }
}

}  // namespace game

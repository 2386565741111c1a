/*
 * Carries a match from setup to a single end report. Start numbers and places the contestants,
 * then StartGame sets the form's flags, frees the player, and sets the doll and the Clock
 * coroutine going; a count below zero launches the sweep. FixedUpdate acts only between the form's
 * isStartGame and isEndGame, and turns queued ids into the isWillBeKill flag, which the sweep
 * raises too. A win, a death without a revive and the sweep all end in ReportEnd, where the first
 * caller decides the result.
 */
#include "minigames/red_light_green_light/red_light_green_light.h"

#include <algorithm>

#include "common/timer.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas_group.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

constexpr float kSweepGap = 0.1f;
constexpr float kSweepEndDelay = 0.5f;
constexpr float kStartBlock = 0.5f;

// Without a DataManager the count is 0, so the match is set up as in the first season.
int season() {
    return DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
}

// Standing exactly on the line counts: with zMax 60, a z of 60 has crossed and 59.9 has not,
// unless isWin is already set.
bool HasCrossed(const PlayerBase& p, int zMax) {
    return !(p.LocalZ() < static_cast<float>(zMax)) || p.isWin;
}

}  // namespace

void RedLightGreenLight::Awake() {
    ins = engine::Ref<RedLightGreenLight>(this);
}

void RedLightGreenLight::OnDestroy() {
    // Another match may have taken over ins in its own Awake, so only the current holder clears
    // it.
    if (ins.Get() == this) ins.Reset();
}

// Ids outside the list give null, including the -1 that KillQueue::Step returns when nobody is
// due, so callers need only a null test.
PlayerBase* RedLightGreenLight::Contestant(int id) const {
    if (id < 0 || id >= static_cast<int>(listAllPlayer.size())) return nullptr;
    return listAllPlayer[static_cast<std::size_t>(id)].Get();
}

bool RedLightGreenLight::IsPlaying() const {
    const RlglGamePlayForm* f = form.Get();
    return f != nullptr && f->isStartGame && !f->isEndGame;
}

void RedLightGreenLight::SetupDoll() {
    // Dead references go first, because the lines below dereference each entry and use the size as
    // the divisor.
    std::erase_if(lstDoll, [](const engine::Ref<Doll>& d) { return !d; });
    if (lstDoll.empty()) return;  // the scene's own doll stays
    for (const auto& d : lstDoll)
        d->gameObject().SetActive(false);
    const int count = static_cast<int>(lstDoll.size());
    // The seasons walk through the dolls in turn: with 3 dolls, season 4 picks index 1. Adding
    // count before the second modulo keeps a negative season in range, so -1 picks index 2.
    doll = lstDoll[static_cast<std::size_t>(((season() % count) + count) % count)];
    doll->gameObject().SetActive(true);
}

void RedLightGreenLight::Start() {
    SetupDoll();
    zMin = -90;
    zMax = std::clamp(60, 60, 95);
    if (engine::GameObject* finish = tran_Finish.Get()) {
        engine::Vec3 p = finish->transform().localPosition();
        p.z = static_cast<float>(zMax);
        finish->transform().SetLocalPosition(p);
    }
    if (RlglGamePlayForm* f = form.Get()) f->SetClock(rlgl::kTimeCountdown);
    listPlayerInRedZone.clear();
    listPlayer_WillBeKill.Reset();

    engine::Rng& rng = engine::Random::Global();
    for (std::size_t i = 0; i < listAllPlayer.size(); ++i) {
        PlayerBase* p = listAllPlayer[i].Get();
        if (p == nullptr) continue;
        // The id must equal the index in listAllPlayer: Contestant looks ids up that way, and 0
        // marks the player. Null entries are skipped without renumbering the rest.
        p->idChar = static_cast<int>(i);
        p->match = engine::Ref<RedLightGreenLight>(this);
        p->ani = Ani_State::Idle_InGame;
        p->ReloadAnimation();
        if (auto* bot = dynamic_cast<AIPlayer*>(p)) {
            engine::Vec3 at = bot->transform().localPosition();
            at.z += rng.Range(0.0f, botStartJitter);
            bot->transform().SetLocalPosition(at);
            bot->timeIdle_AI = rng.Range(0.0f, botStartPauseMax);
        }
        // A uniform shuffle of the ten poses, and a random first one.
        for (int k = rlgl::kMaxPoseIdle - 1; k > 0; --k) {
            // The draw must exclude its upper bound: on the first pass k is 9, and a drawn 10
            // would lie past the end of the array.
            std::swap(p->list_IDPose[static_cast<std::size_t>(k)],
                      p->list_IDPose[static_cast<std::size_t>(rng.Range(0, k + 1))]);
        }
        p->idPose = rng.Range(0, rlgl::kMaxPoseIdle);
    }
    if (season() > 0) {
        // Shuffling the indices of the places, instead of drawing a place for each dummy, means
        // two dummies never get the same index.
        std::vector<std::size_t> order(listPositionDummy.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        for (std::size_t k = order.size(); k > 1; --k) {
            std::swap(order[k - 1],
                      order[static_cast<std::size_t>(rng.Range(0, static_cast<int>(k)))]);
        }
        // Stops at the shorter list, so surplus dummies stay where the scene put them and surplus
        // places stay empty.
        for (std::size_t k = 0; k < listDummy.size() && k < order.size(); ++k) {
            engine::GameObject* dummy = listDummy[k].Get();
            engine::GameObject* anchor = listPositionDummy[order[k]].Get();
            if (dummy == nullptr || anchor == nullptr) continue;
            dummy->transform().SetParent(&anchor->transform(), false);
            dummy->transform().SetLocalPositionAndRotation({0, 0, 0}, engine::kIdentityRotation);
        }
    }
    if (SceneManager::ins) SceneManager::ins->BlockInput(kStartBlock);
}

void RedLightGreenLight::StartGame() {
    RlglGamePlayForm* f = form.Get();
    // A second call must do nothing, or a second Clock would run and take two seconds off the
    // count each second.
    if (f == nullptr || f->isStartGame) return;
    f->isStartGame = true;
    f->isEndGame = false;
    if (MyPlayer* player = myPlayer.Get()) player->isCanControl = true;
    if (Doll* d = doll.Get()) d->StartGame();
    StartCoroutine(Clock());
}

// Shows the count, waits a second, then lowers it. From 30, the 0 appears after thirty seconds and
// stays for one more; the sweep starts when the count reaches -1.
engine::Routine RedLightGreenLight::Clock() {
    for (;;) {
        RlglGamePlayForm* f = form.Get();
        if (f == nullptr) co_return;
        if (f->timeCountdown < 0) {
            StartTimeOutSweep();
            co_return;
        }
        f->SetClock(f->timeCountdown);
        if (f->timeCountdown == 10) {
            f->SetClockWarning();
            if (SoundObject* warning = f->soundLast10Serconds.Get()) warning->PlaySound(0);
        }
        co_await engine::WaitForSeconds{1.0f};
        // The form may have been destroyed during the wait, so the pointer from before it must not
        // be used again.
        if ((f = form.Get()) == nullptr) co_return;
        f->timeCountdown -= 1;
    }
}

void RedLightGreenLight::StartTimeOutSweep() {
    if (sweepStarted_) return;
    sweepStarted_ = true;
    StartCoroutine(TimeOutSweep());
}

engine::Routine RedLightGreenLight::TimeOutSweep() {
    const bool isUndying = GameManager::ins && GameManager::ins->isUndying;
    // Runs from the last index down, so the player at index 0 comes last. Contestant looks each
    // one up afresh after the wait, which covers an entry that has vanished meanwhile.
    for (int i = static_cast<int>(listAllPlayer.size()) - 1; i >= 0; --i) {
        PlayerBase* p = Contestant(i);
        // Skipped contestants cost no time, since the gap is waited only after someone is marked.
        if (p == nullptr || p->IsDead() || HasCrossed(*p, zMax)) continue;
        if (i == 0 && isUndying) continue;
        p->DropDummy();  // no shield against the time-out
        p->isWillBeKill = true;
        co_await engine::WaitForSeconds{kSweepGap};
    }
    co_await engine::WaitForSeconds{kSweepEndDelay};
    // Set only after the last delay: IsPlaying turns false here, and FixedUpdate then stops
    // stepping the contestants, including those just marked.
    if (RlglGamePlayForm* f = form.Get()) f->isEndGame = true;
    // An undying player short of the line was spared by the sweep: the match is over all the
    // same, so it ends as a loss instead of leaving the game without an end.
    if (MyPlayer* player = myPlayer.Get(); player && !player->IsDead() && !player->isWin) {
        ReportEnd(false);
    }
}

void RedLightGreenLight::ReportEnd(bool isWin) {
    if (endReportCount > 0) return;  // the shell hears of the end once
    ++endReportCount;
    lastEndWin = isWin;
    engine::Log::Info("RedLightGreenLight: end of the match, win {}", isWin);
    if (RlglGamePlayForm* f = form.Get()) {
        if (isWin) {
            f->ReportWin();
        } else {
            f->ReportLoss();
        }
    }
}

void RedLightGreenLight::ReportPlayerWin() {
    // isCelebrating covers the time between the crossing and the delayed report, so a repeated
    // call neither ranks the player again nor schedules a second report.
    if (endReportCount > 0 || isCelebrating) return;
    isCelebrating = true;
    if (RlglGamePlayForm* f = form.Get()) {
        int finished = 0;
        // Starts at 1 to leave out the player. Three living bots over the line give rank 4; dead
        // ones do not count.
        for (std::size_t i = 1; i < listAllPlayer.size(); ++i) {
            const PlayerBase* p = listAllPlayer[i].Get();
            if (p != nullptr && !p->IsDead() && HasCrossed(*p, zMax)) ++finished;
        }
        f->SetRank(1 + finished);
        // The doll and the player's win pose stay in view: the signs and the clock step aside
        // and confetti falls, then the end popup opens.
        f->ShowCelebration();
    }
    // The timer callback holds a Ref and tests it, because the match may be gone before the delay
    // ends.
    const engine::Ref<RedLightGreenLight> self(this);
    Timer::Schedule(*this, rlgl::kWinCelebration, [self] {
        if (self) self->ReportEnd(true);
    });
}

void RedLightGreenLight::OnPlayerDied() {
    const engine::Ref<RedLightGreenLight> self(this);
    Timer::Schedule(*this, rlgl::kDeathPopupDelay, [self] {
        if (!self || self->endReportCount > 0) return;
        RlglGamePlayForm* f = self->form.Get();
        // The count is read when the timer fires, not when the shot falls. A player shot with 3
        // showing finds 2 or 1 left after 1.5 seconds, which means a revive or the end. A missing
        // form counts as 0 and ends the match.
        const int left = f != nullptr ? f->timeCountdown : 0;
        if (rlgl::ChooseAfterDeath(left) == rlgl::AfterDeath::Revive) {
            ++self->reviveOfferCount;
            self->PauseSounds(true);
            if (RlglGamePlayForm* form = self->form.Get()) {
                form->RequestRevive([self] {
                    if (!self) return;
                    // Sounds resume before Reborn, undoing the pause made when the revive was
                    // requested.
                    self->PauseSounds(false);
                    if (self->myPlayer) self->myPlayer->Reborn();
                });
            }
        } else {
            self->ReportEnd(false);
        }
    });
}

// Gathers the sounds afresh on each call. Missing ones enter the list as null and are skipped in
// the last loop.
void RedLightGreenLight::PauseSounds(bool pause) {
    std::vector<SoundObject*> sounds;
    if (Doll* d = doll.Get())
        sounds.insert(sounds.end(), {d->audioSing.Get(), d->audioTurnAround.Get()});
    if (RlglGamePlayForm* f = form.Get()) sounds.push_back(f->soundLast10Serconds.Get());
    for (const auto& ref : listAllPlayer) {
        if (ref) sounds.push_back(ref->audio_Run.Get());
    }
    for (SoundObject* sound : sounds) {
        if (sound == nullptr) continue;
        if (pause) {
            sound->Pause();
        } else {
            sound->UnPause();
        }
    }
}

void RedLightGreenLight::ApplyOutlines() {
    for (const auto& ref : listAllPlayer) {
        PlayerBase* p = ref.Get();
        if (p == nullptr) continue;
        const bool seen = std::find(listPlayerInRedZone.begin(), listPlayerInRedZone.end(),
                                    p->idChar) != listPlayerInRedZone.end();
        const bool caught = listPlayer_WillBeKill.Contains(p->idChar);
        // The caught colour shows only while the contestant is also in listPlayerInRedZone; a
        // queued one outside it has no outline.
        p->SetOutline(seen, caught ? outlineCaught : outlineSeen);
    }
}

// The order matters: the kill flag is raised before the contestants take their step, so they can
// see it in the same step, and animations are reloaded after the decisions that may change them.
void RedLightGreenLight::FixedUpdate() {
    if (SceneManager::ins && SceneManager::ins->async) return;
    if (world().engine().IsSceneLoadPending()) return;
    if (!IsPlaying()) return;
    ApplyOutlines();

    const int due = listPlayer_WillBeKill.Step(engine::Time::fixedDeltaTime());
    // Step has already removed the id, so a contestant who crossed the line while queued is let
    // off for good.
    if (PlayerBase* p = Contestant(due); p && p->LocalZ() < static_cast<float>(zMax) && !p->isWin) {
        p->isWillBeKill = true;
    }

    if (MyPlayer* player = myPlayer.Get()) {
        player->ControlStep();
        player->ReloadAnimation();
    }
    for (std::size_t i = 1; i < listAllPlayer.size(); ++i) {
        auto* bot = dynamic_cast<AIPlayer*>(listAllPlayer[i].Get());
        if (bot != nullptr && !bot->IsDead()) bot->DecisionStep();
    }
    // Unlike the loop above, this one includes dead bots, so that a change to the Dead state still
    // reaches the animator.
    for (std::size_t i = 1; i < listAllPlayer.size(); ++i) {
        if (PlayerBase* bot = listAllPlayer[i].Get()) bot->ReloadAnimation();
    }
}

// --- hint overlay ----------------------------------------------------------------------------

void Tutorial::Start() {
    amountRelease = 0;
}

void Tutorial::Update() {
    if (amountRelease > 2) return;
    RedLightGreenLight* m = match.Get();
    engine::GameObject* hint = obj_All.Get();
    // Never over the red light or a popup: there it would say the wrong thing.
    if (auto* group = hint != nullptr ? hint->GetComponent<engine::CanvasGroup>() : nullptr) {
        const bool red = m != nullptr && m->doll && m->doll->state == Doll_State::TurnOn;
        const bool popup = SceneManager::ins && SceneManager::ins->AnyPopupShowing();
        group->alpha = red || popup ? 0.0f : 1.0f;
    }
    // Comes after the alpha update, so the hint still fades under a popup or a red light while
    // input is blocked.
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // Counts presses, not releases; the first one also starts the match.
        ++amountRelease;
        if (hint != nullptr) hint->SetActive(false);
        if (m != nullptr && m->form && !m->form->isStartGame) m->StartGame();
    }
    if (TouchRotateSingle::PointerHeld() && hint != nullptr) hint->SetActive(false);
    if (engine::Input::GetMouseButtonUp(0) && m != nullptr && m->myPlayer &&
        m->myPlayer->LocalZ() < m->startAreaZ && hint != nullptr) {
        hint->SetActive(true);
    }
    // Runs after the release check, so a hint shown again in this same frame is hidden before the
    // component switches itself off.
    if (amountRelease >= 3) {
        if (hint != nullptr) hint->SetActive(false);
        SetEnabled(false);
    }
}

}  // namespace game

#include "common/timer.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/ui_kit.h"

namespace game {

namespace {

template <typename Action>
void ForEach(const std::vector<engine::Ref<G8_PlayerController>>& figures, Action action) {
    for (const auto& ref : figures) {
        if (G8_PlayerController* figure = ref.Get()) action(*figure);
    }
}

}  // namespace

void G8_MatchManager::Awake() {
    Ins = engine::Ref<G8_MatchManager>(this);
    // Steps, band glides, camera moves and the blade: room for all of them at once, so that a
    // busy moment never grows the pool mid-match.
    engine::TweenManager::Current().Reserve(64);
}

void G8_MatchManager::Start() {
    // The stagings of the end wait hidden (they were built shown so that their figures are
    // dressed and awake before they are needed).
    for (auto* staging : {&myHangingRope, &myPullRope, &enemyHangingRope, &enemyPullRope}) {
        SetActive(*staging, false);
    }
}

void G8_MatchManager::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

float G8_MatchManager::AssemblyZ() const {
    const engine::GameObject* a = assembly.Get();
    return a != nullptr ? a->transform().position().z : startDistZ;
}

void G8_MatchManager::StartMatch() {
    ForEach(teamAnims, [](G8_PlayerController& f) { f.StartPulling(); });
    ForEach(enemyAnims, [](G8_PlayerController& f) { f.StartPulling(); });
}

void G8_MatchManager::StartPull() {
    // The player's side heaves: its figures step back, the enemy's are dragged forward.
    ForEach(teamAnims, [](G8_PlayerController& f) { f.MoveBackward(); });
    ForEach(enemyAnims, [](G8_PlayerController& f) { f.MoveForward(); });
}

void G8_MatchManager::StartBeingPulled() {
    ForEach(teamAnims, [](G8_PlayerController& f) { f.MoveForward(); });
    ForEach(enemyAnims, [](G8_PlayerController& f) { f.MoveBackward(); });
}

void G8_MatchManager::DanceWin() {
    ForEach(teamAnims, [](G8_PlayerController& f) {
        if (!f.isDie && !f.isFell) f.DanceAnim();
    });
}

void G8_MatchManager::OnMemberFell(bool myTeamSide) {
    const int season = gameManager ? gameManager->season : 0;
    if (myTeamSide) {
        ++MyTeamFall;
        pulled.Weaken(season);
        if (G8_GameManager* gm = gameManager.Get()) gm->BlinkRedEffect();
    } else {
        ++EnemyTeamFall;
        isPulled.Weaken(season);
    }
    engine::Log::Info("TugOfWar: falls {} (ours) {} (theirs) of {}", MyTeamFall, EnemyTeamFall,
                      MaxFaller);
}

void G8_MatchManager::StepAssembly(float distance, float duration, bool pulling) {
    engine::GameObject* a = assembly.Get();
    if (a == nullptr) return;
    const engine::Ref<G8_MatchManager> self(this);
    // Relative moves: two steps that overlap (the level crossed the band's edge mid-step) each
    // add their own distance. Each callback holds just the reference, which fits the callback's
    // own storage: a step allocates nothing.
    engine::Tween step = engine::DOMoveZ(a->transform(), distance, duration).SetRelative(true);
    if (pulling) {
        step.OnComplete([self] {
            if (self) self->CanPull = true;
        });
    } else {
        step.OnComplete([self] {
            if (self) self->CanBePulled = true;
        });
    }
    if (pulling) {
        ++pullSteps;
    } else {
        ++beingPulledSteps;
    }
}

void G8_MatchManager::Update() {
    G8_GameManager* gm = gameManager.Get();
    if (gm == nullptr || !gm->IsPlaying()) return;
    if (!gm->IsDecided()) {
        gm->Decide(tug::MatchVerdict(AssemblyZ(), MyTeamFall, EnemyTeamFall, MaxFaller, winDistZ,
                                     loseDistZ));
    }
    // Once decided, no new step begins (the outcome is frozen); a step under way ends.
    if (!gm->IsDecided()) {
        if (IsPulled && !CanBePulled) {
            IsPulled = false;
            StartBeingPulled();
            StepAssembly(isPulled.distance, isPulledDuration, false);
        }
        if (Pulled && !CanPull) {
            Pulled = false;
            StartPull();
            StepAssembly(pulled.distance, pullDuration, true);
        }
        return;
    }
    const bool bladeDown = guillotine && guillotine->finishGuillotine;
    if (gm->isWin) {
        StageWin();
        if (bladeDown) FinishWin();
    } else if (gm->isLose) {
        StageLoss();
        if (bladeDown) FinishLoss();
    }
}

void G8_MatchManager::StageWin() {
    if (winStaged_) return;
    winStaged_ = true;
    if (G8_GameManager* gm = gameManager.Get()) SetActive(gm->effectGreenLight, false);
    if (engine::GameObject* f = flag.Get()) f->transform().SetParent(nullptr, true);
    SetActive(rope, false);
    SetActive(enemyTeam, false);
    SetActive(enemyHangingRope, true);
    SetActive(myPullRope, true);
}

void G8_MatchManager::StageLoss() {
    if (lossStaged_) return;
    lossStaged_ = true;
    G8_GameManager* gm = gameManager.Get();
    if (gm != nullptr) SetActive(gm->effectGreenLight, false);
    if (engine::GameObject* f = flag.Get()) f->transform().SetParent(nullptr, true);
    SetActive(rope, false);
    SetActive(myTeam, false);
    SetActive(myHangingRope, true);
    SetActive(enemyPullRope, true);
    if (gm != nullptr) SetActive(gm->effectRedLight, true);
}

namespace {

// The cut rope of the losers goes down with them.
void DropCutRope(const engine::Ref<engine::GameObject>& staging) {
    if (engine::GameObject* s = staging.Get()) {
        if (engine::Transform* piece = s->transform().Find("Rope")) {
            piece->gameObject().SetActive(false);
        }
    }
}

}  // namespace

void G8_MatchManager::FinishWin() {
    G8_GameManager* gm = gameManager.Get();
    if (gm == nullptr || gm->isEndGame) return;
    gm->EndMatch();
    DropCutRope(enemyHangingRope);
    ForEach(teamAnims, [](G8_PlayerController& f) {
        if (!f.isDie && !f.isFell) f.WinAnim();
    });
    const engine::Ref<G8_MatchManager> self(this);
    Timer::Schedule(*this, 3.0f, [self] {
        if (self) self->DanceWin();
    });
    SetActive(flag, false);
    SetActive(myPullRope, false);
    SetActive(gm->gamePlayPanel, false);
    SetActive(gm->effectRedLightBlur, false);
}

void G8_MatchManager::FinishLoss() {
    G8_GameManager* gm = gameManager.Get();
    if (gm == nullptr || gm->isEndGame) return;
    gm->EndMatch();
    DropCutRope(myHangingRope);
    ForEach(enemyAnims, [](G8_PlayerController& f) {
        if (!f.isDie && !f.isFell) f.WinAnim();
    });
    SetActive(flag, false);
    SetActive(enemyPullRope, false);
    SetActive(gm->gamePlayPanel, false);
    SetActive(gm->effectRedLight, false);
    SetActive(gm->effectRedLightBlur, false);
    gm->ReportLoss();
}

}  // namespace game

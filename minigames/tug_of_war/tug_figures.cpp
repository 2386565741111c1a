/*
 * Moves the figures, the blade and the camera mostly by polling shared flags each frame.
 * G8_DieCheck and G8_CharacterFall both let a figure go through G8_PlayerController::Falling, hand
 * its rigidbody to gravity and leave the landing to a PitDeath. Once the game manager has a
 * decision, G8_Guillotine drops its blade and raises finishGuillotine, which releases the hanging
 * figures and lets the camera begin its win move; that move ends in ReportWin. The guillotine and
 * the camera publish themselves through a static Ins, set in Awake and cleared in OnDestroy.
 */
#include "minigames/tug_of_war/tug_figures.h"

#include <algorithm>
#include <array>

#include "common/timer.h"
#include "minigames/tug_of_war/tug_components.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "shell/core/sound.h"
#include "shell/ui_kit.h"

namespace game {

namespace tug {

std::string_view HairStyleName(int style) {
    static constexpr std::array<std::string_view, engine::kHairStyleCount> kNames{
        "Short", "Long", "Ponytail", "Bun", "Bald"};
    // An index outside the table gives an empty name instead of reading past the array, so a
    // caller may pass a raw cast from a rig's look.
    if (style < 0 || style >= engine::kHairStyleCount) return {};
    return kNames[static_cast<std::size_t>(style)];
}

int HairStyleOf(std::string_view name) {
    // Searches through HairStyleName, so both directions share one table. The match is exact and
    // case-sensitive: "Bun" gives 3, "bun" gives -1.
    for (int style = 0; style < engine::kHairStyleCount; ++style) {
        if (HairStyleName(style) == name) return style;
    }
    return -1;
}

}  // namespace tug

// --- the animation front ---------------------------------------------------------------------

void G8_PlayerController::Set(std::string_view parameter, bool on) {
    // Every animation method below ends here. A figure without an animator ignores the call, so
    // game logic such as Falling still runs to its end.
    if (engine::Animator* a = anim.Get()) a->SetBool(parameter, on);
}

void G8_PlayerController::StartPulling() {
    Set(ANIMATION_PULL, true);
}
void G8_PlayerController::MoveForward() {
    Set(ANIMATION_STEP, true);
}
void G8_PlayerController::MoveBackward() {
    // Clears the flag MoveForward sets: one Step parameter carries both directions, and the last
    // call wins. Slip and StandUpPull share theirs in the same way.
    Set(ANIMATION_STEP, false);
}
void G8_PlayerController::WinAnim() {
    Set(ANIMATION_WIN, true);
}
void G8_PlayerController::DanceAnim() {
    Set(ANIMATION_DANCE, true);
}
void G8_PlayerController::Slip() {
    Set(ANIMATION_SLIP, true);
}
void G8_PlayerController::StandUpPull() {
    Set(ANIMATION_SLIP, false);
}
void G8_PlayerController::Die() {
    // Only plays the animation. The isDie flag that stops a second death is set by PitDeath::OnHit
    // just before it calls this.
    Set(ANIMATION_DIE, true);
}

void G8_PlayerController::Falling() {
    Set(ANIMATION_FALL, true);
    // Set before the canScream test, so a figure that is not counted is still marked as fallen.
    // G8_DieCheck stops checking the ground on this flag, and G8_HairManager passes over members
    // that carry it.
    isFell = true;
    if (!canScream) return;  // counted once, and only the figures that count at all
    // Cleared before the manager is called, so a repeated Falling can neither report the member
    // again nor replay the scream.
    canScream = false;
    if (G8_MatchManager* m = matchManager.Get()) {
        // A figure on neither side is left out of the count; otherwise the argument tells which
        // side lost a member.
        if (isMyTeam || isEnemyTeam) m->OnMemberFell(isMyTeam);
    }
    if (SoundObject* scream = soundController.Get()) {
        scream->PlaySound(engine::Random::value() > 0.5f ? 0 : 1);
    }
}

void G8_PlayerController::ShowWornHairInContainer() {
    engine::GameObject* container = hairContainer.Get();
    const auto* rig = gameObject().GetComponent<engine::HumanoidRig>();
    if (container == nullptr || rig == nullptr) return;
    const int worn = static_cast<int>(rig->look().hairStyle);
    for (int i = 0; i < container->transform().childCount(); ++i) {
        // Sets every child, not just the chosen one, so exactly the child at the worn index stays
        // shown, or none if the container has fewer children than that.
        container->transform().GetChild(i)->gameObject().SetActive(i == worn);
    }
}

std::string G8_PlayerController::ShownHairName() const {
    const engine::GameObject* container = hairContainer.Get();
    if (container == nullptr) return {};
    // The first child is never taken (the scenes keep a placeholder there).
    for (int i = 1; i < container->transform().childCount(); ++i) {
        const engine::GameObject& child = container->transform().GetChild(i)->gameObject();
        if (child.activeSelf()) return child.name();
    }
    return {};
}

void G8_PlayerController::Start() {
    if (!matchManager) matchManager = G8_MatchManager::Ins;
    // Has to come before ShownHairName below, which reads the name from whichever child this
    // leaves active.
    ShowWornHairInContainer();
    if (isPlayer) {
        // The player's name is overwritten even if one was set before, while the other team
        // members keep a name they already have.
        hairStyleName = ShownHairName();
    } else if (hairStyleName.empty() && (isMyTeam || isEnemyTeam)) {
        // The other members' names are the scene's: the style the dress-up gave them.
        if (const auto* rig = gameObject().GetComponent<engine::HumanoidRig>()) {
            hairStyleName =
                std::string(tug::HairStyleName(static_cast<int>(rig->look().hairStyle)));
        }
    }
}

// --- death on the pit floor ------------------------------------------------------------------

bool PitDeath::OnHit(G8_PlayerController* figure, engine::GameObject* other) {
    // The isDie test makes death happen once: later contacts of a body lying in the pit return
    // false and leave its colliders, blood and sound alone.
    if (figure == nullptr || other == nullptr || figure->isDie) return false;
    // The pit floor kills, and so do the bodies already lying on it: a figure that lands on
    // one never touches the floor itself.
    const engine::Transform* parent = other->transform().parent();
    // The collider that was hit may sit beside the figure's front rather than above it, so the
    // search starts at the hit object and, if that finds nothing, repeats from its parent.
    const auto* below = other->GetComponentInChildren<G8_PlayerController>();
    if (below == nullptr && parent != nullptr) {
        below = parent->gameObject().GetComponentInChildren<G8_PlayerController>();
    }
    // The search can come back with the falling figure itself, which must not count as a body
    // below it. A living figure does not kill either.
    const bool onTheDead = below != nullptr && below != figure && below->isDie;
    if (other->tag() != "Respawn" && !onTheDead) return false;
    figure->isDie = true;
    figure->Die();
    SetActive(effectBlood, true);
    // Swaps the colliders: the one used while alive goes off and the object holding dieCol comes
    // on, so the body lying there has the second shape.
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
    if (engine::Collider* c = dieCol.Get()) c->gameObject().SetActive(true);
    // Only the floor makes the thud; landing on another body kills without it.
    if (other->tag() == "Respawn") {
        if (auto* thud = other->GetComponent<SoundObject>()) thud->PlaySound(0);
    }
    return true;
}

// --- ground check ----------------------------------------------------------------------------

void G8_DieCheck::Start() {
    if (!anim) {
        if (auto* front = gameObject().GetComponentInChildren<G8_PlayerController>()) {
            anim = engine::Ref<G8_PlayerController>(front);
        }
    }
    // References left unset in the scene are filled here. Should the manager still be missing,
    // FixedUpdate does nothing for this figure.
    if (!gameManager) gameManager = G8_GameManager::Ins;
    SetActive(death.effectBlood, false);
}

void G8_DieCheck::FixedUpdate() {
    const G8_GameManager* gm = gameManager.Get();
    const engine::GameObject* point = groundCheck.Get();
    G8_PlayerController* front = anim.Get();
    if (gm == nullptr || point == nullptr || front == nullptr || !gm->IsPlaying()) return;
    // Without this the check would find no ground on each later physics step and reset the
    // velocity to dropPush in mid-air.
    if (front->isFell) return;  // already let go of the rope
    // One slot is enough, since only whether something overlaps matters and not what it is.
    std::array<engine::Collider*, 1> hit{};
    isGrounded = engine::Physics::OverlapSphereNonAlloc(point->transform().position(), radius, hit,
                                                        groundMask) > 0;
    if (isGrounded) return;
    front->Falling();
    // Leaves the team's hierarchy, so later moves of the parent no longer drag the falling figure
    // along.
    transform().SetParent(nullptr, true);
    if (engine::Rigidbody* b = body.Get()) {
        // Gravity and the push have to act on a body that physics moves, so it stops being
        // kinematic first.
        b->SetIsKinematic(false);
        b->SetUseGravity(true);
        b->SetVelocity(dropPush);
    }
}

void G8_DieCheck::OnCollisionEnter(const engine::Collision& collision) {
    death.OnHit(anim.Get(), collision.gameObject);
}

// --- guillotine ------------------------------------------------------------------------------

void G8_Guillotine::Awake() {
    Ins = engine::Ref<G8_Guillotine>(this);
}

void G8_Guillotine::OnDestroy() {
    // Clears the reference only while it still points here; if another instance has since taken
    // Ins in its own Awake, that one stays reachable.
    if (Ins.Get() == this) Ins.Reset();
}

void G8_Guillotine::Update() {
    // Latched below before the timer is scheduled, so the frames that pass during the delay cannot
    // schedule a second drop.
    if (doGuillotine) return;
    if (!gameManager) gameManager = G8_GameManager::Ins;
    const G8_GameManager* gm = gameManager.Get();
    if (gm == nullptr || !gm->IsDecided() || gm->isEndGame) return;
    doGuillotine = true;
    // The callback runs later, when this object may be gone, so it holds a reference it can test
    // rather than a bare this.
    const engine::Ref<G8_Guillotine> self(this);
    Timer::Schedule(*this, delay, [self] {
        if (self) self->DoGuillotine();
    });
}

void G8_Guillotine::DoGuillotine() {
    if (soundController) soundController->PlaySound(0);
    engine::GameObject* b = blade.Get();
    // With no blade assigned, the object carrying this component moves instead.
    engine::Transform& moved = b != nullptr ? b->transform() : transform();
    const engine::Ref<G8_Guillotine> self(this);
    // The target is relative to the present height: with movingDist 6, a blade at local y 8 ends
    // at 2. finishGuillotine is raised only when the tween completes, so nothing drops while the
    // blade is still moving.
    engine::DOLocalMoveY(moved, moved.localPosition().y - movingDist, duration).OnComplete([self] {
        if (self) self->finishGuillotine = true;
    });
}

// --- the hanging losers ----------------------------------------------------------------------

void G8_CharacterFall::Start() {
    if (!anim) {
        if (auto* front = gameObject().GetComponentInChildren<G8_PlayerController>()) {
            anim = engine::Ref<G8_PlayerController>(front);
        }
    }
    if (!guillotine) guillotine = G8_Guillotine::Ins;
    SetActive(death.effectBlood, false);
    // Until the blade comes down it hangs from the rope.
    if (canFall && anim && anim->anim) anim->anim->SetBool("Hang", true);
}

// Waits for the blade, then lets go once. canFall is both the scene's permission and the latch: a
// figure that starts with it false neither hangs nor drops.
void G8_CharacterFall::Update() {
    if (!canFall) return;
    const G8_Guillotine* blade = guillotine.Get();
    if (blade == nullptr || !blade->finishGuillotine) return;
    canFall = false;
    if (G8_PlayerController* front = anim.Get()) front->Falling();
    transform().SetParent(nullptr, true);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    // Made solid for the fall, so that it can land on the pit floor or on a body and reach
    // OnCollisionEnter.
    if (engine::Collider* c = death.col.Get()) c->SetIsTrigger(false);
    // This canScream belongs to the hanging component and is separate from the one Falling tests
    // on the front.
    if (canScream && soundController) soundController->PlaySound(0);
}

void G8_CharacterFall::OnCollisionEnter(const engine::Collision& collision) {
    death.OnHit(anim.Get(), collision.gameObject);
}

// --- hair of the hanging figures -------------------------------------------------------------

void G8_HairManager::OnEnable() {
    std::vector<bool> fell;
    fell.reserve(mappingCharacters.size());
    for (const auto& member : mappingCharacters) {
        // A missing member counts as fallen, so HairMapping never hands out its index.
        fell.push_back(member.Get() == nullptr || member->isFell);
    }
    const std::vector<int> mapping =
        tug::HairMapping(static_cast<int>(characterFalling.size()), fell);
    dressed = 0;
    for (std::size_t i = 0; i < characterFalling.size(); ++i) {
        G8_PlayerController* hanging = characterFalling[i].Get();
        // A negative entry means the team ran out of standing members. The test also guards the
        // index into mappingCharacters below.
        if (hanging == nullptr || mapping[i] < 0) continue;
        const G8_PlayerController* member =
            mappingCharacters[static_cast<std::size_t>(mapping[i])].Get();
        if (member == nullptr || member->hairStyleName.empty()) continue;
        const int style = tug::HairStyleOf(member->hairStyleName);
        if (engine::GameObject* container = hanging->hairContainer.Get()) {
            if (engine::Transform* child = container->transform().Find(member->hairStyleName)) {
                child->gameObject().SetActive(true);
            }
        }
        // A name outside the style table gives -1 and leaves the rig's look alone, though a
        // container child of that name has been shown above.
        if (auto* rig = hanging->gameObject().GetComponent<engine::HumanoidRig>();
            rig != nullptr && style >= 0) {
            engine::HumanoidLook look = rig->look();
            look.hairStyle = static_cast<engine::HairStyle>(style);
            rig->ApplyLook(look);
        }
        hanging->hairStyleName = member->hairStyleName;
        ++dressed;
    }
}

// --- camera ----------------------------------------------------------------------------------

void G8_CameraMovement::Awake() {
    Ins = engine::Ref<G8_CameraMovement>(this);
}

void G8_CameraMovement::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void G8_CameraMovement::StartGameMoving() {
    engine::DOMove(transform(), startGamePos, movingStartDuration);
    const engine::Ref<G8_CameraMovement> self(this);
    // Move and turn share one duration, so a single callback on the turn is enough to open the
    // start panel when both are done.
    engine::DORotate(transform(), startGameRot, movingStartDuration).OnComplete([self] {
        if (self && self->gameManager) self->gameManager->ShowStartPanel();
    });
}

void G8_CameraMovement::LoseGameMoving() {
    // A loss may come while an earlier move is still running; two tweens on one transform would
    // pull it to different places.
    engine::TweenManager::Current().KillTweensOf(&transform());
    engine::DOMove(transform(), loseGamePos, movingEndDuration);
    engine::DORotate(transform(), loseGameRot, movingEndDuration);
}

void G8_CameraMovement::WinGameMoving() {
    StartCoroutine(WinMove());
}

engine::Routine G8_CameraMovement::WinMove() {
    // With the defaults, 2.5 s of waiting, 1 s to the first stop and 4 s to the second put
    // ReportWin about 7.5 s after the start.
    co_await engine::WaitForSeconds{winDelay};
    // The stops frame the winners where a win at the limit leaves them; a win by falls ends
    // short of the limit, and the stops follow the team by as much.
    const G8_MatchManager* m = matchManager.Get();
    // With winDistZ 10 and the team at 13, both stops move 3 along z, the first from 5 to 8. A
    // team at or past the limit gives 0, never a negative shift.
    const float behind = m != nullptr ? std::max(0.0f, m->AssemblyZ() - m->winDistZ) : 0.0f;
    const engine::Vec3 shift{0, 0, behind};
    engine::TweenManager::Current().KillTweensOf(&transform());
    engine::DORotate(transform(), winGameRot, 1.0f);
    engine::DOMove(transform(), winGamePosStart + shift, 1.0f);
    // Matches the one-second tweens above, so the second move starts from the first stop.
    co_await engine::WaitForSeconds{1.0f};
    const engine::Ref<G8_CameraMovement> self(this);
    engine::DOMove(transform(), winGamePosEnd + shift, movingStartDuration).OnComplete([self] {
        if (self && self->gameManager) self->gameManager->ReportWin();
    });
}

void G8_CameraMovement::Update() {
    if (moveEndGame) return;
    if (!gameManager) gameManager = G8_GameManager::Ins;
    if (!matchManager) matchManager = G8_MatchManager::Ins;
    const G8_GameManager* gm = gameManager.Get();
    if (gm == nullptr) return;
    // The opening move starts on the first frame that has a game manager, and the end of the game
    // is looked at from the next frame on.
    if (!moveStartGame) {
        moveStartGame = true;
        StartGameMoving();
        return;
    }
    // A loss moves the camera at once, while a win below also waits for the blade to finish.
    // moveEndGame then ends all polling, so only one ending plays.
    if (gm->isLose) {
        moveEndGame = true;
        LoseGameMoving();
        return;
    }
    const bool bladeDown = G8_Guillotine::Ins && G8_Guillotine::Ins->finishGuillotine;
    if (gm->isWin && bladeDown) {
        moveEndGame = true;
        WinGameMoving();
    }
}

}  // namespace game

namespace game {

void TugRopeSpan::Place() {
    const engine::GameObject* a = from.Get();
    const engine::GameObject* b = to.Get();
    if (a == nullptr || b == nullptr) return;
    const engine::Vec3 p = a->transform().position();
    const engine::Vec3 q = b->transform().position();
    const engine::Vec3 d = q - p;
    const float length = glm::length(d);
    // Points that almost coincide give no direction to divide out, so the rope keeps its last
    // pose.
    if (length < 1e-4f) return;
    // The cylinder's axis is its local y: a quarter turn about x lays it along forward, and
    // forward is turned onto the span.
    transform().SetPositionAndRotation(
        0.5f * (p + q), engine::LookRotation(d / length) * engine::QuatFromEuler({90, 0, 0}));
    // Points 6 apart need a y scale of 3.
    transform().SetLocalScale({thickness, 0.5f * length, thickness});  // the cylinder is 2 tall
}

}  // namespace game

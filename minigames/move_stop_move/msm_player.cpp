/*
 * Drives the player and the match camera. Each fixed step either runs the player while the pointer
 * is held or, at rest, picks a bot in range and steps a timed attack through its phases. Other
 * code changes the ani state, and ReloadAnimation passes it to the animator. A hit goes through
 * SetDied and, two seconds later, to the manager's revive popup, whose callback is Revive. The
 * camera tweens to a new pose whenever the manager changes its state.
 */
#include "minigames/move_stop_move/msm_player.h"

#include <cmath>

#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween_transform.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace game {

using engine::Vec3;

// --- player

void Move_PlayerController::Awake() {
    Ins = engine::Ref<Move_PlayerController>(this);
}

void Move_PlayerController::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void Move_PlayerController::Start() {
    if (Melee() && Cycle) Cycle->transform().SetLocalScale({1, 1, 1});
}

bool Move_PlayerController::Melee() const {
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    return m != nullptr && m->modeId != 0;
}

bool Move_PlayerController::IsHoldingWeapon() const {
    // The test is on the holder, not on the weapon inside it: a throw hides the holder for a
    // moment, and no new attack can start until it is back.
    const engine::GameObject* holder = transWeapon.Get();
    return holder != nullptr && holder->activeSelf();
}

void Move_PlayerController::SetWeapon(int weap, int weapThrow, float scale, float speedScale) {
    _weapon = weap;
    weaponScale = scale;
    engine::GameObject* holder = transWeapon.Get();
    if (holder == nullptr) return;
    engine::Transform& h = holder->transform();
    // Every child but the placement template goes; the template stays hidden.
    for (int i = h.childCount() - 1; i >= 1; --i)
        world().Destroy(h.GetChild(i)->gameObject());
    engine::GameObject* placement = h.childCount() > 0 ? &h.GetChild(0)->gameObject() : nullptr;
    if (placement != nullptr) placement->SetActive(false);
    _curWeapon.Reset();
    // Going unarmed ends here, after the old weapon is gone; range, speed and ring keep their
    // earlier values.
    if (weap < 0 || weapThrow < 0) {
        knife = -1;
        return;
    }
    engine::GameObject& copy = BuildMsmHeldWeapon(world(), h, weap, meleeReach);
    if (placement != nullptr)
        copy.transform().SetLocalPosition(placement->transform().localPosition());
    const Vec3 base = placement != nullptr ? placement->transform().localScale() : Vec3{1, 1, 1};
    // In melee the weapon's scale also sets the reach, and speedScale sets the running speed. For
    // throws, the scale only multiplies the template's size, and range stays as it was.
    if (Melee()) {
        scaleRanger = scale;
        speed = msm::MeleeSpeed(speedScale);
        copy.transform().SetLocalScale({scale, scale, scale});
        range = msm::MeleeRange(scale);
    } else {
        copy.transform().SetLocalScale(base * scale);
    }
    if (engine::GameObject* ring = Cycle.Get()) {
        // The ring is sized after range is settled, so that it matches the distance at which
        // FixedUpdate picks a victim.
        const float s = msm::RingScale(range);
        ring->transform().SetLocalScale({s, s, s});
    }
    if (placement != nullptr) copy.transform().SetRotation(placement->transform().rotation());
    _curWeapon = engine::Ref<engine::GameObject>(copy);
    ActivateWeapon(false);
    knife = weapThrow;
}

void Move_PlayerController::ActivateWeapon(bool isEnable) {
    engine::GameObject* w = _curWeapon.Get();
    // Only the first child of the held weapon is switched. The holder stays as it is, so hiding
    // the weapon here does not affect IsHoldingWeapon.
    if (w == nullptr || w->transform().childCount() == 0) return;
    w->transform().GetChild(0)->gameObject().SetActive(isEnable);
}

void Move_PlayerController::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    // This timer runs before the early returns, so a holder hidden by a throw comes back even if
    // the player dies or the match stops meanwhile.
    if (reshowTimer_.Tick(dt)) {
        if (engine::GameObject* holder = transWeapon.Get()) holder->SetActive(true);
    }
    Move_GameManager* m = Move_GameManager::Ins.Get();
    if (_isDead || m == nullptr || !m->isGamePlaying) return;
    if (Hp <= 0) {
        isCanMove = false;
        return;
    }
    engine::GameObject* body = tran_Rotate.Get();
    if (Move_TouchRotateSingle::PointerHeld() && isCanMove) {
        ani = Move_Ani_State::Run;
        // Running breaks off an attack in any phase, including the pause after it, so a short run
        // can bring the next attack forward.
        if (attackPhase_ != 0) CancelAttack();
        // The step follows the facing from before this update; the new direction from the finger
        // is applied below and counts from the next step.
        moveDirection = (body != nullptr ? body->transform().forward() : Vec3{0, 0, 1}) * speed;
        ActivateWeapon(false);
        if (engine::CharacterController* c = controller.Get()) {
            c->Move(moveDirection * dt);
        } else {
            transform().SetPosition(transform().position() + moveDirection * dt);
        }
        const Vec3 look = Move_TouchRotateSingle::eulerRotation;
        // A zero vector has no direction to look along, so the body keeps its last rotation.
        if (body != nullptr && glm::length(look) > 0.0f) {
            body->transform().SetLocalRotation(engine::LookRotation(look, engine::Vector3::up));
        }
    } else {
        if (attackPhase_ != 0) {
            StepAttack(dt);
        } else {
            if (ani == Move_Ani_State::Run) ani = Move_Ani_State::Idle;
            // The victim is chosen anew only between attacks; once an attack has begun, it keeps
            // its target until the throw.
            victim.Reset();
            const Vec3 at = transform().position();
            for (std::size_t i = 1; i < m->listEnemy.size(); ++i) {
                engine::GameObject* e = m->listEnemy[i].Get();
                // The first bot in list order within range is taken, not the nearest: with a range
                // of 4, a bot at index 2 and distance 3.9 wins over one at index 5 and distance 1.
                if (e != nullptr && glm::distance(e->transform().position(), at) < range) {
                    victim = m->listEnemy[i];
                    break;
                }
            }
            if (IsHoldingWeapon() && victim && body != nullptr) {
                const Vec3 v = victim->transform().position();
                body->transform().LookAt(Vec3{v.x, body->transform().position().y, v.z});
                Vec3 e = body->transform().localEulerAngles();
                // Only the yaw is kept, so the body stays upright whatever tilt LookAt gave it.
                body->transform().SetLocalEulerAngles({0, e.y, 0});
                StartAttack();
            }
        }
    }
    Vec3 p = transform().position();
    // The player is put back on the ground after being lifted by more than 0.1, for example by the
    // controller climbing a collider.
    if (p.y > 0.1f) {
        p.y = 0.0f;
        transform().SetPosition(p);
    }
}

void Move_PlayerController::StartAttack() {
    isPlayingAttackAnim = true;
    ani = Move_Ani_State::Attack;
    attackPhase_ = 1;
    // Phase 1 is the wind-up, 0.15 s in melee and 0.23 s for a throw. The hit or the throw happens
    // when it runs out.
    attackTimer_.Start(Melee() ? 0.15f : 0.23f);
}

void Move_PlayerController::CancelAttack() {
    // The swing pose is reset with the same -1 that StepAttack passes at the end of a swing, so a
    // broken-off swing does not leave the holder turned. reshowTimer_ is left running, as a thrown
    // weapon still has to reappear.
    MsmSwingPose(transWeapon ? &transWeapon->transform() : nullptr, -1.0f);
    isPlayingAttackAnim = false;
    attackPhase_ = 0;
    attackTimer_.Stop();
    ActivateWeapon(false);
}

void Move_PlayerController::StepAttack(float dt) {
    engine::Transform* holder = transWeapon ? &transWeapon->transform() : nullptr;
    const bool swinging = Melee() && attackPhase_ == 2;
    // Until the phase's time is up, only the melee swing in phase 2 has something to do: it is
    // posed from the time left.
    if (!attackTimer_.Tick(dt)) {
        if (swinging) MsmSwingPose(holder, attackTimer_.left);
        return;
    }
    if (swinging) MsmSwingPose(holder, -1.0f);
    // Each case ends one phase and starts the next. A throw takes 0.23 + 0.26 + 1.0 = 1.49 s in
    // all, a melee swing 0.15 + 0.35 + 1.0 = 1.5 s.
    switch (attackPhase_) {
        case 1:
            if (Melee()) {
                ActivateWeapon(true);
                Move_SoundController* sound = Move_SoundController::Instance.Get();
                if (sound != nullptr) Move_SoundController::PlaySoundEffect(sound->attack_slash);
                attackTimer_.Start(0.35f);
            } else {
                // The victim may have been destroyed during the wind-up; then nothing is thrown,
                // but the phases run on as usual.
                if (engine::GameObject* v = victim.Get()) SpawnBullet(*v);
                if (engine::GameObject* holder = transWeapon.Get()) holder->SetActive(false);
                reshowTimer_.Start(0.4f);
                attackTimer_.Start(0.26f);
            }
            attackPhase_ = 2;
            break;
        case 2:
            ActivateWeapon(false);
            ani = Move_Ani_State::Idle;
            // Phase 3 is a pause of one second: the player already looks idle, but the phase is
            // not 0, so FixedUpdate picks no new victim.
            attackPhase_ = 3;
            attackTimer_.Start(1.0f);
            break;
        default:
            isPlayingAttackAnim = false;
            attackPhase_ = 0;
            break;
    }
}

void Move_PlayerController::SpawnBullet(engine::GameObject& target) {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    engine::GameObject* holder = transWeapon.Get();
    if (m == nullptr || holder == nullptr || knife < 0) return;
    if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
        Move_SoundController::PlaySoundEffect(sound->attack);
    }
    // The player's own pool is asked for, because the scale set below follows the player's weapon
    // and must not end up on a bot's throw.
    Move_DamageEntity& p = m->TakeProjectile(knife, true);
    p.transform().SetPosition(holder->transform().position());
    p.transform().SetLocalEulerAngles({0, 0, 90});
    p.transform().SetLocalScale({weaponScale, weaponScale, weaponScale});
    p.playerWeapon = true;
    p.enemyWeapon = false;
    const Vec3 facing = tran_Rotate ? tran_Rotate->transform().forward() : Vec3{0, 0, 1};
    p.OnMove(gameObject(), transform().position(), target.transform().position(), facing);
}

void Move_PlayerController::SpawnSplashBood(Vec3 position) {
    if (Move_GameManager* m = Move_GameManager::Ins.Get()) m->SpawnBlood(position, true);
}

bool Move_PlayerController::SetDied() {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    // A death is refused when the player is already dead, when play is stopped, or when no other
    // contestant is left. The result tells the caller whether it took effect.
    if (_isDead || m == nullptr || !m->isGamePlaying || m->GetCountAlive() <= 1) return false;
    ActivateWeapon(false);
    CancelAttack();
    // This also freezes the clock, which counts only while the flag is set.
    m->isGamePlaying = false;
    if (engine::AudioSource* die = Die.Get()) die->Play();
    ani = Move_Ani_State::Dead;
    _isDead = true;
    // The animation is applied here because LateUpdate leaves it alone once _isDead is set.
    ReloadAnimation();
    death_ = StartCoroutine(DeathSequence());
    return true;
}

engine::Routine Move_PlayerController::DeathSequence() {
    co_await engine::WaitForSeconds{2.0f};
    // From here on the sequence is past its wait, so the handle is cleared and StopAllSequences no
    // longer tries to stop it.
    death_ = {};
    if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
        Move_SoundController::PlaySoundEffect(sound->loseBg);
    }
    Move_GameManager* m = Move_GameManager::Ins.Get();
    if (m == nullptr) co_return;
    m->SetEnable(false);
    // The popup may answer long after this coroutine has ended, so the callback holds a Ref and
    // checks it instead of using a bare pointer.
    const engine::Ref<Move_PlayerController> self(this);
    m->ShowPopup_Revive([self] {
        if (Move_PlayerController* p = self.Get()) p->Revive();
    });
}

void Move_PlayerController::Revive() {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    // Only a dead player can be revived, so a second answer from the popup changes nothing.
    if (m == nullptr || !_isDead) return;
    m->SetEnable(true);
    m->isGamePlaying = true;
    ani = Move_Ani_State::Idle;
    _isDead = false;
    ReloadAnimation();
    m->SetSlient();
    // Attacks that stood frozen while the player lay dead would land inside the new quiet
    // period: they are called off, and every bot walks on.
    m->CallOffAttacks();
    // The check comes last because it needs _isDead to be false: the last bot may have gone or the
    // clock run out while the player lay dead, and the win is then declared now.
    m->CheckWin();
}

void Move_PlayerController::Kill() {
    if (!_isDead) SetDied();
}

void Move_PlayerController::StopAllSequences() {
    CancelAttack();
    reshowTimer_.Stop();
    if (death_) StopCoroutine(death_);
    death_ = {};
    // With reshowTimer_ stopped, nothing else would bring back a holder hidden by a throw, so it
    // is shown here.
    if (engine::GameObject* holder = transWeapon.Get()) holder->SetActive(true);
}

void Move_PlayerController::ReloadAnimation() {
    // The state is handed to the animator only when it changes; otherwise every frame would apply
    // it again.
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    MsmApplyAnimationState(anim.Get(), ani);
}

void Move_PlayerController::LateUpdate() {
    // The running steps sound while running and stop half a second after the player stops;
    // the stop is planned once, on the change, and a new run cancels it.
    if (engine::AudioSource* steps = Run.Get()) {
        if (ani == Move_Ani_State::Run) {
            runSoundOff_.Stop();
            if (!steps->gameObject().activeSelf()) steps->gameObject().SetActive(true);
        } else if (steps->gameObject().activeSelf()) {
            // The timer is started only if it is not already running; restarting it each frame
            // would keep the steps sounding forever.
            if (!runSoundOff_.running()) runSoundOff_.Start(0.5f);
            if (runSoundOff_.Tick(engine::Time::deltaTime())) steps->gameObject().SetActive(false);
        }
    }
    if (!_isDead) ReloadAnimation();
}

void Move_PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("DieBox") || _isDead) return;
    // The player's own swing: the zone belongs to the held weapon at whatever depth it sits.
    if (const engine::GameObject* own = _curWeapon.Get()) {
        if (o.transform().IsChildOf(own->transform())) return;
    }
    // Any other zone under the player's own transform is ignored as well.
    if (o.transform().IsChildOf(transform())) return;
    const Vec3 at = txt_front ? txt_front->transform().position() : transform().position();
    // Blood is shown only if the death was accepted, so a hit after the match has stopped leaves
    // no splash.
    if (SetDied()) SpawnSplashBood(at);
}

// --- camera

void Move_CameraFollow::Awake() {
    Ins = engine::Ref<Move_CameraFollow>(this);
}

void Move_CameraFollow::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void Move_CameraFollow::LateUpdate() {
    // Tweens are started once per change of state; without this check they would be started again
    // every frame.
    if (state == oldState) return;
    oldState = state;
    // State 0 takes the first pose, 1 the second and any other value the third. The manager sets 2
    // on loading, 1 when play starts, and 0 at the ready overlay and on a win.
    const Vec3 pos = state == 0 ? Pos1 : state == 1 ? Pos2 : Pos3;
    const Vec3 rot = state == 0 ? Rot1 : state == 1 ? Rot2 : Rot3;
    engine::DOLocalMove(transform(), pos, time);
    engine::DOLocalRotate(transform(), rot, time);
}

}  // namespace game

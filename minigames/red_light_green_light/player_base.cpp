/*
 * Moves, animates and kills the contestants, both the player and the bots. ControlStep and
 * DecisionStep first carry out a pending isWillBeKill, then test the finish, then set a velocity
 * and the wanted ani. ReloadAnimation turns a change of ani into animator parameters, footsteps
 * and the reset of timeMove. Dead first asks Shielded, which lets a carried dummy take the hit in
 * the figure's place. Reborn undoes the player's death and sets isRebornByAds so that the next
 * ControlStep gets past its death check.
 */
#include "minigames/red_light_green_light/player_base.h"

#include <cmath>

#include "common/timer.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/device.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"

namespace game {
namespace {

constexpr float kHeadHitForce = 5.0f;
constexpr float kRebornResetDelay = 0.02f;
constexpr float kBlendBackSeconds = 0.4f;
// A spent dummy stays in obj_Dummy, hidden, for this long, and its carrier cannot be killed
// meanwhile.
constexpr float kSpentDummySeconds = 0.9f;
// Place and turn relative to the spine the dummy hangs from.
const engine::Vec3 kDummyCarryPosition{-0.015f, -0.696f, 0.1f};
const engine::Vec3 kDummyCarryRotation{-15.0f, 180.0f, 0.0f};

// Pose_InGame has no bool here: all five go false and ReloadAnimation sets its integer instead.
void SetBools(engine::Animator& animator, Ani_State applied) {
    animator.SetBool("Idle", applied == Ani_State::Idle);
    animator.SetBool("Run", applied == Ani_State::Run);
    animator.SetBool("Dead", applied == Ani_State::Dead);
    animator.SetBool("Win", applied == Ani_State::Win);
    animator.SetBool("Idle_InGame", applied == Ani_State::Idle_InGame);
}

}  // namespace

// The layer is registered on the first call and its number kept for later ones.
int CharacterLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("Character");
    return layer;
}
int CharacterNoPlayLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("CharacterNoPlay");
    return layer;
}
int CoverLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("RlglCover");
    return layer;
}

// Progress along the track in the parent's space; the step methods compare it with the match's
// zMax.
float PlayerBase::LocalZ() const {
    return transform().localPosition().z;
}

float PlayerBase::Speed() const {
    const engine::Rigidbody* body = rigid.Get();
    return body != nullptr ? body->speed() : 0.0f;
}

void PlayerBase::Start() {
    // The figure's root motion is off while limp and back on once it has blended back.
    if (engine::Ragdoll* ragdoll = m_Ragdoll.Get()) {
        // The handlers capture the animator's reference rather than this, and test it before use.
        const engine::Ref<engine::Animator> anim = animator;
        ragdoll->onHit = [anim] {
            if (anim) anim->applyRootMotion = false;
        };
        ragdoll->onLast = [anim] {
            if (anim) anim->applyRootMotion = true;
        };
    }
}

// Acts once per change of ani. Until it is overwritten, ani_Apply still holds the old state, which
// is how the start and the end of a run are told apart.
void PlayerBase::ReloadAnimation() {
    if (ani == ani_Apply) return;
    if (ani == Ani_State::Run) {
        if (SoundObject* steps = audio_Run.Get()) steps->gameObject().SetActive(true);
    } else if (ani_Apply == Ani_State::Run) {
        // The speed rules take timeMove, so the next run has to count from zero again.
        timeMove = 0.0f;
        // The footsteps fade out with the last strides, unless the run has started again.
        const engine::Ref<PlayerBase> self(this);
        Timer::Schedule(*this, 0.5f, [self] {
            if (self && self->ani_Apply != Ani_State::Run && self->audio_Run) {
                self->audio_Run->gameObject().SetActive(false);
            }
        });
    }
    // A contestant that has not run yet keeps its start stance instead of posing.
    if (ani_Apply == Ani_State::Idle_InGame && ani == Ani_State::Pose_InGame) {
        // ani is put back too, so that it matches ani_Apply and the next call returns at once.
        ani = Ani_State::Idle_InGame;
        return;
    }
    // Recorded before the animator is looked up, so a figure without one does not handle the same
    // change again on the next call.
    ani_Apply = ani;
    if (ani_Apply == Ani_State::Win) DropDummy();
    engine::Animator* anim = animator.Get();
    if (anim == nullptr) return;
    SetBools(*anim, ani_Apply);
    if (ani_Apply == Ani_State::Pose_InGame) {
        // Each new pose takes the next entry and wraps at the end: in a list of ten, index 9 is
        // followed by 0.
        anim->SetInteger("Pose_InGame", list_IDPose[static_cast<std::size_t>(idPose)]);
        idPose = (idPose + 1) % static_cast<int>(list_IDPose.size());
    } else {
        anim->SetInteger("Pose_InGame", 0);
    }
}

void PlayerBase::SetOutline(bool on, int colorIndex) {
    // While the outline stays off the colour does not matter, so only a switch, or a new colour on
    // a lit outline, reaches the renderers.
    if (on == outlineOn_ && (!on || colorIndex == outlineColor_)) return;
    outlineOn_ = on;
    outlineColor_ = colorIndex;
    for (const auto& part : outlineParts) {
        if (engine::MeshRenderer* renderer = part.Get()) renderer->SetOutline(on, colorIndex);
    }
}

void PlayerBase::MoveToLayer(int layer) {
    if (layer >= 0) gameObject().SetLayer(layer);
}

void PlayerBase::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& dummy = other.gameObject();
    // One dummy at a time: a spent one still counts until its timer clears obj_Dummy.
    if (!dummy.CompareTag("Element") || obj_Dummy || IsDead()) return;
    engine::GameObject* spine = tran_Spine1.Get();
    if (spine == nullptr) return;
    obj_Dummy = engine::Ref<engine::GameObject>(dummy);
    dummy.transform().SetParent(&spine->transform(), false);
    dummy.transform().SetLocalPosition(kDummyCarryPosition);
    dummy.transform().SetLocalEulerAngles(kDummyCarryRotation);
    // With this collider off, the carried dummy cannot set off another contestant's trigger
    // through it.
    other.SetEnabled(false);
}

void PlayerBase::DropDummy() {
    if (engine::GameObject* dummy = obj_Dummy.Get()) dummy->SetActive(false);
    // Cleared at once, so no immunity is left behind, unlike a dummy spent in Shielded.
    obj_Dummy.Reset();
}

// Tells whether a dummy stops this death. With none it returns false and Dead goes on. A visible
// dummy is hidden, the shot is shown and heard, and the result is true. A dummy already hidden
// gives true again without any effects.
bool PlayerBase::Shielded() {
    engine::GameObject* dummy = obj_Dummy.Get();
    if (dummy == nullptr) return false;
    // Cleared whether the dummy is fresh or spent; left set, it would make the next step call Dead
    // again, and the figure would die once the dummy's time ran out.
    isWillBeKill = false;
    if (!dummy->activeSelf()) return true;  // just spent: immune for a moment
    dummy->SetActive(false);
    const engine::Ref<PlayerBase> self(this);
    Timer::Schedule(*this, kSpentDummySeconds, [self] {
        if (self) self->obj_Dummy.Reset();
    });
    if (engine::GameObject* blood = effectBlood.Get()) blood->SetActive(true);
    if (SoundObject* shot = audio_Die.Get()) shot->PlaySound(0);
    if (RedLightGreenLight* m = match.Get(); m && m->onShot) m->onShot(*this);
    return true;
}

void PlayerBase::Dead() {
    if (Shielded()) return;
    ani = Ani_State::Dead;
    isWin = false;
    isWillBeKill = false;
    if (SoundObject* steps = audio_Run.Get()) steps->gameObject().SetActive(false);
    if (SoundObject* shot = audio_Die.Get()) shot->PlaySound(0);
    Dead_Ragdoll();
    if (engine::GameObject* blood = effectBlood.Get()) blood->SetActive(true);
    if (engine::Rigidbody* body = rigid.Get()) {
        // The ragdoll carries the figure from here, so the main body is stopped and frozen and the
        // capsule switched off; for the player, Reborn turns both back on.
        body->SetVelocity({0, 0, 0});
        body->SetIsKinematic(true);
    }
    if (engine::CapsuleCollider* collider = myCollider.Get()) collider->SetEnabled(false);
    MoveToLayer(CharacterNoPlayLayer());
    if (RedLightGreenLight* m = match.Get(); m && m->onShot) m->onShot(*this);
}

void PlayerBase::Dead_Ragdoll() {
    engine::Ragdoll* ragdoll = m_Ragdoll.Get();
    // A figure without bones does not fall; its death shows through the Dead animation alone.
    if (ragdoll == nullptr || ragdoll->bones().empty()) return;
    engine::GameObject* head = bodyColliderScript_Head.Get();
    ragdoll->StartRagdoll(head ? &head->transform() : nullptr,
                          engine::Vector3::back * kHeadHitForce);
}

// --- the player ------------------------------------------------------------------------------

void MyPlayer::ControlStep() {
    // Reborn leaves ani as it was, so the flag lets a figure still counted as dead through; the
    // step then sets a living state and clears the flag.
    if (IsDead() && !isRebornByAds) return;
    // Tested before the finish, so a player already marked takes the hit even on the step that
    // crosses the line.
    if (isWillBeKill) {
        Dead();
        return;
    }
    RedLightGreenLight* m = match.Get();
    isWin = m != nullptr && LocalZ() > static_cast<float>(m->zMax);
    if (isWin) {
        ani = Ani_State::Win;
        isCanControl = false;
        MoveToLayer(CharacterNoPlayLayer());
        m->ReportPlayerWin();
        return;
    }
    isRebornByAds = false;
    engine::GameObject* model = tran_Rotate.Get();
    if (TouchRotateSingle::PointerHeld() && isCanControl) {
        ani = Ani_State::Run;
        const engine::Vec3 look = TouchRotateSingle::eulerRotation;
        // A zero look gives no direction to turn to, so the model keeps its heading.
        if (model != nullptr && glm::length(look) > 0.0f) {
            engine::Transform& t = model->transform();
            t.SetRotation(engine::LookRotation(look, engine::Vector3::up));
            // The limit applies to the yaw relative to the parent, so the new rotation is read
            // back as local angles, clamped and written again.
            engine::Vec3 euler = t.localEulerAngles();
            localEulerAnglesY = rlgl::ClampPlayerYaw(euler.y);
            euler.y = localEulerAnglesY;
            t.SetLocalEulerAngles(euler);
        }
        const float step = engine::Time::fixedDeltaTime();
        timeMove += step;
        // Read after the clamp, so the body goes exactly where the model faces.
        moveDirection = model != nullptr ? model->transform().forward() : engine::Vector3::forward;
        if (engine::Rigidbody* body = rigid.Get()) {
            body->SetVelocity(moveDirection * rlgl::PlayerSpeed(step, timeMove));
        }
    } else {
        // Released: the runner brakes hard, so letting go as the head starts to turn is enough.
        ani = Ani_State::Pose_InGame;
        if (engine::Rigidbody* body = rigid.Get()) {
            engine::Vec3 v = body->velocity();
            // Exponential decay brakes at the same rate whatever the step length: a releasedBrake
            // of 10 with a 0.02 second step would keep about 0.82 of the speed per step. The
            // vertical part is left alone.
            const float keep = std::exp(-releasedBrake * engine::Time::fixedDeltaTime());
            v.x *= keep;
            v.z *= keep;
            body->SetVelocity(v);
        }
    }
}

void MyPlayer::Dead() {
    // Both must be read before PlayerBase::Dead, which hides a fresh dummy; afterwards it could
    // not be told from one spent earlier, whose repeated hits show nothing.
    const bool hadShield = static_cast<bool>(obj_Dummy);
    const bool shownShield = hadShield && obj_Dummy->activeSelf();
    PlayerBase::Dead();
    if (hadShield) {
        // The dummy took it: the hit still shows and shakes, but the player runs on.
        if (shownShield) {
            if (RedLightGreenLight* m = match.Get(); m && m->form && m->form->obj_EffectDie) {
                m->form->obj_EffectDie->SetActive(true);
                const engine::Ref<RlglGamePlayForm> f = m->form;
                Timer::Schedule(*this, 0.4f, [f] {
                    if (f && f->obj_EffectDie) f->obj_EffectDie->SetActive(false);
                });
            }
            Vibrate();
        }
        return;
    }
    // Reached only by a real death: control stays off until Reborn gives it back.
    isCanControl = false;
    Vibrate();
    if (RedLightGreenLight* m = match.Get()) {
        if (RlglGamePlayForm* f = m->form.Get()) {
            if (engine::GameObject* effect = f->obj_EffectDie.Get()) effect->SetActive(true);
        }
        m->OnPlayerDied();
    }
}

void MyPlayer::Vibrate() {
    // Only a save with isVibrate off silences this; without a DataManager the call goes ahead.
    if (DataManager::ins && !DataManager::ins->gameSave.isVibrate) return;
    const bool ios = GameManager::ins && GameManager::ins->isIOS;
    if (auto* device = world().engine().Get<engine::Device>()) device->Vibrate(ios ? 15 : 50);
}

// Undoes what Dead switched off: the pending kill, control, the effects, the body, the capsule and
// the layer. The figure's own position is not set here, only the model's offset within it.
void MyPlayer::Reborn() {
    isWillBeKill = false;
    isCanControl = true;
    isRebornByAds = true;
    if (engine::GameObject* blood = effectBlood.Get()) blood->SetActive(false);
    if (RedLightGreenLight* m = match.Get()) {
        if (RlglGamePlayForm* f = m->form.Get()) {
            if (engine::GameObject* effect = f->obj_EffectDie.Get()) effect->SetActive(false);
        }
    }
    if (engine::Rigidbody* body = rigid.Get()) body->SetIsKinematic(false);
    const engine::Ref<engine::GameObject> model = tran_Rotate;
    Timer::Schedule(*this, kRebornResetDelay, [model] {
        if (model) model->transform().SetLocalPosition({0, 0, 0});
    });
    if (engine::CapsuleCollider* collider = myCollider.Get()) collider->SetEnabled(true);
    // Only a limp figure needs blending back; Start's onLast handler then restores root motion.
    if (engine::Ragdoll* ragdoll = m_Ragdoll.Get(); ragdoll && ragdoll->isRagdolled()) {
        ragdoll->BlendToAnimation(kBlendBackSeconds);
    }
    MoveToLayer(CharacterLayer());
}

// --- the bots --------------------------------------------------------------------------------

void AIPlayer::DecisionStep() {
    if (isWillBeKill) {
        Dead();
        return;
    }
    RedLightGreenLight* m = match.Get();
    isWin = m != nullptr && LocalZ() > static_cast<float>(m->zMax);
    if (isWin) {
        ani = Ani_State::Win;
        MoveToLayer(CharacterNoPlayLayer());
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    // Both times run down together, whatever the light, so standing time left over from red also
    // uses up running time.
    timeRun_AI -= step;
    timeIdle_AI -= step;
    const Doll* doll = m != nullptr ? m->doll.Get() : nullptr;
    const bool green = doll != nullptr && doll->state == Doll_State::TurnOff;
    bool run = false;
    // On green a bot first stands out its rest: with 0.5 seconds of timeIdle_AI and 3 of
    // timeRun_AI it waits 0.5, then runs about 2.5. Otherwise either condition is enough, so a bot
    // whose standing time ends during red sets off again. Without a doll the light counts as not
    // green.
    if (green) {
        run = timeIdle_AI <= 0.0f && timeRun_AI > 0.0f;
    } else {
        // A bot that planned to run past the turn keeps running into the doll's sight.
        run = timeRun_AI > 0.0f || timeIdle_AI <= 0.0f;
    }
    if (run) {
        Move();
        ani = Ani_State::Run;
    } else {
        ani = Ani_State::Pose_InGame;
    }
}

void AIPlayer::Move() {
    const float step = engine::Time::fixedDeltaTime();
    timeMove += step;
    engine::GameObject* model = tran_Rotate.Get();
    // Bots do not steer here; they run the way their model already faces, or straight ahead
    // without one.
    moveDirection = model != nullptr ? model->transform().forward() : engine::Vector3::forward;
    if (engine::Rigidbody* body = rigid.Get()) {
        body->SetVelocity(moveDirection *
                          rlgl::BotSpeed(step, timeMove, rlgl::IsSlowRunner(idChar)));
    }
}

// --- steering --------------------------------------------------------------------------------

}  // namespace game

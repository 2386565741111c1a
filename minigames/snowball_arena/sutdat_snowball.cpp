/*
 * Moves a pooled ball down to its landing point frame by frame and runs what follows: a growing
 * shadow, a puff, a brief spell with the trigger on, then a descent out of sight. OnActive resets
 * the ball and starts a fall, Update advances the current phase, and Land takes it from Falling to
 * Impact. Shadows are recycled too, so a ball is tied to its shadow by a ticket: its writes count
 * only while its number is the latest one the shadow gave out.
 */
#include "minigames/snowball_arena/sutdat_snowball.h"

#include <algorithm>

#include "minigames/snowball_arena/sutdat_floor.h"
#include "platform/anim/ease.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "shell/core/sound.h"

namespace game {

// --- shadow ----------------------------------------------------------------------------------

int Sut_Dat_Shadow::TakeOver() {
    // Raising the number first makes older tickets stale, so a late Show or Release from a
    // previous fall does nothing.
    ++ticket_;
    transform().SetLocalScale({0, 1, 0});
    if (engine::MeshRenderer* disc = sprite.Get()) disc->material().color.a = 0.0f;
    gameObject().SetActive(true);
    return ticket_;
}

bool Sut_Dat_Shadow::Show(int ticket, float progress) {
    // False tells the caller that another fall now owns this shadow.
    if (ticket != ticket_) return false;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Only x and z grow: the disc is flat, and y stays 1 so the matrix keeps its inverse.
    transform().SetLocalScale({fullScale * p, 1, fullScale * p});
    // Opacity follows the same linear progress as the scale: with the defaults, progress 0.5 gives
    // scale 6.75 and alpha 0.5.
    if (engine::MeshRenderer* disc = sprite.Get()) disc->material().color.a = fullAlpha * p;
    return true;
}

void Sut_Dat_Shadow::Release(int ticket) {
    if (ticket == ticket_) gameObject().SetActive(false);
}

float Sut_Dat_Shadow::alpha() const {
    const engine::MeshRenderer* disc = sprite.Get();
    return disc != nullptr && !disc->materials().empty() ? disc->materials().front().color.a : 0.0f;
}

// --- snowball --------------------------------------------------------------------------------

void Sut_Dat_SnowBall::OnActive(engine::Vec3 posInit, SnowballLanding landing, float seconds) {
    // A ball taken over mid-fall lets go of its old shadow; its old landing is dropped.
    if (Sut_Dat_Shadow* old = shadowScript_.Get()) old->Release(shadowTicket_);
    shadow_.Reset();
    shadowScript_.Reset();
    // The ball may be taken over during Impact with its trigger still on, and it must not fall in
    // that state.
    if (engine::SphereCollider* zone = impactZone.Get()) zone->SetEnabled(false);

    target_ = posInit;
    // The start height is read from the transform, so the ball has to be in place before this
    // call. Update changes only y, so x and z must already be those of the landing point.
    startY_ = transform().position().y;
    // The lower bound keeps the divisions by duration_ away from zero.
    duration_ = std::max(seconds, 0.01f);
    elapsed_ = 0.0f;
    landing_ = landing;
    phase_ = Phase::Falling;
    if (Sut_Dat_ObjectPooler* pooler = Sut_Dat_ObjectPooler::instance.Get()) {
        if (engine::GameObject* s =
                pooler->SpawnFromPool(kPoolShadows, posInit, engine::kIdentityRotation)) {
            shadow_ = engine::Ref<engine::GameObject>(*s);
            if (auto* script = s->GetComponent<Sut_Dat_Shadow>()) {
                shadowScript_ = engine::Ref<Sut_Dat_Shadow>(script);
                shadowTicket_ = script->TakeOver();
            }
        }
    }
    if (SoundObject* whistle = audioWhistle.Get()) whistle->PlaySound(0);
}

float Sut_Dat_SnowBall::progress() const {
    // Phases other than Falling report 1, even Idle before a first fall.
    return phase_ == Phase::Falling ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void Sut_Dat_SnowBall::Update() {
    const float dt = engine::Time::deltaTime();
    switch (phase_) {
        case Phase::Idle:
        case Phase::Resting:
            return;
        case Phase::Falling: {
            elapsed_ += dt;
            const float t = std::min(elapsed_ / duration_, 1.0f);
            engine::Vec3 at = transform().position();
            // InBack dips below 0 early on, which puts y above startY_; at t = 1 it reaches 1 and
            // y equals landY.
            at.y = startY_ + (landY - startY_) * engine::EvaluateEase(engine::Ease::InBack, t);
            transform().SetPosition(at);
            if (Sut_Dat_Shadow* s = shadowScript_.Get()) {
                if (!s->Show(shadowTicket_, t)) shadowScript_.Reset();
            }
            if (t >= 1.0f) Land();
            return;
        }
        case Phase::Impact:
            elapsed_ += dt;
            // Land zeroed elapsed_, so this counts from the landing. The check first runs in a
            // later Update, so the trigger outlasts the landing frame even when impactSeconds is
            // tiny.
            if (elapsed_ >= impactSeconds) {
                if (engine::SphereCollider* zone = impactZone.Get()) zone->SetEnabled(false);
                phase_ = Phase::Sinking;
                elapsed_ = 0.0f;
            }
            return;
        case Phase::Sinking: {
            elapsed_ += dt;
            const float t = std::min(elapsed_ / std::max(sinkSeconds, 0.01f), 1.0f);
            engine::Vec3 at = transform().position();
            // Squaring t starts the descent slowly: with landY 0 and sinkY -9, half the time gives
            // y = -2.25.
            at.y = landY + (sinkY - landY) * t * t;
            transform().SetPosition(at);
            if (t >= 1.0f) phase_ = Phase::Resting;
            return;
        }
    }
}

void Sut_Dat_SnowBall::Land() {
    ++landings_;
    if (Sut_Dat_Shadow* s = shadowScript_.Get()) s->Release(shadowTicket_);
    shadowScript_.Reset();
    shadow_.Reset();
    if (Sut_Dat_ObjectPooler* pooler = Sut_Dat_ObjectPooler::instance.Get()) {
        if (engine::GameObject* vfx =
                pooler->SpawnFromPool(kPoolEffects, target_ + engine::Vec3{0, 0.2f, 0},
                                      engine::QuatFromEuler({-90.0f, 0, 0}))) {
            if (auto* effect = vfx->GetComponent<Sut_Dat_ImpactEffect>()) effect->Play();
        }
    }
    if (SoundObject* hit = Audio_SnowBallHitTheGround.Get()) hit->PlaySound(0);
    if (landing_ != nullptr) {
        // Copied and cleared before the call, so one fall runs its action at most once.
        const SnowballLanding action = landing_;
        landing_ = nullptr;
        action(*this);
    }
    if (engine::SphereCollider* zone = impactZone.Get()) zone->SetEnabled(true);
    phase_ = Phase::Impact;
    elapsed_ = 0.0f;
}

void Sut_Dat_SnowBall::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTagElement)) gameObject().SetActive(false);
}

// --- impact effect ---------------------------------------------------------------------------

void Sut_Dat_ImpactEffect::Play() {
    if (engine::ParticleSystem* p = particles.Get()) {
        // A recycled effect may still be playing an earlier puff, so it is stopped before it
        // starts again.
        p->Stop(true);
        p->Play();
    }
}

}  // namespace game

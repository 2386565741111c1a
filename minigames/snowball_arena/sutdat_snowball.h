#pragma once
// A falling snowball of the arena, its shadow and its impact.
//
// Sut_Dat_SnowBall::OnActive starts the fall from where the pool put it: a shadow from the pool
// "Shad" grows at the landing point from nothing to full size and opacity while the ball drops
// with an InBack ease (it lifts a little, then plunges), both over the controller's current fall
// time. On landing the shadow goes, an impact effect from the pool "VFX" plays, the landing sound
// plays, the caller's landing action runs, and the ball's own sphere trigger (tag "EditorOnly")
// is switched on for a moment: the bricks it touches become holes and the contestants it touches
// die. Then the ball sinks out of sight through the hole and rests there until the pool hands it
// out again.
//
// The fall is driven by the ball itself, frame by frame, not by tweens, so a ball the pool takes
// over simply starts its new fall: the old landing never happens. A shadow remembers which fall
// holds it; a fall whose shadow was taken over by another stops touching it.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SphereCollider;
}  // namespace engine

namespace game {

class SoundObject;
class Sut_Dat_SnowBall;

// The landing action of a fall (the aimed snowballs vibrate the device).
using SnowballLanding = void (*)(engine::Behaviour& ball);

class Sut_Dat_Shadow : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshRenderer> sprite;  // the disc on the first child
    float fullScale = 13.5f;
    float fullAlpha = 1.0f;

    // A new fall holds the shadow: zero scale, transparent; returns the fall's ticket.
    int TakeOver();
    // `progress` 0..1 of the fall, written only by the fall holding `ticket`.
    bool Show(int ticket, float progress);
    // Hides the shadow if `ticket` still holds it.
    void Release(int ticket);
    int ticket() const { return ticket_; }
    float alpha() const;
    void OnActive() {}

  private:
    int ticket_ = 0;
};

class Sut_Dat_SnowBall : public engine::Behaviour {
  public:
    enum class Phase { Idle, Falling, Impact, Sinking, Resting };

    engine::Ref<SoundObject> Audio_SnowBallHitTheGround;
    engine::Ref<SoundObject> audioWhistle;
    engine::Ref<engine::SphereCollider> impactZone;  // on this object, tagged "EditorOnly"
    float impactSeconds = 0.1f;
    float sinkSeconds = 0.8f;
    float sinkY = -9.0f;
    float landY = 0.0f;

    // Starts the fall toward `posInit` lasting `seconds`; `landing` runs once when it lands.
    void OnActive(engine::Vec3 posInit, SnowballLanding landing, float seconds);

    Phase phase() const { return phase_; }
    engine::Vec3 target() const { return target_; }
    float progress() const;
    int landings() const { return landings_; }
    engine::GameObject* shadow() const { return shadow_.Get(); }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Land();
    engine::Vec3 target_{0, 0, 0};
    float startY_ = 0.0f;
    float duration_ = 1.0f;
    float elapsed_ = 0.0f;
    Phase phase_ = Phase::Idle;
    SnowballLanding landing_ = nullptr;
    engine::Ref<engine::GameObject> shadow_;
    engine::Ref<Sut_Dat_Shadow> shadowScript_;
    int shadowTicket_ = 0;
    int landings_ = 0;
};

// The landing puff: plays its particles when handed out by the pool.
class Sut_Dat_ImpactEffect : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleSystem> particles;
    void Play();
};

}  // namespace game

/*
 * Runs the track's moving blades, push pads, checkpoint flags and the camera. A blade has two
 * independent motions: an endless tween that turns it, started on enable and killed on disable,
 * and a per-frame slide along local x. Pads and flags react to single events, while the camera
 * snaps to its start pose and then, once told to, eases towards its play pose after the frame's
 * other updates.
 */
#include "minigames/craft_runner/craft_traps.h"

#include "minigames/craft_runner/craft_sound.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void Craft_TrapBlade::OnEnable() {
    // Kills a spin left from before, so enabling twice never stacks two endless tweens on one
    // blade.
    spin_.Kill();
    if (engine::GameObject* blade = Trans_Rotate.Get()) spin_ = StartSpin(blade->transform());
    _dir = engine::Random::Range(0, 2) == 0 ? 1 : -1;
}

void Craft_TrapBlade::OnDisable() {
    spin_.Kill();
}

void Craft_TrapBlade::Update() {
    if (!Move) return;
    engine::GameObject* blade = Trans_Rotate.Get();
    if (blade == nullptr) return;
    engine::Transform& t = blade->transform();
    engine::Vec3 at = t.localPosition();
    const craft::Slide next =
        craft::SlideStep({at.x, _dir}, OffsetMin, OffsetMax, speed, engine::Time::deltaTime());
    // The direction is stored even when x stays put, since a step may change only the direction.
    _dir = next.dir;
    if (next.x != at.x) {
        at.x = next.x;
        t.SetLocalPosition(at);
    }
}

engine::Tween Craft_TrapSaw::StartSpin(engine::Transform& blade) {
    engine::Vec3 end = blade.localEulerAngles();
    // Counts from the current angle: a blade at 30 degrees turns to 390 and restarts at 30, the
    // same pose, so the loop has no visible jump. FastBeyond360 is needed because the shortest way
    // to that end is no turn at all.
    end.z += 360.0f;
    return engine::DOLocalRotate(blade, end, 1.0f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

engine::Tween Craft_TrapCy::StartSpin(engine::Transform& blade) {
    return engine::DORotate(blade, {0, 360, 0}, 1.0f, engine::RotateMode::WorldAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void Craft_PushTrap::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    // The runner is looked for on the collider's own object; other things that enter are ignored.
    Craft_IPush* runner = object.GetComponent<Craft_IPush>();
    if (runner == nullptr) return;
    engine::Log::Info("{}_", object.name());
    ++pushes;
    runner->AddImpact(dir, force);
    Craft_SoundController::PlaySoundEffect(CraftClip("craft_push"), 1.0f);
}

void Craft_CheckpointFlag::Taken() {
    if (taken) return;
    taken = true;
    for (engine::Ref<engine::MeshRenderer>& part : parts) {
        if (engine::MeshRenderer* renderer = part.Get()) {
            // Only the colour changes; each part keeps its own alpha.
            const float alpha = renderer->material().color.a;
            renderer->material().color = {takenColor.r, takenColor.g, takenColor.b, alpha};
            renderer->material().emission = takenColor * 0.35f;
        }
    }
}

void Craft_Camera::Awake() {
    Instance = engine::Ref<Craft_Camera>(this);
}

void Craft_Camera::OnDestroy() {
    // Clears the reference only while it is still this camera's, so a newer camera that has
    // registered in the meantime stays reachable.
    if (Instance.Get() == this) Instance = {};
}

void Craft_Camera::Start() {
    Set_Start();
}

void Craft_Camera::Set_Start() {
    isComplete = false;
    posCur = posStart;
    rotCur = rotStart;
    transform().SetLocalPosition(posStart);
    transform().SetLocalEulerAngles(rotStart);
}

// Only sets the target and opens the gate; LateUpdate does the moving.
void Craft_Camera::Set_Play() {
    posCur = posPlay;
    rotCur = rotPlay;
    isComplete = true;
}

void Craft_Camera::LateUpdate() {
    if (!isComplete) return;
    // A share of the remaining way, not a fixed step: at speed 4 and 60 frames a second about 7%
    // per frame, so the glide slows as it nears the pose.
    const float t = engine::Time::deltaTime() * speed;
    engine::Transform& self = transform();
    const engine::Vec3 at = self.localPosition();
    if (at != posCur) self.SetLocalPosition(engine::Lerp(at, posCur, t));
    // Componentwise on the angle values as read back (0..360), with no wrap-around.
    const engine::Vec3 angles = self.localEulerAngles();
    // Target angles must therefore be given within 0..360.
    if (glm::length(angles - rotCur) > 1e-4f) {
        self.SetLocalEulerAngles(engine::Lerp(angles, rotCur, t));
    }
}

}  // namespace game

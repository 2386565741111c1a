/*
 * Steps a list of animators in one pass per frame, called from an engine hook. Each animator
 * stores its system and its slot in the list, so leaving needs no search. A leaver only nulls its
 * slot; the gaps close at once outside a pass and at the end of it otherwise, which keeps the
 * loop's indices valid while event callbacks add or remove animators.
 */
#include "platform/anim/anim_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(&engine) {
    hook_ = engine.AddHook(FramePhase::BeforeLateUpdate, [this] { Tick(); });
}

AnimationSystem::~AnimationSystem() {
    // An animator that outlives the system would otherwise call Remove on it from its own
    // destructor.
    for (Animator* a : animators_) {
        if (a) {
            a->system_ = nullptr;
            a->systemSlot_ = -1;
        }
    }
    engine_->RemoveHook(hook_);
}

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    if (auto* existing = engine.Get<AnimationSystem>()) return *existing;
    return engine.Emplace<AnimationSystem>(engine);
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.system_ == this) return;
    if (animator.system_) animator.system_->Remove(animator);
    animator.system_ = this;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++live_;
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.system_ != this) return;
    const auto slot = static_cast<std::size_t>(animator.systemSlot_);
    if (slot < animators_.size() && animators_[slot] == &animator) {
        animators_[slot] = nullptr;
        holes_ = true;
        --live_;
    }
    animator.system_ = nullptr;
    animator.systemSlot_ = -1;
    if (!ticking_) Compact();
}

void AnimationSystem::Tick() {
    const Clock& clock = engine_->clock();
    const float scaled = clock.deltaTime();
    const float unscaled = clock.unscaledDeltaTime();
    ticking_ = true;
    // Animators that join during the pass (from an event) start next frame.
    const std::size_t n = animators_.size();
    // Goes by index because an Add during Evaluate may reallocate the vector.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    ticking_ = false;
    Compact();
}

void AnimationSystem::Compact() {
    if (!holes_) return;
    std::size_t out = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        // [A, null, B] becomes [A, B] and B's slot goes from 2 to 1; out never passes the reading
        // position, so no unread entry is overwritten.
        a->systemSlot_ = static_cast<int>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = false;
}

}  // namespace engine

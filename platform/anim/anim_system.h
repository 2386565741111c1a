#pragma once
// The run-long service that steps every live Animator once a frame, after Update and before
// LateUpdate, so that LateUpdate code (cameras, attachments) sees this frame's pose.

#include <cstddef>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Animator;

class AnimationSystem final : public Subsystem {
  public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The engine's animation system, made and hooked into the frame on first call.
    static AnimationSystem& Install(Engine& engine);

    // Enabled animators join and leave by themselves (OnEnable / OnDisable).
    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t animatorCount() const { return live_; }

    // One pass over the live animators with this frame's game and real time steps.
    void Tick();

  private:
    void Compact();

    Engine* engine_;
    HookId hook_ = 0;
    std::vector<Animator*> animators_;  // in joining order; left animators are null until compacted
    std::size_t live_ = 0;
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace engine

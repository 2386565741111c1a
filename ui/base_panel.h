#pragma once
// A panel that bounces in (grows from nothing while rising from 600 units below its place) and
// bounces out the same way, over 0.35 s each, on the toolkit's animations.

#include <functional>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

class AnimationUIBase;

class BasePanel : public engine::Behaviour {
  public:
    static constexpr float kSeconds = 0.35f;
    static constexpr float kDrop = 600.0f;
    engine::Ref<engine::RectTransform> Panel;

    void onVisible();
    // `complete` runs when the shrinking ends.
    void onInvisible(std::function<void()> complete);
    void ResetPanelAnchored();

  private:
    void StopRunning();
    std::shared_ptr<AnimationUIBase> scale_, move_;
};

}  // namespace game

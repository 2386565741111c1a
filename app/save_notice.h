#pragma once
// While the last save failed (a full disk, a folder made read-only), a strip across the top of
// the screen says so and the save is tried again every few seconds, so the player knows that
// progress is not on disk yet and nothing is lost once space comes back.

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

inline constexpr const char* kSaveFailedText = "Progress could not be saved. Retrying...";

class SaveFailureNotice : public engine::Behaviour {
  public:
    static constexpr double kRetrySeconds = 3.0;  // real time between two retries

    engine::Ref<engine::GameObject> strip;  // shown while saves fail

    void Update() override;

  private:
    double nextRetryAt_ = 0;
};

// Builds the notice on its own top canvas, kept across scenes (hidden until a save fails).
SaveFailureNotice& InstallSaveFailureNotice(engine::Engine& engine);

}  // namespace app

#pragma once
// The flag's shadow. A blob is a contact shadow: the figures' fades out by the time they are
// 2.5 units up. The flag hangs on the rope about a unit over the platforms but fourteen over the
// pit's floor, so it casts one only while it is pulled over a platform, small and close under
// it on the platform's top, and none while it is over the pit. The win and loss lines are on the
// platforms, so the shadow coming up onto a platform shows that the flag is nearly at a line.

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct TugSettings;

// Shows the flag's disc (a child of the flag, lying on the platforms' height) only while the
// flag is over a platform.
class TugFlagShadow : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> flag;
    engine::Ref<engine::GameObject> disc;
    float pitNear = 0, pitFar = 0;  // where the pit begins and ends along z

    bool OverPit() const;
    void Update() override;
};

// Gives the flag its shadow and the keeper that hides it over the pit.
TugFlagShadow& AddTugFlagShadow(engine::GameObject& flag, const TugSettings& s);

}  // namespace game

#pragma once
// Draws the full-screen ad of the ad services while one is on screen: a dark cover that takes
// every touch, the time left, and a close button that ends the ad (closing a rewarded ad before
// its end forfeits the reward).

#include "platform/core/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace engine {
class World;
}

namespace game {

class AdOverlay : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;

    void Update() override;
    void CloseAd();

    // A persistent overlay canvas above every other one.
    static AdOverlay& Create(engine::World& world);

  private:
    int shownSeconds_ = -2;  // what the label shows: seconds left, -1 the closing hint, -2 none
};

}  // namespace game

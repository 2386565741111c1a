#pragma once
// Draws what the ad services show: the full-screen ad while one is on screen (a dark cover that
// takes every touch, the time left, and a close button that ends the ad; closing a rewarded ad
// before its end forfeits the reward; the back key closes it as the button does), and the
// banner strip along the bottom of the screen while a banner is loaded and asked to show.

#include "platform/core/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace engine {
class Engine;
class World;
}

namespace game {

class AdOverlay : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> banner;

    // The overlay of the run, made by Create.
    static inline engine::Ref<AdOverlay> current;
    // Whether a full-screen ad (or an app-open ad) covers the screen now, or its cover is still
    // up in the frame it closed (a back key that closed the ad closes nothing else).
    static bool AdOnScreen(const engine::Engine& engine);
    // Whether the banner strip is drawn now.
    bool BannerShown() const;

    void Update() override;
    void CloseAd();

    // A persistent overlay canvas above every other one.
    static AdOverlay& Create(engine::World& world);

  private:
    void ShowBanner();
    int shownSeconds_ = -2;  // what the label shows: seconds left, -1 the closing hint, -2 none
};

}  // namespace game

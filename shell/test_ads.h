#pragma once
// "Test_Ads": a bare form for trying the ad manager by hand. It loads the save data when it
// starts; BtnLoadInter asks for an interstitial (no placement, no callbacks), BtnLoadBanner for
// the banner. Opened by its scene name; when it is the first scene of a run it makes the
// run-long managers itself.

#include "shell/form_base.h"

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kSceneTestAds = "Test_Ads";

class Test_Ads : public FormBase {
  public:
    void Start() override;
    void BtnLoadInter();
    void BtnLoadBanner();
};

void RegisterTestAdsScene(engine::Engine& engine);

}  // namespace game

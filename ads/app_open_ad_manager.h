#pragma once
// Shows a full-screen app-open ad when a play session begins (the navigator asks) and when the
// player comes back after switching to another app for long enough, keeping the same gaps as
// the other full-screen ads.

#include <string>

#include "platform/core/behaviour.h"

namespace game {

class AppOpenAdManager : public engine::Behaviour {
  public:
    static inline engine::Ref<AppOpenAdManager> Instance;

    std::string AD_UNIT_ID;
    bool hasAd = false;  // an ad is loaded and ready
    bool isShowingAd = false;
    double switchAppsTime = 0.0;  // real seconds of the run when the app last went away

    bool IsAdAvailable() const { return hasAd; }
    void ShowAdIfAvailable();
    void LoadAd();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Subscribe();
};

}  // namespace game

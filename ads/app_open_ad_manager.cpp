/*
 * Loads one app-open ad at a time and shows it when a hook or a return to the app asks for it.
 * Start subscribes to the ad service, initialises it and loads the first ad; the service's
 * callbacks then keep hasAd and isShowingAd current and load the next ad after a dismissal or a
 * failed presentation. ShowAdIfAvailable is the single gate to the screen, and it reads the
 * counters of MaxManager and GameManager to keep ads apart. Callbacks hold an engine::Ref and test
 * it, since they can run after the manager has gone.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/max_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/app_open_ads.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game {
namespace {

engine::AppOpenAdService* Service() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Get<engine::AppOpenAdService>()
                                        : nullptr;
}

// Real seconds of the run; the frame after a return from the background carries the time away.
double NowSeconds() {
    return engine::Engine::Current().clock().realtimeSinceStartup();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The first instance wins and outlives scene changes; a later one destroys itself before it can
// replace the hooks.
void AppOpenAdManager::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<AppOpenAdManager>(this);
    world().DontDestroyOnLoad(gameObject());
    Hooks().appOpenAdLoaded = [] { return Instance && Instance->IsAdAvailable(); };
    Hooks().showAppOpenAd = [] {
        if (Instance) Instance->ShowAdIfAvailable();
    };
}

void AppOpenAdManager::OnDestroy() {
    // A rejected duplicate also ends up here and must not clear the hooks of the live instance.
    if (Instance.Get() != this) return;
    Instance.Reset();
    Hooks().appOpenAdLoaded = nullptr;
    Hooks().showAppOpenAd = nullptr;
}

void AppOpenAdManager::Start() {
    engine::AppOpenAdService* service = Service();
    if (service == nullptr || Instance.Get() != this) return;
    // The callbacks are in place before initialisation can lead to the first load.
    Subscribe();
    const engine::Ref<AppOpenAdManager> self(this);
    service->Initialize([self] {
        engine::Log::Info("App open ad SDK ready");
        if (self) self->LoadAd();
    });
}

void AppOpenAdManager::Subscribe() {
    // Dereferences the service unchecked, so call it only after Service() has returned non-null,
    // as Start does.
    engine::AppOpenAdService& service = *Service();
    const engine::Ref<AppOpenAdManager> self(this);
    service.onDismissed = [self] {
        engine::Log::Info("Closed app open ad");
        if (!self) return;
        self->hasAd = false;
        self->isShowingAd = false;
        self->LoadAd();
    };
    service.onFailedToPresent = [self](const engine::AdError& error) {
        engine::Log::Info("Failed to present the ad (reason: {})", error.message);
        if (!self) return;
        self->hasAd = false;
        self->LoadAd();
    };
    service.onPresented = [self] {
        engine::Log::Info("Displayed app open ad");
        if (self) self->isShowingAd = true;
    };
    service.onImpression = [] { engine::Log::Info("Recorded ad impression"); };
    service.onPaid = [](const engine::AdValue& value) {
        engine::Log::Info("Received paid event. (currency: {}, value: {}", value.currencyCode,
                          value.Value());
    };
}

void AppOpenAdManager::LoadAd() {
    engine::AppOpenAdService* service = Service();
    if (service == nullptr) return;
    const engine::Ref<AppOpenAdManager> self(this);
    service->Load(
        AD_UNIT_ID, engine::ScreenOrientation::Portrait,
        [self](std::optional<engine::AppOpenAd> ad, std::optional<engine::AdError> error) {
            if (!self) return;
            if (error) {
                engine::Log::Info("Failed to load the ad. (reason: {})", error->message);
                return;
            }
            engine::Log::Info("Load ad done");
            // Only a load without an error reaches this line; a failure leaves hasAd as it was.
            self->hasAd = ad.has_value();
        });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    const MaxManager* max = MaxManager::Ins.Get();
    const GameManager* gm = GameManager::ins.Get();
    // A missing manager counts as 30, which passes the tests for 15 below, so its absence does not
    // block the ad.
    const float watchAds = max ? max->timeWatchAds : 30.0f;
    const float watchInter = max ? max->timeWatchAdsInter : 30.0f;
    const int timeAOA = gm ? gm->timeAOA : 30;
    engine::Log::Debug(
        "IsAdAvailable:{}isShowingAd:{}MaxManager.Ins.timeWatchAds:{}"
        "MaxManager.Ins.timeWatchAdsInter:{}GameManager.ins.timeAOA:{}",
        TrueFalse(IsAdAvailable()), TrueFalse(isShowingAd), watchAds, watchInter, timeAOA);
    if (!IsAdAvailable() || isShowingAd) return;
    if (watchAds < 15.0f || watchInter < 15.0f || (max && max->showingVideoAds)) return;
    engine::Log::Debug("111111111111");
    if (timeAOA < 15) return;
    engine::Log::Debug("22222222222");
    // Restarts the app-open gap as soon as the ad is requested, so another request is refused
    // until timeAOA is back at 15.
    if (GameManager::ins) GameManager::ins->timeAOA = 0;
    // A loaded ad is spent by one Show. Clearing the flag first stops a second request from using
    // it again before onPresented has set isShowingAd.
    hasAd = false;
    if (engine::AppOpenAdService* service = Service()) service->Show();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    if (paused) {
        switchAppsTime = NowSeconds();
        return;
    }
    const GameManager* gm = GameManager::ins.Get();
    const DataManager* dm = DataManager::ins.Get();
    // Time away is measured from the last pause: leaving at 100 s and returning at 130 s passes a
    // limit of 30, as the comparison includes equality.
    if (gm && dm && gm->isFirstOpen_FormHome && dm->AOA_SwitchApps &&
        NowSeconds() - switchAppsTime >= static_cast<double>(dm->AOA_SwitchApps_Seconds)) {
        ShowAdIfAvailable();
    }
    // Cleared only after the check above, because ShowAdIfAvailable refuses while the flag is set.
    // Clearing it earlier would let an app-open ad follow directly when the pause was caused by a
    // rewarded video.
    if (MaxManager::Ins && MaxManager::Ins->showingVideoAds)
        MaxManager::Ins->showingVideoAds = false;
}

}  // namespace game

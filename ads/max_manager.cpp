/*
 * Runs the interstitial, rewarded and banner ads over one AdNetwork. OnStart initialises the
 * network once, and its completion installs the callbacks and starts the first loads. A show
 * request stores the caller's callbacks; the network's later reports take them out and run them,
 * then load the next ad. Two counters advanced in Update keep interstitials apart from each other
 * and from rewarded videos. Paid impressions of both full-screen formats leave through
 * onRevenuePaid. Network callbacks and timers hold an engine::Ref and test it, as they can outlive
 * the manager.
 */
#include "ads/max_manager.h"

#include <algorithm>
#include <exception>

#include "ads/analytics_revenue_ads.h"
#include "ads/firebase_manager.h"
#include "common/timer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ad_network.h"
#include "platform/services/device.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game {
namespace {

// Seconds that must have passed on both counters before an interstitial may show.
constexpr float kMinimumGap = 15.0f;

// Doubles the wait with each failure and stops at 64 seconds. The callers raise the attempt first,
// so the waits run 2, 4, 8, 16, 32, 64, 64. The cap also keeps the shift small, however long
// loading goes on failing.
float RetryDelay(int attempt) {
    return static_cast<float>(1 << std::min(6, attempt));
}

bool SkipAds() {
    return GameManager::ins && GameManager::ins->isSkipAds;
}
bool NoAds() {
    return DataManager::ins && DataManager::ins->gameSave.isNoAds;
}

// Null when there is no FirebaseManager, so each caller tests the result before reporting.
FirebaseManager* Analytics() {
    return FirebaseManager::ins.Get();
}

}  // namespace

void MaxManager::Awake() {
    if (Ins && Ins.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Ins = engine::Ref<MaxManager>(this);
    world().DontDestroyOnLoad(gameObject());
    // Only fills an empty slot: a handler assigned before Awake stays in use.
    if (!onRevenuePaid) onRevenuePaid = AnalyticsRevenueAds::SendEvent;
    Hooks().startAds = [] {
        if (Ins) Ins->OnStart();
    };
    Hooks().setBanner = [](bool show) {
        if (!Ins) return;
        if (show) {
            Ins->ShowBanner();
        } else {
            Ins->HideBanner();
        }
    };
}

void MaxManager::OnDestroy() {
    // A duplicate destroyed by Awake must not remove the hooks of the live instance.
    if (Ins.Get() != this) return;
    Ins.Reset();
    Hooks().startAds = nullptr;
    Hooks().setBanner = nullptr;
}

engine::AdNetwork* MaxManager::Network() const {
    return world().engine().Get<engine::AdNetwork>();
}

int MaxManager::TotalLevel() const {
    return DataManager::ins ? DataManager::ins->gameSave.totalLevel : 0;
}

// Both counters run all the time, also while an ad is up, which is why the hidden callbacks set
// them back to zero.
void MaxManager::Update() {
    timeWatchAds += engine::Time::deltaTime();
    timeWatchAdsInter += engine::Time::deltaTime();
}

void MaxManager::OnStart() {
    // Starts both counters beyond the 15-second gap, so the first interstitial need not wait. This
    // happens on each call, even when the network is already started.
    timeWatchAds = 30.0f;
    timeWatchAdsInter = 30.0f;
    engine::AdNetwork* network = Network();
    // With no network started_ stays false, so a later call can still initialise.
    if (network == nullptr || started_) return;
    started_ = true;
    const engine::Ref<MaxManager> self(this);
    network->Initialize(sdkKey, [self](const auto&) {
        if (!self) return;
        engine::Log::Info("Ad SDK initialised");
        self->SetUpInterstitial();
        self->SetUpRewarded();
        self->SetUpBanner();
    });
}

// --- interstitial ----------------------------------------------------------------------------

void MaxManager::SetUpInterstitial() {
    // Needs a network; this runs only from the completion of Initialize, which OnStart calls on an
    // existing one.
    engine::AdNetwork& network = *Network();
    const engine::Ref<MaxManager> self(this);
    engine::AdCallbacks& c = network.interstitial;
    c.onLoaded = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // The next failure waits 2 seconds again instead of continuing the longer delays.
        self->interstitialRetryAttempt = 0;
        engine::Log::Info("Interstitial loaded");
    };
    c.onLoadFailed = [self](const std::string&, const engine::AdError& error) {
        if (!self) return;
        ++self->interstitialRetryAttempt;
        Timer::Schedule(*self, RetryDelay(self->interstitialRetryAttempt), [self] {
            if (self) self->LoadInterstitial();
        });
        engine::Log::Info("Interstitial failed to load with error code: {}", error.message);
    };
    c.onDisplayFailed = [self](const std::string&, const engine::AdError& error,
                               const engine::AdInfo&) {
        if (!self) return;
        self->LoadInterstitial();
        // The caller is waiting to go on, so a failed display finishes the request just as a
        // dismissal does.
        self->FinishInterstitial();
        const std::string text = "Interstitial failed to display with error code: " + error.message;
        if (FirebaseManager* fm = Analytics()) fm->ads_inter_fail(text);
        engine::Log::Info("{}", text);
    };
    c.onDisplayed = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        if (self->OnInter_Showed) self->OnInter_Showed();
        engine::Log::Info("Interstitial Displayed");
    };
    c.onHidden = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // Moves the start of the gap from the request to the moment the ad closes, so the time
        // spent watching does not count.
        self->timeWatchAdsInter = 0.0f;
        self->LoadInterstitial();
        self->FinishInterstitial();
        engine::Log::Info("Interstitial dismissed");
    };
    c.onRevenuePaid = [self](const std::string&, const engine::AdInfo& info) {
        if (!self) return;
        engine::Log::Info("Interstitial revenue paid");
        self->ReportRevenue(info, AdFormat::interstitial, "interstitial");
    };
    // Comes last so that the callbacks are in place before any load can report.
    LoadInterstitial();
}

void MaxManager::LoadInterstitial() {
    engine::AdNetwork* network = Network();
    const engine::Device* device = world().engine().Get<engine::Device>();
    const bool reachable = device == nullptr || device->IsNetworkReachable();
    // A load skipped here brings no failure report and so no retry timer. If only the connection
    // was missing, the next show request that finds nothing ready tries again. A missing Device
    // counts as reachable.
    if (network == nullptr || NoAds() || !reachable) return;
    network->LoadInterstitial(InterUnit());
}

void MaxManager::FinishInterstitial() {
    // Each request finishes once: a late or repeated report must not replay the caller's
    // navigation, so the callback is taken out before it runs.
    if (std::function<void()> finish = std::exchange(OnInter_Finish, nullptr)) finish();
}

void MaxManager::ShowInterstitial(std::string_view /*placement*/, std::function<void()> OnFinish,
                                  std::function<void()> OnShowed) {
    engine::Log::Info("Show Interstitial");
    // The caller proceeds at once when no ad may show; OnShowed is not called. With timeWatchAds
    // at 40 and timeWatchAdsInter at 12 the request ends here, since both must reach 15.
    if (SkipAds() || NoAds() || timeWatchAds < kMinimumGap || timeWatchAdsInter < kMinimumGap) {
        if (OnFinish) OnFinish();
        return;
    }
    OnInter_Finish = std::move(OnFinish);
    OnInter_Showed = std::move(OnShowed);
    try {
        if (FirebaseManager* fm = Analytics()) fm->ads_inter_click();
        engine::AdNetwork* network = Network();
        if (network != nullptr && network->IsReady(InterUnit())) {
            if (FirebaseManager* fm = Analytics()) fm->ads_inter_show();
            // The gap starts before Show, so a report arriving during that call already finds it
            // running.
            timeWatchAdsInter = 0.0f;
            network->Show(InterUnit(), "");
        } else {
            engine::Log::Error("Lỗi chưa load đc Inter");
            // Asks for an ad for a later request; this one finishes without waiting for the load.
            LoadInterstitial();
            FinishInterstitial();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Lỗi Inter: {}", e.what());
        // Does nothing if the callback had already run, since FinishInterstitial empties it first.
        FinishInterstitial();
    }
}

// --- rewarded --------------------------------------------------------------------------------

void MaxManager::SetUpRewarded() {
    engine::AdNetwork& network = *Network();
    const engine::Ref<MaxManager> self(this);
    engine::AdCallbacks& c = network.rewarded;
    c.onLoaded = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        engine::Log::Info("Rewarded ad loaded");
        self->rewardedRetryAttempt = 0;
    };
    c.onLoadFailed = [self](const std::string&, const engine::AdError& error) {
        if (!self) return;
        ++self->rewardedRetryAttempt;
        Timer::Schedule(*self, RetryDelay(self->rewardedRetryAttempt), [self] {
            if (self) self->LoadRewardedAd();
        });
        engine::Log::Info("Rewarded ad failed to load with error code: {}", error.message);
    };
    c.onDisplayFailed = [self](const std::string&, const engine::AdError& error,
                               const engine::AdInfo&) {
        if (!self) return;
        self->LoadRewardedAd();
        if (auto fail = std::exchange(self->OnRewardAds_Fail, nullptr)) fail();
        self->showingVideoAds = false;
        const std::string text = "Rewarded ad failed to display with error code: " + error.message;
        if (FirebaseManager* fm = Analytics()) fm->ads_reward_fail("", self->TotalLevel(), text);
        engine::Log::Info("{}", text);
    };
    c.onDisplayed = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // Together with the reset in ShowRewardedAd this ties the flag to the video now on screen.
        self->recieveReward = false;
        engine::Log::Info("Rewarded ad displayed");
    };
    c.onClicked = [](const std::string&, const engine::AdInfo&) {
        engine::Log::Info("Rewarded ad clicked");
    };
    c.onRewardReceived = [self](const std::string&, const engine::AdReward&,
                                const engine::AdInfo&) {
        if (!self) return;
        // Only records the reward. The caller hears of it in onHidden, once the ad has left the
        // screen, so this report has to come before that one to count.
        self->recieveReward = true;
        engine::Log::Info("Rewarded ad received reward");
    };
    c.onHidden = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        self->LoadRewardedAd();
        if (self->recieveReward) {
            self->recieveReward = false;
            // Only a rewarded viewing restarts this counter, which then holds back interstitials
            // and app-open ads for 15 seconds. Closing a video early leaves it running.
            self->timeWatchAds = 0.0f;
            // The other callback of the request is dropped with it.
            self->OnRewardAds_Fail = nullptr;
            if (auto finish = std::exchange(self->OnRewardAds_Finish, nullptr)) finish();
        } else {
            self->OnRewardAds_Finish = nullptr;
            // Closed without a reward: the finish callback is dropped first, so only the failure
            // callback can run for this request.
            if (auto fail = std::exchange(self->OnRewardAds_Fail, nullptr)) fail();
            self->showingVideoAds = false;
        }
        engine::Log::Info("Rewarded ad dismissed");
    };
    c.onRevenuePaid = [self](const std::string&, const engine::AdInfo& info) {
        if (!self) return;
        self->ReportRevenue(info, AdFormat::video_rewarded, "video_reward");
        engine::Log::Info("Rewarded ad revenue paid");
    };
    LoadRewardedAd();
}

bool MaxManager::isRewardedVideoAvailable() const {
    const engine::AdNetwork* network = Network();
    return network != nullptr && network->IsReady(RewardUnit());
}

void MaxManager::LoadRewardedAd() {
    if (FirebaseManager* fm = Analytics()) fm->ads_inter_load();
    // Unlike interstitials, rewarded ads load regardless of isNoAds, so a player without forced
    // ads can still choose to watch one.
    if (engine::AdNetwork* network = Network()) network->LoadRewarded(RewardUnit());
}

// Returns true when a video was requested or skipped, and false when it could not be shown. By the
// time false is returned OnFail has already run, so the caller should not handle the failure
// twice.
bool MaxManager::ShowRewardedAd(std::string_view nameEvent, std::function<void()> OnFinish,
                                std::function<void()> OnFail) {
    engine::Log::Info("Show Reward");
    // Skipping ads grants the reward immediately, without touching any stored callbacks.
    if (SkipAds()) {
        if (OnFinish) OnFinish();
        return true;
    }
    // There is room for one request only: a new one replaces the callbacks of any that is still
    // pending.
    OnRewardAds_Finish = std::move(OnFinish);
    OnRewardAds_Fail = std::move(OnFail);
    recieveReward = false;
    try {
        if (FirebaseManager* fm = Analytics()) fm->ads_reward_click(nameEvent, TotalLevel());
        engine::AdNetwork* network = Network();
        if (network == nullptr || !network->IsReady(RewardUnit())) {
            engine::Log::Error("Lỗi chưa load đc Video Ads");
            LoadRewardedAd();
            OnRewardAds_Finish = nullptr;
            if (auto fail = std::exchange(OnRewardAds_Fail, nullptr)) fail();
            return false;
        }
        // Raised before Show, because the ad can send the app to the background and
        // AppOpenAdManager reads this flag on the way back.
        showingVideoAds = true;
        if (FirebaseManager* fm = Analytics()) fm->ads_reward_show(nameEvent, TotalLevel());
        network->Show(RewardUnit(), nameEvent);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Lỗi VideoAds: {}", e.what());
        // Emptied before OnFail runs, so a late report cannot also grant the reward.
        OnRewardAds_Finish = nullptr;
        if (auto fail = std::exchange(OnRewardAds_Fail, nullptr)) fail();
        return false;
    }
}

// --- banner ----------------------------------------------------------------------------------

void MaxManager::SetUpBanner() {
    engine::AdNetwork& network = *Network();
    network.CreateBanner(BannerUnit(), engine::BannerPosition::BottomCenter);
    network.SetBannerBackground(BannerUnit(), {0.0f, 0.0f, 0.0f, 1.0f});
    // Catches up on a ShowBanner call that could only set the flag because the network was not yet
    // initialised.
    if (isBannerShowing) network.ShowBanner(BannerUnit());  // asked before the SDK was ready
}

void MaxManager::ShowBanner() {
    if (NoAds() || SkipAds()) return;
    if (engine::AdNetwork* network = Network(); network != nullptr && network->IsInitialized()) {
        network->ShowBanner(BannerUnit());
    }
    // Remembered even when the network was not ready; SetUpBanner reads it later.
    isBannerShowing = true;
}

// Does not test the no-ads switches, so a banner already on screen can still be removed after
// isNoAds turns true.
void MaxManager::HideBanner() {
    if (engine::AdNetwork* network = Network(); network != nullptr && network->IsInitialized()) {
        network->HideBanner(BannerUnit());
    }
    isBannerShowing = false;
}

// The format is passed in two forms: the enum selects the stored sum in AnalyticsRevenueAds, while
// formatName is the text sent as "ad_format". They differ for rewarded ads, video_rewarded against
// "video_reward".
void MaxManager::ReportRevenue(const engine::AdInfo& info, AdFormat format,
                               const char* formatName) {
    if (!onRevenuePaid) return;
    const engine::AdNetwork* network = Network();
    ImpressionData data;
    data.CountryCode = network != nullptr ? network->CountryCode() : std::string();
    data.NetworkName = info.networkName;
    data.AdUnitIdentifier = info.adUnitId;
    data.Placement = info.placement;
    data.Revenue = info.revenue;
    data.AdFormat = formatName;
    onRevenuePaid(data, format);
}

}  // namespace game

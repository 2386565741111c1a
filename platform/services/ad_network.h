#pragma once
// Stand-in for an ad-mediation SDK: interstitial, rewarded and banner ads.
//
// It behaves like the real thing where the game can tell: initialisation and loads take real
// time (they go on while the game is paused), loads fail by the fill rate or injected errors,
// every callback comes on the main thread from the frame loop on a later frame than the call
// that caused it, and a shown ad stays on screen for its duration. Headless, an ad closes by
// itself; with a window the game's overlay draws it from IsShowing()/SecondsLeft()/CanClose()
// and calls CloseShowingAd() from its close button.
//
//   ads.interstitial.onHidden = [](const std::string& unit, const AdInfo&) { ... };
//   ads.Initialize(settings.sdkKey, [&](const AdSdkConfiguration&) { ads.LoadInterstitial(id); });
//   if (ads.IsReady(id)) ads.Show(id, "placement");

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/services/ad_types.h"
#include "platform/services/callback_queue.h"
#include "platform/services/load_outcomes.h"
#include "platform/services/scripted_ad_behaviour.h"
#include "platform/services/service_config.h"

namespace engine {

enum class BannerPosition : std::uint8_t { BottomCenter, TopCenter };

// The callbacks of one ad format. Unset ones are skipped.
struct AdCallbacks {
    std::function<void(const std::string& unit, const AdInfo&)> onLoaded;
    std::function<void(const std::string& unit, const AdError&)> onLoadFailed;
    std::function<void(const std::string& unit, const AdInfo&)> onDisplayed;
    std::function<void(const std::string& unit, const AdError&, const AdInfo&)> onDisplayFailed;
    std::function<void(const std::string& unit, const AdInfo&)> onClicked;
    std::function<void(const std::string& unit, const AdInfo&)> onHidden;
    std::function<void(const std::string& unit, const AdInfo&)> onRevenuePaid;
    // Rewarded ads only; always before onHidden of the same ad.
    std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> onRewardReceived;
};

// What the UI needs to draw a banner strip.
struct BannerState {
    BannerPosition position = BannerPosition::BottomCenter;
    Vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    bool loaded = false;
    bool visible = false;  // asked to show; drawn once loaded
};

class AdNetwork : public Subsystem {
  public:
    // Delivery runs in the Input phase at this order, before any Update sees the frame.
    static constexpr int kHookOrder = 1000;

    AdNetwork(Engine& engine, const ServiceConfig& config);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // --- SDK
    void Initialize(std::string_view sdkKey,
                    std::function<void(const AdSdkConfiguration&)> onInitialized);
    bool IsInitialized() const { return initialized_; }
    // Country of the SDK configuration; empty until initialised.
    const std::string& CountryCode() const { return countryCode_; }

    // --- interstitial and rewarded
    void Load(AdFormat format, std::string_view unitId);
    void LoadInterstitial(std::string_view unitId) { Load(AdFormat::Interstitial, unitId); }
    void LoadRewarded(std::string_view unitId) { Load(AdFormat::Rewarded, unitId); }
    bool IsReady(std::string_view unitId) const;
    // Shows a ready ad of that format; failures go to that format's onDisplayFailed, also for a
    // unit that was never loaded.
    void Show(AdFormat format, std::string_view unitId, std::string_view placement = {});
    void ShowInterstitial(std::string_view unitId, std::string_view placement = {}) {
        Show(AdFormat::Interstitial, unitId, placement);
    }
    void ShowRewarded(std::string_view unitId, std::string_view placement = {}) {
        Show(AdFormat::Rewarded, unitId, placement);
    }
    // Shows a ready ad in the format it was loaded as (an unknown unit fails as interstitial).
    void Show(std::string_view unitId, std::string_view placement = {});

    // --- banner (loads itself when created)
    void CreateBanner(std::string_view unitId, BannerPosition position);
    void SetBannerBackground(std::string_view unitId, Vec4 color);
    void ShowBanner(std::string_view unitId);
    void HideBanner(std::string_view unitId);
    const BannerState* Banner(std::string_view unitId) const;

    // --- the full-screen ad on screen, for the overlay and the tests
    bool IsShowing() const { return showing_.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    const AdInfo* ShowingAd() const { return showing_ ? &showing_->info : nullptr; }
    double SecondsLeft() const;
    // True once the ad has played to its end; closing earlier forfeits a completion reward.
    bool CanClose() const { return showing_ && showing_->completed; }
    void CloseShowingAd();
    void ClickShowingAd();
    // Plays the showing ad to its end at once (a rewarded ad earns its reward).
    void FinishShowingAd();
    void SetAutoClose(bool value) { autoClose_ = value; }
    bool AutoClose() const { return autoClose_; }

    AdCallbacks interstitial;
    AdCallbacks rewarded;
    AdCallbacks banner;

    ScriptedAdBehaviour& script() { return script_; }
    AdCallbacks& CallbacksFor(AdFormat format);

  private:
    enum class Status : std::uint8_t { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        Status status = Status::Idle;
        bool impressionPaid = false;  // banners pay once per loaded ad, when first visible
    };
    struct Showing {
        AdInfo info;
        double endsAt = 0.0;
        bool completed = false;
        bool rewarded = false;  // reward already received
    };

    void Tick();
    double Now() const;
    void StartLoad(std::string unitId, AdFormat format);
    AdInfo MakeInfo(const std::string& unitId, AdFormat format, std::string_view placement) const;
    double RevenueFor(AdFormat format) const;
    void Complete();
    void GrantReward();
    void PayBannerImpression(const std::string& unitId);
    void PostDisplayFailed(const std::string& unitId, AdFormat format, std::string_view placement,
                           AdError error);

    Engine& engine_;
    const ServiceConfig& config_;
    HookId hook_ = 0;
    CallbackQueue queue_;
    ScriptedAdBehaviour script_;
    LoadOutcomes outcomes_;
    bool initialized_ = false;
    std::string countryCode_;
    bool autoClose_ = true;
    std::map<std::string, Unit, std::less<>> units_;
    std::map<std::string, BannerState, std::less<>> banners_;
    std::optional<Showing> showing_;
};

}  // namespace engine

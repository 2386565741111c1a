#pragma once
// The one component through which the game shows interstitial, rewarded and banner ads. It keeps
// the gaps between full-screen ads, skips ads for no-ads players, retries failed loads with a
// growing delay, reports each step to analytics and hands the result back through the caller's
// callbacks.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace engine {
class AdNetwork;
struct AdInfo;
struct AdError;
}  // namespace engine

namespace game {

// One paid impression, as revenue reporting receives it.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0;
    std::string AdFormat;
};

enum class AdFormat : int { interstitial = 0, video_rewarded = 1 };

class MaxManager : public engine::Behaviour {
  public:
    static inline engine::Ref<MaxManager> Ins;

    // Deployment settings (filled from the services settings at start-up).
    std::string sdkKey;
    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
    std::string InterstitialAdUnitId_IOS, RewardedAdUnitId_IOS, BannerAdUnitId_IOS;
    bool isIOS = false;

    bool isBannerShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    float timeWatchAds = 30.0f;
    float timeWatchAdsInter = 30.0f;
    std::function<void()> OnRewardAds_Finish;
    std::function<void()> OnRewardAds_Fail;
    std::function<void()> OnInter_Finish;
    std::function<void()> OnInter_Showed;
    bool recieveReward = false;
    bool showingVideoAds = false;

    // Paid impressions go here (ad revenue reporting).
    std::function<void(const ImpressionData&, AdFormat)> onRevenuePaid;

    void OnStart();
    void LoadInterstitial();
    // `OnFinish` runs exactly once per call: at once when no ad shows, else when it closes or
    // fails to display.
    void ShowInterstitial(std::string_view placement, std::function<void()> OnFinish,
                          std::function<void()> OnShowed = {});
    bool isRewardedVideoAvailable() const;
    void LoadRewardedAd();
    // `OnFinish` runs only for an earned reward, once the ad closed; `OnFail` otherwise. True
    // when the ad went on screen (or the reward was granted at once).
    bool ShowRewardedAd(std::string_view nameEvent, std::function<void()> OnFinish,
                        std::function<void()> OnFail = {});
    void ShowBanner();
    void HideBanner();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::AdNetwork* Network() const;
    const std::string& InterUnit() const {
        return isIOS ? InterstitialAdUnitId_IOS : InterstitialAdUnitId;
    }
    const std::string& RewardUnit() const {
        return isIOS ? RewardedAdUnitId_IOS : RewardedAdUnitId;
    }
    const std::string& BannerUnit() const { return isIOS ? BannerAdUnitId_IOS : BannerAdUnitId; }
    void SetUpInterstitial();
    void SetUpRewarded();
    void SetUpBanner();
    void FinishInterstitial();
    void ReportRevenue(const engine::AdInfo& info, AdFormat format, const char* formatName);
    int TotalLevel() const;

    bool started_ = false;
};

}  // namespace game

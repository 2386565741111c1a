/*
 * Simulates an ad SDK: load times, results, rewards and revenue come from the settings and a
 * script instead of real ads. A unit goes from Idle through Loading to Ready, and a full-screen ad
 * then goes through Showing back to Idle, while a banner stays Ready and is shown or hidden
 * separately. At most one full-screen ad is held in showing_ at a time. Callbacks are not called
 * from inside the requests but posted to queue_, which Tick delivers in the input phase of the
 * frame.
 */
#include "platform/services/ad_network.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

AdNetwork::AdNetwork(Engine& engine, const ServiceConfig& config)
    : engine_(engine),
      config_(config),
      outcomes_(config.settings.ads.seed),
      autoClose_(config.headless || config.settings.ads.autoCloseWindowed) {
    // The hook captures this, so the destructor must remove it, and the engine has to outlive this
    // object.
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Tick(); }, kHookOrder);
}

AdNetwork::~AdNetwork() {
    engine_.RemoveHook(hook_);
}

// Queue times and the end of an ad all use this one clock, so they can be compared directly.
double AdNetwork::Now() const {
    return engine_.clock().realtimeSinceStartup();
}

AdCallbacks& AdNetwork::CallbacksFor(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return rewarded;
        case AdFormat::Banner:
            return banner;
        // App-open has no callbacks of its own here, so a refused app-open show is reported
        // through the interstitial ones.
        default:
            return interstitial;
    }
}

// --- SDK ------------------------------------------------------------------------------------

void AdNetwork::Initialize(std::string_view sdkKey,
                           std::function<void(const AdSdkConfiguration&)> onInitialized) {
    // Without a key nothing is posted, so onInitialized is not called.
    if (sdkKey.empty()) {
        Log::Error("Ad SDK: initialise called without an SDK key; the SDK stays uninitialised");
        return;
    }
    if (initialized_) {
        // A repeated call still gets its callback, through the queue and without the
        // initialisation delay.
        queue_.Post(Now(), [this, done = std::move(onInitialized)] {
            if (done) done(AdSdkConfiguration{countryCode_});
        });
        return;
    }
    queue_.Post(Now() + config_.settings.ads.initSeconds, [this, done = std::move(onInitialized)] {
        // The flag is set on delivery, not on request, so a load started during the initialisation
        // delay fails with NotInitialized.
        initialized_ = true;
        countryCode_ = config_.settings.ads.countryCode;
        Log::Info("Ad SDK initialised (country {})", countryCode_);
        if (done) done(AdSdkConfiguration{countryCode_});
    });
}

// --- loading --------------------------------------------------------------------------------

void AdNetwork::Load(AdFormat format, std::string_view unitId) {
    if (format == AdFormat::AppOpen) {
        Log::Error("Ad SDK: app-open ads are loaded through the app-open service");
        return;
    }
    auto [it, added] = units_.try_emplace(std::string(unitId));
    Unit& unit = it->second;
    // A known unit loads again only from Idle. A load for a ready or showing ad returns without
    // any callback.
    if (!added && unit.status != Status::Idle) {
        if (unit.status == Status::Loading) {
            Log::Warning("Ad SDK: '{}' is already loading; the load is ignored", unitId);
        }
        return;  // a ready or showing ad needs no load
    }
    unit.format = format;
    unit.status = Status::Loading;
    StartLoad(it->first, format);
}

// The result is drawn when the load is requested and only reported later, so the order of requests
// decides which load gets which outcome. The id is taken by value because the posted closure keeps
// it.
void AdNetwork::StartLoad(std::string unitId, AdFormat format) {
    std::optional<AdError> failure;
    if (unitId.empty()) {
        failure = AdError{AdErrorCode::InvalidAdUnit, "The ad unit id is empty"};
    } else if (!initialized_) {
        failure = AdError{AdErrorCode::NotInitialized, "The SDK is not initialised"};
    } else {
        failure = outcomes_.Next(config_.settings, script_);
    }
    // An invalid request is refused at once (next frame); a real request takes the load time.
    const bool refused = failure && (failure->code == AdErrorCode::InvalidAdUnit ||
                                     failure->code == AdErrorCode::NotInitialized);
    const double due = Now() + (refused ? 0.0 : config_.settings.ads.loadSeconds);
    queue_.Post(due, [this, unitId = std::move(unitId), format, failure = std::move(failure)] {
        auto it = units_.find(unitId);
        // The unit is looked up again on delivery, and the result is dropped if it is no longer
        // waiting for a load.
        if (it == units_.end() || it->second.status != Status::Loading) return;
        AdCallbacks& callbacks = CallbacksFor(format);
        if (failure) {
            // The status changes before the callback runs, so onLoadFailed can call Load again
            // straight away.
            it->second.status = Status::Idle;
            Log::Info("Ad SDK: {} '{}' failed to load ({} {})", AdFormatName(format), unitId,
                      static_cast<int>(failure->code), failure->message);
            if (callbacks.onLoadFailed) callbacks.onLoadFailed(unitId, *failure);
            return;
        }
        it->second.status = Status::Ready;
        // Each successful load allows one new banner impression.
        it->second.impressionPaid = false;
        const AdInfo info = MakeInfo(unitId, format, {});
        if (callbacks.onLoaded) callbacks.onLoaded(unitId, info);
        // Covers a banner made visible before its ad arrived; ShowBanner covers the other order.
        if (format == AdFormat::Banner) PayBannerImpression(unitId);
    });
}

// Banners are excluded because Show refuses them. Another ad on screen is not considered, so Show
// can still fail with AlreadyShowing.
bool AdNetwork::IsReady(std::string_view unitId) const {
    const auto it = units_.find(unitId);
    return it != units_.end() && it->second.status == Status::Ready &&
           it->second.format != AdFormat::Banner;
}

// --- showing --------------------------------------------------------------------------------

void AdNetwork::Show(std::string_view unitId, std::string_view placement) {
    const auto it = units_.find(unitId);
    // An unknown unit is treated as an interstitial, so its refusal reaches the interstitial
    // callbacks.
    Show(it != units_.end() ? it->second.format : AdFormat::Interstitial, unitId, placement);
}

void AdNetwork::Show(AdFormat format, std::string_view unitId, std::string_view placement) {
    const auto it = units_.find(unitId);
    const std::string unit(unitId);
    if (it == units_.end() || it->second.status != Status::Ready || it->second.format != format ||
        format == AdFormat::Banner || format == AdFormat::AppOpen) {
        PostDisplayFailed(unit, format, placement, {AdErrorCode::AdNotReady, "No ad is ready"});
        return;
    }
    // The unit stays Ready here, so the same ad can be shown once the current one has closed.
    if (showing_) {
        PostDisplayFailed(unit, format, placement,
                          {AdErrorCode::AlreadyShowing, "Another ad is already showing"});
        return;
    }
    // Asked last, so a scripted failure is not spent on a show that would have been refused
    // anyway.
    if (auto failure = script_.TakeShowFailure()) {
        it->second.status = Status::Idle;  // a failed show uses the ad up
        PostDisplayFailed(unit, format, placement, std::move(*failure));
        return;
    }
    it->second.status = Status::Showing;
    showing_ = Showing{MakeInfo(unit, format, placement), Now() + config_.settings.ads.showSeconds};
    Log::Info("Ad SDK: showing {} '{}' at '{}'", AdFormatName(format), unit, placement);
    // The closure copies the info because showing_ may be reset before delivery.
    queue_.Post(Now(), [this, info = showing_->info] {
        AdCallbacks& callbacks = CallbacksFor(info.format);
        if (callbacks.onDisplayed) callbacks.onDisplayed(info.adUnitId, info);
        if (callbacks.onRevenuePaid) callbacks.onRevenuePaid(info.adUnitId, info);
    });
}

// Posts the failure instead of reporting it directly, so the caller is not called back in the
// middle of its own Show.
void AdNetwork::PostDisplayFailed(const std::string& unitId, AdFormat format,
                                  std::string_view placement, AdError error) {
    Log::Info("Ad SDK: {} '{}' failed to show ({})", AdFormatName(format), unitId, error.message);
    queue_.Post(Now(),
                [this, info = MakeInfo(unitId, format, placement), error = std::move(error)] {
                    AdCallbacks& callbacks = CallbacksFor(info.format);
                    if (callbacks.onDisplayFailed)
                        callbacks.onDisplayFailed(info.adUnitId, error, info);
                });
}

std::optional<AdFormat> AdNetwork::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->info.format;
}

double AdNetwork::SecondsLeft() const {
    if (!showing_) return 0.0;
    // Stays at 0 for an ad that has run its time but still waits to be closed.
    return std::max(0.0, showing_->endsAt - Now());
}

// Only reports the click; the ad keeps running and its end time does not change.
void AdNetwork::ClickShowingAd() {
    if (!showing_) return;
    queue_.Post(Now(), [this, info = showing_->info] {
        AdCallbacks& callbacks = CallbacksFor(info.format);
        if (callbacks.onClicked) callbacks.onClicked(info.adUnitId, info);
    });
}

void AdNetwork::FinishShowingAd() {
    if (!showing_) return;
    // Pulls the end forward so SecondsLeft reads 0, and keeps an end that has already passed.
    showing_->endsAt = std::min(showing_->endsAt, Now());
    Complete();
}

// Runs once per showing. Without autoClose_ the ad stays in showing_ until CloseShowingAd is
// called, which blocks other shows meanwhile.
void AdNetwork::Complete() {
    if (!showing_ || showing_->completed) return;
    showing_->completed = true;
    // The reward has to come before the close, because closing resets showing_ and GrantReward
    // needs it.
    if (config_.settings.ads.reward != RewardRule::Never) GrantReward();
    if (autoClose_) CloseShowingAd();
}

void AdNetwork::GrantReward() {
    // The rewarded flag limits a showing to one reward, whether it is granted on completion or on
    // closing.
    if (!showing_ || showing_->rewarded || showing_->info.format != AdFormat::Rewarded) return;
    showing_->rewarded = true;
    const AdReward reward{config_.settings.ads.rewardLabel, config_.settings.ads.rewardAmount};
    queue_.Post(Now(), [this, info = showing_->info, reward] {
        if (rewarded.onRewardReceived) rewarded.onRewardReceived(info.adUnitId, reward, info);
    });
}

void AdNetwork::CloseShowingAd() {
    if (!showing_) return;
    // Closing early pays only under Always: a 30 second ad closed after 10 seconds gives nothing
    // under the other rules. A completed ad was already handled by Complete.
    if (!showing_->completed && config_.settings.ads.reward == RewardRule::Always) GrantReward();
    // The info is moved out first because reset destroys it and the hidden event still needs it.
    AdInfo info = std::move(showing_->info);
    showing_.reset();
    // The ad is used up, and the unit is Idle before onHidden runs, so that callback can load the
    // next one.
    if (auto it = units_.find(info.adUnitId); it != units_.end()) it->second.status = Status::Idle;
    Log::Info("Ad SDK: {} '{}' closed", AdFormatName(info.format), info.adUnitId);
    queue_.Post(Now(), [this, info = std::move(info)] {
        AdCallbacks& callbacks = CallbacksFor(info.format);
        if (callbacks.onHidden) callbacks.onHidden(info.adUnitId, info);
    });
}

// --- banners --------------------------------------------------------------------------------

void AdNetwork::CreateBanner(std::string_view unitId, BannerPosition position) {
    // Calling this again for an existing banner moves it, even when its ad is kept.
    banners_[std::string(unitId)].position = position;
    auto [it, added] = units_.try_emplace(std::string(unitId));
    // A banner whose load failed is Idle again, so creating it once more retries the load.
    if (!added && (it->second.status == Status::Loading || it->second.status == Status::Ready)) {
        return;  // made before: it keeps its ad
    }
    it->second.format = AdFormat::Banner;
    it->second.status = Status::Loading;
    StartLoad(it->first, AdFormat::Banner);
}

void AdNetwork::SetBannerBackground(std::string_view unitId, Vec4 color) {
    const auto it = banners_.find(unitId);
    if (it == banners_.end()) {
        Log::Warning("Ad SDK: no banner '{}' to colour; create it first", unitId);
        return;
    }
    it->second.background = color;
}

void AdNetwork::ShowBanner(std::string_view unitId) {
    const auto it = banners_.find(unitId);
    if (it == banners_.end()) {
        Log::Warning("Ad SDK: no banner '{}' to show; create it first", unitId);
        return;
    }
    it->second.visible = true;
    // Does nothing yet if the ad is still loading; the impression is then paid when the load is
    // delivered.
    PayBannerImpression(it->first);
}

void AdNetwork::HideBanner(std::string_view unitId) {
    // The ad and its paid mark are kept, so showing the banner again does not pay a second time.
    if (const auto it = banners_.find(unitId); it != banners_.end()) it->second.visible = false;
}

const BannerState* AdNetwork::Banner(std::string_view unitId) const {
    const auto it = banners_.find(unitId);
    return it == banners_.end() ? nullptr : &it->second;
}

// Called both when a banner is shown and when its load succeeds; whichever comes second finds it
// visible and loaded and pays. impressionPaid then blocks further payment until another load
// succeeds.
void AdNetwork::PayBannerImpression(const std::string& unitId) {
    const auto state = banners_.find(unitId);
    const auto unit = units_.find(unitId);
    if (state == banners_.end() || unit == units_.end()) return;
    // Updated before the checks, so a hidden banner is also marked as loaded.
    state->second.loaded = unit->second.status == Status::Ready;
    if (!state->second.visible || !state->second.loaded || unit->second.impressionPaid) return;
    unit->second.impressionPaid = true;
    queue_.Post(Now(), [this, info = MakeInfo(unitId, AdFormat::Banner, {})] {
        if (banner.onDisplayed) banner.onDisplayed(info.adUnitId, info);
        if (banner.onRevenuePaid) banner.onRevenuePaid(info.adUnitId, info);
    });
}

// --- shared ---------------------------------------------------------------------------------

AdInfo AdNetwork::MakeInfo(const std::string& unitId, AdFormat format,
                           std::string_view placement) const {
    return AdInfo{unitId, format, config_.settings.ads.networkName, std::string(placement),
                  RevenueFor(format)};
}

double AdNetwork::RevenueFor(AdFormat format) const {
    const AdSettings& ads = config_.settings.ads;
    switch (format) {
        case AdFormat::Interstitial:
            return ads.revenueInterstitial;
        case AdFormat::Rewarded:
            return ads.revenueRewarded;
        case AdFormat::Banner:
            return ads.revenueBanner;
        case AdFormat::AppOpen:
            return ads.revenueAppOpen;
    }
    return 0.0;
}

void AdNetwork::Tick() {
    // The small tolerance keeps rounding in the clock from holding an ad for one more frame.
    // Completing before delivery lets the reward and hidden events go out in the same tick.
    if (showing_ && !showing_->completed && Now() + 1e-6 >= showing_->endsAt) Complete();
    queue_.Deliver(Now());
}

}  // namespace engine

/*
 * Simulates app-open ads with one loaded slot and one showing slot. Calls change state or post a
 * result to queue_, and the Tick hook delivers what is due by the realtime clock. A successful
 * load fills loaded_ at delivery, Show moves it to showing_, and closing clears that. initialized_
 * is also set at delivery, so a Load made before then fails.
 */
#include "platform/services/app_open_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

AppOpenAdService::AppOpenAdService(Engine& engine, const ServiceConfig& config)
    : engine_(engine),
      config_(config),
      // A seed of its own, so app-open loads do not shift the ad network's fill draws.
      outcomes_(config.settings.ads.seed ^ 0xA0A0A0A0A0A0A0A0ull),
      autoClose_(config.headless || config.settings.ads.autoCloseWindowed) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Tick(); }, kHookOrder);
}

// Stops Tick, whose hook captures `this`, before the members go away.
AppOpenAdService::~AppOpenAdService() {
    engine_.RemoveHook(hook_);
}

double AppOpenAdService::Now() const {
    return engine_.clock().realtimeSinceStartup();
}

void AppOpenAdService::Initialize(std::function<void()> onReady) {
    // Once initialised, a repeated call skips the start-up delay but still answers through the
    // queue.
    const double due = initialized_ ? Now() : Now() + config_.settings.ads.initSeconds;
    queue_.Post(due, [this, ready = std::move(onReady)] {
        initialized_ = true;
        if (ready) ready();
    });
}

void AppOpenAdService::Load(std::string_view unitId, ScreenOrientation orientation,
                            LoadCompletion done) {
    std::optional<AdError> failure;
    double delay = config_.settings.ads.loadSeconds;
    if (unitId.empty()) {
        failure = AdError{AdErrorCode::InvalidAdUnit, "The ad unit id is empty"};
        delay = 0.0;
    } else if (!initialized_) {
        failure = AdError{AdErrorCode::NotInitialized, "The SDK is not initialised"};
        delay = 0.0;
    } else {
        // The outcome is drawn at the call, not at delivery, and rejected calls above draw
        // nothing, so they leave the sequence unchanged.
        failure = outcomes_.Next(config_.settings, script_);
    }
    queue_.Post(Now() + delay, [this, unit = std::string(unitId), orientation,
                                failure = std::move(failure), done = std::move(done)] {
        if (failure) {
            Log::Info("App-open ad '{}' failed to load ({})", unit, failure->message);
            if (done) done(std::nullopt, *failure);
            return;
        }
        // Replaces any ad still waiting to be shown; ids are used up by successful loads only.
        loaded_ = AppOpenAd{nextAdId_++, unit, orientation};
        if (done) done(*loaded_, std::nullopt);
    });
}

void AppOpenAdService::Show() {
    if (showing_) {
        PostFailedToPresent({AdErrorCode::AlreadyShowing, "An app-open ad is already showing"});
        return;
    }
    if (!loaded_) {
        PostFailedToPresent({AdErrorCode::AdNotReady, "No app-open ad is loaded"});
        return;
    }
    // The ad is taken out of its slot before the scripted failure is checked, so a failed show
    // uses it up and a new Load is needed.
    AppOpenAd ad = std::move(*loaded_);
    loaded_.reset();
    if (auto failure = script_.TakeShowFailure()) {
        PostFailedToPresent(std::move(*failure));
        return;
    }
    Log::Info("App-open ad '{}' showing", ad.adUnitId);
    showing_ = Showing{std::move(ad), Now() + config_.settings.ads.showSeconds};
    // Rounding avoids losing a unit to binary fractions: 0.0125 dollars gives 12500 micros.
    const auto micros =
        static_cast<std::int64_t>(std::llround(config_.settings.ads.revenueAppOpen * 1e6));
    // showing_ is already set when these callbacks run; they go out together in the order
    // presented, impression, paid.
    queue_.Post(Now(), [this, micros] {
        if (onPresented) onPresented();
        if (onImpression) onImpression();
        if (onPaid) onPaid(AdValue{"USD", micros});
    });
}

void AppOpenAdService::PostFailedToPresent(AdError error) {
    Log::Info("App-open ad failed to show ({})", error.message);
    queue_.Post(Now(), [this, error = std::move(error)] {
        if (onFailedToPresent) onFailedToPresent(error);
    });
}

// Clamped because an ad that does not close itself can stay past endsAt.
double AppOpenAdService::SecondsLeft() const {
    return showing_ ? std::max(0.0, showing_->endsAt - Now()) : 0.0;
}

void AppOpenAdService::CloseShowingAd() {
    // A second close does nothing, so each shown ad posts one dismissal at most.
    if (!showing_) return;
    Log::Info("App-open ad '{}' dismissed", showing_->ad.adUnitId);
    showing_.reset();
    queue_.Post(Now(), [this] {
        if (onDismissed) onDismissed();
    });
}

void AppOpenAdService::Tick() {
    // The small tolerance absorbs floating-point error at the end time. Closing comes before
    // Deliver, so the dismissal is already queued when it runs.
    if (showing_ && autoClose_ && Now() + 1e-6 >= showing_->endsAt) CloseShowingAd();
    queue_.Deliver(Now());
}

}  // namespace engine

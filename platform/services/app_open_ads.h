#pragma once
// Stand-in for the app-open ad SDK: one full-screen ad loaded ahead and shown when the app comes
// to the front. Same timing, fill and error settings as the ad network; same rules for
// callbacks (main thread, from the frame loop, never inside the call).
//
//   appOpen.Initialize([&] { appOpen.Load(unit, ScreenOrientation::Portrait, onLoaded); });
//   appOpen.onDismissed = [&] { ... load the next one ... };
//   if (appOpen.IsAdAvailable()) appOpen.Show();

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/services/ad_types.h"
#include "platform/services/callback_queue.h"
#include "platform/services/load_outcomes.h"
#include "platform/services/scripted_ad_behaviour.h"
#include "platform/services/service_config.h"

namespace engine {

enum class ScreenOrientation : std::uint8_t { Portrait, Landscape };

// A loaded app-open ad, as handed to the load completion.
struct AppOpenAd {
    std::uint64_t id = 0;
    std::string adUnitId;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Money paid for an impression, in micros of `currencyCode` as ad SDKs report it.
struct AdValue {
    std::string currencyCode;
    std::int64_t valueMicros = 0;
    double Value() const { return static_cast<double>(valueMicros) / 1e6; }
};

class AppOpenAdService : public Subsystem {
  public:
    static constexpr int kHookOrder = 1001;
    using LoadCompletion =
        std::function<void(std::optional<AppOpenAd> ad, std::optional<AdError> error)>;

    AppOpenAdService(Engine& engine, const ServiceConfig& config);
    ~AppOpenAdService() override;
    AppOpenAdService(const AppOpenAdService&) = delete;
    AppOpenAdService& operator=(const AppOpenAdService&) = delete;

    void Initialize(std::function<void()> onReady);
    bool IsInitialized() const { return initialized_; }

    // Completion gets the ad or the error. A newer loaded ad replaces an older one.
    void Load(std::string_view unitId, ScreenOrientation orientation, LoadCompletion done);
    bool IsAdAvailable() const { return loaded_.has_value(); }
    const AppOpenAd* LoadedAd() const { return loaded_ ? &*loaded_ : nullptr; }
    // Shows the loaded ad (using it up); without one, onFailedToPresent follows.
    void Show();

    // --- the ad on screen, for the overlay and the tests
    bool IsShowing() const { return showing_.has_value(); }
    double SecondsLeft() const;
    // App-open ads carry a "continue to the app" button from the start.
    bool CanClose() const { return IsShowing(); }
    void CloseShowingAd();
    void SetAutoClose(bool value) { autoClose_ = value; }
    bool AutoClose() const { return autoClose_; }

    std::function<void()> onPresented;
    std::function<void()> onImpression;
    std::function<void(const AdValue&)> onPaid;
    std::function<void(const AdError&)> onFailedToPresent;
    std::function<void()> onDismissed;

    ScriptedAdBehaviour& script() { return script_; }

  private:
    struct Showing {
        AppOpenAd ad;
        double endsAt = 0.0;
    };

    void Tick();
    double Now() const;
    void PostFailedToPresent(AdError error);

    Engine& engine_;
    const ServiceConfig& config_;
    HookId hook_ = 0;
    CallbackQueue queue_;
    ScriptedAdBehaviour script_;
    LoadOutcomes outcomes_;
    bool initialized_ = false;
    bool autoClose_ = true;
    std::uint64_t nextAdId_ = 1;
    std::optional<AppOpenAd> loaded_;
    std::optional<Showing> showing_;
};

}  // namespace engine

#pragma once
// Settings of the platform-SDK stand-ins, read from `services.json` in the data folder.
//
// Every value has a default here, so a missing file or key changes nothing. A file that is not
// valid JSON, or a value of the wrong type or out of range, is logged and ignored (the default
// stays). Keys, unit ids and store addresses live here and nowhere else in code.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The three ad unit ids of one mobile platform.
struct AdUnitIds {
    std::string interstitial;
    std::string rewarded;
    std::string banner;
};

// What a rewarded ad does about its reward.
enum class RewardRule : std::uint8_t {
    OnCompletion,  // reward received only when the ad played to its end
    Always,        // reward received even when the user closes early
    Never,         // never any reward (to test the game's "no reward" path)
};

struct AdSettings {
    std::string sdkKey = "stand-in-sdk-key";
    AdUnitIds android{"android-interstitial-unit", "android-rewarded-unit", "android-banner-unit"};
    AdUnitIds ios{"ios-interstitial-unit", "ios-rewarded-unit", "ios-banner-unit"};
    std::string appOpenUnit = "app-open-unit";
    std::string networkName = "StandInNetwork";
    std::string countryCode = "US";
    double initSeconds = 0.25;       // SDK initialisation, real time
    double loadSeconds = 1.5;        // one ad load, real time
    double fillRate = 1.0;           // chance 0..1 that a load finds an ad
    int failFirstLoads = 0;          // the first N loads of each service fail with a network error
    std::uint64_t seed = 1;          // drives the fill-rate draws, so a run repeats exactly
    double showSeconds = 5.0;        // how long a full-screen ad stays on screen
    bool autoCloseWindowed = false;  // headless runs always close ads by themselves
    double revenueInterstitial = 0.012;
    double revenueRewarded = 0.025;
    double revenueBanner = 0.0008;
    double revenueAppOpen = 0.009;
    RewardRule reward = RewardRule::OnCompletion;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;

    const AdUnitIds& UnitsFor(std::string_view platform) const {
        return platform == "ios" ? ios : android;
    }
};

struct StoreSettings {
    std::string url = "https://store.example.invalid/app/survival-days";
    std::string packageId = "com.example.survivaldays";
    std::string shareText = "Can you survive every day? Play Survival Days!";
};

struct AnalyticsSettings {
    std::int64_t maxFileBytes = 1024 * 1024;  // analytics.jsonl is rotated before passing this
    int keepFiles = 3;                        // rotated files kept: analytics.1.jsonl ... .N
    double flushSeconds = 2.0;                // buffered lines are written at least this often
    bool suppressed = false;                  // development builds send no events
};

struct RemoteConfigSettings {
    double delaySeconds = 0.5;  // real time from FetchAndActivate to its completion
    bool fail = false;          // every fetch fails
};

struct DeviceSettings {
    bool networkReachable = true;
    bool openUrls = true;  // false: OpenURL only logs (headless runs never open anything)
    bool developmentBuild = false;
};

struct ServiceSettings {
    AdSettings ads;
    StoreSettings store;
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    DeviceSettings device;
};

// Name of the settings file inside the data folder.
inline constexpr std::string_view kServiceSettingsFile = "services.json";

// Parses settings from JSON text; `origin` names the source in log lines.
ServiceSettings ParseServiceSettings(std::string_view jsonText, std::string_view origin);
// Reads `path`; a missing file gives the defaults silently, an unreadable one with an error.
ServiceSettings LoadServiceSettings(const std::filesystem::path& path);

}  // namespace engine

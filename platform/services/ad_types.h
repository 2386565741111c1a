#pragma once
// Values passed to the ad callbacks: formats, errors, the ad info that revenue reporting reads.

#include <cstdint>
#include <string>

namespace engine {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner, AppOpen };

// Lower-case format name as ad SDKs report it ("interstitial", "rewarded", "banner", "app_open").
const char* AdFormatName(AdFormat format);

// Error codes in the ranges mediation SDKs use, so game code can log and branch on them.
enum class AdErrorCode : std::int32_t {
    NoFill = 204,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    AdNotReady = -24,
    DisplayFailed = -23,
    AlreadyShowing = -22,
    InvalidAdUnit = -5602,
    NotInitialized = -5601,
    Internal = -5001,
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

// The ad that a callback is about. `revenue` is in US dollars, paid once per impression.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// SDK state handed to the "initialised" callback.
struct AdSdkConfiguration {
    std::string countryCode;
};

}  // namespace engine

// services.json: any text gives settings whose every value is within its documented range.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "platform/services/service_settings.h"

namespace {

// Both ends are allowed. A NaN fails as well, because its comparisons are false, so no separate
// test is needed for it.
bool Within(double value, double low, double high) {
    return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

// There is no refusal path: text that is not even JSON must still produce a complete set of
// settings, so the checks run for every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ServiceSettings s = engine::ParseServiceSettings(text, "services.json");
    const engine::AdSettings& ads = s.ads;
    for (const double seconds : {ads.initSeconds, ads.loadSeconds, ads.showSeconds}) {
        FUZZ_CHECK(Within(seconds, 0, 3600));
    }
    FUZZ_CHECK(Within(ads.fillRate, 0, 1));
    FUZZ_CHECK(ads.failFirstLoads >= 0 && ads.failFirstLoads <= 1'000'000);
    FUZZ_CHECK(ads.rewardAmount >= 0 && ads.rewardAmount <= 1'000'000);
    for (const double revenue :
         {ads.revenueInterstitial, ads.revenueRewarded, ads.revenueBanner, ads.revenueAppOpen}) {
        FUZZ_CHECK(Within(revenue, 0, 1000));
    }
    // These strings must hold something even when the input leaves them out or sets them to an
    // empty string.
    for (const auto* text : {&ads.sdkKey, &ads.appOpenUnit, &ads.networkName, &ads.countryCode,
                             &ads.rewardLabel, &ads.android.interstitial, &ads.ios.banner,
                             &s.store.url, &s.store.packageId, &s.store.shareText}) {
        FUZZ_CHECK(!text->empty());
    }
    // From 1024 bytes up to 2 to the power 40. The shift is done on a 64-bit value because
    // shifting a 32-bit int by 40 is undefined.
    FUZZ_CHECK(s.analytics.maxFileBytes >= 1024 &&
               s.analytics.maxFileBytes <= (std::int64_t{1} << 40));
    FUZZ_CHECK(s.analytics.keepFiles >= 0 && s.analytics.keepFiles <= 100);
    FUZZ_CHECK(Within(s.analytics.flushSeconds, 0, 3600));
    FUZZ_CHECK(Within(s.remoteConfig.delaySeconds, 0, 3600));
    return 0;
}

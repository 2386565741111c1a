#pragma once
// What the save data and the game manager report to the ads and analytics managers. Those
// managers fill these in when they wake, so the records do not depend on the SDK wrappers; an
// empty hook does nothing.

#include <functional>
#include <string_view>

namespace game {

struct ShellHooks {
    std::function<void()> setUserProperties;  // after the save is loaded
    std::function<void()> startAds;           // after the save is loaded
    std::function<void(bool show)> setBanner;
    std::function<void(int amount, std::string_view source)> earnCurrency;
    std::function<void(int amount, std::string_view item)> spendCurrency;
    std::function<void(int number, std::string_view current, std::string_view max)> checkPoint;
    std::function<void(int gold)> goldChanged;  // the home form's gold label
    // App-open ads, when their manager is present.
    std::function<bool()> appOpenAdLoaded;
    std::function<void()> showAppOpenAd;
};

ShellHooks& Hooks();

}  // namespace game

#pragma once
// The run-long managers as the shell's screens use them (popups, settings, skins, level map),
// each one optional: a missing manager is logged and the screen carries on as if the service
// had declined.

#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class FirebaseManager;

namespace services {

// The shared click sound of the shell's buttons.
void PlayClick();

// The analytics manager, or nullptr.
FirebaseManager* Analytics();

// Shows an interstitial under the ad manager's rules; `finish` runs exactly once in every case,
// at once when there is no ad manager.
void Interstitial(std::string_view placement, std::function<void()> finish);

// Asks for a rewarded ad; `reward` runs only when the reward was earned, `fail` (if given)
// otherwise. Without an ad manager nothing is earned.
void Rewarded(std::string_view placement, std::function<void()> reward,
              std::function<void()> fail = {});

// Saves the record when there is a data manager.
void Save();

// Whether rewards are granted without a real ad (the debug switch that skips ads).
bool RewardsWithoutAds();

// Opens the game's store page through the platform; false when it could not be opened.
bool OpenStorePage(engine::Engine& engine);

// Reports "ads_reward_complete" for an earned reward, unless no ad was really watched (the debug
// switch that grants rewards without ads): the event counts watched ads.
void ReportRewardComplete(std::string_view placement);

// Whether a rewarded video can be shown now (or rewards are granted without one).
bool RewardedReady();

// The name of the catalogue's mini-game at `level` ("None" past the end).
std::string_view MiniGameNameAt(int level);

// Catalogue length, 0 without a game manager.
int CatalogueSize();

}  // namespace services
}  // namespace game

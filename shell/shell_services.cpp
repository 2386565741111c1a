/*
 * Forwards the shell's requests to the run-long managers through their static references. These
 * are looked up anew on every call and nothing is cached, so a manager may appear or go away
 * between two calls. Where an ad call carries callbacks, they are handed to the ad manager if
 * there is one, or else settled here, so the calling screen is not left waiting.
 */
#include "shell/shell_services.h"

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"

namespace game::services {

// Needs both the game manager and its sound reference; if either is missing the click is silently
// dropped.
void PlayClick() {
    if (!GameManager::ins) return;
    if (auto* sound = GameManager::ins->soundManager.Get()) {
        sound->PlayClick();
    }
}

void Save() {
    if (DataManager::ins) DataManager::ins->SaveGame();
}

// False without a game manager, so ads count as required by default.
bool RewardsWithoutAds() {
    return GameManager::ins && GameManager::ins->isSkipAds;
}

bool OpenStorePage(engine::Engine& engine) {
    engine::Device* device = engine.Get<engine::Device>();
    if (device == nullptr) {
        engine::Log::Error("No device service: the store page cannot be opened");
        return false;
    }
    if (!device->OpenStorePage()) {
        engine::Log::Error("The store page could not be opened");
        return false;
    }
    return true;
}

FirebaseManager* Analytics() {
    return FirebaseManager::ins.Get();
}

void Interstitial(std::string_view placement, std::function<void()> finish) {
    if (MaxManager* ads = MaxManager::Ins.Get()) {
        // `finish` is moved away here, so the function must return before the fallback below,
        // which would find it emptied. The empty lambda fills a callback that callers of this
        // function have no use for.
        ads->ShowInterstitial(placement, std::move(finish), [] {});
        return;
    }
    engine::Log::Info("No ad manager: interstitial '{}' skipped", placement);
    if (finish) finish();
}

void Rewarded(std::string_view placement, std::function<void()> reward,
              std::function<void()> fail) {
    if (MaxManager* ads = MaxManager::Ins.Get()) {
        ads->ShowRewardedAd(placement, std::move(reward), std::move(fail));
        return;
    }
    engine::Log::Error("No ad manager: rewarded ad '{}' cannot be shown", placement);
    // `fail` is optional, and calling an empty std::function would throw.
    if (fail) fail();
}

// The debug switch is tested first, so a reward granted without an ad never reaches analytics. The
// event also carries the saved totalLevel, so it needs the data manager too.
void ReportRewardComplete(std::string_view placement) {
    if (RewardsWithoutAds()) {
        engine::Log::Info("Reward '{}' granted without an ad; not reported as watched", placement);
        return;
    }
    FirebaseManager* fm = Analytics();
    if (fm == nullptr || !DataManager::ins) return;
    fm->ads_reward_complete(placement, DataManager::ins->gameSave.totalLevel);
}

bool RewardedReady() {
    // Tested before the ad manager, so with the switch on the answer is true even when there is no
    // ad manager.
    if (RewardsWithoutAds()) return true;
    return MaxManager::Ins && MaxManager::Ins->isRewardedVideoAvailable();
}

std::string_view MiniGameNameAt(int level) {
    return NameOf(GameManager::ins ? GameManager::ins->MiniGameAt(level) : MiniGame::None);
}

int CatalogueSize() {
    return GameManager::ins ? static_cast<int>(GameManager::ins->listMiniGame.size()) : 0;
}

}  // namespace game::services

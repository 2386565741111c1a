/*
 * Sets up the shell and picks the scene for the current level. Awake registers the one instance
 * and fills the popup slots; Start then loads the save through DataManager, brings the banner in
 * line with it and starts the clock that counts seconds. Scene choice maps the saved level through
 * listMiniGame and leaves its result in formGamePlay.
 */
#include "shell/core/game_manager.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/core/constant.h"
#include "shell/core/data_manager.h"
#include "shell/core/shell_hooks.h"

namespace game {

void GameManager::Awake() {
    if (ins && ins.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    ins = engine::Ref<GameManager>(this);
    world().DontDestroyOnLoad(gameObject());
    isIOS = false;  // desktop and browser builds play the Android set-up
    isShowingBanner = false;
    // Popup templates are registered by name (the PopupUI names, and "Popup_Levels").
    const engine::TemplateRegistry& templates = world().engine().templates();
    auto find = [&](engine::Template& slot, std::string_view name) {
        // A slot that is already filled is kept, and a name without a registered template leaves
        // its slot empty.
        if (!slot && templates.Contains(name)) slot = templates.Get(name);
    };
    find(popup_Rate, "Popup_Rate");
    find(popup_EndGame, "Popup_EndGame");
    find(popup_Revive, "Popup_Revive");
    find(popup_Settings, "Popup_Settings");
    find(popup_Skin, "Popup_Skin");
    find(popup_Offer, "Popup_Offer");
    find(popup_WinAll, "Popup_WinAll");
    find(popup_Levels, "Popup_Levels");
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends here, and must not clear the reference to the one
    // that stays.
    if (ins.Get() == this) ins.Reset();
}

void GameManager::Start() {
    engine::Application::vSyncCount() = 0;
    engine::Application::targetFrameRate() = Constant::frameRate;
    timeAOA = 30;
    // LoadData rebuilds the saved lists from this manager's skin and mini-game lists, so those
    // must be filled before Start; an empty one empties its saved list too. CheckBanner has to
    // follow, since it reads the isNoAds flag settled here.
    if (DataManager::ins) {
        DataManager::ins->LoadData();
    } else {
        engine::Log::Error("GameManager started without a DataManager: progress is not loaded");
    }
    if (soundManager) soundManager->SetEnabled(true);
    CheckBanner();
    StartCoroutine(OneSecondClock());
}

void GameManager::CheckBanner() {
    // The hook is called only when the wanted state differs from isShowingBanner, so repeated
    // calls send nothing twice.
    const bool noAds = DataManager::ins && DataManager::ins->gameSave.isNoAds;
    if (noAds) {
        if (isShowingBanner && Hooks().setBanner) Hooks().setBanner(false);
        isShowingBanner = false;
        engine::Log::Debug("Ẩn Banner");
    } else {
        if (!isShowingBanner && Hooks().setBanner) Hooks().setBanner(true);
        isShowingBanner = true;
        engine::Log::Debug("Hiển thị Banner");
    }
}

engine::Routine GameManager::OneSecondClock() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        ++timeAOA;
        ++timeOffer;
        if (DataManager::ins && DataManager::ins->gameSave.sessionCount == 0) {
            ++timeCheckPoint;
            // Reports checkpoints 1 to 30, one every 30 seconds: at second 90 the hook gets 3, at
            // 900 it gets 30, and 930 is already outside.
            if (timeCheckPoint < 930 && timeCheckPoint % 30 == 0 && Hooks().checkPoint) {
                const int level = DataManager::ins->gameSave.level;
                Hooks().checkPoint(timeCheckPoint / 30, NameOf(MiniGameAt(level)),
                                   NameOf(MiniGameAt(levelMax)));
            }
        }
    }
}

MiniGame GameManager::MiniGameAt(int level) const {
    if (level < 0 || level >= static_cast<int>(listMiniGame.size())) return MiniGame::None;
    return listMiniGame[static_cast<std::size_t>(level)];
}

std::string GameManager::ChooseSceneForCurrentLevel() {
    const int level = DataManager::ins ? DataManager::ins->gameSave.level : 0;
    // A level whose mini-game this build lacks plays the next one that exists; the stored level
    // and markers stay as they are, so a later build with every scene takes up the right game.
    MiniGame chosen =
        levelCheat != MiniGame::None
            ? levelCheat
            : (MiniGameAt(level) == MiniGame::None ? MiniGame::None : PlayableFrom(level));
    if (chosen == MiniGame::None) {
        engine::Log::Error("Level {} has no mini-game in the catalogue", level);
        return {};
    }
    const bool laterSeason = DataManager::ins && DataManager::ins->gameSave.victoryAllCount > 0;
    if (laterSeason && chosen == MiniGame::MoveStopMove_ios)
        chosen = MiniGame::MoveStopMove_dark_ios;
    // Set before either return, so the chosen game stays known even when the loading scene's name
    // is handed back instead of its own.
    formGamePlay = chosen;
    return isLoading2 ? std::string(kSceneLoading2) : std::string(NameOf(formGamePlay));
}

std::vector<MiniGame> GameManager::DefaultCatalogue() {
    return {
        MiniGame::RedLightGreenLight_reskin,
        MiniGame::Tachkeo_reskin,
        MiniGame::TugOfWar_Reskin,
        MiniGame::MoveStopMove_ios,
        MiniGame::CraftRunner_ios,
        MiniGame::SutDat_Reskin,
        MiniGame::GlassGameAddAsset_reskin,
        MiniGame::MoveStopMove_End_ios,
        MiniGame::Scene_TeamUp1,
    };
}

std::vector<MiniGame>& GameManager::PlayOrder() {
    // Copied from DefaultCatalogue on the first call; a change made through the returned reference
    // is seen by later callers.
    static std::vector<MiniGame> order = DefaultCatalogue();
    return order;
}

MiniGame GameManager::PlayableFrom(int level) {
    const int size = static_cast<int>(listMiniGame.size());
    const engine::SceneRegistry& scenes = world().engine().scenes();
    for (int step = 0; step < size; ++step) {
        // Wraps past the end of the catalogue: with 9 entries and level 7 it tries 7, 8, then 0.
        // ChooseSceneForCurrentLevel calls this only for a level inside the list, so the index is
        // never negative.
        const MiniGame candidate = MiniGameAt((level + step) % size);
        if (scenes.Contains(NameOf(candidate))) return candidate;
        if (std::find(warnedMissing_.begin(), warnedMissing_.end(), candidate) ==
            warnedMissing_.end()) {
            warnedMissing_.push_back(candidate);
            engine::Log::Warning("{} has no scene in this build; its level is passed over",
                                 NameOf(candidate));
        }
    }
    return MiniGame::None;
}

}  // namespace game

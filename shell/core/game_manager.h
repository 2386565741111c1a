#pragma once
// The one object that lives for the whole run: it starts the save data, fixes the frame rate,
// owns the mini-game and skin catalogues and the popup templates, keeps the debug switches and
// the run's counters, and decides which scene the next level loads.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_registry.h"
#include "shell/core/data_skin.h"
#include "shell/core/game_enums.h"
#include "shell/core/sound.h"

namespace game {

class GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<GameManager> ins;

    // Debug switches (scene settings).
    MiniGame levelCheat = MiniGame::None;
    bool isBuildMarketing = false;
    bool isHideUI = false;
    bool isSkipAds = false;
    bool isUndying = false;
    bool isLoading2 = false;

    std::vector<MiniGame> listMiniGame;
    bool isIOS = false;
    bool isShowingBanner = false;
    bool isFirstOpen_FormHome = false;

    engine::Template popup_Rate, popup_EndGame, popup_Revive, popup_Settings, popup_Skin,
        popup_Offer, popup_WinAll, popup_Levels;

    std::vector<Data_Skin> listSkins_Hair;
    std::vector<Data_Skin> listSkins_Body;

    MiniGame formGamePlay = MiniGame::None;
    engine::Ref<SoundManager> soundManager;

    int timeAOA = 30;
    int timeOffer = 0;
    int timeCheckPoint = 0;
    int levelMax = 0;
    int checkPoint = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckBanner();
    // The mini-game start rule: sets formGamePlay for the current level and returns the name of
    // the scene to load (the transition screen when isLoading2 is on). Empty when the catalogue
    // has nothing to play.
    std::string ChooseSceneForCurrentLevel();
    // The catalogue position's mini-game, or None past the end.
    MiniGame MiniGameAt(int level) const;

    // The season's play order: the catalogue every new game manager takes. Stored levels and
    // result markers are positions in it. Tests may put their own catalogue here.
    static std::vector<MiniGame>& PlayOrder();
    // The fixed play order the game ships with.
    static std::vector<MiniGame> DefaultCatalogue();

  private:
    engine::Routine OneSecondClock();
    // The first catalogue entry from `level` on (wrapping) whose scene exists; None if none does.
    MiniGame PlayableFrom(int level);
    std::vector<MiniGame> warnedMissing_;
};

}  // namespace game

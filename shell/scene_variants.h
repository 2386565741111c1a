#pragma once
// Small components placed in mini-game scenes that pick one of their objects by platform, season
// or time, and the picture of the coming mini-game.
//
// The season rule of RandomScene and LoadSceneTimer: the first season draws from entries 0..2,
// later seasons from 3..5. LoadSceneTrigger draws from 0..5 in the first season. RandomScene
// itself lives with the one mini-game whose scene has it (the candy carving), which draws by
// the same rule.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "shell/core/game_enums.h"

namespace game {

// The platform the scene set-up is for. Desktop builds play the Android set-up (the game
// manager's isIOS stays off), so they count as Android here too.
enum class DevicePlatform : int { Android, IPhone, Other };
DevicePlatform CurrentDevicePlatform();

// The entry RandomScene activates for a season: [0, 3) in the first, [3, 6) later; -1 when the
// season count is negative (nothing is picked).
int PickSeasonEntry(int victoryAllCount);
// The entry LoadSceneTrigger activates: [0, 6) in the first season, [3, 6) later.
int PickTriggerEntry(int victoryAllCount);

class checkPlatform : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> lobby, random;
    // Set by tests; the running platform otherwise.
    DevicePlatform platform = CurrentDevicePlatform();
    void Start() override;
};

class LoadSceneTimer : public engine::Behaviour {
  public:
    float delayTimer = 30;
    std::string sceneName;  // kept from the scene set-up; not used
    engine::Ref<engine::GameObject> lobby;
    std::vector<engine::Ref<engine::GameObject>> candies;
    float timeElapsed = 0;
    void Start() override;
    void Update() override;
};

class LoadSceneTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> lobby;
    std::vector<engine::Ref<engine::GameObject>> candies;
    void OnTriggerEnter(engine::Collider& other) override;
};

// Seven seconds after it starts, the round is lost (the end popup, not from a revive).
class NextScene : public engine::Behaviour {
  public:
    static constexpr float kSeconds = 7.0f;
    engine::Ref<engine::GameObject> lobby, deadScene;  // kept from the scene set-up; not used
    void Start() override;
};

// Shows the picture of the mini-game about to be played.
class DemoMinigame : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> Img;
    std::vector<std::shared_ptr<const engine::Texture>> listDemo;
    void OnEnable() override;

    // The picture index of a mini-game: 0..8 for the nine of the catalogue, -1 for the others.
    static int DemoIndex(MiniGame game);
    // Shows picture `index` (when there is one) in the image; false when nothing changed.
    bool Show(int index);
};

// The pictures of the nine mini-games in DemoMinigame's order, as far as they exist (missing
// ones are empty). Filled by LoadDemoPictures.
std::vector<std::shared_ptr<const engine::Texture>>& DemoPictures();

}  // namespace game

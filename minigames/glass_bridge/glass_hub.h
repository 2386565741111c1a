#pragma once
// The glass game's hub: the flags several parts read, the lights-out switch and the level
// computation. It installs the game's frame rate and gravity while the scene runs and puts
// back what was there before when the scene ends, and it clears every listener of the game's
// events when it goes, so a replay starts as the first play did.

#include "common/singleton.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_settings.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace GlassGame3 {

inline constexpr const char* kKeyTutorial = "GlassGameTutorial";
inline constexpr const char* kKeyTut1 = "Tut1Done";
inline constexpr const char* kKeyTut2 = "Tut2Done";
inline constexpr long kHardVibrateMs = 25;
inline constexpr long kSoftVibrateMs = 10;

class GlassGameHandle : public game::Singleton<GlassGameHandle> {
  public:
    GlassSettings settings;
    float gravity = -22.0f;
    int frameRate = 60;
    bool canStartGame = false;
    bool canTurnOffLight = true;
    bool isGoal = false;
    bool isTouching = false;
    bool canCallRevive = true;
    bool isTutorial = false;
    bool isGameOver = false;
    int startGameCalls = 0;
    engine::Ref<engine::GameObject> cameraGlow;
    engine::Ref<engine::GameObject> fakeJoy;
    engine::Ref<engine::GameObject> canvasMain, canvasTutorial, canvasControl;
    engine::Ref<engine::GameObject> bots;
    engine::Ref<engine::GameObject> buttonJump;

    // The level size for this play (the season count of the save record).
    LevelData SetupLevelData(UserData& data) const;
    void StartGame();
    void TurnOffLight();
    void OnPlayerGotGoal();
    void OnPlayerRevive();
    void HandleOnGameOver();
    void OnCloseSelectControl();
    void ActiveCanvasControl();
    void DeactiveCanvasControl();
    // Alpha, interactable and blocks-input of the object's canvas group, all at once.
    static void SetGroup(engine::GameObject* object, bool on);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the hub found when it woke, put back when it goes.
    int previousFrameRate() const { return previousFrameRate_; }
    engine::Vec3 previousGravity() const { return previousGravity_; }

  private:
    int previousFrameRate_ = -1;
    engine::Vec3 previousGravity_{0, -9.81f, 0};
    bool installed_ = false;
};

}  // namespace GlassGame3

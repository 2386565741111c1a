#pragma once
// The two components that run the team-up game. TeamUp_GameManager holds the rules: the
// waves' circles, their places and size, and the eliminations. TeamUp_UIManager runs the
// clocks and the wave sequence: the count-down, the 15-second wave clock, the banner between
// waves, and the end ("ALIVE" and a win, or "DIE" and the revive popup).
//
// Waves count down from 4; surviving wave 1 wins. A revived player goes on with the next wave
// (after the last one, a two-circle extra wave decides again). The end of a wave is handled
// exactly once, and only one wave change runs at a time, so a revive never re-runs the
// eliminations of the wave that was just lost.

#include <array>
#include <functional>
#include <vector>

#include "minigames/team_up/team_up_settings.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Text;
class TextMesh3D;
class World;
}  // namespace engine

namespace game {

class TeamUp_Circle;
class TeamUp_JoyStick;
class TeamUp_JoyStick2;
class TeamUpGamePlayForm;
class SoundObject;

class TeamUp_GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<TeamUp_GameManager> instance;

    TeamUpSettings settings;
    int wave = 4;
    int aliveCount = 25;
    int numOfCircle = 0;
    int numPerCircle = 0;
    float scaleStat = 1.0f;
    std::vector<engine::Ref<TeamUp_Circle>> circles;
    std::array<engine::Vec4, 5> colors{};
    // 0: a contestant without a place; i + 1: the members of circle i.
    std::array<engine::Vec4, 6> materials{};
    // Makes a circle at a point (the circle template).
    std::function<TeamUp_Circle&(engine::World&, engine::Vec3)> cirlePrefab;
    bool playerAlive = true;
    bool isStartGame = false;
    bool changeWave = false;
    bool isWaitToChangeWave = false;
    bool isEndGame = false;
    bool isTouching = false;
    engine::Vec3 viTriPlayerChet{0, 0, 0};
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::GameObject> AttackBtn;
    // Played when contestants drop out at the end of a wave.
    engine::Ref<SoundObject> soundEliminate;

    void SetUpGame();
    void SpawnCircle();
    std::vector<engine::Vec3> EndPosCircle();
    static bool CanSpawn(const std::vector<engine::Vec3>& list, engine::Vec3 v, float minGap);
    void ResetStatusBotAndPlayer();
    void KillBotAndPlayerIfHasnotTeam();
    void RevivePlayer();
    void Onclick_TapToReady();
    void DestroyCircles();
    TeamUp_Circle* Circle(int index) const;
    // How many waves have ended since the start (eliminations run once per wave).
    int wavesEnded() const { return wavesEnded_; }
    bool readied() const { return readied_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    int wavesEnded_ = 0;
    bool readied_ = false;
};

class TeamUp_UIManager : public engine::Behaviour {
  public:
    static inline engine::Ref<TeamUp_UIManager> instance;

    float tt = 15.0f;
    float giayDemNguoc = 4.0f;
    bool batDauDemNguoc = false;
    bool startGame = false;
    float runTime = 0.0f;
    bool daCheck = false;
    bool end = false;
    engine::Ref<TeamUpGamePlayForm> form;
    engine::Ref<TeamUp_JoyStick2> realJoystick;
    engine::Ref<engine::GameObject> fakeJoystick;
    engine::Ref<TeamUp_JoyStick> swipeMover;
    engine::Ref<SoundObject> soundBeep;
    engine::Ref<SoundObject> soundWhistle;
    engine::Ref<SoundObject> soundBuzzer;
    engine::Ref<SoundObject> soundWin;
    engine::Ref<SoundObject> music;

    void WaitToStartGame();
    void StartNextWave();
    void WaitToCheck();
    void WaitToEnd();
    void changeTeamCountText();
    void RestartGame() {}
    bool nextWaveRunning() const { return nextWaveRunning_; }
    // Shows or hides the attack button and the movers.
    void ShowControls(bool shown);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Routine CountdownThenStart();
    engine::Routine NextWave();
    engine::Routine EndSequence();
    void ShowClock(float seconds);
    bool nextWaveRunning_ = false;
    bool endRunning_ = false;
    int shownClock_ = -1;
    int shownCountdown_ = -1;
    int shownPlaces_ = -1;
    bool blinking_ = false;
};

}  // namespace game

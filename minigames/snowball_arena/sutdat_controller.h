#pragma once
// The snowball arena's match: Sut_Dat_GameController with its season set-up, its three
// resumable spawn sequences (random pairs, aimed snowballs, speed-ups), the countdown, the win,
// the loss and the revive; the clock display Sut_Dat_Timer; the first-time popup
// Sut_Dat_PopupTutorial that starts the match on the first press; the tutorial hand Tutorial1;
// and the season test panel Sut_Dat_PopUpTest (debug builds only).
//
// The sequences are small state machines ticked in game time by the controller. Stopping one
// keeps its place, the rest of the wait it was in included; starting it again carries on from
// there. So a revive brings no snowball and no speed-up at once: each comes when its pause,
// interrupted by the death, has run out.

#include <string>

#include "minigames/snowball_arena/sutdat_rules.h"
#include "minigames/snowball_arena/sutdat_snowball.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SoundObject;
class SutDatGamePlayForm;
class Sut_Dat_BotManager;
class Sut_Dat_MyPlayer;
class Sut_Dat_PlayerController;
class Sut_Dat_Timer;
class Tutorial1;

// One resumable sequence: the step it is at and the wait before that step runs.
struct SutDatSequence {
    int step = 0;
    float wait = 0.0f;
    bool running = false;
    bool waiting = false;  // inside a wait
    void Stop() { running = false; }
    void Resume() { running = true; }
};

class Sut_Dat_GameController : public engine::Behaviour {
  public:
    static inline engine::Ref<Sut_Dat_GameController> instance;

    bool isPlay = false;
    int SeasonIncrease = 10;
    float interval = 5.0f;
    float max_interval = 3.0f;
    float interval_SpawnPl = 6.0f;
    float maxInterval_SpawnPl = 4.0f;
    float interval_Increase = 6.0f;
    engine::Ref<Sut_Dat_MyPlayer> myPlayer;
    engine::Ref<Sut_Dat_PlayerController> Player;
    int _playTime = 40;
    bool oneTime = false;
    float minX = -10, maxX = 10, minZ = -10, maxZ = 10;
    float timeMove = 2.0f;
    float max_timeMove = 1.4f;
    engine::Ref<SoundObject> Audio_TenSecCountDown;
    engine::Ref<SoundObject> music;
    engine::Ref<Tutorial1> tut1;
    float temp_interval = 0.0f;
    float temp_intervalSpawnToPl = 0.0f;

    // --- scene set-up
    engine::Ref<SutDatGamePlayForm> form;
    engine::Ref<Sut_Dat_Timer> timer;
    engine::Ref<Sut_Dat_BotManager> botManager;
    float spawnHeight = 23.0f;
    float fallDepth = 22.9f;
    float aimedAhead = 3.0f;
    float aimedSpreadMin = -1.0f;
    float aimedSpreadMax = 1.1f;
    float losePopupDelay = 1.0f;

    // --- what the match did (read by tests and the bench)
    int winReports = 0;
    int lossReports = 0;
    int reviveRequests = 0;
    int revives = 0;
    int snowballsDropped = 0;
    int countdownsStarted = 0;

    // The pace as a plain record, and back.
    sutdat::Pace pace() const;
    void SetPace(const sutdat::Pace& pace);

    void START();
    void StartTheGame();
    void StartAllCoroutine();
    void StopCoroutineSpawn();
    void StopAllSequences();
    void Win();
    void Lose();
    void Revive();
    void TurnOffSound();
    void ShowPopup_EndGame(bool isWin);
    void ShowPopup_Revive();
    void LevelIncrease();
    void IncreaseObjectDestroy();
    void ManipulateSnowballPros(float v);
    void increaseSizeMap(int percent);
    void SpawnSnowBall();
    void SpawnSnowBallToPlayer();
    void SpawnSnowBallToPlayer8Dir();

    bool isWon() const { return won_; }
    bool isCountdownRunning() const { return countdown_.running; }
    bool isSpawning() const { return random_.running || aimed_.running; }
    bool isSpeedingUp() const { return speedUp_.running; }
    // Advances the sequences and the countdown by `dt` seconds of game time.
    void Tick(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void DropSnowball(engine::Vec3 start, SnowballLanding landing);
    void RunRandom(float dt);
    void RunAimed(float dt);
    void RunSpeedUp(float dt);
    void RunCountdown(float dt);
    void CountdownPass();
    void OpenReviveOrEnd();

    SutDatSequence random_, aimed_, speedUp_;
    struct Countdown {
        bool running = false;
        int time = 0;
        float wait = 0.0f;
        int time2 = 1;
    } countdown_;
    bool won_ = false;
    bool loseScheduled_ = false;
    float loseClock_ = 0.0f;
    int shownAlive_ = -1;
};

// The clock of the match: its frame and text, hidden until the match starts.
class Sut_Dat_Timer : public engine::Behaviour {
  public:
    static inline engine::Ref<Sut_Dat_Timer> instance;
    int playTime = 0;
    engine::Ref<engine::GameObject> Time;  // the frame
    engine::Ref<engine::Text> TMP_Timer;
    engine::Ref<engine::Text> TMP_Start;

    void Show(bool shown);
    void SetText(const std::string& text);
    void Awake() override;
    void OnDestroy() override;
};

// The start popup: the explanation text the first time the arena is opened, and the match
// starts on the first press anywhere.
class Sut_Dat_PopupTutorial : public engine::Behaviour {
  public:
    static constexpr const char* kPrefKey = "SutDatFirstTime";
    engine::Ref<engine::GameObject> txtInfo;
    engine::Ref<Sut_Dat_GameController> controller;
    bool oneTime = false;

    void Click_On_BtnStart();
    void Awake() override;
    void Update() override;
};

// The tutorial overlay with its hand sweeping from side to side.
class Tutorial1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> obj_All;
    engine::Ref<engine::GameObject> obj_Hand;
    float sweep = 110.0f;  // pixels each side
    void Update() override;

  private:
    float clock_ = 0.0f;
    engine::Vec2 home_{0, 0};
    bool homeKnown_ = false;
};

// Tries a season directly: only in debug builds, where it writes the season (never below 0),
// saves, and reloads the arena. In a shipped build it does nothing.
class Sut_Dat_PopUpTest : public engine::Behaviour {
  public:
    static constexpr bool kEnabled =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    std::string sceneName = "Gameplay_Sut_Dat";
    // true when it changed the save record.
    bool Click_On_Btn_SS(int a);
};

}  // namespace game

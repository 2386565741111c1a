#pragma once
// The tug of war's components.
//
// G8_GameManager runs the panels (start panel with its three tutorial pages, play panel, the
// red and green screen effects), the start, the 30-second clock and the difficulty row; it also
// holds the outcome, which is decided once: the first of win or loss sticks, whatever the clock
// or the limits say afterwards.
// G8_MatchManager moves the rope assembly (rope, flag and both teams) in pulling and
// being-pulled steps, checks the limits and the falls, and stages the end once the guillotine
// is down. G8_InputController owns the gauge: taps raise it, it drains, and while its level is
// strictly inside the green band it asks the match for pulling steps, outside for being-pulled
// steps; the band jumps to a new height every few seconds.

#include <vector>

#include "minigames/tug_of_war/tug_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class G8_CameraMovement;
class G8_Guillotine;
class G8_InputController;
class G8_MatchManager;
class G8_PlayerController;
class SoundObject;
class TugGamePlayForm;

class G8_GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<G8_GameManager> Ins;

    engine::Ref<SoundObject> soundController;  // the gauge left the band
    engine::Ref<SoundObject> countDownSound;   // ten seconds left
    engine::Ref<SoundObject> music;            // the drums of the match, looping
    engine::Ref<engine::GameObject> effectRedLightBlur, effectRedLight, effectGreenLight;
    engine::Ref<engine::GameObject> startPanel, nextBtn, backBtn, tut1, tut2, tut3;
    int currentPage = 1;
    engine::Ref<engine::GameObject> gamePlayPanel, winPanel, losePanel;
    engine::Ref<engine::Text> timerTxt;
    bool isWin = false;
    bool isLose = false;
    bool isStartGame = false;
    bool isEndGame = false;
    int timeCountdown = tug::kTimeCountdown;
    engine::Ref<G8_MatchManager> matchManager;
    engine::Ref<G8_InputController> inputController;
    engine::Ref<TugGamePlayForm> form;
    // The season the difficulty row was chosen for.
    int season = 0;
    tug::TugLevel level;

    void StarGame();
    void NextBtn();
    void BackBtn();
    void RestarGame();
    void BlinkRedEffect();
    void ControlLevel();
    // The camera's opening has ended: the start panel with the first tutorial page.
    void ShowStartPanel();
    // Decides the match once; false (and nothing changes) when it was decided already.
    bool Decide(tug::Verdict verdict);
    bool IsDecided() const { return isWin || isLose; }
    bool IsPlaying() const { return isStartGame && !isEndGame; }
    // Marks the end (the play has stopped) and tells the shell of a loss at once; a win is
    // told by the camera's closing move.
    void EndMatch();
    void ReportWin();
    void ReportLoss();
    int reportCount() const { return reportCount_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Clock();
    void ShowPage();
    int reportCount_ = 0;
};

class G8_MatchManager : public engine::Behaviour {
  public:
    static inline engine::Ref<G8_MatchManager> Ins;

    int MyTeamFall = 0;
    int EnemyTeamFall = 0;
    int MaxFaller = 2;
    bool IsPulled = false;
    bool Pulled = false;
    bool CanPull = false;
    bool CanBePulled = false;

    std::vector<engine::Ref<G8_PlayerController>> enemyAnims, teamAnims;
    engine::Ref<engine::GameObject> assembly;  // what the steps move
    engine::Ref<engine::GameObject> rope, flag, myTeam, enemyTeam;
    engine::Ref<engine::GameObject> myHangingRope, myPullRope, enemyHangingRope, enemyPullRope;
    float startDistZ = tug::kStartDistZ;
    float winDistZ = tug::kWinDistZ;
    float loseDistZ = tug::kLoseDistZ;
    engine::Ref<G8_GameManager> gameManager;
    engine::Ref<G8_Guillotine> guillotine;
    tug::StepPower pulled = tug::StepPower::From(-1.25f);   // pulledDistance, pullPowerOne
    tug::StepPower isPulled = tug::StepPower::From(0.25f);  // isPulledDistance, isPulledPowerOne
    float pullDuration = 0.5f;
    float isPulledDuration = 1.0f;
    // Steps begun, for tests and the bench.
    int pullSteps = 0;
    int beingPulledSteps = 0;

    float AssemblyZ() const;
    void StartMatch();
    void StartPull();
    void StartBeingPulled();
    void DanceWin();
    // A counted member of the player's team (`myTeamSide`) or of the enemy fell.
    void OnMemberFell(bool myTeamSide);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StepAssembly(float distance, float duration, bool pulling);
    void StageWin();
    void StageLoss();
    void FinishWin();
    void FinishLoss();
    bool winStaged_ = false;
    bool lossStaged_ = false;
};

class G8_InputController : public engine::Behaviour {
  public:
    static inline engine::Ref<G8_InputController> Ins;

    engine::Ref<SoundObject> soundController;  // tap
    engine::Ref<engine::Slider> statusSlider;
    engine::Ref<engine::Image> fill, fillBg;
    bool InSafeZone = false;
    engine::Vec4 safe{0.15f, 0.85f, 0.3f, 1};
    engine::Vec4 unSafe{0.95f, 0.2f, 0.2f, 1};
    engine::Ref<engine::RectTransform> handle;
    float handlePos = 0;
    engine::Ref<engine::RectTransform> topZone, botZone;
    // The green band drawn between the two edges.
    engine::Ref<engine::RectTransform> band;
    float minZoneDistance = 250.0f;
    float maxZoneDistance = 400.0f;
    float timeChangeZone = 3.25f;
    bool canChangeZone = false;
    float maxTop = 460.0f;
    float mean = 75.0f;
    float minTop = -310.0f;
    float randTop = 0, randBot = 0, zoneDistance = 0;
    bool switchDistance = true;
    float currentTop = 0, currentBot = 0;
    float normalizedTop = 0, normalizedBot = 0;
    float increaseSpeed = 12.0f;
    float decreaseSpeed = 40.0f;
    engine::Ref<G8_MatchManager> matchManager;
    engine::Ref<G8_GameManager> gameManager;
    // Counters for tests: taps taken, exits from the band (each plays the warning once).
    int taps = 0;
    int exits = 0;
    int bandMoves = 0;

    void NormalizedZone();
    float level() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void DrawNextZone();
    void WaitThenGlide(float dt);
    void SetLevel(float value);
    void PlaceBand();
    float holdLeft_ = 0.0f;
    bool holding_ = false;
};

}  // namespace game

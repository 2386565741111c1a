#pragma once
// The two components that run candy carving.
//
// Dorvak_GameController_TachKeo takes the taps (a ray from the main camera through the
// touch), breaks off the outline and waste pieces it hits, counts the taps on the shape as
// misses that crack and finally break the candy, offers the revive or reports the loss, and
// frees the shape once no outline piece is left. CountDownv2 opens the box and runs the clock.
// Their state is class-wide, so each reads the other's flags.
//
// The win happens once (the waste falls once and one win report is scheduled), the clock stops
// the moment the shape is free (a win in the last second stays a win), and every end of the
// attempt reaches the shell through one one-shot report.

#include <functional>
#include <vector>

#include "minigames/candy_carving/candy_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CandyLook;
class CandyNeedle;
class CandyPieces;
class CountDownv2;
class SoundObject;
class TachKeoGamePlayForm;

class Dorvak_GameController_TachKeo : public engine::Behaviour {
  public:
    static inline engine::Ref<Dorvak_GameController_TachKeo> ins;

    // --- the attempt's state, shared with the clock
    static inline bool isPlayable = false;
    static inline bool isEnd = false;
    static inline bool isWin = false;
    static inline bool isRevive = false;
    static inline int missCount = 0;
    static inline bool canShowRev = false;
    static inline int deadCount = 3;

    // --- scene set-up
    engine::Ref<engine::GameObject> tachKeoScene, deadScence;
    engine::Ref<CandyLook> candy;
    engine::Ref<engine::GameObject> warning, skip, instruction;
    engine::Ref<SoundObject> crackSound;  // clip 0 a clean break, clip 1 a miss
    engine::Ref<SoundObject> winSound;
    engine::Ref<TachKeoGamePlayForm> form;
    engine::Ref<engine::Animator> playerAnimator;  // the player's figure cheers at the win
    engine::Ref<CandyNeedle> needle;               // shows where each tap lands
    float shapeLift = 0.3f;                        // the freed shape rises this much
    float startDelay = 1.5f;
    float warningSeconds = 0.5f;
    float winDelay = 1.0f;
    float reviveDelay = 0.6f;  // from the break to the revive popup
    int vibrationMs = 20;
    // How a piece leaves the candy.
    float popUpSpeed = 2.4f, popOutSpeed = 2.0f, popSpin = 260.0f, fallenLifetime = 2.5f;

    // --- what happened (read by tests)
    engine::Ref<engine::GameObject> lastHit;
    std::vector<engine::Ref<engine::GameObject>> outSide;
    int piecesBroken = 0;
    int winsScheduled = 0;
    int reviveOffers = 0;
    int endReports = 0;
    bool lastEndWin = false;
    bool crumbled() const { return crumbled_; }

    // The revive popup's callback: a fresh allowance of misses on the same candy.
    void ReviveTachKeo();
    // Another revive entry point of the scene set-up: traces "Revive tach keo" and revives the
    // same way (a revive that restored nothing would take the player's ad for nothing).
    void ReviveTachkeoMDZ();
    // Hides the game and shows the failure scene.
    void DeadScene();
    // Shows the skip button, which leads to the failure scene.
    void Skip();
    // The end of the attempt, told to the shell once; later calls do nothing.
    void ReportEnd(bool isWinResult);
    // The pieces of the candy on show (nullptr before the choice).
    CandyPieces* Pieces() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void CheckWin();
    void OnTouchDown(engine::Vec2 screenPoint);
    void ShowCandyState();
    void BreakOff(engine::GameObject& piece);
    // The revive popup, a moment after the break and once every finger is up.
    engine::Routine OfferRevive();
    // The attempt is lost with the candy broken: every piece left falls apart.
    void Crumble();
    candy::CandyState state_ = candy::CandyState::Full;
    bool crumbled_ = false;
};

class CountDownv2 : public engine::Behaviour {
  public:
    static inline engine::Ref<CountDownv2> ins;
    static inline bool isCounting = false;
    static inline int temp = 0;

    engine::Ref<engine::GameObject> tachKeoScene, deadScence;
    engine::Ref<engine::Animator> box;  // bool "openBox"
    engine::Ref<engine::GameObject> skip;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::GameObject> timerPanel;  // the clock's parent panel
    engine::Ref<engine::GameObject> instruction;
    engine::Ref<SoundObject> countDown5s;
    engine::Ref<Dorvak_GameController_TachKeo> controller;
    bool stoppedByWin = false;

    void DeadScene();
    void Skip();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Clock();
    void ShowTime(int seconds);
    int shownSeconds_ = -1000;
};

}  // namespace game

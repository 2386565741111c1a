#pragma once
// The match of Red Light Green Light: sets up the contestants and the doll, starts on the
// player's first touch, runs the 30-second clock and the time-out sweep, drives the
// contestants and shoots the kill queue every physics step, and reports the end to the shell
// exactly once.

#include <functional>
#include <vector>

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace game {

class Doll;
class MyPlayer;
class PlayerBase;
class RlglGamePlayForm;

class RedLightGreenLight : public engine::Behaviour {
  public:
    static inline engine::Ref<RedLightGreenLight> ins;

    int zMin = -90;
    int zMax = 60;
    float startAreaZ = -105.0f;
    std::vector<int> listPlayerInRedZone;
    rlgl::KillQueue listPlayer_WillBeKill;  // with its timeDelayKill
    std::vector<engine::Ref<Doll>> lstDoll;
    engine::Ref<Doll> doll;
    engine::Ref<MyPlayer> myPlayer;
    engine::Ref<engine::GameObject> tran_Finish;
    // Where the dummies may stand, and the dummies (moved among the places from the second
    // season on).
    std::vector<engine::Ref<engine::GameObject>> listPositionDummy;
    std::vector<engine::Ref<engine::GameObject>> listDummy;
    std::vector<engine::Ref<PlayerBase>> listAllPlayer;
    engine::Ref<RlglGamePlayForm> form;
    int outlineSeen = 2;
    int outlineCaught = 0;
    float botStartJitter = 4.0f;
    float botStartPauseMax = 0.35f;
    // Called when a contestant is shot (the guards fire).
    std::function<void(PlayerBase&)> onShot;

    // What the match told the shell (the end at most once).
    int endReportCount = 0;
    bool isCelebrating = false;  // the player crossed the line; the end popup follows
    bool lastEndWin = false;
    int reviveOfferCount = 0;

    void StartGame();
    void SetupDoll();
    // Every contestant short of the line is shot, one every 0.1 s; then the match ends.
    void StartTimeOutSweep();
    // The player crossed the line.
    void ReportPlayerWin();
    // The player was shot: 1.5 s later, a revive or the end.
    void OnPlayerDied();
    bool IsPlaying() const;
    PlayerBase* Contestant(int id) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine Clock();
    engine::Routine TimeOutSweep();
    void ReportEnd(bool isWin);
    void ApplyOutlines();
    // While the revive popup is open the doll, the clock warning and the footsteps hold still.
    void PauseSounds(bool pause);
    bool sweepStarted_ = false;
};

// The hint overlay: the first touch starts the match; the hint comes back when the finger is
// lifted while the player is still in the start area, until the third touch.
class Tutorial : public engine::Behaviour {
  public:
    int amountRelease = 0;
    engine::Ref<engine::GameObject> obj_All;
    engine::Ref<RedLightGreenLight> match;

    void Start() override;
    void Update() override;
};

}  // namespace game

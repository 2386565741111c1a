#pragma once
// The doll: an endless cycle of green light (facing away, singing) and red light (facing the
// track, watching). It shortens the green light cycle by cycle, hands every bot its running and
// standing times, and opens the window in which the cone catches moving contestants.

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/anim/tween.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace game {

class AIConeDetection;
class RedLightGreenLight;
class SoundObject;

class Doll : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> head;  // the head's pivot: yaw 0 looks away, 180 at the track
    engine::Ref<engine::GameObject> obj_EffectEye;
    engine::Ref<AIConeDetection> cone;  // its floor drawing (the red zone) shows on red
    engine::Ref<RedLightGreenLight> match;
    float headTurnSeconds = 0.4f;
    engine::Ref<SoundObject> audioSing;        // clip 0 the song, clip 1 the red-light sound
    engine::Ref<SoundObject> audioTurnAround;  // the head turning

    Doll_State state = Doll_State::None;
    bool isCheckAndKill = false;
    float timeTurnOff = 4.0f;
    float timeTurnOn = 4.0f;
    int turn = 0;
    bool isFirstTime = true;
    int randomTimeRun_AI = 0;
    int randomTimeIdle_AI = 0;
    // Game time at which the current green or red light began.
    double phaseStartedAt = 0.0;

    void StartGame();
    void SetTimeRun_AIPlayers();
    void SetTimeIdle_AIPlayers();
    // Forward turns the head to the track, backward turns it away.
    void PlayHead(bool forward);

    void OnDestroy() override;

  private:
    engine::Routine Cycle();
    void ShowRedZone(bool on);
    engine::Tween twn_Head;
    bool started_ = false;
};

// The player's deaths on this level (0 without a save).
int DieCountOnLevel();

}  // namespace game

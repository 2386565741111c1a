#pragma once
// What the shell's popups need from the scene they open in, without depending on the scene's
// own classes: the player's rank for the end-of-game popup, and the sounds and the player's
// comeback for the revive popup. A mini-game scene (or its in-game form) adds one of these and
// fills in what it has; every hook may stay empty. It dies with its scene.

#include <functional>

#include "platform/core/behaviour.h"

namespace game {

class PopupSceneLink : public engine::Behaviour {
  public:
    static inline engine::Ref<PopupSceneLink> ins;

    // The player's rank in this game (the in-game form's `top`); below 1 means no rank.
    std::function<int()> playerTop;
    // The revive popup opened: pause the game's looping sounds (the clock's last seconds, the
    // doll, the contestants' running).
    std::function<void()> pauseSounds;
    // The revive popup closed (revived or not): resume what `pauseSounds` paused.
    std::function<void()> resumeSounds;
    // A revive was earned: bring the player back even when the game passed no revive callback.
    // Runs after the game is unpaused and before `resumeSounds`.
    std::function<void()> rebornPlayer;

    void Awake() override { ins = engine::Ref<PopupSceneLink>(this); }
    void OnDestroy() override {
        if (ins.Get() == this) ins.Reset();
    }

    // The hooks of the current scene, or nullptr.
    static PopupSceneLink* Current() { return ins.Get(); }
};

}  // namespace game

#pragma once
// A stand-in mini-game for driving the shell in its own tests: the smallest mini-game on the kit.
// Its scene has the navigator, the shell's in-game form with three buttons, and a component that
// wins, loses or dies on command (or by plan) and reports through the form (one end report per
// play; a revive request that brings the player back). Registered only by tests and tools.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "shell/kit/form_gameplay.h"
#include "shell/kit/minigame_module.h"

namespace game {

enum class TestOutcome { Win, Lose, Die };

class TestMiniGame : public engine::Behaviour {
  public:
    static inline engine::Ref<TestMiniGame> ins;
    // Outcomes the mini-game plays by itself, one taken each time it starts or is revived,
    // `autoDelay` seconds of game time later: the test mini-game's autopilot.
    static inline std::deque<TestOutcome> plan;
    static inline float autoDelay = 1.0f;
    // Plays started since the process began (all scenes registered by RegisterTestMiniGame).
    static inline int playsStarted = 0;

    bool isEnded = false;  // the end report was sent
    bool isDead = false;   // waiting for a revive
    int reviveCount = 0;

    // The end reports of the mini-game contract; a second report of one play is ignored.
    void Win();
    void Lose();
    // The player died: asks the shell for a revive that brings the player back.
    void Die();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void End(bool isWin);
    void TakeNextOutcome();
    void Revived();
};

// The scene's in-game form: the shell's, as is.
class Form_TestGame : public Form_GamePlay {};

// The test mini-game's module, under the given scene names.
MiniGameModule TestMiniGameModule(std::vector<std::string_view> scenes);

// Registers a scene called `sceneName` holding the test mini-game.
void RegisterTestMiniGame(engine::Engine& engine, std::string sceneName);

}  // namespace game

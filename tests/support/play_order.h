#pragma once
// Gives the game managers made during a test a catalogue of the test's own (the mini-games the
// test registered), and puts the shipped play order back afterwards.

#include <vector>

#include "shell/core/game_enums.h"
#include "shell/core/game_manager.h"

namespace game::test {

class ScopedPlayOrder {
  public:
    explicit ScopedPlayOrder(std::vector<MiniGame> order)
        : previous_(std::exchange(GameManager::PlayOrder(), std::move(order))) {}
    ~ScopedPlayOrder() { GameManager::PlayOrder() = std::move(previous_); }
    ScopedPlayOrder(const ScopedPlayOrder&) = delete;
    ScopedPlayOrder& operator=(const ScopedPlayOrder&) = delete;

  private:
    std::vector<MiniGame> previous_;
};

// The three mini-games most shell tests register.
inline std::vector<MiniGame> ThreeGameCatalogue() {
    return {MiniGame::RedLightGreenLight_reskin, MiniGame::Tachkeo_reskin,
            MiniGame::TugOfWar_Reskin};
}

}  // namespace game::test

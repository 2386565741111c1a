#pragma once
// Chooses the candy of this attempt: six candies are set up in the scene, each with its own
// shape, all hidden; when it starts, one of the first three is shown in the first season and
// one of the last three afterwards.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class CandyPieces;

class RandomScene : public engine::Behaviour {
  public:
    static inline engine::Ref<RandomScene> ins;

    std::vector<engine::Ref<engine::GameObject>> candies;
    // For tests and pictures: this index instead of a draw (-1: draw).
    int forcedIndex = -1;

    int chosen() const { return chosen_; }
    // The pieces of the candy on show, or nullptr before the choice.
    CandyPieces* Active() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int chosen_ = -1;
};

}  // namespace game

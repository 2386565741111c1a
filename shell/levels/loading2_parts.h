#pragma once
// The transition screen's form and the helpers that lay out and animate its figures.

#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_registry.h"
#include "shell/form_base.h"

namespace engine {
class Animator;
}

namespace game {

// Shown when the transition scene is ready: requests the next mini-game two seconds later.
class Form_Loading2 : public FormBase {
  public:
    static constexpr float kDelay = 2.0f;
    void Show() override;
};

// Sets a figure's animator for the transition screen: walking minions or standing guards.
class L2_AnimationManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;
    bool isMinion = true;
    // The figure's skin component; it is told the figure is not the player through `markNotUser`.
    engine::Ref<engine::Behaviour> PlayerSkinManager;

    // Connects the skin component (`isUser` = false, so it wears its own look and number). Set
    // once by whoever links the skins in; empty leaves the figure's look as built.
    static inline std::function<void(engine::Behaviour& skin)> markNotUser;

    void Awake() override;
};

// Turns a list of marker objects into their world positions, in order.
class Path_All : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> obj_pathPoints;
    std::vector<engine::Vec3> posPoints;
    engine::Template minionPrefabs;  // not used
    int number_Minions = 0;          // not used

    void Awake() override;
};

// Spreads `soLuong_prefab` copies of `prefab` evenly along the polyline `points`, the last one
// at its end. One corner is handled per copy, so the spacing should not exceed the shortest
// segment.
class InitManager : public engine::Behaviour {
  public:
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> directions;
    std::vector<float> distances;
    float allDistance = 0.0f;
    engine::Template prefab;
    int soLuong_prefab = 0;
    std::vector<engine::Ref<engine::GameObject>> copies;  // what was made, in order

    void Awake() override;
};

}  // namespace game

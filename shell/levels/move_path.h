#pragma once
// A figure of the transition screen walking its entry path, then one endless loop for good.

#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace game {

// Which loop a figure joins after its entry path.
enum class e_path : int { path1 = 0, path2 = 1, path3 = 2, path4 = 3, pathBox = 4 };

class MovePath : public engine::Behaviour {
  public:
    e_path id = e_path::path1;
    // The entry path, in the figure's parent's space.
    std::vector<engine::Vec3> path;
    float spdMove = 1.5f;  // units per second
    engine::Vec3 start_pos1{0}, start_pos2{0}, start_pos3{0}, start_pos4{0}, start_pos_box{0};
    std::vector<engine::Vec3> fullPath1, fullPath2, fullPath3, fullPath4, fullPathBox;
    float lookat = 0.035f;  // look-ahead along the path, a fraction of its length

    static constexpr float kSpeed = 1.5f;
    static constexpr float kLookAt = 0.035f;
    static constexpr float kBoxRoll = -10.0f;

    void Awake() override;
    void Start() override;
    // Keeps the figure upright after the path tween has turned it (or, carrying a box, leaning).
    void LateUpdate() override;
    void OnDestroy() override;

    void Move();
    // From where the figure stands to the entry path's first point, plus the entry path.
    float DistancePath() const;
    // From `startPos` to the loop's first point, plus the loop.
    static float DistanceFullPath(engine::Vec3 startPos, const std::vector<engine::Vec3>& fullPath);

    // The loop and its start for `id`.
    const std::vector<engine::Vec3>& Loop() const;
    engine::Vec3 LoopStart() const;
    bool onLoop() const { return onLoop_; }

  private:
    void StartLoop();

    engine::Tween walk_;
    bool onLoop_ = false;
};

}  // namespace game

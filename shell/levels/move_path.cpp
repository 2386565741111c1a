/*
 * Walks a figure along an entry path and then round an endless loop chosen by id. Start begins the
 * entry tween, its completion calls StartLoop, and an empty path or a speed of zero or less goes
 * there directly. Both tweens share walk_, so killing it stops whichever is running. The entry
 * path is in the parent's space, the loop in world space.
 */
#include "shell/levels/move_path.h"

#include "platform/anim/tween_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Sums the legs starting at from: (0,0,0) with points (3,0,0) and (3,4,0) gives 3 + 4 = 7. No
// points gives 0.
float PolylineLength(engine::Vec3 from, const std::vector<engine::Vec3>& points) {
    float total = 0.0f;
    for (const engine::Vec3& p : points) {
        total += glm::length(p - from);
        from = p;
    }
    return total;
}

}  // namespace

// Overwrites any speed or look-at value set on the component before it wakes.
void MovePath::Awake() {
    spdMove = kSpeed;
    lookat = kLookAt;
}

void MovePath::Start() {
    Move();
}

void MovePath::OnDestroy() {
    // Ends the tween along with the figure, as the loop would otherwise repeat without end on a
    // transform that is going away.
    walk_.Kill();
}

float MovePath::DistancePath() const {
    // The entry path lives in the parent's space, so the leg to it is measured there too: a
    // figure under a moved parent keeps its walking speed.
    return PolylineLength(transform().localPosition(), path);
}

float MovePath::DistanceFullPath(engine::Vec3 startPos, const std::vector<engine::Vec3>& fullPath) {
    return PolylineLength(startPos, fullPath);
}

const std::vector<engine::Vec3>& MovePath::Loop() const {
    switch (id) {
        case e_path::path2:
            return fullPath2;
        case e_path::path3:
            return fullPath3;
        case e_path::path4:
            return fullPath4;
        case e_path::pathBox:
            return fullPathBox;
        case e_path::path1:
            break;
    }
    // Reached for path1 and for any value outside the enum; LoopStart falls back the same way, so
    // list and start stay paired.
    return fullPath1;
}

engine::Vec3 MovePath::LoopStart() const {
    switch (id) {
        case e_path::path2:
            return start_pos2;
        case e_path::path3:
            return start_pos3;
        case e_path::path4:
            return start_pos4;
        case e_path::pathBox:
            return start_pos_box;
        case e_path::path1:
            break;
    }
    return start_pos1;
}

void MovePath::Move() {
    walk_.Kill();
    onLoop_ = false;
    if (path.empty() || spdMove <= 0.0f) {
        StartLoop();
        return;
    }
    // The callback holds a Ref instead of this, so it does nothing if the figure is gone by then.
    const engine::Ref<MovePath> self(this);
    // Length over speed gives the duration, so pace does not depend on path length: 10 units at
    // speed 2 take 5 seconds.
    walk_ = engine::DOLocalPath(transform(), path, DistancePath() / spdMove,
                                engine::PathType::Linear, engine::PathMode::Full3D)
                .SetEase(engine::Ease::Linear)
                .SetLookAt(lookat)
                .OnComplete([self] {
                    if (self) self->StartLoop();
                });
}

void MovePath::StartLoop() {
    onLoop_ = true;
    transform().SetPosition(LoopStart());
    const std::vector<engine::Vec3>& loop = Loop();
    const float length = DistanceFullPath(LoopStart(), loop);
    // Keeps a zero-length or zero-speed walk from becoming an endless tween with no usable
    // duration.
    if (loop.empty() || length <= 0.0f || spdMove <= 0.0f) {
        engine::Log::Info("{} has no loop to walk; it waits at the loop's start",
                          gameObject().name());
        return;
    }
    // Restart loops begin again from the start position, where the figure stands now.
    walk_ = engine::DOPath(transform(), loop, length / spdMove, engine::PathType::Linear,
                           engine::PathMode::Full3D)
                .SetEase(engine::Ease::Linear)
                .SetLookAt(lookat)
                .SetLoops(-1, engine::LoopType::Restart);
}

// Limits the rotation every frame: a pathBox figure keeps its world pitch and yaw with a fixed
// roll, while the others keep only local yaw and so stay upright relative to their parent.
void MovePath::LateUpdate() {
    engine::Transform& t = transform();
    if (id == e_path::pathBox) {
        const engine::Vec3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, e.y, kBoxRoll});
    } else {
        t.SetLocalEulerAngles({0.0f, t.localEulerAngles().y, 0.0f});
    }
}

}  // namespace game

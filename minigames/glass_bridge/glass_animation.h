#pragma once
// What the player's and the bots' code share about a contestant on the bridge: the parameters
// of its animator, hashed once, and the test by which it tells objects apart by their names and
// tags ("Glass", "Goal", "bot"...).

#include <string_view>

#include "platform/anim/animator.h"

namespace GlassGame3 {

inline const int kSpeed = engine::Animator::StringToHash("speed");
inline const int kJump = engine::Animator::StringToHash("jump");
inline const int kFall = engine::Animator::StringToHash("fall");
inline const int kFallEnd = engine::Animator::StringToHash("fallEnd");
inline const int kGoal = engine::Animator::StringToHash("goal");
inline const int kGotShot = engine::Animator::StringToHash("gotShot");
inline const int kIdle = engine::Animator::StringToHash("Idle");

// Whether `part` stands anywhere in `text`.
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace GlassGame3

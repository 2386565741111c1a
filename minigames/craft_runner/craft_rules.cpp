/*
 * Computes the race's numbers without keeping any state: callers pass in the current values and
 * store what comes back, and a push is made by PushImpulse, then tested by PushApplies and shrunk
 * by DecayPush step by step.
 */
#include "minigames/craft_runner/craft_rules.h"

#include <cmath>

#include <fmt/format.h>

namespace game {

namespace craft {

std::string ClockText(float secondsLeft) {
    const int whole = secondsLeft > 0.0f ? static_cast<int>(secondsLeft) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

int TrackIndex(int seasons, int tracks) {
    if (tracks <= 0) return 0;
    if (seasons < 0) seasons = 0;
    return seasons < tracks ? seasons : seasons % tracks;
}

// The bound is tested before moving, so x can pass it by up to one step: with offsetMax 2 and a
// step of 0.1, 1.95 goes to 2.05, the next call only flips dir, and the one after returns to 1.95.
Slide SlideStep(Slide slide, float offsetMin, float offsetMax, float speed, float dt) {
    if (slide.dir < 0) {
        if (slide.x >= offsetMin) {
            slide.x -= speed * dt;
        } else {
            slide.dir = 1;
        }
    } else {
        if (slide.x <= offsetMax) {
            slide.x += speed * dt;
        } else {
            slide.dir = -1;
        }
    }
    return slide;
}

engine::Vec3 PushImpulse(engine::Vec3 dir, float force) {
    const float length = glm::length(dir);
    if (!(length > 1e-6f)) return {0, 0, 0};
    dir /= length;
    if (dir.y < 0.0f) dir.y = -dir.y;
    return dir * force / 3.0f;
}

// At dt 0.02 the factor is 5 * 0.02 = 0.1, so a tenth of the push goes per step.
engine::Vec3 DecayPush(engine::Vec3 impact, float dt) {
    return engine::Lerp(impact, engine::Vec3{0, 0, 0}, kPushDecay * dt);
}

bool PushApplies(engine::Vec3 impact) {
    return glm::length(impact) > kPushThreshold;
}

// Gravity -9.8 gives sqrt(127.4), about 11.3; zero or upward gravity gives 0.
float PlayerJumpSpeed(float gravity) {
    return std::sqrt(std::max(0.0f, -13.0f * gravity));
}

float BotJumpSpeed(float jumpHeight, float gravity) {
    return std::sqrt(std::max(0.0f, jumpHeight * -4.0f * gravity));
}

LookAhead BotLookAhead(SeenKind seen, float botX) {
    switch (seen) {
        case SeenKind::Nothing:
        case SeenKind::JumpPad:
            return LookAhead::Keep;
        case SeenKind::Trap:
            return LookAhead::Veer;
        case SeenKind::Other:
            return botX <= -kBotEdge || botX >= kBotEdge ? LookAhead::Straighten : LookAhead::Keep;
    }
    return LookAhead::Keep;
}

float VeerStep(float trapX) {
    return trapX > 0.0f ? -1.0f : 1.0f;
}

int FinishRank(int botsFinished) {
    return 1 + (botsFinished > 0 ? botsFinished : 0);
}

}  // namespace craft
}  // namespace game

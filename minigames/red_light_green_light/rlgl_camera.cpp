/*
 * Eases the camera towards a fixed offset from its target after each frame's updates, and jumps
 * there at once on Start.
 */
#include "minigames/red_light_green_light/rlgl_camera.h"

#include <algorithm>

#include "minigames/red_light_green_light/player_base.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace game {

void RlglCameraFollow::Start() {
    Place(1.0f);
}

void RlglCameraFollow::LateUpdate() {
    Place(std::clamp(followSpeed * engine::Time::deltaTime(), 0.0f, 1.0f));
}

void RlglCameraFollow::Place(float fraction) {
    const PlayerBase* player = target.Get();
    if (player == nullptr) return;
    // Follow the contestant's root: a limp body does not shake the camera.
    engine::Vec3 at = player->transform().position();
    // Dropping the height keeps the camera level when the player's root rises or falls.
    at.y = 0.0f;
    const engine::Vec3 wanted = at + offset;
    transform().SetPosition(engine::Lerp(transform().position(), wanted, fraction));
    // Aims relative to the camera's own position, so the viewing angle stays constant while it
    // lags behind.
    transform().LookAt(transform().position() - offset + engine::Vec3{0, 1.0f, lookAhead});
}

}  // namespace game

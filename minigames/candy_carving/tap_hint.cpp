/*
 * Update decides afresh on every frame whether the ring shows and where, from the controller's
 * class-wide flags and the instruction's visibility. Target repeats its search each time, so when
 * a piece goes or loses its tag the ring moves to the next one. Only the pulse time carries over
 * between frames.
 */
#include "minigames/candy_carving/tap_hint.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "common/ui_helpers.h"
#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/random_scene.h"
#include "minigames/candy_carving/tach_keo.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

const engine::GameObject* CandyTapHint::Target() const {
    const RandomScene* chooser = RandomScene::ins.Get();
    const CandyPieces* pieces = chooser != nullptr ? chooser->Active() : nullptr;
    if (pieces == nullptr) return nullptr;
    // The outline piece nearest the player's side of the candy (lowest on the screen).
    const engine::GameObject* best = nullptr;
    // Starting at infinity lets the first tagged piece win. With z values 0.4, -0.2 and -0.2 the
    // second is kept, since a tie does not replace it.
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& ref : pieces->outline) {
        const engine::GameObject* piece = ref.Get();
        if (piece == nullptr || !piece->CompareTag("vien")) continue;
        const float z = piece->transform().position().z;
        if (z < nearest) {
            nearest = z;
            best = piece;
        }
    }
    return best;
}

void CandyTapHint::Update() {
    engine::GameObject* hint = ring.Get();
    if (hint == nullptr) return;
    const engine::GameObject* shownWith = instruction.Get();
    const bool wanted = Dorvak_GameController_TachKeo::isPlayable &&
                        !Dorvak_GameController_TachKeo::isEnd && shownWith != nullptr &&
                        shownWith->activeInHierarchy();
    const engine::GameObject* target = wanted ? Target() : nullptr;
    // No target covers both an unwanted hint and an outline with no tagged piece left.
    if (target == nullptr || canvas.Get() == nullptr || engine::Camera::main() == nullptr) {
        if (hint->activeSelf()) hint->SetActive(false);
        return;
    }
    if (!hint->activeSelf()) hint->SetActive(true);
    // Time advances only while the ring has a target, so the pulse resumes where it stopped.
    time_ += engine::Time::deltaTime();
    engine::RectTransform* rect = GetRectTransform(*hint);
    if (rect == nullptr) return;
    rect->anchoredPosition = WorldToCanvas(*canvas, target->transform().position());
    // At 2.2 pulses per second the scale swings between 0.75 and 1.25 about every 0.45 s.
    const float pulse =
        1.0f + 0.25f * std::sin(2.0f * std::numbers::pi_v<float> * pulsePerSecond * time_);
    hint->transform().SetLocalScale({pulse, pulse, 1.0f});
}

}  // namespace game

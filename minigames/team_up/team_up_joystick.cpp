/*
 * Turns touches into player movement in two separate ways. The on-screen stick keeps a direction
 * of at most length one, set while dragging and read through Horizontal and Vertical; its dynamic
 * variant brings the ring to the finger and lets it follow. The swipe mover samples the touch in
 * Update and moves the player itself in FixedUpdate, along the line from where the finger landed
 * to where it is now. Both report to the game manager whether the screen is being touched.
 */
#include "minigames/team_up/team_up_joystick.h"

#include <cmath>

#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

void SetTouching(bool touching) {
    if (TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get()) gm->isTouching = touching;
}

// changeWave covers the time from the end of the clock to the new circles, and isStartGame the
// count-down after them, so no moment between two waves lets a swipe through.
bool PlayerCanMove() {
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    return gm != nullptr && gm->isStartGame && !gm->isWaitToChangeWave && !gm->changeWave &&
           gm->playerAlive;
}

}  // namespace

// --- TeamUp_JoyStick2

float TeamUp_JoyStick2::Horizontal() const {
    return snapX ? teamup::SnapFloat(input.x, input, axisOptions, true) : input.x;
}

float TeamUp_JoyStick2::Vertical() const {
    return snapY ? teamup::SnapFloat(input.y, input, axisOptions, false) : input.y;
}

// OnDrag divides by this, so a missing canvas or a scale of zero or less counts as 1.
float TeamUp_JoyStick2::CanvasScale() const {
    const engine::Canvas* c = canvas.Get();
    const float scale = c != nullptr ? c->scaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

void TeamUp_JoyStick2::Start() {
    is1stTouch = true;
    // A negative setting is taken by its size; a dead zone below zero would never hold the stick
    // at rest.
    handleRange = std::fabs(handleRange);
    deadZone = std::fabs(deadZone);
    if (!baseRect) {
        if (auto* own = gameObject().GetComponent<engine::RectTransform>()) {
            baseRect = engine::Ref<engine::RectTransform>(own);
        }
    }
    if (!canvas) {
        engine::Canvas* found = gameObject().GetComponentInParent<engine::Canvas>();
        if (found == nullptr) {
            engine::Log::Error("The Joystick is not placed inside a canvas");
        } else {
            canvas = engine::Ref<engine::Canvas>(found);
        }
    }
    if (engine::RectTransform* bg = background.Get()) bg->pivot = {0.5f, 0.5f};
    if (engine::RectTransform* h = handle.Get()) {
        // With anchors and pivot in the middle, an anchored position of (0, 0) is the centre of
        // the ring, which OnDrag and ReleaseStick count on.
        h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = {0, 0};
    }
}

void TeamUp_JoyStick2::OnPointerDown(const engine::PointerEventData& data) {
    // A press counts as a first drag, so the stick answers before the finger moves.
    OnDrag(data);
    SetTouching(true);
    is1stTouch = false;
}

void TeamUp_JoyStick2::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* bg = background.Get();
    if (bg == nullptr) return;
    const float radius = 0.5f * bg->sizeDelta.x;
    if (radius <= 0.0f) return;
    // Measures the finger from the ring's centre in ring radii. For a ring 200 wide on a canvas
    // scaled by 2, the radius is 100 units or 200 pixels, so a finger 100 pixels to the right
    // gives 0.5.
    engine::Vec2 offset = (data.position - bg->GetScreenCenter()) / (radius * CanvasScale());
    if (axisOptions == teamup::TeamUp_AxisOptions::Horizontal) offset.y = 0.0f;
    if (axisOptions == teamup::TeamUp_AxisOptions::Vertical) offset.x = 0.0f;
    // Stored before HandleInput, which rewrites it only inside the dead zone or beyond the rim.
    // The handle is placed afterwards, from the corrected value.
    input = offset;
    const float length = glm::length(offset);
    HandleInput(length, length > 0.0f ? offset / length : engine::Vec2{0, 0}, radius);
    if (engine::RectTransform* h = handle.Get()) h->anchoredPosition = input * radius * handleRange;
}

// With a dead zone of 0.1, a length of 0.08 becomes zero, 0.5 stays as it is and 1.7 is cut to
// length 1.
void TeamUp_JoyStick2::HandleInput(float magnitude, engine::Vec2 normalised, float /*radius*/) {
    if (magnitude <= deadZone) {
        input = {0, 0};
    } else if (magnitude > 1.0f) {
        input = normalised;
    }
}

void TeamUp_JoyStick2::OnPointerUp(const engine::PointerEventData& /*data*/) {
    ReleaseStick();
    SetTouching(false);
}

void TeamUp_JoyStick2::ReleaseStick() {
    input = {0, 0};
    if (engine::RectTransform* h = handle.Get()) h->anchoredPosition = {0, 0};
}

// Adding pivot times size measures the point from the base's lower left corner; taking off the
// anchor makes it relative to the ring's anchor. On a 400 by 200 base with a centred pivot and the
// anchor at (0, 0), local (-100, 0) becomes (100, 100). A point that cannot be converted counts as
// local (0, 0).
engine::Vec2 TeamUp_JoyStick2::ScreenPointToAnchoredPosition(engine::Vec2 point) const {
    const engine::RectTransform* base = baseRect.Get();
    const engine::RectTransform* bg = background.Get();
    if (base == nullptr || bg == nullptr) return {0, 0};
    const engine::Vec2 local = base->ScreenPointToLocal(point).value_or(engine::Vec2{0, 0});
    const engine::Vec2 size = base->size();
    return local - bg->anchorMax * size + base->pivot * size;
}

// --- TeamUp_DynamicJoystick

void TeamUp_DynamicJoystick::Start() {
    moveThreshold = std::fabs(moveThreshold);
    TeamUp_JoyStick2::Start();
    if (engine::RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
}

void TeamUp_DynamicJoystick::OnPointerDown(const engine::PointerEventData& data) {
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    if (gm != nullptr && !gm->playerAlive) return;
    if (engine::GameObject* fake = fakeJoystick.Get()) fake->SetActive(false);
    if (engine::RectTransform* bg = background.Get()) {
        // The ring must be in place before the base class handles the press, because the drag is
        // measured from its centre; this way the stick starts at rest under the finger.
        bg->anchoredPosition = ScreenPointToAnchoredPosition(data.position);
        bg->gameObject().SetActive(true);
    }
    TeamUp_JoyStick2::OnPointerDown(data);
}

void TeamUp_DynamicJoystick::OnPointerUp(const engine::PointerEventData& data) {
    if (engine::GameObject* fake = fakeJoystick.Get()) fake->SetActive(true);
    if (engine::RectTransform* bg = background.Get()) bg->gameObject().SetActive(false);
    TeamUp_JoyStick2::OnPointerUp(data);
}

void TeamUp_DynamicJoystick::HandleInput(float magnitude, engine::Vec2 normalised, float radius) {
    if (engine::RectTransform* bg = background.Get()) {
        // Uses the length before it is cut to 1, so it can tell how far the finger has run past
        // the ring. The current input was measured from the old ring position; the shift counts
        // from the next drag on.
        bg->anchoredPosition +=
            teamup::FloatingRingShift(magnitude, normalised, moveThreshold, radius);
    }
    TeamUp_JoyStick2::HandleInput(magnitude, normalised, radius);
}

// --- TeamUp_JoyStick (the swipe mover)

void TeamUp_JoyStick::Awake() {
    instance = engine::Ref<TeamUp_JoyStick>(this);
}

void TeamUp_JoyStick::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void TeamUp_JoyStick::Update() {
    const int fingers = engine::Input::touchCount();
    // Every end of all touches is a release, whenever it comes: a lift missed during a wave
    // change or under a second finger must not leave the player walking on its own.
    if (fingers == 0) {
        if (touchStart) SetTouching(false);
        touchStart = false;
        isRun = false;
        return;
    }
    // A second finger leaves the points and touchStart as they were, so a swipe already under way
    // keeps its last direction.
    if (!PlayerCanMove() || fingers > 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // Stays put for the whole swipe, so the direction is always taken from where the
            // finger landed.
            pointA = touch.position;
            pointB = touch.position;
            SetTouching(true);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            touchStart = true;
            pointB = touch.position;
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            touchStart = false;
            isRun = false;
            SetTouching(false);
            break;
    }
}

void TeamUp_JoyStick::FixedUpdate() {
    if (!touchStart) return;
    const engine::Vec2 d = pointB - pointA;
    // Compares squares to spare a root, and the limit itself still counts as rest: with deadPixels
    // 10, a swipe of (6, 8) does not move the player.
    if (glm::dot(d, d) <= deadPixels * deadPixels) return;
    isRun = true;
    const float length = glm::length(d);
    MovePlayer(length > 1.0f ? d / length : d);
}

void TeamUp_JoyStick::MovePlayer(engine::Vec2 direction) {
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    TeamUp_Player* p = TeamUp_Player::instance.Get();
    engine::GameObject* moved = player.Get();
    // Checked here as well because FixedUpdate keeps calling while Update is already turning
    // touches away.
    if (gm == nullptr || moved == nullptr || gm->isWaitToChangeWave) return;
    // A push or a fall owns the body until it is over; walking would override it.
    if (p != nullptr && (p->isPushing || p->biNga)) return;
    const engine::Vec3 at = moved->transform().position();
    po = teamup::SwipeTarget(at, direction, arenaMin, arenaMax);
    x = po.x;
    z = po.z;
    // Keeps the current height, so a swipe moves the player only across the ground; the screen's
    // vertical axis becomes world z.
    const engine::Vec3 want{po.x, at.y, po.z};
    moved->transform().SetPosition(
        engine::MoveTowards(at, want, speed * engine::Time::fixedDeltaTime()));
    if (p != nullptr) {
        p->isRun = true;
        const engine::Vec3 n{direction.x, 0.0f, direction.y};
        // Only the figure turns, not the object that moves. The length test keeps a zero direction
        // from being normalised into invalid numbers.
        if (engine::GameObject* figure = p->model.Get(); figure && glm::length(n) > 1e-5f) {
            figure->transform().SetRotation(engine::LookRotation(glm::normalize(n)));
        }
    }
}

}  // namespace game

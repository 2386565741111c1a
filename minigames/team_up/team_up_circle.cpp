/*
 * Runs one circle of a wave: requests to join or leave go to the roster, which decides them, while
 * each frame eases the body's size and moves the root toward its destination. Setup must come
 * before members join, because it sizes the roster and the standing offsets together. The
 * places-left number is refreshed in LateUpdate, so joins and leaves made during Update already
 * show.
 */
#include "minigames/team_up/team_up_circle.h"

#include <cmath>

#include "minigames/team_up/team_up_contestants.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"

namespace game {
namespace {

// The disc of the circle template is one unit across: a wave's circle is 1.6 x its scale wide.
constexpr engine::Vec3 kWaveSize{1.6f, 1.0f, 1.6f};
// During the intro the circle pulses round a slightly larger size than the wave's.
constexpr float kIntroPulse = 0.12f;
constexpr float kIntroPulseHz = 1.5f;

}  // namespace

void TeamUp_Circle::Setup(int places, float scale) {
    numPerCircle = places;
    scaleStat = scale;
    roster_.Reset(places);
    viTriDung = teamup::CircleSpots(places, spotRadius, scale);
}

bool TeamUp_Circle::HasMember(const TeamUp_Member& member) const {
    return roster_.Contains(member.memberId);
}

bool TeamUp_Circle::AddMemberToTeam(TeamUp_Member& member) {
    const std::optional<int> spot = roster_.Join(member.memberId, !member.IsPlayer());
    if (!spot) return false;
    member.soThuTuTrongVong = *spot;
    // An empty result was a refusal, but kNoSpot means accepted without a standing point, so it
    // must not be used as an index. The point is worked out in world space from where the circle
    // is at this moment.
    if (*spot != teamup::kNoSpot) {
        vec = viTriDung[static_cast<std::size_t>(*spot)];
        member.choDung = transform().position() + vec;
    }
    return true;
}

bool TeamUp_Circle::RemoveMember(TeamUp_Member& member) {
    if (!roster_.Leave(member.memberId)) return false;
    member.soThuTuTrongVong = -1;
    return true;
}

engine::Vec3 TeamUp_Circle::SpotPosition(int spot) const {
    // A member without a spot, or a number past the end, gets the circle's middle.
    if (spot < 0 || spot >= static_cast<int>(viTriDung.size())) return transform().position();
    return transform().position() + viTriDung[static_cast<std::size_t>(spot)];
}

void TeamUp_Circle::Start() {
    if (engine::MeshRenderer* s = sprite.Get()) s->SetColor(color);
    if (engine::MeshRenderer* r = ring.Get()) {
        // Halfway to white: a channel of 0.2 becomes 0.6.
        r->SetColor({color.r * 0.5f + 0.5f, color.g * 0.5f + 0.5f, color.b * 0.5f + 0.5f, 1.0f});
    }
    if (engine::TextMesh3D* text = textCircle.Get()) text->gameObject().SetActive(false);
    ShowPlaces();
}

void TeamUp_Circle::ShowPlaces() {
    const int left = roster_.left();
    // The text is rewritten only when the count changes; the starting value of -1000 makes the
    // first call write it.
    if (left == shownLeft_) return;
    shownLeft_ = left;
    if (engine::TextMesh3D* text = textCircle.Get()) text->SetText(teamup::PlacesText(left));
}

void TeamUp_Circle::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    if (!startToScaleSmall && age_ >= introSeconds) startToScaleSmall = true;
    if (!textShown_ && age_ >= textDelaySeconds) {
        textShown_ = true;
        if (engine::TextMesh3D* text = textCircle.Get()) text->gameObject().SetActive(true);
    }
    if (engine::GameObject* b = body.Get()) {
        const engine::Vec3 target = kWaveSize * scaleStat;
        if (startToScaleSmall) {
            b->transform().SetLocalScale(
                engine::MoveTowards(b->transform().localScale(), target, scaleSpeed * dt));
        } else {
            // The sine term runs from 0 to 1, so the factor swings between 1.0 and 1.12: at
            // scaleStat 1 the width goes from 1.6 to 1.792 and back.
            const float pulse =
                1.0f + kIntroPulse * (0.5f + 0.5f * std::sin(age_ * kIntroPulseHz * 6.2832f));
            b->transform().SetLocalScale({target.x * pulse, 1.0f, target.z * pulse});
        }
    }
    transform().SetPosition(
        engine::MoveTowards(transform().position(), posToMove, driftSpeed * dt));
}

void TeamUp_Circle::LateUpdate() {
    // After everyone's Update: the number shown is this frame's.
    ShowPlaces();
}

}  // namespace game

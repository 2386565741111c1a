#pragma once
// One coloured circle of a team-up wave: it drifts to its destination, plays its intro, eases to
// the wave's size, shows the places it has left and keeps who holds a place in it. Contestants
// decide when they join or leave; the circle accepts or refuses and keeps the count.
//
// The object: the root moves (never scaled); child 0 "Sprite" is the coloured disc and child 1
// "Ring" its pale rim, both under "Body", which takes the wave's size; "Places" is the text.

#include <vector>

#include "minigames/team_up/team_up_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class TextMesh3D;
class MeshRenderer;
}  // namespace engine

namespace game {

class TeamUp_Member;

class TeamUp_Circle : public engine::Behaviour {
  public:
    engine::Vec3 posToMove{0, 0, 0};
    engine::Vec4 color{1, 1, 1, 1};
    engine::Vec4 material{1, 1, 1, 1};  // the colour its members show
    std::vector<engine::Vec3> viTriDung;
    engine::Vec3 vec{0, 0, 0};
    bool startToScaleSmall = false;

    // --- set by the manager before the circle starts
    int numPerCircle = 0;
    float scaleStat = 1.0f;
    float driftSpeed = 1.0f;
    float introSeconds = 3.0f;
    float textDelaySeconds = 4.0f;
    float scaleSpeed = 1.0f;
    float spotRadius = 0.39f;

    // --- parts
    engine::Ref<engine::GameObject> body;  // scaled to the wave's size
    engine::Ref<engine::MeshRenderer> sprite;
    engine::Ref<engine::MeshRenderer> ring;
    engine::Ref<engine::TextMesh3D> textCircle;

    int currentTeamCount() const { return roster_.count(); }
    int placesLeft() const { return roster_.left(); }
    bool full() const { return roster_.full(); }
    bool HasMember(const TeamUp_Member& member) const;
    const teamup::CircleRoster& roster() const { return roster_; }

    // Takes `member` in when there is room: a bot gets the lowest free spot (its standing
    // point, `choDung`), the player none. False when full or already a member.
    bool AddMemberToTeam(TeamUp_Member& member);
    // Lets `member` out if it holds a place here (false otherwise; nothing changes).
    bool RemoveMember(TeamUp_Member& member);
    // The standing point of spot `i` now.
    engine::Vec3 SpotPosition(int spot) const;

    void Setup(int places, float scale);
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ShowPlaces();
    teamup::CircleRoster roster_;
    float age_ = 0.0f;
    int shownLeft_ = -1000;
    bool textShown_ = false;
};

}  // namespace game

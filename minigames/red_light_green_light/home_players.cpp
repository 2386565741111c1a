#include "minigames/red_light_green_light/home_players.h"

#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "platform/anim/animator.h"

namespace game {
namespace {

// Sets a bool the controller knows; the home figures share the contestants' controller, which
// may lack some of the states.
void SetIfKnown(engine::Animator& animator, const char* name, bool value) {
    if (animator.HasParameter(name)) animator.SetBool(name, value);
}

int MatchDollTurn() {
    const RedLightGreenLight* match = RedLightGreenLight::ins.Get();
    const Doll* doll = match != nullptr ? match->doll.Get() : nullptr;
    return doll != nullptr ? doll->turn : 0;
}

}  // namespace

void MyPlayer_Home::Start() {
    idChar = 0;
    ReloadAnimation();
}

void MyPlayer_Home::ReloadAnimation() {
    if (ani == ani_Apply) return;
    // A figure that has not run yet keeps its start stance instead of posing.
    if (ani_Apply == Ani_State::Idle_InGame && ani == Ani_State::Pose_InGame) {
        ani = Ani_State::Idle_InGame;
        return;
    }
    ani_Apply = ani;
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    struct Flag {
        const char* name;
        Ani_State state;
    };
    static constexpr Flag kFlags[] = {
        {"Idle", Ani_State::Idle},
        {"Run", Ani_State::Run},
        {"Dead", Ani_State::Dead},
        {"Win", Ani_State::Win},
        {"Dance", Ani_State::Dance},
        {"Attack", Ani_State::Attack},
        {"Ulti", Ani_State::Ulti},
        {"Walk_Up", Ani_State::Walk_Up},
        {"Idle_InGame", Ani_State::Idle_InGame},
    };
    for (const Flag& f : kFlags)
        SetIfKnown(*a, f.name, ani_Apply == f.state);
    if (a->HasParameter("Pose_InGame")) {
        a->SetInteger("Pose_InGame",
                      ani_Apply == Ani_State::Pose_InGame ? PoseNumber(MatchDollTurn()) : 0);
    }
    // The home stage may have left a home pose on the figure; the mood replaces it.
    if (a->HasParameter("Pose_InHome")) a->SetInteger("Pose_InHome", 0);
}

void AIPlayer_Home::Start() {
    idChar = 1;
    ReloadAnimation();
}

void AIPlayer_Home::ReloadAnimation() {
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    a->SetInteger("Pose_InHome", idPose);
}

void PlayDefaultAnim::OnEnable() {
    if (engine::Animator* a = anim.Get(); a != nullptr && !animDefault.empty())
        a->Play(animDefault);
}

}  // namespace game

/*
 * Moves the contestants, plays out their shoves and keeps their places in the circles. A shove is
 * a timed state machine shared by player and bots: windup, landing, then either lying down and
 * standing up or a short recovery. TickSequence drives it from Update, and OnSequenceEnd hands
 * control back to walking. The player walks by joystick and scans for a circle in reach, while a
 * bot steers a nav agent toward its target circle; both join through AddMemberToTeam. hasTeam and
 * joinedCircle must change together with the circle's roster. The manager's wave flags gate
 * walking and punching.
 */
#include "minigames/team_up/team_up_contestants.h"

#include <algorithm>
#include <cmath>

#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_game.h"
#include "minigames/team_up/team_up_joystick.h"
#include "minigames/team_up/team_up_settings.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "shell/core/sound.h"

namespace game {
namespace {

const TeamUpSettings& DefaultSettings() {
    static const TeamUpSettings defaults;
    return defaults;
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

engine::Vec3 FlatDirection(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d{to.x - from.x, 0.0f, to.z - from.z};
    const float length = glm::length(d);
    // Two points in the same place have no direction; forward stands in, so callers get a unit
    // vector instead of a division by zero.
    return length > 1e-5f ? d / length : engine::Vector3::forward;
}

TeamUp_GameManager* Manager() {
    return TeamUp_GameManager::instance.Get();
}

engine::Vec4 NeutralMaterial() {
    const TeamUp_GameManager* gm = Manager();
    return gm != nullptr ? gm->materials[0] : engine::Vec4{0.55f, 0.55f, 0.58f, 1};
}

TeamUp_Member* MemberOf(engine::Collider& other) {
    return other.gameObject().GetComponent<TeamUp_Member>();
}

}  // namespace

// --- TeamUp_Member

void TeamUp_Member::SetBodyMaterial(engine::Vec4 color, bool holdsPlace) {
    engine::MeshRenderer* marker = than.Get();
    if (marker == nullptr) return;
    marker->SetColor(color);
    // Bots show a marker only while they hold a place; the player's always shows who it is.
    const bool shown = holdsPlace || IsPlayer();
    if (marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
}

// Sets the sliding speed afresh instead of adding to it, so a second shove replaces the first.
// Only the heading of the direction counts: {3, 0, 4} becomes {0.6, 0, 0.8} before the force is
// applied. A direction with no flat part leaves the current slide as it is.
void TeamUp_Member::Knock(engine::Vec3 direction, float force) {
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    direction.y = 0.0f;
    const float length = glm::length(direction);
    if (length < 1e-5f) return;
    knock_ = direction / length * force * s.pushSpeedPerForce;
}

void TeamUp_Member::Slide(float dt) {
    if (knock_.x == 0.0f && knock_.z == 0.0f) return;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    engine::Vec3 p = transform().position() + knock_ * dt;
    p.x = std::clamp(p.x, s.arenaMin.x, s.arenaMax.x);
    // The arena bounds are two-dimensional: their y is the world's z.
    p.z = std::clamp(p.z, s.arenaMin.y, s.arenaMax.y);
    transform().SetPosition(p);
    // Dividing by 1 + drag x dt slows the slide without ever reversing it, even on a long frame: a
    // drag of 4 over 0.25 s halves the speed.
    knock_ *= 1.0f / (1.0f + s.pushDrag * dt);
    // The damping alone never reaches zero, and the early return above tests for exactly zero.
    if (glm::length(knock_) < 0.02f) knock_ = {0, 0, 0};
}

void TeamUp_Member::PlayState(const char* state, bool fromStart) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    const bool run = std::string_view(state) == "Run";
    a->SetBool("isRun", run);
    if (fromStart) {
        a->PlayFromStart(state);
    } else {
        a->Play(state);
    }
}

void TeamUp_Member::TurnToward(engine::Vec3 direction, float maxRadians) {
    direction.y = 0.0f;
    if (glm::length(direction) < 1e-5f) return;
    // For the player only the model turns. TeamUp_PlayerControl reads the root's axes to turn
    // joystick values into a direction, so turning the root would turn the controls with it.
    engine::GameObject* figure = IsPlayer() ? model.Get() : &gameObject();
    if (figure == nullptr) return;
    const engine::Quat want = engine::LookRotation(glm::normalize(direction));
    figure->transform().SetRotation(
        engine::RotateTowards(figure->transform().rotation(), want, glm::degrees(maxRadians)));
}

void TeamUp_Member::LeaveJoinedCircle() {
    if (!hasTeam) return;
    // The circle may already be gone; the member's own flags are cleared all the same.
    if (TeamUp_Circle* circle = joinedCircle.Get()) circle->RemoveMember(*this);
    hasTeam = false;
    joinedCircle.Reset();
    SetBodyMaterial(NeutralMaterial(), false);
}

// Drops the sequence without running OnSequenceEnd, so the animation and a bot's nav agent are
// left as they are.
void TeamUp_Member::ResetActions() {
    sequence_ = {};
    isPushing = false;
    biNga = false;
    knock_ = {0, 0, 0};
}

void TeamUp_Member::BeginPunch(TeamUp_Member* target, engine::Vec3 direction) {
    // The fall is decided here, at the start of the windup, and only for a target holding a place.
    // The flag does nothing by itself: DownOrRecover reads it when the target's own sequence
    // reaches that point.
    if (target != nullptr && target->hasTeam) target->biNga = true;
    sequence_ = {};
    sequence_.phase = Phase::Windup;
    sequence_.left = settings != nullptr ? settings->punchWindup : 0.44f;
    sequence_.punch = target != nullptr;
    sequence_.target = engine::Ref<TeamUp_Member>(target);
    sequence_.direction = direction;
    isPushing = true;
    isRun = false;
    PlayState("Punch");
    choDam = transform().position() + direction * 0.3f;
    if (SoundObject* sound = soundPunch.Get()) sound->PlaySound(0);
}

// Skips the windup and goes straight to lying down or recovering. isPushing is set although nobody
// is pushed, because it is what blocks walking and new punches until the sequence ends.
void TeamUp_Member::BeginFall() {
    sequence_ = {};
    isPushing = true;
    isRun = false;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    DownOrRecover(s);
}

// The end of a push or a fall: a member knocked over (`biNga`) lies down, any other recovers.
void TeamUp_Member::DownOrRecover(const TeamUpSettings& s) {
    if (biNga) {
        PlayState("Die");
        sequence_.phase = Phase::Down;
        sequence_.left = s.downSeconds;
    } else {
        sequence_.phase = Phase::Recover;
        sequence_.left = s.punchRecover;
    }
}

void TeamUp_Member::OnPushLands(TeamUp_Member* target, engine::Vec3 direction) {
    if (target == nullptr) return;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    // Whether the target holds a place is read at the landing, not when the punch began, so one
    // who left during the windup gets the weak push.
    target->Knock(direction, target->hasTeam ? s.strongPush : s.weakPush);
}

void TeamUp_Member::AfterWindup() {
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    if (!sequence_.punch) {
        // A punch in the air: straight back to running.
        sequence_.phase = Phase::None;
        isPushing = false;
        PlayState("Run", false);
        OnSequenceEnd();
        return;
    }
    // The target may have been destroyed during the windup; OnPushLands then does nothing and the
    // puncher still goes through its ending.
    OnPushLands(sequence_.target.Get(), sequence_.direction);
    DownOrRecover(s);
}

bool TeamUp_Member::TickSequence(float dt) {
    if (sequence_.phase == Phase::None) return false;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    if (sequence_.phase == Phase::Windup) {
        TurnToward(sequence_.direction, s.turnRadiansPerSecond * dt);
    }
    sequence_.left -= dt;
    if (sequence_.left > 0.0f) return true;
    switch (sequence_.phase) {
        case Phase::Windup:
            AfterWindup();
            break;
        case Phase::Down:
            PlayState("StandUp");
            sequence_.phase = Phase::StandUp;
            sequence_.left = s.standUpSeconds;
            break;
        case Phase::Recover:
        case Phase::StandUp:
            sequence_.phase = Phase::None;
            isPushing = false;
            biNga = false;
            PlayState("Run", false);
            // Runs last for two reasons: the player's version replaces the Run state just played
            // with Idle when it is standing, and the bot's version still reads sequence_.target,
            // so sequence_ must not be cleared before it.
            OnSequenceEnd();
            break;
        case Phase::None:
            break;
    }
    return sequence_.phase != Phase::None;
}

// --- TeamUp_Player

void TeamUp_Player::Awake() {
    instance = engine::Ref<TeamUp_Player>(this);
}

void TeamUp_Player::OnDestroy() {
    // Clears the shared reference only if it still points here, so a newer player that has already
    // registered is kept.
    if (instance.Get() == this) instance.Reset();
}

bool TeamUp_Player::JoinTeam(TeamUp_Circle& circle) {
    // The order matters: a player who already has a place is turned away before the circle is
    // asked, so it can never be entered in two rosters.
    if (hasTeam || !circle.AddMemberToTeam(*this)) return false;
    hasTeam = true;
    joinedCircle = engine::Ref<TeamUp_Circle>(circle);
    SetBodyMaterial(circle.material, true);
    if (SoundObject* sound = soundJoin.Get()) sound->PlaySound(0);
    return true;
}

void TeamUp_Player::PlayerOutTeam() {
    LeaveJoinedCircle();
}

// Despite the name, this takes the first circle in list order that is within reach, not the
// nearest. closestCircle is set even when the circle is full and refuses the player, and bots read
// it to choose their target. Update calls it each frame, so a refused player gets in once a place
// comes free.
void TeamUp_Player::FindClosestCircle() {
    TeamUp_GameManager* gm = Manager();
    if (gm == nullptr || gm->Circle(0) == nullptr) return;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    const engine::Vec3 at = transform().position();
    for (const auto& ref : gm->circles) {
        TeamUp_Circle* circle = ref.Get();
        if (circle == nullptr) continue;
        if (FlatDistance(at, circle->transform().position()) <= gm->scaleStat * s.playerJoinReach) {
            closestCircle = ref;
            JoinTeam(*circle);
            return;
        }
    }
}

void TeamUp_Player::FindClosestBot() {
    const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    if (spawner == nullptr) return;
    float best = 1e9f;
    for (const auto& ref : spawner->alivePlayer) {
        TeamUp_Member* m = ref.Get();
        if (m == nullptr || m == this) continue;
        const float d = FlatDistance(m->transform().position(), transform().position());
        if (d < best) {
            best = d;
            otherObject = ref;
        }
    }
}

void TeamUp_Player::Onclick_btnAttack() {
    const TeamUp_GameManager* gm = Manager();
    // Punches are accepted only while a wave is being played and the player is still in the game.
    if (gm == nullptr || !gm->isStartGame || gm->isWaitToChangeWave || !gm->playerAlive) return;
    if (isPushing) return;
    TeamUp_Member* other = otherObject.Get();
    if (other != nullptr && other->body && other->body->enabled()) {
        const engine::Vec3 direction =
            FlatDirection(transform().position(), other->transform().position());
        BeginPunch(other, direction);
        // The bot hits back at once unless it is already in a sequence. This is also what lets it
        // fall: BeginPunch has marked a bot holding a place as biNga, and the end of its own punch
        // then lays it down.
        if (auto* bot = dynamic_cast<TeamUp_Bot*>(other)) bot->PunchPlayer();
        return;
    }
    BeginPunch(nullptr, model ? model->transform().forward() : engine::Vector3::forward);
}

void TeamUp_Player::PlayerFalls() {
    // A fall that comes during the player's own punch shows in that punch's ending instead.
    if (sequence_.phase != Phase::None) return;
    BeginFall();
}

void TeamUp_Player::OnPushLands(TeamUp_Member* target, engine::Vec3 direction) {
    TeamUp_Member::OnPushLands(target, direction);
}

void TeamUp_Player::OnSequenceEnd() {
    // TickSequence has just played Run, so a player who is not walking has to be faded back to
    // Idle.
    if (engine::Animator* a = animator.Get()) {
        a->SetBool("isRun", isRun);
        if (!isRun) a->CrossFade("Idle", 0.15f);
    }
}

void TeamUp_Player::Update() {
    const float dt = engine::Time::deltaTime();
    // The sequence and the slide run before the wave checks, so a punch or shove under way still
    // finishes between waves. The position is read after the slide, so being shoved out of a
    // circle counts in the same frame.
    TickSequence(dt);
    Slide(dt);
    TeamUp_GameManager* gm = Manager();
    if (gm == nullptr || gm->isWaitToChangeWave || !gm->playerAlive) return;
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    const engine::Vec3 at = transform().position();
    if (hasTeam) {
        const TeamUp_Circle* joined = joinedCircle.Get();
        if (joined == nullptr ||
            FlatDistance(at, joined->transform().position()) > gm->scaleStat * s.playerLeaveReach) {
            PlayerOutTeam();
        }
    }
    // The last circle is remembered until the player is clearly away from it, since bots follow
    // it.
    if (const TeamUp_Circle* closest = closestCircle.Get();
        closest != nullptr && !hasTeam &&
        FlatDistance(at, closest->transform().position()) > gm->scaleStat * s.playerLeaveReach) {
        closestCircle.Reset();
    }
    if (engine::Animator* a = animator.Get(); a != nullptr && !isPushing) {
        if (a->GetBool("isRun") != isRun) {
            a->SetBool("isRun", isRun);
            if (!isRun) a->CrossFade("Idle", 0.15f);
        }
    }
    FindClosestCircle();
}

void TeamUp_Player::OnTriggerEnter(engine::Collider& other) {
    if (TeamUp_Member* m = MemberOf(other); m != nullptr && m != this) {
        // The latest contestant to come into touch becomes the target of the next punch.
        otherObject = engine::Ref<TeamUp_Member>(m);
    }
}

void TeamUp_Player::OnTriggerExit(engine::Collider& other) {
    // Only the current target is cleared: if A enters, then B, and A leaves, B stays the target.
    if (TeamUp_Member* m = MemberOf(other); m != nullptr && otherObject.Get() == m) {
        otherObject.Reset();
    }
}

// --- TeamUp_Bot

void TeamUp_Bot::Start() {
    PickRandomTarget();
    PlayState("Idle");
}

void TeamUp_Bot::PickRandomTarget() {
    const TeamUp_GameManager* gm = Manager();
    if (gm == nullptr || gm->numOfCircle <= 0) return;
    // When the slot holds no circle the target stays as it was; an empty one is tried again on the
    // next Update.
    if (TeamUp_Circle* c = gm->Circle(engine::Random::Global().Range(0, gm->numOfCircle))) {
        target = engine::Ref<TeamUp_Circle>(c);
    }
}

void TeamUp_Bot::FindOtherTeam() {
    const TeamUp_Player* player = TeamUp_Player::instance.Get();
    if (engine::Random::Global().Chance(0.8f)) {
        // Four times in five the bot goes where the player is or last was. That reference may be
        // empty, and Update then picks a random circle.
        target = player != nullptr ? player->closestCircle : engine::Ref<TeamUp_Circle>();
    } else {
        target.Reset();
        PickRandomTarget();
    }
}

void TeamUp_Bot::BotOutTeam() {
    if (!hasTeam) return;
    LeaveJoinedCircle();
    isRun = true;
}

void TeamUp_Bot::Steer(engine::Vec3 to) {
    engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr || !a->enabled()) return;
    // Set even when the destination is unchanged, because Update stops the agent between waves.
    a->isStopped = false;
    // Skips path requests for tiny moves. The comparison is with the last accepted destination, so
    // slow drift adds up: steps of 0.004 trigger a request on the third, at 0.012. A refused
    // request is not recorded and is tried again on the next call.
    if (FlatDistance(to, lastDestination_) < 0.01f) return;
    if (a->SetDestination(to)) lastDestination_ = to;
}

// A bot shoves the player only when the player holds a place and the bot does not. Another bot is
// left alone while its target circle still has room; otherwise the shove happens when exactly one
// of the two holds a place, whichever it is. The cast relies on every member that is not the
// player being a TeamUp_Bot.
bool TeamUp_Bot::WouldPush(const TeamUp_Member& other) const {
    const bool mine = hasTeam;
    const bool theirs = other.hasTeam;
    if (other.IsPlayer()) {
        if (!theirs) return false;
        if (mine) return false;
        return true;
    }
    const auto& bot = static_cast<const TeamUp_Bot&>(other);
    if (const TeamUp_Circle* aim = bot.target.Get(); aim != nullptr && !aim->full()) return false;
    return mine != theirs;
}

void TeamUp_Bot::OnTriggerEnter(engine::Collider& other) {
    if (isPushing) return;
    TeamUp_Member* m = MemberOf(other);
    if (m == nullptr || m == this) return;
    otherContestant = engine::Ref<TeamUp_Member>(m);
    const TeamUp_GameManager* gm = Manager();
    if (gm == nullptr || !gm->isStartGame || gm->isWaitToChangeWave || gm->changeWave) return;
    if (m->IsPlayer() && !gm->playerAlive) return;
    if (!WouldPush(*m) || !m->body) return;
    BeginPunch(m, FlatDirection(transform().position(), m->transform().position()));
    push = true;
    // Navigation is off for the whole sequence, so the agent does not walk the bot along during
    // its punch; OnSequenceEnd switches it on again.
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

void TeamUp_Bot::PunchPlayer() {
    if (isPushing) return;
    TeamUp_Player* player = TeamUp_Player::instance.Get();
    if (player == nullptr) return;
    BeginPunch(player, FlatDirection(transform().position(), player->transform().position()));
    push = true;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

void TeamUp_Bot::OnPushLands(TeamUp_Member* pushed, engine::Vec3 direction) {
    if (pushed == nullptr) return;
    const bool heldPlace = pushed->hasTeam;
    TeamUp_Member::OnPushLands(pushed, direction);
    // The player falls only if it held a place at the landing. Whether it lies down depends on
    // biNga from the start of the windup, so a player who took the place since then only goes
    // through the short recovery.
    if (heldPlace && pushed->IsPlayer()) static_cast<TeamUp_Player*>(pushed)->PlayerFalls();
}

void TeamUp_Bot::OnSequenceEnd() {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
    // An impossible last destination makes the next Steer send a fresh path request to the agent
    // just switched on.
    lastDestination_ = {1e9f, 0, 0};
    isRun = true;
    // After a shove the bot heads for the circle of the one it pushed, where a place may have come
    // free. A fall has no target and keeps the old one.
    if (TeamUp_Member* pushed = sequence_.target.Get()) {
        if (pushed->IsPlayer()) {
            target = static_cast<TeamUp_Player*>(pushed)->closestCircle;
        } else {
            target = static_cast<TeamUp_Bot*>(pushed)->target;
        }
    }
    pushCooldown_ = settings != nullptr ? settings->botPushCooldown : 1.5f;
}

void TeamUp_Bot::Update() {
    const float dt = engine::Time::deltaTime();
    TickSequence(dt);
    Slide(dt);
    // push stays set from the start of a punch until the cooldown after it has run out. It does
    // not stop new punches; it makes a bot refused by a full circle wait there instead of looking
    // elsewhere.
    if (push && !isPushing && pushCooldown_ > 0.0f) {
        pushCooldown_ -= dt;
        if (pushCooldown_ <= 0.0f) push = false;
    }
    TeamUp_GameManager* gm = Manager();
    if (gm == nullptr) return;
    if (gm->isWaitToChangeWave) {
        // Between waves the contestants stand still.
        if (engine::NavMeshAgent* a = agent.Get(); a != nullptr && a->enabled())
            a->isStopped = true;
        return;
    }
    const TeamUpSettings& s = settings != nullptr ? *settings : DefaultSettings();
    const engine::Vec3 at = transform().position();
    if (!target) PickRandomTarget();
    if (hasTeam) {
        const TeamUp_Circle* joined = joinedCircle.Get();
        if (joined == nullptr ||
            FlatDistance(at, joined->transform().position()) > gm->scaleStat * s.botLeaveReach) {
            BotOutTeam();
        }
    }
    TeamUp_Circle* aim = target.Get();
    if (gm->isStartGame) {
        if (engine::Animator* a = animator.Get(); a != nullptr && !isPushing) {
            if (a->GetBool("isRun") != isRun) {
                a->SetBool("isRun", isRun);
                if (!isRun) a->CrossFade("Idle", 0.15f);
            }
        }
        // A member walks to its own standing point, any other bot to the middle of its target
        // circle, which may still be drifting.
        if (hasTeam) {
            Steer(choDung);
        } else if (aim != nullptr) {
            Steer(aim->transform().position());
        }
    }
    if (hasTeam) {
        if (FlatDistance(at, choDung) <= s.botArriveDistance) isRun = false;
        return;
    }
    if (!starting) {
        isRun = true;
        starting = true;
    }
    if (aim != nullptr &&
        FlatDistance(at, aim->transform().position()) <= gm->scaleStat * s.botJoinReach) {
        if (aim->AddMemberToTeam(*this)) {
            hasTeam = true;
            joinedCircle = engine::Ref<TeamUp_Circle>(aim);
            SetBodyMaterial(aim->material, true);
            return;
        }
        // Reached when the circle is full. A bot that has just punched waits here for the place it
        // may have opened. Otherwise it changes target at once or, half the time, on the next
        // refusal, so bots refused together do not all turn away in the same frame.
        if (push) return;
        if (!pushed && engine::Random::Global().Chance(0.5f)) {
            pushed = true;
            return;
        }
        FindOtherTeam();
        pushed = false;
        return;
    }
    isRun = true;
}

// --- TeamUp_SpawnPlayer

std::array<int, 36> TeamUp_SpawnPlayer::DrawLocations(int count, int locationCount,
                                                      int playerLocation) {
    std::array<int, 36> drawn{};
    drawn.fill(-1);
    // There can be no more draws than locations, or the loop below would search forever for an
    // unused one: 5 contestants on 3 locations give 3 draws, and the other entries stay -1.
    const int n = std::clamp(count, 0, std::min(locationCount, static_cast<int>(drawn.size())));
    if (n == 0) return drawn;
    // Entry 0 is the player's, placed first so that the bots draw around it.
    drawn[0] = std::clamp(playerLocation, 0, locationCount - 1);
    engine::Rng& rng = engine::Random::Global();
    for (int i = 1; i < n; ++i) {
        int at = 0;
        do {
            at = rng.Range(0, locationCount);
        } while (std::find(drawn.begin(), drawn.begin() + i, at) != drawn.begin() + i);
        drawn[static_cast<std::size_t>(i)] = at;
    }
    return drawn;
}

TeamUp_Bot* TeamUp_SpawnPlayer::Bot(int slot) const {
    // Slot 0 is the player's, so it gives null like a slot out of range.
    if (slot <= 0 || slot >= static_cast<int>(alivePlayer.size())) return nullptr;
    return dynamic_cast<TeamUp_Bot*>(alivePlayer[static_cast<std::size_t>(slot)].Get());
}

void TeamUp_SpawnPlayer::Awake() {
    instance = engine::Ref<TeamUp_SpawnPlayer>(this);
}

void TeamUp_SpawnPlayer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// --- TeamUp_PlayerControl

void TeamUp_PlayerControl::Update() {
    const TeamUp_GameManager* gm = Manager();
    TeamUp_Player* player = gameObject().GetComponent<TeamUp_Player>();
    const TeamUp_JoyStick2* stick = joystick.Get();
    if (gm == nullptr || player == nullptr || stick == nullptr) return;
    if (!gm->isStartGame || gm->changeWave || gm->isWaitToChangeWave || !gm->playerAlive) return;
    if (player->isPushing || player->biNga) return;
    const engine::Vec2 value{stick->Horizontal(), stick->Vertical()};
    engine::Vec3 direction = transform().right() * value.x + transform().forward() * value.y;
    direction.y = 0.0f;
    const float length = glm::length(direction);
    // Set before the return, so letting go of the stick also tells the player's Update to fade to
    // Idle.
    player->isRun = length > 1e-4f;
    if (!player->isRun) return;
    // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) becomes (0.6, 0.8)
    // and walks at full moveSpeed.
    direction /= length;
    engine::Vec3 p = transform().position() + direction * moveSpeed * engine::Time::deltaTime();
    p.x = std::clamp(p.x, arenaMin.x, arenaMax.x);
    p.z = std::clamp(p.z, arenaMin.y, arenaMax.y);
    transform().SetPosition(p);
    huongQuayMat = direction;
    if (engine::GameObject* figure = player->model.Get()) {
        figure->transform().SetRotation(engine::LookRotation(huongQuayMat));
    }
}

// --- TeamUp_CameraFollow

void TeamUp_CameraFollow::LateUpdate() {
    const TeamUp_GameManager* gm = Manager();
    const TeamUp_Player* player = TeamUp_Player::instance.Get();
    if (gm == nullptr) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 at = transform().position();
    if (gm->isWaitToChangeWave) {
        // Covers a share of the remaining way each frame, so it slows on arrival: a blend of 2
        // over 0.05 s covers a tenth. Following the player below uses a fixed top speed instead.
        transform().SetPosition(engine::Lerp(at, waitPosition, blend * dt));
        return;
    }
    if (!gm->playerAlive || player == nullptr) return;
    const engine::Vec3 want = player->transform().position() + offset;
    transform().SetPosition(engine::MoveTowards(at, want, speed * dt));
}

// --- TeamUp_DanhDau

void TeamUp_DanhDau::LateUpdate() {
    // Undone each frame after the Updates have turned the contestants, so the marker keeps its
    // world orientation whatever its parent does.
    transform().SetRotation(engine::kIdentityRotation);
}

}  // namespace game

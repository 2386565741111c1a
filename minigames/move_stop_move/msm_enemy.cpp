/*
 * Runs each bot through a repeating round: walk to a target, stop, wait, then attack or give up
 * and start over. FixedUpdate drives it, stepping the countdowns first, then the walking, then the
 * choice to attack, so leave given by a countdown can be used in the same step. Reload opens a
 * round and StopAllSequences cancels the countdowns. The wanted animation is kept in ani, and
 * LateUpdate passes changes on while the bot lives. The game manager's list decides who counts as
 * alive. A separate behaviour keeps a floor marker pointing from the player to one bot.
 */
#include "minigames/move_stop_move/msm_enemy.h"

#include <algorithm>
#include <array>

#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace game {

using engine::Vec3;

int MsmContestantLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("Contestant");
    return layer;
}

namespace {

// Contestants within `radius` of `centre`, found by the physics broadphase (creation order:
// the player first, then the bots in spawn order, as in the alive list). Dead bodies have
// their colliders off and are not found.
std::span<engine::Collider*> Near(Vec3 centre, float radius) {
    // One buffer serves every call, so a returned span holds good only until the next call of
    // Near. Finish the loop over it before searching again. At most 64 colliders are reported.
    static std::array<engine::Collider*, 64> found;
    const int n = engine::Physics::OverlapSphereNonAlloc(
        centre, radius, found, 1u << MsmContestantLayer(), engine::QueryTriggerInteraction::Ignore);
    return {found.data(), static_cast<std::size_t>(n)};
}

// Height is ignored, so contestants standing at different levels are compared by their ground
// distance alone.
float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec3{a.x - b.x, 0.0f, a.z - b.z});
}

}  // namespace

bool Move_EnemyController::Melee() const {
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    return m != nullptr && m->modeId != 0;
}

// SpawnBullet's caller hides the holder after a throw and reshowTimer_ shows it again, so this
// also tells whether the weapon is back in hand.
bool Move_EnemyController::IsHoldingWeapon() const {
    const engine::GameObject* holder = transWeapon.Get();
    return holder != nullptr && holder->activeSelf();
}

// FixedUpdate calls this on every step; the comparison keeps it from enabling an agent that is
// already enabled.
void Move_EnemyController::SetAgent(bool on) {
    engine::NavMeshAgent* agent = thisAgent.Get();
    if (agent != nullptr && agent->enabled() != on) agent->SetEnabled(on);
}

// Hides whatever the holder carried, rolls a new size and builds the held copy with the position
// and rotation of the holder's first child. A negative weap stops after the roll, leaving the hand
// empty and _curWeapon and knife as they were.
void Move_EnemyController::SetWeapon(int weap, int weapThrow) {
    _weapon = weap;
    engine::GameObject* holder = transWeapon.Get();
    if (holder == nullptr) return;
    engine::Transform& h = holder->transform();
    for (engine::Transform* child : h.children())
        child->gameObject().SetActive(false);
    range = engine::Random::Range(0.25f, 1.0f);
    if (weap < 0) return;
    engine::GameObject* placement = h.childCount() > 0 ? &h.GetChild(0)->gameObject() : nullptr;
    engine::GameObject& copy = BuildMsmHeldWeapon(world(), h, weap, meleeReach);
    if (placement != nullptr)
        copy.transform().SetLocalPosition(placement->transform().localPosition());
    if (Melee()) {
        if (engine::NavMeshAgent* agent = thisAgent.Get()) {
            agent->speed = msm::BotMeleeSpeed(agent->speed, range);
        }
        // The rolled size shows on the weapon: a range of 0.5 gives a scale of 0.55, and the
        // limits 0.25 and 1 give 0.275 and 1.1.
        const float s = range * 1.1f;
        copy.transform().SetLocalScale({s, s, s});
    } else {
        copy.transform().SetLocalScale(placement != nullptr ? placement->transform().localScale()
                                                            : Vec3{1, 1, 1});
    }
    if (placement != nullptr) copy.transform().SetRotation(placement->transform().rotation());
    _curWeapon = engine::Ref<engine::GameObject>(copy);
    ActivateWeapon(false);
    knife = weapThrow;
}

// Switches the first child of the held weapon, not the weapon itself, which stays visible. In
// melee StepSequences turns that child on just for the 0.35 s of the swing.
void Move_EnemyController::ActivateWeapon(bool isEnable) {
    engine::GameObject* w = _curWeapon.Get();
    if (w == nullptr || w->transform().childCount() == 0) return;
    w->transform().GetChild(0)->gameObject().SetActive(isEnable);
}

// The target, the agent and the animation state are set by Reload before the object is made
// active.
void Move_EnemyController::Init(const Move_AI_Config& ai) {
    AILevel = ai;
    lstVictimOther.reserve(32);
    speed = ai.Speed;
    Reload();
    gameObject().SetActive(true);
}

// A target object is read afresh on each call, so a moving contestant is followed. Without one,
// the fixed wander point is used.
Vec3 Move_EnemyController::TargetPosition() const {
    const engine::GameObject* t = _target.Get();
    return t != nullptr ? t->transform().position() : _targetPoint;
}

// Opens a new round. A hunter heads for the player, other bots for a random point, or stay where
// they are when there is no manager. Clearing lstVictimOther gives contestants who were passed
// over another roll. The countdowns are not touched here, so a caller that interrupts a sequence
// must call StopAllSequences first.
void Move_EnemyController::Reload() {
    _hunting = false;
    _readyAttack = true;
    canAttack = false;
    Move_GameManager* m = Move_GameManager::Ins.Get();
    Move_PlayerController* player = Move_PlayerController::Ins.Get();
    if (playerHunter && player != nullptr) {
        _target = engine::Ref<engine::GameObject>(player->gameObject());
    } else {
        _target.Reset();
        _targetPoint = m != nullptr ? m->GetRandomPos() : transform().position();
    }
    const Vec3 t = TargetPosition();
    const Vec3 self = transform().position();
    // A target right on top of the bot gives no direction to look in, so the old facing is kept.
    if (FlatDistance(t, self) > 1e-3f) {
        transform().LookAt(Vec3{t.x, self.y, t.z});
        // An attack turns the body alone, not the root; this lines the two up again before
        // walking.
        if (engine::GameObject* body = tran_Rotate.Get())
            body->transform().SetLocalRotation({1, 0, 0, 0});
    }
    _isMove = true;
    lstVictimOther.clear();
    SetAgent(true);
    ani = Move_Ani_State::Idle;
    ReloadAnimation();
}

// reshowTimer_ is left running, so the holder of a living bot still comes back if its sequence is
// cancelled after a throw.
void Move_EnemyController::StopAllSequences() {
    MsmSwingPose(transWeapon ? &transWeapon->transform() : nullptr, -1.0f);
    huntTimer_.Stop();
    waitPhase_ = 0;
    waitTimer_.Stop();
    attackPhase_ = 0;
    attackTimer_.Stop();
    isPlayingAttackAnim = false;
}

bool Move_EnemyController::checkAngle(Vec3 target) const {
    return msm::InFrontCone(transform().position(), transform().forward(), target);
}

// Runs on walking steps and rolls for contestants in front of the bot. One that fails the roll is
// listed and not rolled for again until the next Reload; without the list, a fresh roll on each
// step would make almost any rate succeed soon. The first success ends the search.
void Move_EnemyController::CheckVictim() {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    Move_PlayerController* player = Move_PlayerController::Ins.Get();
    if (m == nullptr) return;
    const float radius = msm::BotSearchRadius(Melee(), range, AILevel.Ranger, playerHunter);
    const Vec3 self = transform().position();
    for (engine::Collider* c : Near(self, radius)) {
        engine::GameObject& o = c->gameObject();
        if (&o == &gameObject()) continue;
        const Vec3 at = o.transform().position();
        // The physics query can report a body that only touches the sphere, so the distance
        // between the positions is checked as well.
        if (!(FlatDistance(at, self) < radius) || !checkAngle(at)) continue;
        const engine::Ref<engine::GameObject> ref(o);
        if (std::find(lstVictimOther.begin(), lstVictimOther.end(), ref) != lstVictimOther.end()) {
            continue;
        }
        const bool isPlayer = player != nullptr && &o == &player->gameObject();
        // A dead player is passed over without being listed, so it can still be rolled for in the
        // same round once _isDead is cleared.
        if (isPlayer && player->_isDead) continue;
        const int rate = isPlayer ? AILevel.rate_MoveToPlayer : AILevel.rate_MoveToEnemy;
        // With a rate of 30, draws 0 to 29 succeed; a rate of 0 never does.
        if (engine::Random::Range(0, 100) < rate) {
            _hunting = true;
            _target = ref;
            // Each success would start one more hunting timer; the first to run out proceeds,
            // so only the earliest end is kept.
            const float wait =
                engine::Random::Range(AILevel.time_MoveToEnemy_Min, AILevel.time_MoveToEnemy_Max);
            // With 1.2 s left, a new wait of 0.8 s replaces it and one of 2 s is ignored.
            if (!huntTimer_.running() || wait < huntTimer_.left) huntTimer_.Start(wait);
            return;
        }
        lstVictimOther.push_back(ref);
    }
}

// Picks at random among contestants on all sides, without the front cone that CheckVictim applies.
// The result need not be the contestant that was hunted. Null means that nobody is in range.
engine::GameObject* Move_EnemyController::FindVictim() {
    Move_PlayerController* player = Move_PlayerController::Ins.Get();
    const float radius = AILevel.Ranger;
    const Vec3 self = transform().position();
    static std::array<engine::GameObject*, 80> pick;
    std::size_t n = 0;
    engine::GameObject* playerObject = nullptr;
    for (engine::Collider* c : Near(self, radius)) {
        engine::GameObject& o = c->gameObject();
        if (&o == &gameObject() || !(FlatDistance(o.transform().position(), self) < radius)) {
            continue;
        }
        const bool isPlayer = player != nullptr && &o == &player->gameObject();
        if (isPlayer && player->_isDead) continue;
        if (n < pick.size()) pick[n++] = &o;
        if (isPlayer) playerObject = &o;
    }
    // The player in range counts twice.
    if (playerObject != nullptr && n < pick.size()) pick[n++] = playerObject;
    if (n == 0) return nullptr;
    // With the player and two bots in range there are four entries, two of them the player's, so
    // the player is picked half of the time.
    return pick[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)))];
}

// Clearing _isMove ends the walk, and with it the calls to CheckVictim, until Reload sets it
// again.
void Move_EnemyController::StartWaiting() {
    _isMove = false;
    waitPhase_ = 1;
    waitTimer_.Start(
        engine::Random::Range(AILevel.time_DelayAttack_Min, AILevel.time_DelayAttack_Max));
}

// Clearing canAttack uses up the leave to attack, so one wait yields one attack. The wind-up is
// 0.15 s for a swing and 0.23 s for a throw.
void Move_EnemyController::StartAttack() {
    canAttack = false;
    isPlayingAttackAnim = true;
    ani = Move_Ani_State::Attack;
    attackPhase_ = 1;
    attackTimer_.Start(Melee() ? 0.15f : 0.23f);
}

void Move_EnemyController::StepSequences(float dt) {
    if (reshowTimer_.Tick(dt)) {
        if (engine::GameObject* holder = transWeapon.Get()) holder->SetActive(true);
    }
    if (huntTimer_.Tick(dt)) StartWaiting();
    if (waitTimer_.Tick(dt)) {
        // The end of the delay allows an attack. Unless isSlient is set, FixedUpdate acts on it
        // later in this same step and stops the second countdown; while isSlient is set, that
        // countdown runs out and reloads the bot.
        if (waitPhase_ == 1) {
            canAttack = true;
            waitPhase_ = 2;
            waitTimer_.Start(engine::Random::Range(AILevel.time_MoveEnemy_Idle_Min,
                                                   AILevel.time_MoveEnemy_Idle_Max));
        } else {
            waitPhase_ = 0;
            Reload();
        }
    }
    engine::Transform* holder = transWeapon ? &transWeapon->transform() : nullptr;
    const bool swinging = Melee() && attackPhase_ == 2;
    // Tick is also false for a countdown that is not running, so a bot with no attack under way
    // leaves here.
    if (!attackTimer_.Tick(dt)) {
        if (swinging) MsmSwingPose(holder, attackTimer_.left);
        return;
    }
    if (swinging) MsmSwingPose(holder, -1.0f);
    switch (attackPhase_) {
        case 1:
            if (Melee()) {
                ActivateWeapon(true);
                attackTimer_.Start(0.35f);
            } else {
                SpawnBullet();
                // Hiding the holder makes the weapon seem to leave the hand. It returns after 0.4
                // s, well before the next round.
                if (engine::GameObject* holder = transWeapon.Get()) holder->SetActive(false);
                reshowTimer_.Start(0.4f);
                attackTimer_.Start(0.26f);
            }
            attackPhase_ = 2;
            break;
        case 2:
            ActivateWeapon(false);
            ani = Move_Ani_State::Idle;
            attackPhase_ = 3;
            attackTimer_.Start(1.0f);
            break;
        case 3:
            // The animation flag drops here, but attackPhase_ stays nonzero through the rest, and
            // FixedUpdate starts no attack until it is 0.
            isPlayingAttackAnim = false;
            attackPhase_ = 4;
            attackTimer_.Start(0.5f);
            break;
        default:
            attackPhase_ = 0;
            Reload();
            break;
    }
}

// While the match is not playing, StepSequences is not reached, so the countdowns freeze and later
// go on from where they stopped.
void Move_EnemyController::FixedUpdate() {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    if (_isDead || m == nullptr || !m->isGamePlaying) {
        // On a dead bot this does not undo the death pose, because LateUpdate leaves the dead
        // alone.
        ani = Move_Ani_State::Idle;
        SetAgent(false);
        return;
    }
    SetAgent(true);
    StepSequences(engine::Time::fixedDeltaTime());
    if (_isDead) return;
    if (!canAttack && _isMove) {
        const Vec3 t = TargetPosition();
        if (FlatDistance(transform().position(), t) >= 0.5f) {
            ActivateWeapon(false);
            ani = Move_Ani_State::Run;
            // The destination is sent again on each walking step, since the target may be a
            // contestant on the move.
            if (engine::NavMeshAgent* agent = thisAgent.Get()) agent->SetDestination(t);
            if (!m->isSlient) CheckVictim();
        } else {
            ani = Move_Ani_State::Idle;
            if (waitPhase_ == 0) StartWaiting();
        }
    }
    if (m->isSlient || !canAttack || isPlayingAttackAnim || attackPhase_ != 0) return;
    if (ani == Move_Ani_State::Run) ani = Move_Ani_State::Idle;
    // Half of the time no search is made and the earlier victim, if there is one, is kept. A
    // search that finds nobody clears it.
    if (engine::Random::Range(0, 100) < 50) {
        engine::GameObject* found = FindVictim();
        victim = found != nullptr ? engine::Ref<engine::GameObject>(found)
                                  : engine::Ref<engine::GameObject>();
    }
    // A victim kept from an earlier search may have died since: a bot never throws at the dead.
    if (engine::GameObject* v = victim.Get()) {
        const bool dead = m->IndexOf(*v) < 0;
        if (dead) victim.Reset();
    }
    if (IsHoldingWeapon() && victim) {
        // This has to come before StartAttack, as it resets the attack phase and countdown that
        // StartAttack sets.
        StopAllSequences();
        SetAgent(false);
        if (engine::GameObject* body = tran_Rotate.Get()) {
            const Vec3 v = victim->transform().position();
            body->transform().LookAt(Vec3{v.x, body->transform().position().y, v.z});
            // LookAt may also tilt the body; only the yaw is kept so that it stays upright.
            const Vec3 e = body->transform().localEulerAngles();
            body->transform().SetLocalEulerAngles({0, e.y, 0});
        }
        StartAttack();
    } else {
        // With no victim or no weapon in hand, the remaining wait is dropped and a new round
        // begins at once.
        StopAllSequences();
        Reload();
    }
}

void Move_EnemyController::SpawnBullet() {
    Move_GameManager* m = Move_GameManager::Ins.Get();
    engine::GameObject* holder = transWeapon.Get();
    engine::GameObject* v = victim.Get();
    if (m == nullptr || holder == nullptr || knife < 0 || v == nullptr) return;
    if (m->IndexOf(*v) < 0) return;  // died during the wind-up
    Move_DamageEntity& p = m->TakeProjectile(knife);
    // The pose and both owner flags are written before OnMove, so the throw does not depend on how
    // the projectile was left.
    p.transform().SetPosition(holder->transform().position());
    p.transform().SetLocalEulerAngles({0, 0, 90});
    p.transform().SetLocalScale({1, 1, 1});
    p.playerWeapon = false;
    p.enemyWeapon = true;
    // The body was turned toward the victim, not the root, so its forward gives the direction of
    // the throw.
    const Vec3 facing = tran_Rotate ? tran_Rotate->transform().forward() : transform().forward();
    p.OnMove(gameObject(), transform().position(), v->transform().position(), facing);
}

// Returns true once per death, which lets the caller add effects without doubling them.
bool Move_EnemyController::SetDied() {
    if (_isDead) return false;
    StopAllSequences();
    ActivateWeapon(false);
    if (engine::AudioSource* die = Die.Get()) die->Play();
    ani = Move_Ani_State::Dead;
    _isDead = true;
    Move_GameManager* m = Move_GameManager::Ins.Get();
    // The bot leaves the list before CheckWin runs, so the check no longer counts it.
    if (m != nullptr) m->Remove(gameObject());
    if (engine::GameObject* marker = TargetImg.Get()) marker->SetActive(false);
    // Called directly because LateUpdate skips dead bots, so the Dead state would otherwise never
    // reach the animator.
    ReloadAnimation();
    if (m != nullptr) m->CheckWin();
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(false);
    SetAgent(false);
    return true;
}

void Move_EnemyController::Kill() {
    if (!_isDead) SetDied();
}

void Move_EnemyController::SpawnSplashBood(Vec3 position) {
    if (Move_GameManager* m = Move_GameManager::Ins.Get()) m->SpawnBlood(position, true);
}

// Writes the bools only when the state has changed. ani_Apply starts as None, so the first Idle is
// still applied.
void Move_EnemyController::ReloadAnimation() {
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    MsmApplyAnimationState(anim.Get(), ani);
}

void Move_EnemyController::LateUpdate() {
    if (!_isDead) ReloadAnimation();
}

// Dies on touching a collider tagged DieBox, unless it belongs to the bot's own weapon or body;
// without those two checks its own swing could kill it.
void Move_EnemyController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("DieBox") || _isDead) return;
    if (const engine::GameObject* own = _curWeapon.Get()) {
        if (o.transform().IsChildOf(own->transform())) return;
    }
    if (o.transform().IsChildOf(transform())) return;
    const Vec3 at = txt_back ? txt_back->transform().position() : transform().position();
    if (SetDied()) SpawnSplashBood(at);
}

void Move_TargetFollower::Init(Move_EnemyController& enemy, engine::Vec4 color) {
    for (const auto& part : {mat1, mat2}) {
        if (engine::GameObject* o = part.Get()) {
            if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->material().color = color;
        }
    }
    _e = engine::Ref<Move_EnemyController>(enemy);
    _target = engine::Ref<engine::GameObject>(enemy.gameObject());
    if (Move_PlayerController* p = Move_PlayerController::Ins.Get()) {
        _player = engine::Ref<engine::GameObject>(p->gameObject());
    }
    isFollowing = true;
}

// Removes its own object once the enemy is dead or gone, or the player is gone.
void Move_TargetFollower::Update() {
    if (!isFollowing) return;
    Move_EnemyController* e = _e.Get();
    const engine::GameObject* player = _player.Get();
    if (e == nullptr || e->_isDead || player == nullptr) {
        isFollowing = false;
        world().Destroy(gameObject());
        return;
    }
    const Vec3 from = player->transform().position();
    const Vec3 to = e->transform().position();
    const Vec3 d{to.x - from.x, 0, to.z - from.z};
    const float length = glm::length(d);
    // With the two at the same spot there is no direction and the division below would fail, so
    // the marker keeps its last pose.
    if (length < 1e-4f) return;
    // With the player at (0, 0, 0) and the enemy at (6, 0, 8) the length is 10 and the marker
    // lands at (1.8, 0, 2.4). Its height is the player's.
    transform().SetPosition(from + d / length * 3.0f);
    transform().LookAt(Vec3{to.x, transform().position().y, to.z});
}

}  // namespace game

/*
 * Moves bots around the arena toward random points and takes them through death. The manager
 * spawns them, lists them and switches them to running or dancing. While a bot lives, FixedUpdate
 * moves it and Update probes the ground ahead, drawing a new point when it sees a hole. Update and
 * the trigger handler only mark a bot dead; FixedUpdate then acts on that flag and plays out the
 * fall.
 */
#include "minigames/snowball_arena/sutdat_bots.h"

#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "shell/core/sound.h"

namespace game {
namespace {

// The caller keeps the last state started in shown, so FixedUpdate can ask for Run at every step
// without restarting the animation.
void PlayState(engine::Animator* animator, SutDatAni state, int& shown) {
    if (animator == nullptr || shown == static_cast<int>(state)) return;
    shown = static_cast<int>(state);
    animator->Play(SutDatStateName(state));
}

}  // namespace

void Sut_Dat_BotBehaviour::Awake() {
    // The controller comes first because DrawRandomPos reads the arena bounds from it and leaves
    // randomPos alone without one.
    if (!controller) controller = Sut_Dat_GameController::instance;
    DrawRandomPos();
}

void Sut_Dat_BotBehaviour::Start() {
    if (SoundObject* run = Audio_Run.Get()) run->gameObject().SetActive(false);
}

void Sut_Dat_BotBehaviour::DrawRandomPos() {
    const Sut_Dat_GameController* c = controller.Get();
    if (c == nullptr) return;
    engine::Rng& rng = engine::Random::Global();
    randomPos = {rng.Range(c->minX, c->maxX), transform().position().y,
                 rng.Range(c->minZ, c->maxZ)};
}

// The given point lasts until the bot comes within 0.5 of it or sees a hole; then a random one
// replaces it.
void Sut_Dat_BotBehaviour::MoveToRandomPos(engine::Vec3 position) {
    randomPos = position;
}

void Sut_Dat_BotBehaviour::Dance() {
    // This stops the running in FixedUpdate, but death is tested before it, so a dancing bot can
    // still be hit and fall.
    isWin = true;
    shownState_ = 0;
    PlayState(animator.Get(), SutDatAni::Dance_Win, shownState_);
    if (SoundObject* run = Audio_Run.Get()) run->gameObject().SetActive(false);
}

void Sut_Dat_BotBehaviour::StartFall() {
    // Once per death: the capsule stops standing on anything and the body is held still for a
    // second where it died, then let go.
    fallStarted_ = true;
    fallClock_ = 0.0f;
    if (engine::CapsuleCollider* c = capsule.Get()) c->SetIsTrigger(true);
    if (engine::Rigidbody* body = rigid.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetIsKinematic(true);
    }
    if (SoundObject* run = Audio_Run.Get()) run->gameObject().SetActive(false);
}

void Sut_Dat_BotBehaviour::FixedUpdate() {
    if (isDead) {
        if (!fallStarted_) StartFall();
        // Zero or more means the body is still held, and -1 that it has been let go. With a step
        // of 0.02 s the hold lasts about 50 steps.
        if (fallClock_ >= 0.0f) {
            fallClock_ += engine::Time::fixedDeltaTime();
            if (fallClock_ >= 1.0f) {
                fallClock_ = -1.0f;
                if (engine::Rigidbody* body = rigid.Get()) body->SetIsKinematic(false);
            }
        }
        // Ends the drop by freezing the body. The kinematic test skips the held second and makes
        // this happen once.
        if (transform().position().y < restDepth) {
            if (engine::Rigidbody* body = rigid.Get(); body != nullptr && !body->isKinematic()) {
                body->SetVelocity({0, 0, 0});
                body->SetIsKinematic(true);
            }
        }
        return;
    }
    if (isWin) return;
    if (isMove) {
        const float dt = engine::Time::fixedDeltaTime();
        // The step follows the facing from before the turn below, so a new target bends the path
        // one step later.
        transform().SetPosition(transform().position() + transform().forward() * dt * speed);
        engine::Vec3 look = randomPos - transform().position();
        look.y = 0.0f;
        // A look vector of almost no length gives no direction to turn to, so the old facing
        // stays.
        if (glm::length(look) > 1e-4f) {
            transform().SetRotation(engine::LookRotation(look, engine::Vector3::up));
        }
        PlayState(animator.Get(), SutDatAni::Run, shownState_);
        if (SoundObject* run = Audio_Run.Get(); run != nullptr && !run->gameObject().activeSelf()) {
            run->gameObject().SetActive(true);
        }
    }
    // Arrival is measured flat, since randomPos keeps the height the bot had when the point was
    // drawn.
    engine::Vec3 flat = randomPos - transform().position();
    flat.y = 0.0f;
    if (glm::length(flat) < 0.5f) DrawRandomPos();
}

void Sut_Dat_BotBehaviour::Update() {
    if (isDead) return;
    const engine::Vec3 origin = transform().position() + engine::Vector3::up * lookAheadUp;
    // Forward minus up slopes 45 degrees down on an upright bot. With lookAheadUp at 1, the ray
    // reaches the bot's own level 1 unit ahead after about 1.41 units, so a shorter
    // lookAheadLength would stop above it.
    const engine::Vec3 direction = glm::normalize(transform().forward() - transform().up());
    if (auto hit = engine::Physics::Raycast(origin, direction, lookAheadLength, lookAheadMask)) {
        if (hit->collider != nullptr && hit->collider->gameObject().CompareTag(kTagHole)) {
            ++retargets;
            // The new point may lie beyond the same hole; the ray then finds it again on a later
            // frame and another point is drawn.
            DrawRandomPos();
        }
    }
    if (transform().position().y < deathHeight) isDead = true;
}

void Sut_Dat_BotBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag(kTagImpact)) {
        if (isDead) return;
        isHitBySnowBall = true;
        isDead = true;
        PlayState(animator.Get(), SutDatAni::Dead, shownState_);
        if (SoundObject* hit = Audio_HitBySnowBall.Get()) hit->PlaySound(0);
    } else if (o.CompareTag(kTagKillZone)) {
        // Unlike the impact branch, this also runs for a bot already dead, so one that Update
        // marked by depth still gets its fall sound here.
        isDead = true;
        if (!isHitBySnowBall) {
            if (SoundObject* fall = Audio_Fall.Get()) fall->PlaySound(0);
        }
    }
}

// --- manager ---------------------------------------------------------------------------------

void Sut_Dat_BotManager::Awake() {
    if (!controller) {
        if (auto* c = gameObject().GetComponent<Sut_Dat_GameController>()) {
            controller = engine::Ref<Sut_Dat_GameController>(c);
        }
    }
    instance = engine::Ref<Sut_Dat_BotManager>(this);
    InitBot();
}

void Sut_Dat_BotManager::OnDestroy() {
    // Clears the shared reference only if it is still this manager, so a successor's is kept.
    if (instance.Get() == this) instance.Reset();
}

void Sut_Dat_BotManager::InitBot() {
    const Sut_Dat_GameController* c = controller.Get();
    if (soLuong_Bot > 0 && botPrefab && c != nullptr) {
        engine::Rng& rng = engine::Random::Global();
        // Counts the field itself down to zero, so calling InitBot again spawns nothing more and
        // just rebuilds the list.
        while (soLuong_Bot > 0) {
            const engine::Vec3 at{rng.Range(c->minX, c->maxX), spawnY, rng.Range(c->minZ, c->maxZ)};
            botPrefab(world(), at);
            --soLuong_Bot;
        }
    }
    bots.clear();
    // Searches the whole world, so bots that were not spawned above are listed too.
    for (Sut_Dat_BotBehaviour* bot : world().FindObjectsOfType<Sut_Dat_BotBehaviour>(true)) {
        bots.emplace_back(bot);
    }
}

void Sut_Dat_BotManager::BotMove() {
    for (const auto& ref : bots) {
        if (Sut_Dat_BotBehaviour* bot = ref.Get()) bot->isMove = true;
    }
}

void Sut_Dat_BotManager::Bot_Dance() {
    for (const auto& ref : bots) {
        if (Sut_Dat_BotBehaviour* bot = ref.Get()) bot->Dance();
    }
}

int Sut_Dat_BotManager::AliveBots() const {
    int alive = 0;
    for (const auto& ref : bots) {
        const Sut_Dat_BotBehaviour* bot = ref.Get();
        // A bot whose reference has gone empty counts as not alive.
        alive += bot != nullptr && !bot->isDead;
    }
    return alive;
}

}  // namespace game

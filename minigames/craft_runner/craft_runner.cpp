/*
 * Runs a race between a touch-steered player and self-steering bots against a clock. In
 * FixedUpdate a runner tests the ground, turns steering, gravity and pushes into mover motion and
 * sets `ani`; LateUpdate then hands a changed `ani` to the animator. Trigger contacts cause jumps,
 * deaths and finishes, and the player's deaths and finish go on to the manager through
 * Craft_GameManager::Ins. There isStartGame runs the clock while isGamePlaying lets the bots move,
 * so the player's death stops the first but not the second. A finish, a time-out or a refused
 * revive leads to ShowPopup_EndGame, which reports the end once.
 */
#include "minigames/craft_runner/craft_runner.h"

#include <cmath>

#include "minigames/craft_runner/craft_form.h"
#include "minigames/craft_runner/craft_sound.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas_group.h"
#include "shell/core/data_manager.h"

namespace game {
namespace {

// Triggers are ignored so that the volumes the runners pass through do not count as ground.
// Without a check point the answer is false.
bool OnGround(const engine::Ref<engine::GameObject>& check, std::uint32_t mask) {
    const engine::GameObject* point = check.Get();
    if (point == nullptr) return false;
    return engine::Physics::CheckSphere(point->transform().position(), craft::kGroundRadius, mask,
                                        engine::QueryTriggerInteraction::Ignore);
}

void MoveBy(const engine::Ref<engine::CharacterController>& mover, engine::Vec3 motion) {
    if (engine::CharacterController* c = mover.Get()) c->Move(motion);
}

void SetMover(const engine::Ref<engine::CharacterController>& mover, bool on) {
    if (engine::CharacterController* c = mover.Get()) c->SetEnabled(on);
}

void SetSoundOn(const engine::Ref<SoundObject>& sound, bool on) {
    if (SoundObject* s = sound.Get(); s && s->gameObject().activeSelf() != on) {
        s->gameObject().SetActive(on);
    }
}

// The sound object may have been switched off, so it is made active before clip 0 is played.
void PlayOnce(const engine::Ref<SoundObject>& sound) {
    if (SoundObject* s = sound.Get()) {
        if (!s->gameObject().activeSelf()) s->gameObject().SetActive(true);
        s->PlaySound(0);
    }
}

float StepTime() {
    return engine::Time::fixedDeltaTime();
}

}  // namespace

static bool SetRunnerParameters(engine::Animator& animator, Craft_Ani_State state);

int CraftGroundLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("CraftGround");
    return layer;
}

int CraftRunnerLayer() {
    static const int layer = engine::LayerMask::RegisterLayer("CraftRunner");
    return layer;
}

// A missing animator returns true, so the callers log an error only for a state outside the table.
// IsRun is worked out from the flags the table has just written, so the order of the two steps
// matters.
bool ApplyRunnerAnimation(engine::Animator* a, Craft_Ani_State state) {
    if (a == nullptr) return true;
    const bool known = SetRunnerParameters(*a, state);
    // The runner's animator runs whenever no other state is asked for.
    a->SetBool("IsRun", !a->GetBool("IsIdle") && !a->GetBool("IsDead") && !a->GetBool("IsWin") &&
                            !a->GetBool("IsAttack") && !a->GetBool("IsDance"));
    return known;
}

// A case writes only the flags it names and the rest keep their last value: Dead after Idle leaves
// IsIdle true beside IsDead. Attack and Ulti both raise IsAttack, and IsUlti tells them apart.
static bool SetRunnerParameters(engine::Animator& animator, Craft_Ani_State state) {
    engine::Animator* a = &animator;
    switch (state) {
        case Craft_Ani_State::Idle:
            a->SetBool("IsIdle", true);
            a->SetBool("IsDead", false);
            a->SetBool("IsAttack", false);
            a->SetBool("IsWin", false);
            a->SetBool("IsDance", false);
            return true;
        case Craft_Ani_State::Run:
            a->SetBool("IsIdle", false);
            a->SetBool("IsDead", false);
            a->SetBool("IsAttack", false);
            a->SetBool("IsWin", false);
            return true;
        case Craft_Ani_State::Attack:
            a->SetBool("IsAttack", true);
            a->SetBool("IsUlti", false);
            a->SetBool("IsDead", false);
            a->SetBool("IsWin", false);
            return true;
        case Craft_Ani_State::Dance:
            a->SetBool("IsIdle", true);
            a->SetBool("IsDead", false);
            a->SetBool("IsAttack", false);
            a->SetBool("IsWin", false);
            a->SetBool("IsDance", true);
            return true;
        case Craft_Ani_State::Dead:
            a->SetBool("IsDead", true);
            return true;
        case Craft_Ani_State::Win:
            a->SetBool("IsDead", false);
            a->SetBool("IsWin", true);
            return true;
        case Craft_Ani_State::Ulti:
            a->SetBool("IsAttack", true);
            a->SetBool("IsUlti", true);
            a->SetBool("IsDead", false);
            a->SetBool("IsWin", false);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- the player's runner

void Craft_PlayerController::Awake() {
    Ins = engine::Ref<Craft_PlayerController>(this);
}

// Ins is cleared only while it still points here, so the end of an old runner does not drop a
// newer one that has taken the slot.
void Craft_PlayerController::OnDestroy() {
    if (Ins.Get() == this) Ins = {};
}

// The starting position serves as the first checkpoint, so a revive before one is taken returns
// the runner to the start.
void Craft_PlayerController::Start() {
    checkPoint = transform().position();
    ani = Craft_Ani_State::Idle;
}

void Craft_PlayerController::FixedUpdate() {
    const float dt = StepTime();
    // 1. Feet on the ground.
    if (groundCheck) {
        isInGround = OnGround(groundCheck, groundMask);
        // The test for a falling speed lets a jump begin: the feet may still touch the ground on
        // the step after Jump, and resetting a positive velocity.y would cancel the take-off.
        if (isInGround && velocity.y < 0.0f) {
            if (TargetObj) TargetObj->SetActive(true);
            _isJump = false;
            // A small downward speed instead of 0 keeps the runner pressed to the floor. Without
            // the reset, gravity would pile up for as long as the runner stands.
            velocity.y = craft::kLandingSpeed;
        }
    }
    // 2. A dead runner only falls.
    if (_isDead) {
        // The fall needs the mover on. This branch returns before the push is used or faded, so
        // impact keeps its value until Game_Revive clears it.
        SetMover(controller, true);
        velocity.y += 2.0f * gravity * dt;
        MoveBy(controller, velocity * dt);
        return;
    }
    // 3. Steering. The steps' moves are gathered into one move of the mover, so that its
    // ground probe runs once a step and a jump keeps its full height.
    engine::Vec3 motion{0, 0, 0};
    if (Hp <= 0) {
        isCanMove = false;
    } else if (_isJump) {
        // In the air the runner flies straight down the track whatever the finger does.
        ani = Craft_Ani_State::Run;
        motion += engine::Vector3::forward * speed * dt;
    } else if (Craft_TouchRotateSingle::PointerHeld() && isCanMove) {
        ani = Craft_Ani_State::Run;
        engine::GameObject* body = tran_Rotate.Get();
        // The step uses the facing from before the turn below, so a new finger direction moves the
        // runner from the next step on. At speed 8.5 and dt 0.02 a step covers 0.17 units.
        moveDirection =
            (body != nullptr ? body->transform().forward() : engine::Vector3::forward) * speed;
        motion += moveDirection * dt;
        const engine::Vec3 look = Craft_TouchRotateSingle::eulerRotation;
        // A zero look has no direction to build a rotation from, so the old facing is kept.
        if (body != nullptr && glm::length(look) > 0.0f) {
            body->transform().SetRotation(engine::LookRotation(look, engine::Vector3::up));
        }
    } else if (ani == Craft_Ani_State::Run) {
        // Only Run falls back to Idle, so a Win set at the finish is not overwritten here.
        ani = Craft_Ani_State::Idle;
    }
    // 4. Gravity, twice the set one.
    velocity.y += 2.0f * gravity * dt;
    motion += velocity * dt;
    // 5. The push, fading.
    if (craft::PushApplies(impact)) motion += impact * dt;
    // The fade comes after the push is used, so the first step gets it in full: a push of 6 at dt
    // 0.02 moves the runner 0.12 and leaves 5.4. At 0.2 or less it no longer moves the runner but
    // keeps fading.
    impact = craft::DecayPush(impact, dt);
    MoveBy(controller, motion);
    // Off the course: the fall is heard once.
    if (!isInGround && !fallHeard_) {
        const Craft_GameManager* gm = Craft_GameManager::Ins.Get();
        if (gm != nullptr && transform().position().y < gm->fallHeight()) {
            // Passing the height plays the sound but does not kill the runner. The flag stays set
            // until Game_Revive, so one fall is heard once.
            fallHeard_ = true;
            PlayOnce(au_Fall);
        }
    }
}

void Craft_PlayerController::LateUpdate() {
    // The footsteps fade out a moment after the running stops (a countdown rather than a
    // scheduled task, so that stopping and starting allocates nothing).
    if (stepsOffIn_ >= 0.0f && (stepsOffIn_ -= engine::Time::deltaTime()) < 0.0f) {
        if (ani_Apply != Craft_Ani_State::Run || _isDead) SetSoundOn(au_StepFoot, false);
    }
    // A dead runner is skipped here, which is why SetDied applies the Dead state itself.
    if (!_isDead) ReloadAnimation();
}

// Switching on is immediate and cancels a pending stop, so a pause shorter than 0.1 seconds leaves
// the sound running. Switching off only starts the countdown that LateUpdate finishes.
void Craft_PlayerController::Footsteps(bool on) {
    if (on) {
        stepsOffIn_ = -1.0f;
        SetSoundOn(au_StepFoot, true);
        return;
    }
    stepsOffIn_ = 0.1f;
}

// `ani` is the state asked for and `ani_Apply` the last one handed over; comparing them keeps the
// animator and the footsteps from being touched every frame. An unknown state is recorded too, so
// its error is logged once per change.
void Craft_PlayerController::ReloadAnimation() {
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    Footsteps(ani == Craft_Ani_State::Run && !_isDead);
    if (!ApplyRunnerAnimation(anim.Get(), ani)) {
        engine::Log::Error("Lỗi animationState Player{}", NameOf(ani));
    }
}

void Craft_PlayerController::Jump() {
    if (Craft_SoundController* sounds = Craft_SoundController::Instance.Get()) {
        Craft_SoundController::PlaySoundEffect(sounds->jump);
    }
    if (TargetObj) TargetObj->SetActive(false);
    _isJump = true;
    ++jumps;
    // The speed replaces the fall speed, so the jump is equally high however the pad is reached.
    // At gravity -9.8 it starts at about 11.3 and, under the doubled 19.6, rises about 127.4 /
    // 39.2 = 3.25 units.
    velocity.y = craft::PlayerJumpSpeed(gravity);
    engine::Log::Info("{}", velocity.y);
}

// Pushes add up in impact and move the runner in FixedUpdate. Only the direction of `dir` counts,
// not its length: a force of 9 adds a push of length 3.
void Craft_PlayerController::AddImpact(engine::Vec3 dir, float force) {
    engine::Log::Info("{},{},{} {}", dir.x, dir.y, dir.z, force);
    impact += craft::PushImpulse(dir, force);
    engine::Log::Info("impact: {},{},{}", impact.x, impact.y, impact.z);
}

void Craft_PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (_isDead) return;
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("JumpBox")) {
        Jump();
    } else if (object.CompareTag("DieBox")) {
        SetDied(true);
    } else if (object.CompareTag("Finishs")) {
        if (!isCanMove) return;  // already in the zone
        isCanMove = false;
        SetMover(controller, false);
        ani = Craft_Ani_State::Win;
        ReloadAnimation();
        if (Craft_GameManager* gm = Craft_GameManager::Ins.Get()) gm->Game_Finish();
    } else if (object.CompareTag("Respawn")) {
        checkPoint = object.transform().position();
        other.SetEnabled(false);  // each checkpoint counts once
        ++checkpoints;
        if (auto* flag = object.GetComponent<Craft_CheckpointFlag>()) flag->Taken();
        if (Craft_SoundController* sounds = Craft_SoundController::Instance.Get()) {
            Craft_SoundController::PlaySoundEffect(sounds->checkpoint);
        }
        if (Craft_GameManager* gm = Craft_GameManager::Ins.Get(); gm && gm->form) {
            gm->form->ShowCheckpointBanner();
        }
    }
}

// `revive` tells two deaths apart: true is counted in deaths and can lead to the revive popup,
// false is the time-out, with the shot and the blood. A runner already dead is left alone, so a
// second trap neither counts again nor asks for another popup.
void Craft_PlayerController::SetDied(bool revive) {
    if (_isDead) return;
    const engine::Vec3 at = transform().position();
    engine::Log::Info("Craft runner: the player died at ({:.2f}, {:.2f}, {:.2f})", at.x, at.y,
                      at.z);
    if (Craft_SoundController* sounds = Craft_SoundController::Instance.Get()) {
        Craft_SoundController::PlaySoundEffect(sounds->pDie);
    }
    if (!revive) {
        PlayOnce(au_Shoot);
        Craft_GameManager* gm = Craft_GameManager::Ins.Get();
        if (gm != nullptr && gm->EfxBlood && transHead) {
            gm->EfxBlood(transHead->transform().position());
        }
    } else {
        ++deaths;
    }
    ani = Craft_Ani_State::Dead;
    _isDead = true;
    ReloadAnimation();
    if (Craft_GameManager* gm = Craft_GameManager::Ins.Get()) gm->Game_Dead(revive);
    // Cuts the footsteps at once instead of waiting for the countdown that ReloadAnimation may
    // have just started.
    SetSoundOn(au_StepFoot, false);
}

// Called from the manager's Game_Revive, which restarts the clock. The position is written while
// the object is inactive, the same order PutBack uses for a bot.
void Craft_PlayerController::Game_Revive() {
    gameObject().SetActive(false);
    _isDead = false;
    // Back on the checkpoint standing still: no fall speed, push or jump carried over.
    velocity = {0, 0, 0};
    impact = {0, 0, 0};
    _isJump = false;
    fallHeard_ = false;
    transform().SetPosition(checkPoint);
    if (engine::GameObject* body = tran_Rotate.Get()) {
        body->transform().SetRotation(engine::kIdentityRotation);
    }
    gameObject().SetActive(true);
    if (TargetObj) TargetObj->SetActive(true);
    ani = Craft_Ani_State::Idle;
    // ani_Apply still holds Dead, so asking for Idle counts as a change and clears IsDead in the
    // animator.
    ReloadAnimation();
}

// ---------------------------------------------------------------- the bots

void Craft_Character::Start() {
    isWin = false;
    _direction = transform().forward();
    // The speed is drawn once per bot, from 9 to 15, so the field spreads out. PutBack does not
    // draw it again.
    speed = engine::Random::Range(craft::kBotSpeedMin, craft::kBotSpeedMax);
    isCanMove = true;
    isFalled = false;
    ani = Craft_Ani_State::Idle;
}

void Craft_Character::FixedUpdate() {
    const float dt = StepTime();
    if (groundCheck) {
        isInGround = OnGround(groundCheck, groundMask);
        // As with the player, only a falling bot lands, so the upward speed of a fresh jump
        // survives the step.
        if (isInGround && velocity.y < 0.0f) {
            _isJump = false;
            velocity.y = 0.0f;
        }
    }
    if (_isDead) {
        TurnOff();
        // The turn-off sequence: the mover goes off again a second after the death.
        if (turnOffClock_ < 1.0f && (turnOffClock_ += dt) >= 1.0f) SetMover(controller, false);
        Footsteps(false);
        velocity.y += gravity * dt;
        MoveBy(controller, velocity * dt);
        return;
    }
    Craft_GameManager* gm = Craft_GameManager::Ins.Get();
    // Before the start, after the time-out and once finished, a living bot leaves here without
    // gravity or a move. The player's death or finish does not clear isGamePlaying, so the bots
    // race on.
    if (gm == nullptr || !gm->isGamePlaying || !isCanMove) return;
    CheckFoward();
    ani = Craft_Ani_State::Run;
    if (engine::CharacterController* c = controller.Get()) c->SimpleMove(_direction * speed);
    velocity.y += gravity * dt;
    MoveBy(controller, velocity * dt);
    if (craft::PushApplies(impact)) MoveBy(controller, impact * dt);
    impact = craft::DecayPush(impact, dt);
    if (!isInGround && !isFalled && transform().position().y < gm->fallHeight()) {
        isFalled = true;
        PlayOnce(au_Fall);
    }
}

// Sorts what a ray meets within 9 units into a SeenKind, then lets BotLookAhead pick the reaction.
// The ray follows this object's own forward, while turns go to tran_Rotate, whose forward is
// copied into _direction, the heading FixedUpdate moves along.
void Craft_Character::CheckFoward() {
    // The ray leaves from knee height, inside the bot's own capsule (which it does not hit).
    const engine::Vec3 from = transform().position() + engine::Vec3{0, 0.5f, 0};
    // All bits but the floor's are set: were the floor layer 3, ~(1 << 3) would leave only bit 3
    // clear. Triggers are included in the cast because pads and traps are met as triggers.
    const std::uint32_t mask = ~(1u << static_cast<unsigned>(CraftGroundLayer()));
    const auto hit = engine::Physics::Raycast(from, transform().forward(), craft::kLookAhead, mask,
                                              engine::QueryTriggerInteraction::Collide);
    craft::SeenKind seen = craft::SeenKind::Nothing;
    float trapX = 0.0f;
    if (hit && hit->transform != nullptr) {
        const engine::GameObject& object = hit->transform->gameObject();
        if (object.CompareTag("JumpBox")) {
            seen = craft::SeenKind::JumpPad;
        } else if (object.CompareTag("DieBox")) {
            seen = craft::SeenKind::Trap;
            trapX = hit->transform->position().x;
        } else {
            seen = craft::SeenKind::Other;
        }
    }
    engine::GameObject* body = tran_Rotate.Get();
    switch (craft::BotLookAhead(seen, transform().position().x)) {
        case craft::LookAhead::Keep:
            break;
        case craft::LookAhead::Veer:
            // The turn is one degree per step and builds up while the trap stays in view: a trap
            // at x 1.5 gives -1, so ten steps make -10 degrees. Once the ray is clear, Keep holds
            // the heading reached.
            moveLeft = craft::VeerStep(trapX);
            if (body != nullptr) {
                body->transform().Rotate(engine::Vector3::up, moveLeft, engine::Space::World);
                _direction = body->transform().forward();
            }
            break;
        case craft::LookAhead::Straighten:
            if (body != nullptr) {
                // The whole turn is dropped at once, not degree by degree. It takes some other
                // object ahead as well as the edge: a bot at x 3.0 with a clear ray keeps its
                // heading.
                body->transform().SetLocalRotation(engine::kIdentityRotation);
                _direction = body->transform().forward();
            }
            break;
    }
}

void Craft_Character::LateUpdate() {
    // The footsteps fade out a moment after the running stops (a countdown rather than a
    // scheduled task, so that stopping and starting allocates nothing).
    if (stepsOffIn_ >= 0.0f && (stepsOffIn_ -= engine::Time::deltaTime()) < 0.0f) {
        if (ani_Apply != Craft_Ani_State::Run || _isDead) SetSoundOn(au_StepFoot, false);
    }
    if (!_isDead) ReloadAnimation();
}

// The early return keeps a silent bot from starting a countdown, which matters because a dead bot
// calls this on every physics step.
void Craft_Character::Footsteps(bool on) {
    if (on) {
        stepsOffIn_ = -1.0f;
        SetSoundOn(au_StepFoot, true);
        return;
    }
    if (au_StepFoot && !au_StepFoot->gameObject().activeSelf()) return;
    stepsOffIn_ = 0.3f;
}

void Craft_Character::ReloadAnimation() {
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    Footsteps(ani == Craft_Ani_State::Run && !_isDead);
    if (!ApplyRunnerAnimation(anim.Get(), ani)) {
        engine::Log::Error("Lỗi animationState Player{}", NameOf(ani));
    }
}

void Craft_Character::Jump() {
    engine::Log::Info("enemy jump");
    _isJump = true;
    jumpHeight = engine::Random::Range(craft::kBotJumpMin, craft::kBotJumpMax);
    // The speed is added, unlike the player's, so a bot that is falling when it meets the pad
    // rises less. At gravity -9.8 the drawn heights 8 to 10 add about 17.7 to 19.8.
    velocity.y += craft::BotJumpSpeed(jumpHeight, gravity);
}

void Craft_Character::AddImpact(engine::Vec3 dir, float force) {
    impact += craft::PushImpulse(dir, force);
}

// Clears what a death or a finish has latched: turningOff_ so that the next death switches the
// mover off again, and _isDead so that LateUpdate applies the Run state set here.
void Craft_Character::PutBack(engine::Vec3 at) {
    _isDead = false;
    isWin = false;
    isCanMove = true;
    isFalled = false;
    turningOff_ = false;
    velocity = {0, 0, 0};
    impact = {0, 0, 0};
    ani = Craft_Ani_State::Run;
    gameObject().SetActive(false);
    transform().SetPosition(at);
    gameObject().SetActive(true);
    SetMover(controller, true);
    if (engine::GameObject* body = tran_Rotate.Get()) {
        body->transform().SetLocalRotation(engine::kIdentityRotation);
    }
    _direction = transform().forward();
}

// The latch makes repeated calls harmless. FixedUpdate calls this on every step of a dead bot, and
// without it the clock would go back to 0 each time and not reach 1 second.
void Craft_Character::TurnOff() {
    if (turningOff_) return;
    turningOff_ = true;
    turnOffClock_ = 0.0f;
    SetMover(controller, false);
}

void Craft_Character::SetDied() {
    if (_isDead) return;
    ani = Craft_Ani_State::Dead;
    TurnOff();
    _isDead = true;
    // Footsteps off first, so the animation change has nothing left to schedule.
    SetSoundOn(au_StepFoot, false);
    ReloadAnimation();
    PlayOnce(au_Die);
}

void Craft_Character::OnTriggerEnter(engine::Collider& other) {
    if (_isDead || isWin) return;
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("JumpBox")) {
        Jump();
    } else if (object.CompareTag("DieBox")) {
        SetDied();
    } else if (object.CompareTag("Finishs")) {
        // Game_Finish counts isWin for the player's rank, and KillAll reads it to spare this bot
        // at the time-out.
        isWin = true;
        isCanMove = false;
        SetMover(controller, false);
        ani = Craft_Ani_State::Win;
        ReloadAnimation();
    }
}

// ---------------------------------------------------------------- the race

void Craft_GameManager::Awake() {
    Ins = engine::Ref<Craft_GameManager>(this);
}

void Craft_GameManager::OnDestroy() {
    if (Ins.Get() == this) Ins = {};
}

void Craft_GameManager::Start() {
    if (CraftGamePlayForm* f = form.Get()) {
        if (engine::CanvasGroup* tut = f->TutObj.Get()) tut->alpha = 1.0f;
    }
    SetClockShown(false);
    SetMap();
}

// Without a marker the height is -1e9, so low that in practice no fall is heard.
float Craft_GameManager::fallHeight() const {
    const engine::GameObject* point = fallCheck.Get();
    return point != nullptr ? point->transform().position().y : -1e9f;
}

void Craft_GameManager::SetMap() {
    engine::GameObject* holder = transMap.Get();
    if (holder == nullptr || !buildTrack) return;
    const int seasons = DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
    trackIndex = craft::TrackIndex(seasons, trackCount);
    // A track with no entry in trackTimes keeps the timeValue already set.
    if (trackIndex < static_cast<int>(trackTimes.size())) {
        timeValue = trackTimes[static_cast<std::size_t>(trackIndex)];
    }
    engine::Transform& parent = holder->transform();
    if (parent.childCount() > 0) world().Destroy(parent.GetChild(0)->gameObject());
    {
        // The track's components wake once it is wired, as a scene's do.
        engine::World::AwakeBatch batch(world());
        buildTrack(parent, trackIndex);
    }
    std::vector<Craft_BotControl*> found;
    holder->GetComponentsInChildren<Craft_BotControl>(found, true);
    // The list is refilled from the track just built, inactive bots included; KillAll and
    // Game_Finish work from it.
    bots.clear();
    for (Craft_BotControl* bot : found)
        bots.emplace_back(bot);
    std::vector<SoundObject*> sounds;
    holder->GetComponentsInChildren<SoundObject>(sounds, true);
    trackLoops.clear();
    for (SoundObject* sound : sounds) {
        // Only a sound whose first clip loops is taken, and those under a bot are left out, so
        // PauseTrackSounds does not touch the bots' footsteps.
        if (!sound->listDataSound.empty() && sound->listDataSound[0].isLoop &&
            sound->gameObject().GetComponentInParent<Craft_BotControl>() == nullptr) {
            trackLoops.emplace_back(sound);
        }
    }
}

void Craft_GameManager::SetClockShown(bool shown) {
    CraftGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (engine::CanvasGroup* clock = f->TimeObj.Get()) clock->alpha = shown ? 1.0f : 0.0f;
}

// everStarted_ is needed beside isStartGame because a death clears isStartGame, and a touch during
// the revive wait would otherwise start the race again.
void Craft_GameManager::StartGame() {
    // The overlay starts the race once: a later touch (after a death, say) never restarts it.
    if (isStartGame || everStarted_ || RaceOver()) return;
    Game_Start();
    HideTut();
}

void Craft_GameManager::Game_Start() {
    everStarted_ = true;
    isStartGame = true;
    isGamePlaying = true;
    SetClockShown(true);
    Craft_SoundController::PlayBackgroundSound(CraftClip("craft_music"), 1.0f, true);
}

// Sets the same flags as Game_Start but leaves the clock display and the music alone.
void Craft_GameManager::Anim_Start_Complete() {
    everStarted_ = true;
    isStartGame = true;
    isGamePlaying = true;
}

void Craft_GameManager::Update() {
#ifndef NDEBUG
    // Development builds only: Space starts a race that has not started yet.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !everStarted_ && !RaceOver()) {
        Game_Start();
    }
#endif
    // Time counts only while isStartGame is set, so the wait between a death and a revive costs
    // nothing. Game_TimeUp clears the flag, which keeps this block from running again on the next
    // frame.
    if (isStartGame) {
        timeValue -= engine::Time::deltaTime();
        strTime = craft::ClockText(timeValue);
        if (timeValue <= 0.0f) {
            Game_TimeUp();
            strTime = craft::ClockText(0.0f);
        }
    }
    if (CraftGamePlayForm* f = form.Get()) f->SetClockText(strTime);
}

// timedOut_ is set before KillAll, so RaceOver is already true while the deaths are handled, and a
// finish reached from now on is ignored.
void Craft_GameManager::Game_TimeUp() {
    if (timedOut_) return;
    timedOut_ = true;
    isStartGame = false;
    isGamePlaying = false;
    engine::Log::Warning("Time Up");
    KillAll();
    StartCoroutine(Endgame(false));
}

// Bots already home or dead are passed over, so no shot sounds for them. The false given to the
// player marks a death without a revive.
void Craft_GameManager::KillAll() {
    if (Craft_PlayerController* player = Craft_PlayerController::Ins.Get()) player->SetDied(false);
    for (const engine::Ref<Craft_BotControl>& ref : bots) {
        Craft_BotControl* bot = ref.Get();
        if (bot == nullptr || bot->isWin || bot->_isDead) continue;
        PlayOnce(bot->au_Shoot);
        bot->SetDied();
    }
}

// After a time-out or an earlier finish the call does nothing. Clearing isStartGame stops the
// clock, so Update cannot time the race out during the wait for the popup.
void Craft_GameManager::Game_Finish() {
    if (finished_ || timedOut_) return;
    finished_ = true;
    isStartGame = false;
    if (Craft_Camera* camera = Craft_Camera::Instance.Get()) {
        camera->posCur = camera->posPlay;
        camera->rotCur = camera->rotPlay;
        camera->isComplete = true;
    }
    engine::Log::Warning("End game");
    if (CraftGamePlayForm* f = form.Get()) {
        int inZone = 0;
        for (const engine::Ref<Craft_BotControl>& bot : bots)
            inZone += bot && bot->isWin;
        // Two bots home give rank 3. The count is taken now, so bots arriving later do not change
        // it.
        f->SetRank(craft::FinishRank(inZone));
    }
    if (Craft_SoundController* sounds = Craft_SoundController::Instance.Get()) {
        Craft_SoundController::PlaySoundEffect(sounds->victory);
    }
    StartCoroutine(Endgame(true));
}

engine::Routine Craft_GameManager::Endgame(bool isWin) {
    co_await engine::WaitForSeconds{craft::kEndDelay};
    SetClockShown(false);
    ShowPopup_EndGame(isWin);
}

void Craft_GameManager::ShowPopup_EndGame(bool isWin) {
    SetClockShown(false);
    // Marking the player dead, after a win too, ends the steering and makes later trigger contacts
    // count for nothing.
    if (Craft_PlayerController* player = Craft_PlayerController::Ins.Get()) player->_isDead = true;
    if (endReports > 0) return;  // the shell hears of the end once
    // The count also makes RaceOver true, so a revive answered after this is refused.
    ++endReports;
    lastEndWin = isWin;
    if (!isWin) {
        if (Craft_SoundController* sounds = Craft_SoundController::Instance.Get()) {
            Craft_SoundController::PlaySoundEffect(sounds->loseBg);
        }
    }
    if (CraftGamePlayForm* f = form.Get()) {
        if (isWin) {
            f->ReportWin();
        } else {
            f->ReportLoss();
        }
    }
}

// Only the clock stops here. At a time-out `revive` is false and no popup is scheduled, since
// Endgame closes the race.
void Craft_GameManager::Game_Dead(bool revive) {
    engine::Log::Warning("Dead");
    isStartGame = false;
    if (revive && !RaceOver()) StartCoroutine(ShowRevive());
}

engine::Routine Craft_GameManager::ShowRevive() {
    co_await engine::WaitForSeconds{craft::kReviveDelay};
    // The race may have ended during the delay, so this is checked again before the popup is asked
    // for.
    if (RaceOver()) co_return;
    SetClockShown(false);
    CraftGamePlayForm* f = form.Get();
    if (f == nullptr) co_return;
    ++reviveRequests;
    const engine::Ref<Craft_GameManager> self(this);
    // The answer can come long after this coroutine has finished, so the callback holds a Ref and
    // tests it instead of using a bare pointer.
    const bool opened = f->RequestRevive([self] {
        if (self) self->Game_Revive();
    });
    // With no popup there is no answer to wait for, so the race is closed as a loss instead of
    // hanging with its clock stopped.
    if (!opened) ShowPopup_EndGame(false);
}

void Craft_GameManager::Game_Revive() {
    if (RaceOver()) return;
    if (Craft_PlayerController* player = Craft_PlayerController::Ins.Get()) player->Game_Revive();
    SetClockShown(true);
    isStartGame = true;
    isGamePlaying = true;
    // The clock has stood still since the death: dying with 12.4 seconds left resumes at 15.4.
    timeValue += craft::kReviveBonus;
}

void Craft_GameManager::PauseTrackSounds(bool pause) {
    for (const engine::Ref<SoundObject>& ref : trackLoops) {
        SoundObject* sound = ref.Get();
        if (sound == nullptr) continue;
        if (pause) {
            sound->Pause();
        } else {
            sound->UnPause();
        }
    }
}

// A running fade is stopped first, since two routines would otherwise write the same alpha.
void Craft_GameManager::HideTut() {
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeTut());
}

void Craft_GameManager::ShowTut() {
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(ShowTutRoutine());
}

engine::Routine Craft_GameManager::FadeTut() {
    CraftGamePlayForm* f = form.Get();
    engine::CanvasGroup* tut = f != nullptr ? f->TutObj.Get() : nullptr;
    if (tut == nullptr) co_return;
    tut->alpha = 1.0f;
    // Alpha falls by 2 per second, so the fade takes about half a second: at a step of 0.02 it
    // drops 0.04 each time. The loop ends just below 0, hence the exact 0 written after it.
    while (tut->alpha >= 0.0f) {
        co_await engine::WaitForFixedUpdate{};
        tut->alpha -= 2.0f * engine::Time::fixedDeltaTime();
    }
    tut->alpha = 0.0f;
    tut->gameObject().SetActive(false);
}

engine::Routine Craft_GameManager::ShowTutRoutine() {
    CraftGamePlayForm* f = form.Get();
    engine::CanvasGroup* tut = f != nullptr ? f->TutObj.Get() : nullptr;
    if (tut == nullptr) co_return;
    tut->gameObject().SetActive(true);
    tut->alpha = 0.0f;
    co_await engine::WaitForFixedUpdate{};
}

}  // namespace game

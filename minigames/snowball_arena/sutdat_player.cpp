/*
 * Drives the player's contestant: running under the finger, two ways of dying, and the search for
 * a spot on the floor to revive on. Trigger hits set isDie on the movement component, which sees
 * it in its next physics step and gives up control. The two components share isDie, isCanControl
 * and isFall, so a revive has to reset them as well as move the body. Placement gathers the solid
 * bricks, splits them into connected pieces and drops the player on one of the largest, using the
 * bricks' isCheck marks as scratch state that must be clear before each search.
 */
#include "minigames/snowball_arena/sutdat_player.h"

#include <algorithm>

#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/device.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"

namespace game {

// None leaves the switch instead of returning, so it shares the final "Idle" with any value
// outside the enum; Idle_InGame is a separate animator state.
std::string_view SutDatStateName(SutDatAni ani) {
    switch (ani) {
        case SutDatAni::Idle_InGame:
            return "Idle_InGame";
        case SutDatAni::Run:
            return "Run";
        case SutDatAni::Dead:
            return "Dead";
        case SutDatAni::Dance_Win:
            return "Dance";
        case SutDatAni::None:
            break;
    }
    return "Idle";
}

// --- contestant base -------------------------------------------------------------------------

void Sut_Dat_PlayerBase::Awake() {
    // The running sound is a whole object switched on and off, so it must begin inactive;
    // FixedUpdate activates it while the finger is down.
    if (SoundObject* run = audio_Run.Get()) run->gameObject().SetActive(false);
}

void Sut_Dat_PlayerBase::Play(SutDatAni state) {
    // FixedUpdate asks for its state on every step, and this check passes only changes on to the
    // animator. The state is recorded even with no animator set.
    if (state == ani_Apply) return;
    ani_Apply = state;
    if (engine::Animator* a = animator.Get()) a->Play(SutDatStateName(state));
}

// --- the player's movement -------------------------------------------------------------------

void Sut_Dat_MyPlayer::Awake() {
    // The override replaces the base version, so the base must be called by hand or the running
    // sound would not be switched off.
    Sut_Dat_PlayerBase::Awake();
    isCanControl = false;
}

void Sut_Dat_MyPlayer::Start() {
    timeMove = 0.0f;
}

void Sut_Dat_MyPlayer::FixedUpdate() {
    if (!isCanControl) return;
    if (isDie) {
        // Dropping control makes this branch run once per death: later steps leave at the first
        // check until BringPlayerToLive sets isCanControl again.
        isCanControl = false;
        const Sut_Dat_PlayerController* c = controller.Get();
        if (c == nullptr || !c->isFall) Play(SutDatAni::Dead);
        return;
    }
    isRebornByAds = false;
    SoundObject* run = audio_Run.Get();
    if (Sut_Dat_TouchRotateSingle::PointerHeld()) {
        Play(SutDatAni::Run);
        if (run != nullptr && !run->gameObject().activeSelf()) run->gameObject().SetActive(true);
        ani = SutDatAni::Run;
        const float dt = engine::Time::fixedDeltaTime();
        timeMove += dt;
        engine::GameObject* turning = tran_Rotate.Get();
        moveDirection = turning != nullptr ? turning->transform().forward() : transform().forward();
        // Distance is step time times speed: at the default 5, a step of 0.02 s covers 0.1 units.
        // The turn comes after the move, so a new drag direction first steers the following step.
        transform().SetPosition(transform().position() + transform().forward() * dt * speed);
        const engine::Vec3 look = Sut_Dat_TouchRotateSingle::eulerRotation;
        // A zero look vector has no direction to face, so the contestant keeps its last heading
        // until the finger has been dragged.
        if (turning != nullptr && glm::length(look) > 0.0f) {
            turning->transform().SetRotation(engine::LookRotation(look, engine::Vector3::up));
        }
    } else {
        // timeMove counts the seconds of one unbroken run, so lifting the finger starts it again
        // from zero.
        timeMove = 0.0f;
        Play(SutDatAni::Idle_InGame);
        if (run != nullptr && run->gameObject().activeSelf()) run->gameObject().SetActive(false);
        ani = SutDatAni::Idle_InGame;
    }
}

// --- the player's controller -----------------------------------------------------------------

void Sut_Dat_PlayerController::Awake() {
    instance = engine::Ref<Sut_Dat_PlayerController>(this);
    isControl = false;
    // The animator is copied once, so myPlayer must be assigned before this runs for the
    // controller to get it.
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) animator = p->animator;
}

void Sut_Dat_PlayerController::OnDestroy() {
    // Cleared only while it still points here, so destroying an older controller can't drop a
    // newer one that has taken the place.
    if (instance.Get() == this) instance.Reset();
}

void Sut_Dat_PlayerController::Update() {
    const Sut_Dat_GameController* c = controller.Get();
    if (c == nullptr) return;
    engine::Vec3 at = transform().position();
    // The margins are uneven: one extra unit on the far x side, none on the near one, and half a
    // unit at both z ends. With x from 0 to 10 the player may stand from 0 to 11. Height is left
    // alone so that it can still fall.
    at.x = std::clamp(at.x, c->minX, c->maxX + 1.0f);
    at.z = std::clamp(at.z, c->minZ - 0.5f, c->maxZ + 0.5f);
    if (at.y < killDepth) {
        // Fallen far out of sight: hold the body still until a revive puts it back.
        if (engine::Rigidbody* body = myPlayer ? myPlayer->rigid.Get() : nullptr;
            body != nullptr && !body->isKinematic()) {
            // The kinematic check above makes this happen once per fall;
            // SpawnPlayerRandomAObjectInList makes the body dynamic again.
            body->SetVelocity({0, 0, 0});
            body->SetIsKinematic(true);
        }
    }
    const engine::Vec3 was = transform().position();
    // Written only when the clamp changed something, so inside the bounds the physics alone moves
    // the player.
    if (at.x != was.x || at.z != was.z) transform().SetPosition(at);
}

void Sut_Dat_PlayerController::Vibrate(int iosMs, int otherMs) {
    // The player's setting can only veto: with no DataManager the vibration still goes ahead, and
    // with no GameManager the non-iOS length is used.
    if (DataManager::ins && !DataManager::ins->gameSave.isVibrate) return;
    const bool ios = GameManager::ins && GameManager::ins->isIOS;
    if (auto* device = world().engine().Get<engine::Device>())
        device->Vibrate(ios ? iosMs : otherMs);
}

void Sut_Dat_PlayerController::DieInKillZone() {
    Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (p == nullptr) return;
    if (Sut_Dat_SmoothCameraFollow* camera = SMF.Get()) camera->SetEnabled(false);
    p->Play(SutDatAni::Dead);
    isControl = false;
    p->isDie = true;
    engine::Log::Info("Sut_Dat: the player dropped into the kill zone at ({:.1f}, {:.1f})",
                      transform().position().x, transform().position().z);
    // After a snowball hit the body usually drops on into this zone; isFall is then already set,
    // and the fall sound is left out because the hit has been heard.
    if (!isFall) {
        if (SoundObject* fall = p->audio_Fall.Get()) fall->PlaySound(0);
    }
}

void Sut_Dat_PlayerController::DieByImpact() {
    Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (p == nullptr) return;
    // Only the log line is limited to the first hit; everything below runs again if another impact
    // zone touches a player already dead.
    if (!p->isDie) {
        engine::Log::Info("Sut_Dat: the player was hit by a snowball at ({:.1f}, {:.1f})",
                          transform().position().x, transform().position().z);
    }
    isFall = true;
    if (Sut_Dat_SmoothCameraFollow* camera = SMF.Get()) camera->SetEnabled(false);
    isControl = false;
    p->isDie = true;
    p->Play(SutDatAni::Dead);
    if (SoundObject* hit = p->audio_HitBySnowBall.Get()) hit->PlaySound(0);
    // Through the floor: the capsule no longer stands on anything.
    if (engine::CapsuleCollider* capsule = p->myCollider.Get()) capsule->SetIsTrigger(true);
    // A kinematic body ignores gravity, so it has to be dynamic to drop through the floor.
    if (engine::Rigidbody* body = p->rigid.Get(); body != nullptr && body->isKinematic()) {
        body->SetIsKinematic(false);
    }
    Vibrate(25, 100);
}

void Sut_Dat_PlayerController::OnTriggerEnter(engine::Collider& other) {
    // Once the match is won nothing can kill the player any more.
    if (const Sut_Dat_GameController* c = controller.Get(); c != nullptr && c->isWon()) return;
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag(kTagKillZone)) {
        DieInKillZone();
    } else if (o.CompareTag(kTagImpact)) {
        DieByImpact();
    }
}

void Sut_Dat_PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kTagWall)) engine::Log::Info("FALLLLLL");
}

// Sets flags only. If the contestant still has control, its next FixedUpdate shows the death
// animation, unless isFall is set.
void Sut_Dat_PlayerController::Dead() {
    isControl = false;
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) p->isDie = true;
}

// Undoes the flags and the trigger collider of a death but does not move the body; position, speed
// and kinematic state are restored by backToLastCheckPoint.
void Sut_Dat_PlayerController::BringPlayerToLive() {
    isFall = false;
    Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (p == nullptr) return;
    p->isDie = false;
    p->isCanControl = true;
    if (engine::CapsuleCollider* capsule = p->myCollider.Get()) capsule->SetIsTrigger(false);
}

void Sut_Dat_PlayerController::getTheList() {
    bricks.clear();
    for (const engine::Ref<Sut_Dat_Brick>& ref : L_Script) {
        Sut_Dat_Brick* b = ref.Get();
        // Destroyed, inactive and holed bricks are left out, so every record can serve as a
        // landing place.
        if (b == nullptr || !b->gameObject().activeInHierarchy() || !b->IsSolid()) continue;
        bricks.push_back({engine::Ref<engine::GameObject>(b->gameObject()), 0, ref});
    }
}

void Sut_Dat_PlayerController::CalculateBricksConnect() {
    mBricks.clear();
    for (Brick& record : bricks) {
        Sut_Dat_Brick* b = record.script.Get();
        // detectConnect marks all it reaches, so a brick already marked belongs to an earlier
        // piece. With solid pieces of 3 and 2 bricks, mBricks gets two entries counting 3 and 2,
        // and only the record each fill started from holds the count; the others stay 0.
        if (b == nullptr || b->isCheck) continue;
        temp_Bricks.clear();
        temp_sl = 0;
        int& count = record.sl_ketnoi;
        int& total = temp_sl;
        b->detectConnect(
            [&count, &total] {
                ++count;
                ++total;
            },
            temp_Bricks);
        mBricks.push_back({temp_Bricks, temp_sl});
    }
}

const MangBrick* Sut_Dat_PlayerController::FindArrayBrickMostConnect() const {
    const MangBrick* best = nullptr;
    for (const MangBrick& piece : mBricks) {
        // The result points into mBricks and is valid only until that list is next rebuilt.
        if (best == nullptr || piece.slLienKet > best->slLienKet) best = &piece;
    }
    return best;
}

void Sut_Dat_PlayerController::SpawnPlayerRandomAObjectInList(const MangBrick& piece) {
    if (piece.brick.empty()) return;
    const int pick = engine::Random::Global().Range(0, static_cast<int>(piece.brick.size()));
    const engine::GameObject* b = piece.brick[static_cast<std::size_t>(pick)].Get();
    if (b == nullptr) return;
    // On the brick's top face, not inside it, and with no speed left from the fall.
    engine::Vec3 at = b->transform().position();
    // With the default brickTop of 0.05 the pivot lands at height 0.15.
    at.y = brickTop + 0.1f;
    transform().SetPosition(at);
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) {
        if (engine::Rigidbody* body = p->rigid.Get()) {
            body->SetIsKinematic(false);
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    }
}

bool Sut_Dat_PlayerController::backToLastCheckPoint(bool /*isFall*/) {
    getTheList();
    CalculateBricksConnect();
    const MangBrick* best = FindArrayBrickMostConnect();
    const bool placed = best != nullptr && !best->brick.empty();
    if (placed) SpawnPlayerRandomAObjectInList(*best);
    // The marks must be wiped after placement, or the next revive would skip these bricks as
    // already visited and find no piece.
    for (Brick& record : bricks) {
        if (Sut_Dat_Brick* b = record.script.Get()) b->isCheck = false;
    }
    return placed;
}

int Sut_Dat_PlayerController::SolidBricks() const {
    int solid = 0;
    for (const engine::Ref<Sut_Dat_Brick>& ref : L_Script) {
        const Sut_Dat_Brick* b = ref.Get();
        // Applies the same test as getTheList but leaves the bricks list untouched, so it can be
        // called at any time.
        solid += b != nullptr && b->gameObject().activeInHierarchy() && b->IsSolid();
    }
    return solid;
}

// --- camera ----------------------------------------------------------------------------------

void Sut_Dat_SmoothCameraFollow::Snap() {
    engine::GameObject* camera = mainCamera.Get();
    const engine::GameObject* target = player.Get();
    if (camera == nullptr || target == nullptr) return;
    const engine::Vec3 at = target->transform().position();
    // The offset is subtracted, so its signs read backwards: the default (0, -15, 8.5) puts the
    // camera 15 above and 8.5 behind. A player at (2, 0, 3) gives (2, 15, -5.5).
    camera->transform().SetPosition(at - offset);
    camera->transform().LookAt(at + engine::Vector3::up);
}

void Sut_Dat_SmoothCameraFollow::LateUpdate() {
    Snap();
}

}  // namespace game

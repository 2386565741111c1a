/*
 * Turns touches into walking and jumping, and physics contacts into falls, landings and the goal.
 * GlassJoystick claims one finger and offers its drag as a direction; ManagePlayerGlass reads
 * that, or a swipe of its own, in Update after probing for ground. Trigger contacts end a life or
 * reach the goal, while collisions handle landings. canFX works as the alive flag: a break, a
 * miss, a shot or the game's end clears it, steering, jumps and hints depend on it, and Revive
 * sets it again. Results leave through Events(), and the hub's canCallRevive keeps a life from
 * reporting its fall twice.
 */
#include "minigames/glass_bridge/glass_player.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "minigames/glass_bridge/glass_animation.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/device.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/shell_services.h"

namespace GlassGame3 {
namespace {

using engine::Vec2;
using engine::Vec3;

// Obeys the saved vibration setting. With no DataManager there is no setting to consult and the
// device vibrates, if the engine has one.
void Vibrate(engine::Behaviour& self, int ms) {
    if (game::DataManager::ins && !game::DataManager::ins->gameSave.isVibrate) return;
    if (auto* device = self.world().engine().Get<engine::Device>()) device->Vibrate(ms);
}

// The one finger on the screen (the mouse counts as one), if exactly one is down.
bool OneFinger(Vec2& at, int* fingerId = nullptr) {
    if (engine::Input::touchCount() == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        at = t.position;
        if (fingerId != nullptr) *fingerId = t.fingerId;
        return true;
    }
    // The mouse is asked only with no touches at all, so two fingers count as no finger and end a
    // swipe.
    if (engine::Input::touchCount() == 0 && engine::Input::GetMouseButton(0)) {
        at = engine::Input::mousePosition();
        if (fingerId != nullptr) *fingerId = 0;
        return true;
    }
    return false;
}

// The canvas point of a screen pixel, for the joystick's picture.
Vec2 CanvasPoint(Vec2 screen) {
    // The floor of 1 pixel keeps scale above zero for the divisions below. The origin is the
    // screen's centre: on a 540x960 screen scale is 0.5, so pixel (405, 480) becomes (270, 0).
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const float scale = std::min(w / 1080.0f, h / 1920.0f);
    return {(screen.x - 0.5f * w) / scale, (screen.y - 0.5f * h) / scale};
}

}  // namespace

// --- GlassJoystick ---------------------------------------------------------------------------

Vec2 GlassJoystick::Direction() const {
    // With radius 90 and dead zone 0.12, a drag of 9 pixels gives 0.1 and counts as nothing, 45
    // pixels give length 0.5, and 180 pixels are cut to length 1.
    if (!touching || radius <= 0.0f) return {0, 0};
    Vec2 d = (currentPos - startPos) / radius;
    const float len = glm::length(d);
    if (len < deadZone) return {0, 0};
    if (len > 1.0f) d /= len;
    return d;
}

void GlassJoystick::Update() {
    GlassGameHandle* hub = GlassGameHandle::Instance();
    // Follow the finger that started on open screen; a finger that went down on a button is
    // the button's.
    bool down = false;
    Vec2 at{0, 0};
    const int count = engine::Input::touchCount();
    // The finger is found again by its id, not its index, since indices can shift when another
    // finger lifts.
    if (touching) {
        for (int i = 0; i < count; ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            if (t.fingerId == fingerId_ && t.phase != engine::TouchPhase::Ended &&
                t.phase != engine::TouchPhase::Canceled) {
                down = true;
                at = t.position;
            }
        }
        // The mouse takes id 0 when it starts a drag, so it can carry on only a drag with that id,
        // and only while no touches exist.
        if (count == 0 && fingerId_ == 0 && engine::Input::GetMouseButton(0)) {
            down = true;
            at = engine::Input::mousePosition();
        }
        if (!down) {
            // currentPos keeps its last value, but Direction returns zero once touching is false.
            // The release time lets Jump still go forward shortly afterwards.
            touching = false;
            fingerId_ = -1;
            // A finger that rests in place raises no drag event.
            releasedAt_ = engine::Time::time();
        } else if (at != currentPos) {
            currentPos = at;
            ++drags;
            Events().OnDragJoy.Raise();
        }
    } else {
        engine::EventSystem* events = engine::EventSystem::current();
        for (int i = 0; i < count && !touching; ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            // Only a touch in its first phase can claim the stick. A finger that began on a button
            // and slid off it therefore stays unclaimed.
            if (t.phase != engine::TouchPhase::Began) continue;
            if (events != nullptr && events->RaycastObject(t.position) != nullptr) continue;
            touching = true;
            fingerId_ = t.fingerId;
            startPos = currentPos = t.position;
        }
        if (!touching && count == 0 && engine::Input::GetMouseButtonDown(0)) {
            const Vec2 m = engine::Input::mousePosition();
            if (events == nullptr || events->RaycastObject(m) == nullptr) {
                touching = true;
                fingerId_ = 0;
                startPos = currentPos = m;
            }
        }
        if (touching && !firstTouchDone) {
            firstTouchDone = true;
            Events().On1stTouch.Raise();
        }
    }
    // The hub uses this to show or hide its fakeJoy.
    if (hub != nullptr) hub->isTouching = touching;
    Draw();
}

void GlassJoystick::Draw() {
    engine::GameObject* base = joyBase.Get();
    engine::GameObject* knob = joyKnob.Get();
    // Base and knob are needed together; with either missing nothing is drawn, though steering
    // still works.
    if (base == nullptr || knob == nullptr) return;
    if (base->activeSelf() != touching) base->SetActive(touching);
    if (!touching) return;
    if (auto* rect = base->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = CanvasPoint(startPos);
    }
    if (auto* rect = knob->GetComponent<engine::RectTransform>()) {
        // A full push moves the knob 110 canvas units and a half push 55. Inside the dead zone it
        // rests at its anchor.
        const Vec2 d = Direction();
        rect->anchoredPosition = d * 110.0f;
    }
}

// --- ManagePlayerGlass ---------------------------------------------------------------------

ManageGlassObj* ManagePlayerGlass::FirstPair() const {
    // A link from the start ground takes precedence: if it leads to an object without a
    // ManageGlassObj the result is null, and GenGlass is not asked.
    if (ManageGlassObj* start = startGround.Get()) {
        if (engine::GameObject* next = start->nextGround.Get())
            return next->GetComponent<ManageGlassObj>();
    }
    if (GenGlass* gen = GenGlass::Instance()) return gen->FirstPair();
    return nullptr;
}

void ManagePlayerGlass::Start() {
    // startPost stays fixed as the place Revive returns to, while revivePost moves on with the
    // panes landed on.
    startPost = revivePost = transform().position();
    const engine::Ref<ManagePlayerGlass> self(this);
    Events().OnGlassGameStart.Add(this, [self] {
        if (self) self->isGameStart = true;
    });
    Events().OnGoal.Add(this, [self] {
        if (self) self->OnPlayerGotGoal();
    });
    // Clearing canFX on game over stops steering, jumps and hints without touching isGoal.
    Events().OnGameOver.Add(this, [self] {
        if (self) self->canFX = false;
    });
}

void ManagePlayerGlass::Update() {
    if (!nextGlass) {
        if (ManageGlassObj* first = FirstPair()) nextGlass = engine::Ref<ManageGlassObj>(first);
    }
    const float dt = engine::Time::deltaTime();
    // The probe must run before steering, because both steering methods and Jump read isOnGround
    // from it.
    ProbeGround();
    Linger(dt);
    if (!isGameStart || isGoal) {
        // Steering is skipped here, so the walking sound has to be stopped explicitly or it would
        // play on after the goal.
        Footsteps(false);
        return;
    }
    if (isTestUnit) {
        SteerBySwipe(dt);
    } else {
        SteerByJoystick(dt);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Jump();
}

// Looks for ground with a sphere centred 0.05 above the player's position. With radius 0.22 it
// reaches 0.17 below that position. Triggers are ignored, so a pane that is a trigger does not
// count as ground.
void ManagePlayerGlass::ProbeGround() {
    std::array<engine::Collider*, 8> hits{};
    const Vec3 feet = transform().position() + Vec3{0, 0.05f, 0};
    const int n = engine::Physics::OverlapSphereNonAlloc(
        feet, detectGround, hits, engine::LayerMask::kEverything, engine::Physics::QTI::Ignore);
    int others = 0;
    for (int i = 0; i < n; ++i) {
        if (hits[static_cast<std::size_t>(i)] != nullptr &&
            hits[static_cast<std::size_t>(i)]->attachedRigidbody() != body.Get()) {
            ++others;
        }
    }
    if (others > 0) {
        // Ground under the feet re-arms the swipe jump, and leaving it re-arms the landing sound
        // in OnCollisionEnter.
        isOnGround = true;
        canJumpTest = true;
    } else {
        isOnGround = false;
        canSoundOnGlass = true;
    }
}

// Adds up time spent within 4 units of the last pane landed on or within 8 of the start. Once the
// sum passes limitTimeStay the event is raised, and canFxHint then blocks a repeat until a landing
// on glass or a revive sets it. Leaving both ranges clears the sum.
void ManagePlayerGlass::Linger(float dt) {
    if (!isGameStart) return;
    const Vec3 at = transform().position();
    if (glm::distance(at, revivePost) < 4.0f || glm::distance(at, startPost) < 8.0f) {
        cdTime += dt;
        if (cdTime > limitTimeStay && canFxHint && !isGoal) {
            canFxHint = false;
            Events().OnOverLimitTimeStay.Raise();
        }
    } else {
        cdTime = 0.0f;
    }
}

void ManagePlayerGlass::Face(Vec3 direction) {
    direction.y = 0.0f;
    // A vector with no horizontal part cannot be normalized, so the player keeps its heading.
    if (glm::length(direction) < 1e-4f) return;
    transform().SetRotation(engine::LookRotation(glm::normalize(direction), engine::Vector3::up));
}

// The stick sets the heading, not the pace: beyond the dead zone a light push walks as fast as a
// full one, at 3.0 * 0.8 = 2.4 units per second by default. In the air the player can turn but
// takes no steps. Without canFX the direction is zero, which also stops the animation and
// footsteps.
void ManagePlayerGlass::SteerByJoystick(float dt) {
    GlassJoystick* joy = joyControl.Get();
    const Vec2 d = joy != nullptr && canFX ? joy->Direction() : Vec2{0, 0};
    engine::Animator* anim = animator.Get();
    if (d.x != 0.0f || d.y != 0.0f) {
        if (isOnGround) {
            transform().SetPosition(transform().position() +
                                    transform().forward() * (moveSpeed * dt * 0.8f));
        }
        if (anim) anim->SetFloat(kSpeed, 5.0f);
        Footsteps(isOnGround);
        Face({d.x, 0.0f, d.y});
    } else {
        if (anim) anim->SetFloat(kSpeed, 0.0f);
        Footsteps(false);
    }
}

// Keeps the swipe's start and current point across frames and walks along the swipe for as long as
// the finger stays down. SwipeSteering returns the reverse of the travel direction, which is why v
// is negated for facing and subtracted for moving. The default pace is 3.0 * 1.15 = 3.45 units per
// second.
void ManagePlayerGlass::SteerBySwipe(float dt) {
    Vec2 finger{0, 0};
    const bool down = OneFinger(finger);
    if (!down) {
        swiping_ = false;
    } else if (!swiping_) {
        swiping_ = true;
        swipeStart_ = swipeCurrent_ = finger;
    } else {
        swipeCurrent_ = finger;
    }
    engine::Animator* anim = animator.Get();
    Vec3 v{0, 0, 0};
    float dis = 0.0f;
    const engine::Camera* cam = camera.Get();
    if (swiping_ && canFX && cam != nullptr) {
        v = SwipeSteering(swipeStart_, swipeCurrent_, engine::Screen::width(),
                          engine::Screen::height(), cam->transform().forward(),
                          cam->transform().right(), minForceDistance, &dis);
    }
    if (glm::length(v) > 0.0f) {
        if (anim) anim->SetFloat(kSpeed, moveSpeed);
        Footsteps(isOnGround);
        Face(-v);
        if (isOnGround) {
            transform().SetPosition(transform().position() - v * (moveSpeed * dt * 1.15f));
        }
    } else {
        if (anim) anim->SetFloat(kSpeed, 0.0f);
        Footsteps(false);
    }
    // Swipe controls: a long swipe jumps once per landing; the swipe goes on from here.
    if (isNewControl && swiping_ && dis > jumpSwipe && isOnGround && canJumpTest) {
        canJumpTest = false;
        // Restarting the swipe at the finger means the distance has to build up again from zero.
        // swiping_ stays true, so the Jump below still gets its forward part.
        swipeStart_ = swipeCurrent_;
        Jump();
    }
}

void ManagePlayerGlass::Footsteps(bool on) {
    // Switching the sound object only on a change keeps a steady walk from touching it again in
    // later frames.
    if (on == footsteps_) return;
    footsteps_ = on;
    if (game::SoundObject* steps = audioMove.Get()) steps->gameObject().SetActive(on);
}

void ManagePlayerGlass::Jump() {
    // canJump is cleared by a break or a miss, canFX also by a shot or the game's end. A jump
    // asked for in the air is dropped, not queued.
    if (!isGameStart || !isOnGround || !canJump || !canFX || isGoal) return;
    engine::Rigidbody* rb = body.Get();
    if (rb == nullptr) return;
    isOnGround = false;
    canJumpTest = false;
    ++jumps;
    if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundJump);
    // With one finger (a mouse) the stick is let go to reach the button: a jump just after
    // still goes the way the player faces.
    const GlassJoystick* joy = joyControl.Get();
    const bool stickHeld =
        joy != nullptr && (joy->touching || engine::Time::time() - joy->releasedAt() < jumpCarry);
    // Without steering the jump goes straight up, for example when Space is pressed with no finger
    // down.
    const bool steering = isTestUnit ? swiping_ : stickHeld;
    Vec3 direction = engine::Vector3::up * ratioForceUp;
    if (steering) direction += transform().forward() * ratioForceMove;
    // The jump replaces the walk: it starts from standing, whatever the body carried.
    rb->SetVelocity({0, 0, 0});
    // With the defaults the factor is 5.0 * 1.3 = 6.5, giving 6.5 * 1.25 = 8.125 upward and 6.5 *
    // 0.85 = 5.525 forward. VelocityChange ignores mass. Under the hub's gravity of -22 that rises
    // about 1.5 units and lasts about 0.74 seconds back to the same height.
    rb->AddForce(direction * forceUp * 1.3f, engine::ForceMode::VelocityChange);
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kJump);
}

// A broken pane reports at once and the zone below reports again on the way down. The hub's flag
// lets the first through, and the hub sets it again when the revive completes. With no hub nothing
// is reported.
void ManagePlayerGlass::ReportFall() {
    GlassGameHandle* hub = GlassGameHandle::Instance();
    if (hub == nullptr || !hub->canCallRevive) return;
    hub->canCallRevive = false;
    ++falls;
    Events().OnPlayerFall.Raise();
}

// The order of the tests decides what a contact means: the goal comes first, then bots are passed
// over by tag before the name is looked at, then panes, then the fall zone.
void ManagePlayerGlass::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    const std::string_view tag = o.tag();
    const std::string_view name = o.name();
    if (Contains(tag, "goal")) {
        // The goal counts once, and only for a player still in the play.
        GlassGameHandle* hub = GlassGameHandle::Instance();
        if (isGoal || !canFX || (hub != nullptr && (hub->isGoal || hub->isGameOver))) return;
        Events().OnGoal.Raise();
        return;
    }
    if (Contains(tag, "bot")) return;
    engine::World& w = world();
    engine::Animator* anim = animator.Get();
    if (Contains(name, "Glass")) {
        // A breaking pane: only the first break of a life counts.
        if (!canFX) return;
        // These flags are cleared before the events go out, so the fall zone reached afterwards
        // finds canFX false and does not repeat the effects.
        canJump = false;
        canFX = false;
        isFalling = true;
        ++panesBroken;
        Vibrate(*this, static_cast<int>(kHardVibrateMs));
        SpawnFx(w, GlassFx::Soul, transform().position() + Vec3{0, 1.0f, 0}, 1.5f);
        SpawnFx(w, GlassFx::Shards, other.transform().position(), 3.5f);
        if (anim) anim->SetTrigger(kFall);
        if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundFall);
        // Listeners and the pair are told while the pane is still active; it is switched off after
        // that.
        Events().OnGlassBroke.Raise(&other.transform());
        if (ManageGlassObj* pair = ManageGlassObj::PairOf(o)) pair->OnBroke();
        o.SetActive(false);
        ReportFall();
        return;
    }
    if (Contains(tag, "triggerFall")) {
        // The zone under the bridge: a miss, or the way down after a break.
        if (canFX) {
            canJump = false;
            canFX = false;
            isFalling = true;
            SpawnFx(w, GlassFx::Soul, transform().position() + Vec3{0, 1.0f, 0}, 1.5f);
            if (anim) anim->SetTrigger(kFall);
            if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundFall);
            Vibrate(*this, static_cast<int>(kHardVibrateMs));
        }
        ReportFall();
    }
    // Any other trigger is scenery: it never ends a life.
}

// Handles landings and the bottom of a fall. It reports no fall itself, since the triggers do
// that.
void ManagePlayerGlass::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::Rigidbody* rb = body.Get()) {
        const Vec3 v = rb->velocity();
        const float speed = glm::length(v);
        // Shortens the velocity but keeps its direction: at speed 6 the factor is 0.05, leaving
        // 0.3. Without this the rest of the jump could carry the player over the edge.
        if (speed > landClampSpeed) rb->SetVelocity(v * (landClampSpeed / speed));
    }
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr) return;
    const std::string_view name = other->name();
    if (Contains(name, "Glass")) {
        ManageGlassObj* pair = ManageGlassObj::PairOf(*other);
        if (pair != nullptr) {
            if (engine::GameObject* next = pair->nextGround.Get()) {
                if (auto* nextPair = next->GetComponent<ManageGlassObj>()) {
                    nextGlass = engine::Ref<ManageGlassObj>(nextPair);
                } else {
                    nextGlass.Reset();  // the goal is next
                }
            }
        }
        // Plays once per spell in the air, so touching a second collider while standing stays
        // silent.
        if (canSoundOnGlass) {
            canSoundOnGlass = false;
            if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundLandGlass);
            Vibrate(*this, static_cast<int>(kSoftVibrateMs));
        }
        // Linger measures from this point. Revive does not use it and goes back to startPost.
        revivePost = other->transform().position();
        canFxHint = true;
        GlassGameHandle* hub = GlassGameHandle::Instance();
        if (pair != nullptr && pair->isTrigger && hub != nullptr && hub->canTurnOffLight) {
            Events().OnTriggerLight.Raise();
        }
        return;
    }
    if (Contains(name, "sannha") || Contains(name, "fallGround")) {
        if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kFallEnd);
        if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundSplash);
        // A collision without contact points puts the splash at the player's own position.
        const Vec3 at =
            collision.contactCount > 0 ? collision.GetContact(0).point : transform().position();
        SpawnFx(world(), GlassFx::Splash, at, 1.5f);
    }
}

// Stops the clock while the ad is up and asks for the hint. It refuses while the clock is already
// stopped, which also blocks a second request during the ad.
void ManagePlayerGlass::PlayerUseHint() {
    ManageUIGlass* ui = ManageUIGlass::Instance();
    if (ui == nullptr || !ui->canGlobalCD || !canFX || isGoal || nextGlass.Get() == nullptr) return;
    ui->canGlobalCD = false;
    ++hintsAsked;
    const engine::Ref<ManagePlayerGlass> self(this);
    // Looks the UI up when called instead of holding it, because it may be gone by the time the ad
    // ends.
    auto resume = [] {
        if (ManageUIGlass* u = ManageUIGlass::Instance()) u->canGlobalCD = true;
    };
    // A hint that is not earned (no ad, or the ad closed early) gives the clock back.
    game::services::Rewarded(
        "GlassGameHint",
        [self] {
            if (!self) return;
            game::services::ReportRewardComplete("GlassGameHint");
            self->ActiveHint();
        },
        resume);
}

void ManagePlayerGlass::ActiveHint() {
    if (ManageUIGlass* ui = ManageUIGlass::Instance()) {
        // The clock stays stopped if the form has been decided while the ad was showing.
        if (!ui->form || !ui->form->IsDecided()) ui->canGlobalCD = true;
    }
    // The pair ahead may have gone since the request, so hintsGiven can stay below hintsAsked.
    if (ManageGlassObj* pair = nextGlass.Get()) {
        ++hintsGiven;
        pair->Hint();
    }
}

void ManagePlayerGlass::OnPlayerGotGoal() {
    // OnGoal may arrive more than once, and the level must be raised and saved a single time.
    if (isGoal) return;
    UserData& data = UserData::Instance();
    data.currentLevel += 1;
    UserData::Save();
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kGoal);
    isGoal = true;
    Footsteps(false);
}

// Starts a new life at the start line. The event goes out last, so its listeners find the player
// already reset and in place; the hub then shows the controls and re-arms the fall report.
void ManagePlayerGlass::Revive() {
    nextGlass = engine::Ref<ManageGlassObj>(FirstPair());
    canJump = true;
    canFX = true;
    isFalling = false;
    isOnGround = false;
    cdTime = 0.0f;
    canFxHint = true;
    swiping_ = false;
    transform().SetPosition(startPost);
    transform().SetRotation(engine::Quat{1, 0, 0, 0});
    if (engine::Rigidbody* rb = body.Get()) {
        // The speed of the fall would otherwise carry on from the start line.
        rb->SetVelocity({0, 0, 0});
        rb->WakeUp();
    }
    SpawnFx(world(), GlassFx::Revive, startPost + Vec3{0, 0.5f, 0}, 1.5f);
    if (engine::Animator* anim = animator.Get()) anim->Play(kIdle);
    ++revives;
    Events().OnPlayerReviveComplete.Raise();
}

void ManagePlayerGlass::GotShot() {
    SpawnFx(world(), GlassFx::Soul, transform().position() + Vec3{0, 1.6f, 0}, 1.5f);
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kGotShot);
    // canJump is left alone, since a cleared canFX already stops both jumping and steering.
    canFX = false;
    ReportFall();
}

// Wins without touching the goal trigger. It raises the event and leaves setting isGoal to the
// listeners here and in the hub.
void ManagePlayerGlass::SetPlayerWon() {
    GlassGameHandle* hub = GlassGameHandle::Instance();
    if (isGoal || (hub != nullptr && hub->isGoal)) return;
    Events().OnGoal.Raise();
}

// Flips the scheme for the running player without storing it, so the hub's OnCloseSelectControl
// brings the saved choice back. Setting isTestUnit from isNewControl also undoes an earlier
// ChangeControl.
void ManagePlayerGlass::SwitchControl() {
    GlassGameHandle* hub = GlassGameHandle::Instance();
    engine::GameObject* jump = hub != nullptr ? hub->buttonJump.Get() : nullptr;
    isNewControl = !isNewControl;
    isTestUnit = isNewControl;
    if (jump != nullptr) jump->SetActive(!isNewControl);
}

// Swaps the steering alone. The jump button and isNewControl stay as they were, so swipe steering
// can run without the swipe jump.
void ManagePlayerGlass::ChangeControl() {
    isTestUnit = !isTestUnit;
}

}  // namespace GlassGame3

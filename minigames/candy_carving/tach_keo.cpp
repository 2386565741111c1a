/*
 * Runs an attempt with two behaviours: a controller that turns taps into broken pieces or misses,
 * and a clock that counts down beside it. They share static flags (isWin, isEnd, isRevive,
 * isCounting, temp), which both reset in Start because statics outlive a scene. Each frame the
 * controller checks for a win, then reads new taps, then turns the miss count into a candy state.
 * A win, a break or the end of the time all lead to ReportEnd, which passes on only the first
 * result.
 */
#include "minigames/candy_carving/tach_keo.h"

#include <cmath>

#include "common/timer.h"
#include "common/ui_helpers.h"
#include "minigames/candy_carving/candy_form.h"
#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/needle.h"
#include "minigames/candy_carving/random_scene.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

// The number of wins in the save decides how many misses break the candy and how long the clock
// runs. Without a DataManager it counts as 0.
int Season() {
    return DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
}

// An empty reference is skipped, so a scene may leave such objects unset.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Play(const engine::Ref<SoundObject>& sound, int clip) {
    if (SoundObject* s = sound.Get()) s->PlaySound(clip);
}

}  // namespace

// --- the game controller -------------------------------------------------------------------

void Dorvak_GameController_TachKeo::Awake() {
    ins = engine::Ref<Dorvak_GameController_TachKeo>(this);
}

void Dorvak_GameController_TachKeo::OnDestroy() {
    if (ins.Get() == this) ins.Reset();
}

// Asked afresh at each use, because the chooser has no candy to give until its own Start has run.
CandyPieces* Dorvak_GameController_TachKeo::Pieces() const {
    const RandomScene* chooser = RandomScene::ins.Get();
    return chooser != nullptr ? chooser->Active() : nullptr;
}

void Dorvak_GameController_TachKeo::Start() {
    canShowRev = true;
    isRevive = false;
    isWin = false;
    isEnd = false;
    missCount = 0;
    deadCount = candy::DeadCount(Season());
    isPlayable = false;
    state_ = candy::CandyState::Full;
    if (CandyLook* look = candy.Get()) {
        // Needs RandomScene to have chosen already; before that Pieces() is nullptr and the look
        // gets an empty reference.
        look->pieces = engine::Ref<CandyPieces>(Pieces());
        look->Show(candy::CandyState::Full);
    }
    Show(warning, false);
    const engine::Ref<Dorvak_GameController_TachKeo> self(this);
    // Taps are ignored until startDelay has passed. The weak self reference makes the callback do
    // nothing if the controller is gone by then.
    Timer::Schedule(*this, startDelay, [self] {
        if (self) isPlayable = true;
    });
}

void Dorvak_GameController_TachKeo::Update() {
    // Lost with the candy broken (a break near the end, or a revive given up): it falls apart.
    if (!crumbled_ && !isWin && state_ == candy::CandyState::Broken && form && form->IsDecided()) {
        Crumble();
    }
    // Runs before the taps are read, so breaking the last outline piece wins on the following
    // frame.
    CheckWin();
    // isEnd is also set while a revive is being offered, which keeps the broken candy from taking
    // taps until ReviveTachKeo clears it.
    if (isWin || isEnd || !CountDownv2::isCounting) return;
    if (isPlayable) {
        // Each finger that lands in this frame counts as a tap of its own.
        for (int i = 0, n = engine::Input::touchCount(); i < n; ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.phase == engine::TouchPhase::Began) OnTouchDown(touch.position);
        }
    }
    ShowCandyState();
}

void Dorvak_GameController_TachKeo::CheckWin() {
    // Once: the waste falls once and one report is scheduled. Nothing is won after the end.
    if (isWin || endReports > 0 || (form && form->IsDecided())) return;
    CandyPieces* pieces = Pieces();
    // A candy with no outline at all (none on show yet) cannot be won.
    if (pieces == nullptr || pieces->outline.empty() || pieces->OutlineLeft() > 0) return;
    // Set at once, though the report waits for winDelay: it stops both the taps and the clock in
    // the meantime.
    isWin = true;
    ++winsScheduled;
    engine::Log::Info("candy carving: the shape is free");
    outSide.clear();
    for (const auto& ref : pieces->waste) {
        engine::GameObject* piece = ref.Get();
        // Waste the player already knocked off carries the tag "fallen" and is left alone, so it
        // isn't launched twice.
        if (piece == nullptr || !piece->activeInHierarchy() || !piece->CompareTag("out")) continue;
        outSide.push_back(ref);
        BreakOff(*piece);
    }
    // The freed shape rises out of the tin.
    for (const auto& ref : pieces->inside) {
        if (engine::GameObject* shape = ref.Get()) {
            engine::DOLocalMoveY(shape->transform(),
                                 shape->transform().localPosition().y + shapeLift, 0.6f);
        }
    }
    Play(winSound, 0);
    if (engine::Animator* figure = playerAnimator.Get()) figure->SetBool("Win", true);
    const engine::Ref<Dorvak_GameController_TachKeo> self(this);
    Timer::Schedule(*this, winDelay, [self] {
        if (!self) return;
        Show(self->instruction, false);
        self->ReportEnd(true);
    });
}

// Casts a ray from the camera through the finger and acts on the tag of the first collider hit.
// "vien" and "out" pieces break off, "inSide" counts as a miss, and other tags only move the
// needle. The instruction goes away even when the tap hits nothing.
void Dorvak_GameController_TachKeo::OnTouchDown(engine::Vec2 screenPoint) {
    Show(instruction, false);
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(ray.origin, ray.direction);
    if (!hit || hit->collider == nullptr) return;
    engine::Log::Debug("Something Hit");
    if (CandyNeedle* n = needle.Get()) n->PokeAt(hit->point);
    engine::GameObject& piece = hit->collider->gameObject();
    lastHit = engine::Ref<engine::GameObject>(piece);
    if (piece.CompareTag("vien") || piece.CompareTag("out")) {
        Play(crackSound, 0);
        BreakOff(piece);
    } else if (piece.CompareTag("inSide")) {
        // Only counted here; ShowCandyState, later in the same frame, decides whether the candy
        // cracks or breaks.
        ++missCount;
        Play(crackSound, 1);
        engine::Log::Debug("{}", missCount);
        Show(warning, true);
        // The vibration ignores the player's setting: a miss is always felt.
        if (engine::Device* device = world().engine().Get<engine::Device>()) {
            device->Vibrate(vibrationMs);
        }
        // The callback holds just the warning's reference, so it doesn't depend on the controller.
        const engine::Ref<engine::GameObject> shown = warning;
        Timer::Schedule(*this, warningSeconds, [shown] { Show(shown, false); });
    }
}

// Turns a piece into falling debris. The tag changes first, since CheckWin and Crumble use it to
// tell loose pieces from those still in place, and the collider goes so that later taps can't hit
// it.
void Dorvak_GameController_TachKeo::BreakOff(engine::GameObject& piece) {
    ++piecesBroken;
    piece.SetTag("fallen");
    if (auto* collider = piece.GetComponent<engine::MeshCollider>()) world().Destroy(*collider);
    if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        // Nothing to land on: it pops up and away from the centre, spinning, and drops out of
        // sight.
        body->SetDetectCollisions(false);
        // The push direction is the piece's position in the candy, flattened and scaled to length
        // 1: (3, 1, 4) becomes (0.6, 0, 0.8). A piece at the very centre has no direction and
        // takes +z instead of dividing by almost zero.
        engine::Vec3 out = piece.transform().localPosition();
        out.y = 0.0f;
        const float len = std::sqrt(out.x * out.x + out.z * out.z);
        out = len > 1e-4f ? out / len : engine::Vec3{0, 0, 1};
        body->SetVelocity(out * popOutSpeed + engine::Vec3{0, popUpSpeed, 0});
        // The axis is horizontal and at right angles to the push, (0.8, 0, -0.6) in that example,
        // so the top of the piece tips outward as it flies.
        body->SetAngularVelocity(engine::Vec3{out.z, 0, -out.x} * popSpin);
    }
    world().Destroy(piece, fallenLifetime);
}

void Dorvak_GameController_TachKeo::Crumble() {
    // Set before the early return, so Update tries this only once even if no candy is on show.
    crumbled_ = true;
    CandyPieces* pieces = Pieces();
    if (pieces == nullptr) return;
    // Everything still in place goes, the shape included, unlike a win, where only the waste
    // falls.
    for (const auto* list : {&pieces->outline, &pieces->waste, &pieces->inside}) {
        for (const auto& ref : *list) {
            engine::GameObject* piece = ref.Get();
            if (piece != nullptr && piece->activeInHierarchy() && !piece->CompareTag("fallen")) {
                BreakOff(*piece);
            }
        }
    }
    Play(crackSound, 1);
}

// Feeds the misses, the limit and the current state to StateFor. Full and cracked states touch the
// look only when they change. A break runs the lower half once, because isEnd then makes Update
// return before it gets here.
void Dorvak_GameController_TachKeo::ShowCandyState() {
    const candy::CandyState next = candy::StateFor(missCount, deadCount, state_);
    if (next != candy::CandyState::Broken) {
        if (next != state_) {
            state_ = next;
            if (next != candy::CandyState::Full) engine::Log::Debug("1");
            if (CandyLook* look = candy.Get()) look->Show(next);
        }
        return;
    }
    state_ = next;
    if (CandyLook* look = candy.Get()) look->Show(next);
    // The time left takes part in the choice, so a break can be a loss even when a revive hasn't
    // been used.
    switch (candy::AfterBreak(CountDownv2::temp, canShowRev, isEnd)) {
        case candy::BreakOutcome::Revive: {
            engine::Log::Debug("aaaaaaaaaaaaaaaaaaaaaaa");
            // Blocks a second offer until CountDownv2::Update sees the revive and sets it back to
            // true.
            canShowRev = false;
            Show(instruction, false);
            ++reviveOffers;
            // The popup opens a moment later, once no finger is on the screen: the finger
            // that broke the candy must not press the button that appears under it.
            StartCoroutine(OfferRevive());
            break;
        }
        case candy::BreakOutcome::Loss:
            ReportEnd(false);
            break;
        case candy::BreakOutcome::Nothing:
            break;
    }
    // Set after the switch because AfterBreak must see the value from before this break.
    isEnd = true;
}

// The clock doesn't stop for isEnd, so time can run out during these waits. Its loss is then
// already reported, and the ReportEnd below has no effect.
engine::Routine Dorvak_GameController_TachKeo::OfferRevive() {
    co_await engine::WaitForSeconds{reviveDelay};
    co_await engine::WaitUntil{[] { return engine::Input::touchCount() == 0; }};
    const engine::Ref<Dorvak_GameController_TachKeo> self(this);
    const bool opened = form && form->RequestRevive([self] {
        if (self) self->ReviveTachKeo();
    });
    // No popup (the result is already decided): the broken candy is the end.
    if (!opened) ReportEnd(false);
}

// Puts the misses and the state back together, since StateFor reads both. Pieces already broken
// off stay off and the time left is kept. isRevive is a signal to CountDownv2::Update, which
// brings the timer panel back and clears it.
void Dorvak_GameController_TachKeo::ReviveTachKeo() {
    engine::Log::Debug("revive");
    Show(instruction, true);
    missCount = 0;
    isEnd = false;
    isRevive = true;
    state_ = candy::CandyState::Full;
    if (CandyLook* look = candy.Get()) look->Show(candy::CandyState::Full);
}

void Dorvak_GameController_TachKeo::ReviveTachkeoMDZ() {
    engine::Log::Debug("Revive tach keo");
    ReviveTachKeo();
}

void Dorvak_GameController_TachKeo::ReportEnd(bool isWinResult) {
    // A win waiting for its delay, the clock and a refused revive can all arrive here; the first
    // one decides the attempt.
    if (endReports > 0) return;
    ++endReports;
    // Recorded before the form is looked up, so the result is known even in a scene without one.
    lastEndWin = isWinResult;
    engine::Log::Info("candy carving: end of the attempt, win {}", isWinResult);
    TachKeoGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (isWinResult) {
        f->ReportWin();
    } else {
        f->ReportLoss();
    }
}

void Dorvak_GameController_TachKeo::DeadScene() {
    Show(tachKeoScene, false);
    Show(deadScence, true);
}

// Only reveals the button and gives it its action; the change to the dead scene happens when it is
// pressed.
void Dorvak_GameController_TachKeo::Skip() {
    engine::GameObject* button = skip.Get();
    if (button == nullptr) return;
    button->SetActive(true);
    const engine::Ref<Dorvak_GameController_TachKeo> self(this);
    if (auto* b = button->GetComponent<engine::Button>()) {
        SetAction(*b, [self] {
            if (self) self->DeadScene();
        });
    }
}

// --- the clock -------------------------------------------------------------------------------

void CountDownv2::Awake() {
    ins = engine::Ref<CountDownv2>(this);
}

void CountDownv2::OnDestroy() {
    if (ins.Get() == this) ins.Reset();
}

void CountDownv2::Start() {
    isCounting = true;
    // Must be set before Clock starts, as the coroutine reads it at once.
    temp = candy::ClockStart(Season());
    Dorvak_GameController_TachKeo::isWin = false;
    Dorvak_GameController_TachKeo::isEnd = false;
    if (engine::Animator* animator = box.Get()) animator->SetBool("openBox", true);
    StartCoroutine(Clock());
}

void CountDownv2::ShowTime(int seconds) {
    // Called every frame once counting has stopped, so the text is rebuilt only for a new value.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (engine::Text* text = timerTxt.Get()) text->SetText(candy::ClockText(seconds));
}

// Shows a value, waits a second, then lowers it. Zero gets its full second too: starting from 2 it
// shows 2, 1, 0 and the loss comes after three seconds.
engine::Routine CountDownv2::Clock() {
    using Controller = Dorvak_GameController_TachKeo;
    for (;;) {
        // The shape is free: the clock stops where it is, so it cannot turn the win into a
        // loss while the win report waits.
        if (Controller::isWin) {
            stoppedByWin = true;
            co_return;
        }
        if (temp >= 0) {
            ShowTime(temp);
            // Each value comes up once per countdown, so the sound starts once, and not at all if
            // the clock starts below ten.
            if (temp == 10) Play(countDown5s, 0);
            co_await engine::WaitForSeconds{1.0f};
            // The win may have come during the wait; going back to the top stops the clock without
            // taking off another second.
            if (Controller::isWin) continue;
            temp -= 1;
            continue;
        }
        Show(instruction, false);
        // isEnd goes up before the report, so the controller takes no more taps whatever the form
        // does with the loss.
        Controller::isEnd = true;
        isCounting = false;
        if (Controller* c = controller.Get()) c->ReportEnd(false);
        Show(timerPanel, false);
        co_return;
    }
}

void CountDownv2::Update() {
    using Controller = Dorvak_GameController_TachKeo;
    if (!isCounting) ShowTime(0);
    // Repeated every frame while the attempt is stopped, including during a revive offer.
    if (Controller::isEnd || Controller::isWin) {
        Show(timerPanel, false);
        if (SoundObject* sound = countDown5s.Get()) sound->Pause();
    }
    // Comes after the block above so that a revive has the last word: the panel hidden during the
    // offer is shown again and the paused sound goes on. Clearing the flag makes this happen once
    // per revive.
    if (Controller::isRevive) {
        Controller::missCount = 0;
        Show(timerPanel, true);
        if (SoundObject* sound = countDown5s.Get()) sound->UnPause();
        Controller::canShowRev = true;
        Controller::isRevive = false;
    }
}

void CountDownv2::DeadScene() {
    Show(tachKeoScene, false);
    Show(deadScence, true);
}

// Works like the controller's Skip, but with this object's own button and scene references.
void CountDownv2::Skip() {
    engine::GameObject* button = skip.Get();
    if (button == nullptr) return;
    button->SetActive(true);
    const engine::Ref<CountDownv2> self(this);
    if (auto* b = button->GetComponent<engine::Button>()) {
        SetAction(*b, [self] {
            if (self) self->DeadScene();
        });
    }
}

}  // namespace game

/*
 * Plays the glass bridge through scripted touches, reading panels, panes, bots and the clock from
 * the scene. The careful pilot first updates what it knows of each pair, then answers panels, then
 * walks to the take-off point and jumps, going through the phases Idle, Jumping and Airborne. Its
 * memory holds one entry per pair: -1 unknown, 0 for glass1, 1 for glass2. The careless one jumps
 * in random forward directions without looking at the glass. Finger 0 steers, swipes and taps
 * panels; finger 1 presses the jump button while finger 0 still holds the stick.
 */
#include "minigames/glass_bridge/autopilot.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_player.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "shell/ad_overlay.h"
#include "shell/scene_manager.h"

namespace GlassGame3 {
namespace {

using engine::Vec2;
using engine::Vec3;

// Where the finger works the joystick and starts swipes: open screen, clear of the buttons.
constexpr Vec2 kJoyOrigin{200.0f, 300.0f};
constexpr Vec2 kSwipeOrigin{250.0f, 240.0f};
constexpr float kJoyPush = 80.0f;     // pixels: a full push of the joystick
constexpr float kSwipeWalk = 70.0f;   // pixels: a swipe that walks without jumping
constexpr float kSwipeJump = 360.0f;  // pixels: a swipe that jumps
// A full jump swipe takes 360 / 45 = 8 frames, about 0.13 s at 60 frames a second.
constexpr float kSwipeStep = 45.0f;   // pixels the finger travels per frame in a jump swipe
// Added to jumpReach in the swipe scheme, so the swipe begins that much farther from the pane.
constexpr float kSwipeLead = 0.3f;    // ground the player covers during a jump swipe

bool Shown(const engine::GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
}
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return Shown(o.Get());
}

// A missing object counts as invisible and one without a CanvasGroup as opaque. Only the object's
// own group is read, not those of its parents.
float GroupAlpha(const engine::GameObject* o) {
    if (o == nullptr) return 0.0f;
    const auto* g = o->GetComponent<engine::CanvasGroup>();
    return g != nullptr ? g->alpha : 1.0f;
}

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

bool InputBlocked() {
    return game::SceneManager::ins && game::SceneManager::ins->IsInputBlocked();
}

// The hint's look on a pane: its glass glows green.
bool LooksHinted(const engine::GameObject* pane) {
    if (pane == nullptr) return false;
    const engine::MeshRenderer* sheet = ManageGlassObj::Sheet(*pane);
    if (sheet == nullptr || sheet->materials().empty()) return false;
    const engine::Vec4 c = sheet->materials().front().color;
    return c.g > 0.9f && c.r < 0.5f && c.a > 0.6f;
}

bool ButtonShown(const engine::Ref<engine::Button>& b) {
    return b && b->gameObject().activeInHierarchy();
}

// The play has started once the barrier at the start line is down.
bool StartLineOpen() {
    // Without the environment manager the line counts as closed, so the pilots wait.
    const ManageEnviGlass* envi = ManageEnviGlass::Instance();
    return envi != nullptr && !Shown(envi->border);
}

// Turns an element name into a screen point and taps there. True means the tap was handed to the
// script, not that the button reacted.
bool Tap(engine::Behaviour& self, const char* element, int finger) {
    engine::ScriptedInput* script = Script(self);
    auto* input = self.world().engine().Get<engine::InputSystem>();
    if (script == nullptr || input == nullptr || !input->elementLocator()) return false;
    const std::optional<Vec2> at = input->elementLocator()(element);
    if (!at) return false;
    script->Tap(*at, finger);
    return true;
}

// Answers the panels a player meets before the crossing: the control chooser (the wanted
// scheme when it can be taken), the "ready" panels, the start prompt. True when it acted or
// must wait.
bool AnswerPanels(engine::Behaviour& self, const GlassGamePlayForm& form, bool wantSwipe,
                  float& cooldown) {
    // Gives the last tap 0.6 s to take effect before the panels are looked at again. The callers
    // count this down in unscaled time, so it also runs out while the game is paused.
    if (cooldown > 0.0f) return true;
    auto act = [&](const char* element, int finger) {
        // A tap that finds no element starts no cooldown and is tried again next frame. The answer
        // is still true, because the panel is up and play must wait.
        if (Tap(self, element, finger)) cooldown = 0.6f;
        return true;
    };
    if (Shown(form.panelSetting)) {
        const engine::Button* c1 = form.buttonControl1.Get();
        // Falls back to the swipe scheme when the first button is missing or cannot be pressed.
        const bool swipe = wantSwipe || c1 == nullptr || !c1->interactable;
        return act(swipe ? "ButtonControl2" : "ButtonControl1", 0);
    }
    if (Shown(form.tutAUR)) return act("ButtonOK", 0);
    if (Shown(form.canvasAur)) return act("ButtonOK2", 0);
    // The scheme in use shows: the jump button belongs to the joystick scheme.
    const bool jumpShown = form.buttonJump && form.buttonJump->gameObject().activeSelf();
    // Equal flags mean the wrong scheme: a jump button on show while swipes are wanted, or none
    // while the joystick is wanted. The chooser is then reopened, but only before the start line
    // opens. The careless player passes the opposite of jumpShown, so it never gets in here.
    if (!StartLineOpen() && jumpShown == wantSwipe && ButtonShown(form.btSettings) &&
        GroupAlpha(form.canvasMain.Get()) > 0.9f) {
        return act("ButtonControl", 0);
    }
    return false;
}

}  // namespace

// --- GlassAutopilot ----------------------------------------------------------------------------

void GlassAutopilot::Awake() {
    // The run's seed decides the scheme and the guesses.
    rng_.Seed(engine::Random::Global().NextU32());
    // Drawn even when the scheme is forced, so the same seed leads to the same later guesses
    // either way.
    const bool drawn = rng_.Chance(0.5f);
    preferSwipe = scheme < 0 ? drawn : scheme == 1;
    useSwipe = preferSwipe;
}

// Gives -1 for a pair outside the list too, which covers the time before Observe has sized it.
int GlassAutopilot::Known(int pair) const {
    return pair >= 0 && pair < static_cast<int>(known_.size())
               ? known_[static_cast<std::size_t>(pair)]
               : -1;
}

bool GlassAutopilot::Press(const char* element, int finger) {
    if (!Tap(*this, element, finger)) return false;
    panelCooldown_ = 0.6f;
    return true;
}

// May be called at any time: without a held finger it does nothing.
void GlassAutopilot::Release() {
    if (!holding_) return;
    holding_ = false;
    if (engine::ScriptedInput* script = Script(*this)) script->Release(0);
}

void GlassAutopilot::Steer(Vec2 direction) {
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    const float len = glm::length(direction);
    // Too short to have a direction; lifting the finger also avoids a division by zero below.
    if (len < 1e-4f) {
        Release();
        return;
    }
    const Vec2 d = direction / len;
    const Vec2 origin = useSwipe ? kSwipeOrigin : kJoyOrigin;
    // The first call only puts the finger down at the origin, and the next one moves it, so a push
    // needs at least two frames.
    if (!holding_) {
        script->Hold(origin, 0);
        holding_ = true;
        return;
    }
    // World x and z become screen x and y. For the direction (3, 4) the unit vector is (0.6, 0.8),
    // and the joystick finger goes to (200 + 48, 300 + 64) = (248, 364).
    script->Hold(origin + d * (useSwipe ? kSwipeWalk : kJoyPush), 0);
}

void GlassAutopilot::JumpSwipe() {
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    swipeTravel_ += kSwipeStep;
    script->Hold(kSwipeOrigin + swipeDir_ * swipeTravel_, 0);
    holding_ = true;
}

void GlassAutopilot::TrackPlayer(float dt) {
    const ManagePlayerGlass* p = ManagePlayerGlass::Instance();
    if (p == nullptr) return;
    const float y = p->transform().position().y;
    // Both tests are needed: at the top of a jump the height hardly changes either, and the band
    // from -0.3 to 0.15 is there to keep that from counting as rest.
    if (std::fabs(y - lastY_) < 0.004f && y > -0.3f && y < 0.15f) {
        stillTime_ += dt;
    } else {
        stillTime_ = 0.0f;
    }
    lastY_ = y;
}

void GlassAutopilot::Observe() {
    const GenGlass* gen = GenGlass::Instance();
    if (gen == nullptr) return;
    const std::size_t n = gen->pairs.size();
    // A bridge with another number of pairs makes the old knowledge worthless, so it starts again
    // from unknown.
    if (known_.size() != n) known_.assign(n, -1);
    const float dt = engine::Time::deltaTime();
    // The bots it can see, looked for again now and then until some are out (the first play
    // keeps them back until its tutorial ends).
    if (bots_.empty() && sinceStart_ > nextBotSearch_) {
        nextBotSearch_ = sinceStart_ + 2.0f;
        for (engine::GameObject* bot : world().FindGameObjectsWithTag("bot"))
            bots_.emplace_back(*bot);
        botStill_.assign(bots_.size(), 0.0f);
        // A false last position high above the bridge makes the first distance large, so stillness
        // is counted from zero.
        botLast_.assign(bots_.size(), Vec3{0, 100, 0});
    }
    for (std::size_t k = 0; k < n; ++k) {
        const ManageGlassObj* pair = gen->pairs[k].Get();
        if (pair == nullptr) continue;
        const engine::GameObject* g[2] = {pair->glass1.Get(), pair->glass2.Get()};
        if (g[0] == nullptr || g[1] == nullptr) continue;
        // A pane that broke is gone: the other one holds.
        if (!g[0]->activeInHierarchy()) known_[k] = 1;
        if (!g[1]->activeInHierarchy()) known_[k] = 0;
        for (int c = 0; c < 2; ++c) {
            // Runs after the broken-pane checks, so a glow overrides them; the bots below can
            // override both.
            if (LooksHinted(g[c])) known_[k] = c;
        }
    }
    // A bot standing on a pane shows that it holds.
    for (std::size_t b = 0; b < bots_.size(); ++b) {
        const engine::GameObject* bot = bots_[b].Get();
        if (!Shown(bot)) continue;
        const Vec3 at = bot->transform().position();
        botStill_[b] = glm::distance(at, botLast_[b]) < 0.002f ? botStill_[b] + dt : 0.0f;
        botLast_[b] = at;
        // A bot must rest for 0.25 s close to floor height. One running across or falling past
        // proves nothing.
        if (botStill_[b] < 0.25f || std::fabs(at.y) > 0.05f) continue;
        for (std::size_t k = 0; k < n; ++k) {
            const ManageGlassObj* pair = gen->pairs[k].Get();
            if (pair == nullptr) continue;
            for (int c = 0; c < 2; ++c) {
                const engine::GameObject* pane = c == 0 ? pair->glass1.Get() : pair->glass2.Get();
                if (!Shown(pane)) continue;
                const Vec3 pc = pane->transform().position();
                const engine::MeshRenderer* sheet = ManageGlassObj::Sheet(*pane);
                // The footprint comes from the sheet's scale, or 1 x 1 without a sheet. A pane 2
                // wide centred at x = 1.5 covers 0.5 to 2.5.
                const Vec3 size =
                    sheet != nullptr ? sheet->transform().localScale() : Vec3{1, 0, 1};
                if (std::fabs(at.x - pc.x) < 0.5f * size.x &&
                    std::fabs(at.z - pc.z) < 0.5f * size.z)
                    known_[k] = c;
            }
        }
    }
}

// Index of the last pair reached, going by z alone: -1 before the first pair, the number of pairs
// once at the goal. With pairs at z 10 and 13, a player at 11.5 is at pair 0 and one at 11.9 at
// pair 1, since each begins 1.2 before its centre. The pairs must be ordered by rising z.
int GlassAutopilot::PairUnderPlayer() const {
    const ManagePlayerGlass* p = ManagePlayerGlass::Instance();
    const GenGlass* gen = GenGlass::Instance();
    if (p == nullptr || gen == nullptr) return -1;
    const Vec3 at = p->transform().position();
    int under = -1;
    for (std::size_t k = 0; k < gen->pairs.size(); ++k) {
        const ManageGlassObj* pair = gen->pairs[k].Get();
        if (pair == nullptr) continue;
        if (at.z > pair->transform().position().z - 1.2f) under = static_cast<int>(k);
    }
    if (const engine::GameObject* goal = gen->goal.Get()) {
        if (at.z > goal->transform().position().z - 1.0f)
            under = static_cast<int>(gen->pairs.size());
    }
    return under;
}

// Seconds read from the clock's text: "1:05" gives 65. A missing or unreadable clock gives 0,
// which ends the waiting for bots.
float GlassAutopilot::ClockLeft() const {
    const ManageUIGlass* ui = ManageUIGlass::Instance();
    const GlassGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    const engine::Text* clock = form != nullptr ? form->txt_Time.Get() : nullptr;
    if (clock == nullptr) return 0.0f;
    // A clock that is not on screen tells nothing: no reason to hurry.
    if (!clock->gameObject().activeInHierarchy() || GroupAlpha(form->canvasMain.Get()) < 0.5f)
        return timeMargin + 1.0f;
    int minutes = 0, seconds = 0;
    if (std::sscanf(clock->text.c_str(), "%d:%d", &minutes, &seconds) != 2) return 0.0f;
    return static_cast<float>(minutes * 60 + seconds);
}

// True while a visible bot that has not fallen is still more than 0.5 behind the pair, and so may
// yet step on it. The caller must have checked that the pair exists, as Update does.
bool GlassAutopilot::BotsMayShow(int pair) const {
    const GenGlass* gen = GenGlass::Instance();
    if (gen == nullptr || pair < 0 || pair >= static_cast<int>(gen->pairs.size())) return false;
    const float z = gen->pairs[static_cast<std::size_t>(pair)]->transform().position().z;
    for (const auto& ref : bots_) {
        const engine::GameObject* bot = ref.Get();
        if (!Shown(bot)) continue;
        const Vec3 at = bot->transform().position();
        if (at.y > -0.5f && at.z < z - 0.5f) return true;
    }
    return false;
}

bool GlassAutopilot::HintLit() const {
    const ManageUIGlass* ui = ManageUIGlass::Instance();
    const GlassGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    if (form == nullptr || !ButtonShown(form->btHint)) return false;
    const engine::Button& hint = *form->btHint;
    return hint.interactable && GroupAlpha(&hint.gameObject()) > 0.9f &&
           GroupAlpha(form->canvasMain.Get()) > 0.9f;
}

void GlassAutopilot::Update() {
    const float dt = engine::Time::deltaTime();
    // The timers run before the early returns and in unscaled time, so they go on while input is
    // blocked or the game is paused.
    sinceStart_ += engine::Time::unscaledDeltaTime();
    panelCooldown_ -= engine::Time::unscaledDeltaTime();
    ManageUIGlass* ui = ManageUIGlass::Instance();
    const GlassGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    ManagePlayerGlass* player = ManagePlayerGlass::Instance();
    const GenGlass* gen = GenGlass::Instance();
    if (form == nullptr || player == nullptr || gen == nullptr || InputBlocked()) return;
    // A full-screen ad is watched to its end.
    if (!overlaySearched_) {
        // Set before the search, so the scene is searched once even when it has no overlay.
        overlaySearched_ = true;
        if (auto* overlay = world().FindObjectOfType<game::AdOverlay>(true))
            adOverlay_ = engine::Ref<game::AdOverlay>(overlay);
    }
    if (adOverlay_ && Shown(adOverlay_->panel)) {
        Release();
        return;
    }
    // Done before panels are answered, so what the bots show is learnt while a panel is up.
    Observe();
    TrackPlayer(dt);
    if (form->IsDecided()) {
        Release();
        return;
    }
    // Panels wait while finger 0 is down, since their taps use the same finger. The hint and jump
    // presses share this cooldown, so after them the pilot also pauses here once the finger is up.
    if (!holding_ && AnswerPanels(*this, *form, preferSwipe, panelCooldown_)) return;
    // It plays the scheme in use, as the screen shows it: the jump button is scheme 1's.
    useSwipe = !(form->buttonJump && form->buttonJump->gameObject().activeSelf());
    if (Shown(form->btStart) && !startTapped_) {
        if (engine::ScriptedInput* script = Script(*this)) script->Tap(kJoyOrigin, 0);
        startTapped_ = true;
        return;
    }
    if (!StartLineOpen() || dt <= 0.0f) return;
    const Vec3 at = player->transform().position();
    if (at.y < -0.3f) {  // down: the revive brings the player back
        Release();
        phase_ = Phase::Idle;
        return;
    }
    phaseTime_ += dt;
    // The swipe grows each frame until it reaches its full length or 0.5 s pass. The joystick
    // scheme just waits 0.05 s for the press to act.
    if (phase_ == Phase::Jumping) {
        if (useSwipe) {
            if (swipeTravel_ < kSwipeJump && phaseTime_ < 0.5f) {
                JumpSwipe();
                return;
            }
        } else if (phaseTime_ < 0.05f) {
            return;
        }
        // The 0.6 s limit covers a jump that never happened: Airborne then finds the player
        // standing, and the pilot tries again.
        if (!PlayerStanding() || phaseTime_ > 0.6f) {
            Release();
            phase_ = Phase::Airborne;
            phaseTime_ = 0.0f;
        }
        return;
    }
    if (phase_ == Phase::Airborne) {
        Release();
        // Waits for the landing, at most 2 s. After that the phase is Idle, but the test below
        // still asks for a standing player.
        if (!PlayerStanding() && phaseTime_ < 2.0f) return;
        phase_ = Phase::Idle;
    }
    if (!PlayerStanding()) return;

    // Where to land next.
    const int count = static_cast<int>(gen->pairs.size());
    const int under = PairUnderPlayer();
    if (under >= count) {  // across
        Release();
        return;
    }
    const int next = under + 1;
    Vec3 goalPoint{0, 0, 0};
    if (next >= count) {
        const engine::GameObject* goal = gen->goal.Get();
        if (goal == nullptr) return;
        const ManageGlassObj* last = count > 0 ? gen->pairs.back().Get() : nullptr;
        const float fromZ = last != nullptr ? last->transform().position().z : at.z;
        // The last jump aims at the middle of the track, one reach beyond the last pair, or beyond
        // the player when there are no pairs.
        goalPoint = {0, 0, fromZ + jumpReach};
    } else {
        const ManageGlassObj* pair = gen->pairs[static_cast<std::size_t>(next)].Get();
        if (pair == nullptr) return;
        // What is known comes first, then the blink of a hint just bought, then waiting for bots
        // while the clock allows, then buying a hint, and a guess last.
        int child = Known(next);
        if (child < 0) {
            if (hintPair_ == next && hintWait_ < 1.5f) {
                hintWait_ += engine::Time::unscaledDeltaTime();  // the blink comes after the ad
                Release();
                return;
            }
            if (BotsMayShow(next) && waited_ < waitForBots && ClockLeft() > timeMargin) {
                waited_ += dt;
                Release();
                return;
            }
            if (HintLit() && hintPair_ != next) {
                Release();
                if (Press("ButtonHint", 0)) {
                    // Remembers the pair the hint was bought for, so a hint that shows nothing
                    // within 1.5 s is not bought again for it.
                    hintPair_ = next;
                    hintWait_ = 0.0f;
                    ++hintsBought;
                }
                return;
            }
            // Nothing to go on: a guess, kept until something shows.
            child = rng_.Range(0, 2);
            // Storing the guess keeps the target from changing every frame. Observe can still
            // correct it: if the guessed pane breaks, the entry turns to the other one.
            known_[static_cast<std::size_t>(next)] = child;
            ++guesses;
        }
        const engine::GameObject* pane = child == 0 ? pair->glass1.Get() : pair->glass2.Get();
        if (pane == nullptr) return;
        goalPoint = pane->transform().position();
    }
    // Reset as soon as a pane is chosen, so the next pair gets its own full wait.
    waited_ = 0.0f;
    Vec2 to{goalPoint.x - at.x, goalPoint.z - at.z};
    const float d = glm::length(to);
    const float lead = useSwipe ? kSwipeLead : 0.0f;
    // The jump starts only inside a window from 0.5 short of the reach to 0.12 beyond it. Were
    // jumpReach 2, that would be 1.5 to 2.12 with the joystick and 1.8 to 2.42 with swipes.
    // Farther away the pilot walks on.
    if (d > jumpReach + lead + 0.12f) {
        aimFrames_ = 0;
        Steer(to);
        return;
    }
    // The goal is left out: coming too near matters only for a pane.
    if (d < jumpReach + lead - 0.5f && next < count) {
        aimFrames_ = 0;
        Steer(-to);  // too near to land on it: back off
        return;
    }
    // At the take-off point: jump towards it.
    const Vec2 dir = to / std::max(d, 1e-4f);
    if (useSwipe) {
        // The finger that was walking must lift first; the jump swipe then starts on a later
        // frame.
        if (holding_) {  // a jump is a fresh swipe
            Release();
            return;
        }
        phase_ = Phase::Jumping;
        phaseTime_ = 0.0f;
        ++jumpsMade;
        swipeDir_ = dir;
        swipeTravel_ = 0.0f;
        if (engine::ScriptedInput* script = Script(*this)) {
            // Only touches down at the origin; the Jumping phase moves the finger from the next
            // frame on.
            script->Hold(kSwipeOrigin, 0);
            holding_ = true;
        }
        return;
    }
    // Hold the stick towards the pane for a moment, so the player faces it, then jump.
    Steer(dir);
    // If the finger was up, the first of these three frames only puts it down and the other two
    // push. Walking or backing off starts the count again.
    if (++aimFrames_ < 3) return;
    aimFrames_ = 0;
    phase_ = Phase::Jumping;
    phaseTime_ = 0.0f;
    ++jumpsMade;
    // Finger 1, because finger 0 must keep the stick pushed during the jump.
    Press("ButtonJump", 1);
}

// --- GlassCarelessPlayer -----------------------------------------------------------------------

void GlassCarelessPlayer::Awake() {
    rng_.Seed(engine::Random::Global().NextU32());
}

void GlassCarelessPlayer::Update() {
    ManageUIGlass* ui = ManageUIGlass::Instance();
    const GlassGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    if (form == nullptr || InputBlocked() || form->IsDecided()) return;
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    cooldown_ -= engine::Time::unscaledDeltaTime();
    // Takes whichever scheme is in use instead of preferring one.
    const bool swipe = !(form->buttonJump && form->buttonJump->gameObject().activeSelf());
    if (!holding_ && AnswerPanels(*this, *form, swipe, cooldown_)) return;
    // Also spaces out the joystick steps, where the finger is held and the panel check above is
    // skipped.
    if (cooldown_ > 0.0f) return;
    const ManagePlayerGlass* player = ManagePlayerGlass::Instance();
    if (player == nullptr || player->transform().position().y < -0.3f) {
        if (holding_) script->Release(0);
        holding_ = false;
        return;
    }
    // Off it goes, anywhere ahead, at once.
    if (swipe) {
        // The angle is measured from straight ahead: 30 degrees gives (0.5, 0.87). Within 80
        // degrees to either side the cosine stays positive, so the direction always leads forward.
        const float angle = rng_.Range(-80.0f, 80.0f) * 3.14159265f / 180.0f;
        direction_ = {std::sin(angle), std::cos(angle)};
        // The whole swipe is handed over at once, so holding_ stays false; the 0.9 s pause
        // outlasts its 0.25 s.
        script->AddHold(script->elapsed(), kSwipeOrigin, 0.25,
                        kSwipeOrigin + direction_ * kSwipeJump);
        ++jumpsMade;
        cooldown_ = 0.9f;
        return;
    }
    // One step per frame: finger down, push, jump, release. The push goes on for 0.3 s after the
    // jump press, and 0.8 s pass before the next round.
    switch (step_) {
        case 0:
            script->Hold(kJoyOrigin, 0);
            holding_ = true;
            step_ = 1;
            return;
        case 1: {
            const float angle = rng_.Range(-80.0f, 80.0f) * 3.14159265f / 180.0f;
            direction_ = {std::sin(angle), std::cos(angle)};
            script->Hold(kJoyOrigin + direction_ * kJoyPush, 0);
            step_ = 2;
            return;
        }
        case 2:
            Tap(*this, "ButtonJump", 1);
            ++jumpsMade;
            step_ = 3;
            cooldown_ = 0.3f;
            return;
        default:
            script->Release(0);
            holding_ = false;
            step_ = 0;
            cooldown_ = 0.8f;
            return;
    }
}

}  // namespace GlassGame3

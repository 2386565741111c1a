/*
 * Runs the glass game's screen: the start countdown, the clock, the hint button, the end and
 * revive panels, the control choice with its two tutorials, and a cheat panel. A first touch leads
 * to StartGame, directly or after the countdown, and Update then runs the clock down to a game
 * over. Events for a fall, the goal or a lost game start a delayed Panel coroutine that reports a
 * result or asks for a revive. The parts share the form's widgets, the hub's state and the stored
 * tutorial keys, and fetch them again after each wait because they may have gone meanwhile.
 */
#include "minigames/glass_bridge/glass_ui.h"

#include <cmath>

#include "common/timer.h"
#include "common/ui_helpers.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_player.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_sound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"

namespace GlassGame3 {
namespace {

// Compares the object's own flag, not whether it is visible in the hierarchy, so SetActive is
// called only on a real change. A dead reference is ignored.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
}

void ShowMainCanvas(GlassGamePlayForm* form) {
    if (form != nullptr) GlassGameHandle::SetGroup(form->canvasMain.Get(), true);
}

void ShowBots() {
    if (GlassGameHandle* hub = GlassGameHandle::Instance()) {
        if (engine::GameObject* bots = hub->bots.Get()) bots->SetActive(true);
    }
}

}  // namespace

// --- ManageUIGlass -------------------------------------------------------------------------

void ManageUIGlass::Start() {
    canAlertCD = true;
    // The full time is kept here because the countdown eats globalCountDown itself; Revive puts
    // this value back.
    originGlobalCountDown = globalCountDown;
    GlassGamePlayForm* f = form.Get();
    if (f != nullptr) {
        if (engine::Button* hint = f->btHint.Get()) {
            // The action looks the player up at the moment of the press, so it doesn't matter
            // whether the player exists yet when this runs.
            game::SetAction(*hint, [] {
                if (ManagePlayerGlass* p = ManagePlayerGlass::Instance()) p->PlayerUseHint();
            });
            // Alpha 0 keeps the hint button invisible until StartGame raises it; RefreshHintButton
            // leaves the alpha alone before then.
            if (auto* group = hint->gameObject().GetComponent<engine::CanvasGroup>())
                group->alpha = 0;
        }
        if (engine::Button* jump = f->buttonJump.Get()) {
            game::SetAction(*jump, [] {
                if (ManagePlayerGlass* p = ManagePlayerGlass::Instance()) p->Jump();
            });
        }
        if (engine::Text* clock = f->txt_Time.Get()) clock->text = FormatClock(globalCountDown);
    }
    // The music holds while the revive popup is open.
    if (game::MiniGameSession* session = game::MiniGameSession::Current()) {
        session->onRevivePopupOpened = [] {
            if (ManageSoundGlassGame* s = ManageSoundGlassGame::Instance()) s->PauseMusic(true);
        };
        session->onRevivePopupClosed = [] {
            if (ManageSoundGlassGame* s = ManageSoundGlassGame::Instance()) s->PauseMusic(false);
        };
    }
    const engine::Ref<ManageUIGlass> self(this);
    GlassEvents& e = Events();
    e.OnPlayerFall.Add(this, [self] {
        if (!self) return;
        self->ShowHud(false);
        self->ActivePanel(PanelType::REVIVE);
    });
    e.OnGoal.Add(this, [self] {
        if (!self) return;
        self->ActivePanel(PanelType::WIN);
        // Stops the clock at once, ahead of the delayed win panel, so time can't run out on a
        // player who has already arrived.
        self->canGlobalCD = false;
        if (GlassGamePlayForm* fm = self->form.Get()) {
            if (engine::Button* hint = fm->btHint.Get()) hint->gameObject().SetActive(false);
        }
    });
    e.OnGameOver.Add(this, [self] {
        if (self) self->ActivePanel(PanelType::LOST);
    });
    e.OnOverLimitTimeStay.Add(this, [self] {
        if (self) self->ActiveFocusButtonHint();
    });
    e.OnPlayerReviveComplete.Add(this, [self] {
        if (!self) return;
        self->ShowHud(true);
        // Arms the ten-second warning again: after a paid-for revive the clock is full once more
        // and will pass ten a second time.
        self->canAlertCD = true;
    });
    e.On1stTouch.Add(this, [self] {
        if (self) self->On1stTouch();
    });
}

void ManageUIGlass::ShowHud(bool on) {
    if (GlassGamePlayForm* f = form.Get()) {
        if (auto* group = f->canvasMain.Get() ? f->canvasMain->GetComponent<engine::CanvasGroup>()
                                              : nullptr) {
            group->alpha = on ? 1.0f : 0.0f;
        }
    }
}

void ManageUIGlass::On1stTouch() {
    GlassGamePlayForm* f = form.Get();
    if (f != nullptr && Shown(f->btStart)) Show(f->btStart, false);
    // With no countdown set the play starts on this very touch. Otherwise Update carries on
    // through CountDownToStart. Later touches do no harm, since StartGame returns once `started`
    // is set.
    if (countdownToStart > 0.0f) {
        counting = true;  // "3, 2, 1", then the play
        return;
    }
    StartGame();
}

// Called from Update while `counting` is set. It takes the frame time off countdownToStart and
// ends by calling StartGame once; canCd then keeps it from running again.
void ManageUIGlass::CountDownToStart() {
    if (!canCd) return;
    GlassGamePlayForm* f = form.Get();
    engine::Text* banner = f != nullptr ? f->txtBanner.Get() : nullptr;
    if (countdownToStart > 0.0f) {
        countdownToStart -= engine::Time::deltaTime();
        // Adding 1 before the floor shows the second in progress: 2.98 left gives 3, 1.99 gives 2
        // and 0.4 gives 1. The clamp keeps the last step at 1 rather than 0 when the frame
        // overshoots.
        const int shown =
            static_cast<int>(std::floor(std::fmod(std::max(0.0f, countdownToStart) + 1.0f, 60.0f)));
        if (banner != nullptr && shown != shownCount_) {
            shownCount_ = shown;
            banner->text = std::to_string(shown);
            banner->gameObject().SetActive(true);
        }
        if (countdownToStart > 0.0f) return;
    }
    canCd = false;
    counting = false;
    StartGame();  // shows "GO!"
}

// Opens the play exactly once: the clock, the form's flag, the hint button, the banner, the sound
// and finally the hub. The `started` guard makes repeated calls harmless, as when further touches
// arrive.
void ManageUIGlass::StartGame() {
    if (started) return;
    started = true;
    canGlobalCD = true;
    if (GlassGamePlayForm* f = form.Get()) {
        f->isStartGame = true;
        if (engine::Button* hint = f->btHint.Get()) {
            hint->interactable = true;
            if (auto* group = hint->gameObject().GetComponent<engine::CanvasGroup>())
                group->alpha = 1;
        }
        if (engine::Text* banner = f->txtBanner.Get()) {
            banner->text = "GO!";
            banner->gameObject().SetActive(true);
            // The timer holds a Ref to the banner's object, so it may fire after the banner has
            // been destroyed.
            const engine::Ref<engine::GameObject> b(banner->gameObject());
            game::Timer::Schedule(*this, 1.0f, [b] {
                if (engine::GameObject* o = b.Get(); o && o->activeSelf()) o->SetActive(false);
            });
        }
    }
    if (ManageSoundGlassGame* sound = ManageSoundGlassGame::Instance()) sound->PlaySoundStart();
    if (GlassGameHandle* hub = GlassGameHandle::Instance()) hub->StartGame();
}

void ManageUIGlass::Update() {
    // Runs ahead of the clock check, so the button is also switched off once the clock has
    // stopped.
    RefreshHintButton();
    if (counting) CountDownToStart();
    if (!canGlobalCD) return;
    GlassGamePlayForm* f = form.Get();
    if (globalCountDown > 0.0f) {
        // The text is rebuilt only when a whole second passes. From 42.01 to 41.99, `before` is 43
        // and `after` is 42, so it refreshes; from 41.99 to 41.97 both are 42 and nothing is
        // written.
        const int before = static_cast<int>(std::floor(globalCountDown + 1.0f));
        globalCountDown -= engine::Time::deltaTime();
        const int after = static_cast<int>(std::floor(std::max(0.0f, globalCountDown) + 1.0f));
        if (f != nullptr && before != after) {
            if (engine::Text* clock = f->txt_Time.Get()) clock->text = FormatClock(globalCountDown);
        }
        // Fires on the first frame at ten seconds or less, then stays quiet until canAlertCD is
        // set again.
        if (globalCountDown <= 10.0f && canAlertCD) {
            canAlertCD = false;
            ++alerts;
            if (f != nullptr) {
                if (engine::Text* clock = f->txt_Time.Get()) clock->color = {1.0f, 0.25f, 0.2f, 1};
            }
            Events().On10secLeft.Raise();
        }
        // The frame that takes the clock to zero still leaves here; the time-out below is handled
        // on the next Update.
        return;
    }
    // Cleared first, so the time-out is dealt with once and later frames return early.
    canGlobalCD = false;
    if (f != nullptr) {
        if (engine::Text* banner = f->txtBanner.Get()) {
            banner->text = "Game Over";
            banner->gameObject().SetActive(true);
        }
        if (engine::Text* clock = f->txt_Time.Get()) {
            clock->text = "Game Over";
            const engine::Ref<engine::GameObject> c(clock->gameObject());
            game::Timer::Schedule(*this, 0.5f, [c] {
                if (engine::GameObject* o = c.Get()) o->SetActive(false);
            });
        }
    }
    GlassGameHandle* hub = GlassGameHandle::Instance();
    // A player at the goal is not turned into a loser by the clock. With no hub to ask, the game
    // over is raised anyway.
    if (hub == nullptr || !hub->isGoal) Events().OnGameOver.Raise();
}

void ManageUIGlass::RefreshHintButton() {
    GlassGamePlayForm* f = form.Get();
    engine::Button* hint = f != nullptr ? f->btHint.Get() : nullptr;
    if (hint == nullptr) return;
    const ManagePlayerGlass* player = ManagePlayerGlass::Instance();
    // The hint can be pressed only while the clock runs, the player is able to use it and has a
    // next pane, and a rewarded ad is ready. Losing any one of these disables the button.
    const bool usable = started && canGlobalCD && player != nullptr && player->canFX &&
                        !player->isGoal && player->nextGlass.Get() != nullptr &&
                        game::services::RewardedReady();
    // Alpha changes only when usability flips, not each frame. StartGame switches the button on,
    // so if it is in fact not usable the next Update finds the difference and dims it to 0.45.
    if (hint->interactable != usable) {
        hint->interactable = usable;
        if (auto* group = hint->gameObject().GetComponent<engine::CanvasGroup>();
            group && started) {
            group->alpha = usable ? 1.0f : 0.45f;
        }
    }
}

void ManageUIGlass::ActivePanel(PanelType kind) {
    StartCoroutine(Panel(kind));
}

// Waits, then settles one kind of ending. Several of these coroutines can be running at once, for
// instance a fall followed by a time-out, so resultsReported lets just the first one report. A
// loss waits delayEach, a win adds addForWin, and a revive adds 1.5 seconds.
engine::Routine ManageUIGlass::Panel(PanelType kind) {
    co_await engine::WaitForSeconds{delayEach};
    GlassGamePlayForm* f = form.Get();
    GlassGameHandle* hub = GlassGameHandle::Instance();
    if (kind == PanelType::LOST) {
        if (resultsReported == 0 && f != nullptr) {
            ++resultsReported;
            f->isEndGame = true;
            f->ReportLoss();
        }
        co_return;
    }
    if (kind == PanelType::WIN) {
        co_await engine::WaitForSeconds{addForWin};
        // Fetched again because the form may have been destroyed during the second wait.
        f = form.Get();
        if (resultsReported == 0 && f != nullptr) {
            ++resultsReported;
            f->isEndGame = true;
            // The rank is set before ReportWin, so the form already has it when the win is
            // reported.
            if (rankOfPlayer) f->SetRank(rankOfPlayer());
            f->ReportWin();
        }
        co_return;
    }
    co_await engine::WaitForSeconds{1.5f};
    hub = GlassGameHandle::Instance();
    f = form.Get();
    // The play may have been decided during the wait, so a fall that has been overtaken by a win
    // or a loss asks for nothing.
    if (hub == nullptr || hub->isGameOver || hub->isGoal || f == nullptr || resultsReported > 0)
        co_return;
    // The first play forgives falls by itself (the tutorial's free revive): no popup then.
    if (hub->isTutorial) co_return;
    // The clock stands still while the player decides; Revive is what sets it going again.
    canGlobalCD = false;
    ++revivesAsked;
    const engine::Ref<ManageUIGlass> self(this);
    const bool asked = f->RequestRevive([self] {
        if (self) self->Revive();
    });
    if (asked) {
        // The pause is set only when the request was accepted, and Revive clears it.
        if (game::SceneManager* nav = game::SceneManager::ins.Get()) nav->isPause = true;
    } else if (resultsReported == 0) {
        // No revive can be offered: the fall ends the play rather than leaving it stuck.
        ++resultsReported;
        f->isEndGame = true;
        f->ReportLoss();
    }
}

// Runs when the revive is granted: undoes the pause, refills the clock to its starting value and
// turns its text from the warning red back to white. The player is revived last, when the clock is
// already right. The warning itself is armed again by the revive-complete event.
void ManageUIGlass::Revive() {
    if (game::SceneManager* nav = game::SceneManager::ins.Get()) nav->isPause = false;
    canGlobalCD = true;
    globalCountDown = originGlobalCountDown;
    if (GlassGamePlayForm* f = form.Get()) {
        if (engine::Text* clock = f->txt_Time.Get()) {
            clock->text = FormatClock(globalCountDown);
            clock->color = {1, 1, 1, 1};
        }
    }
    if (ManagePlayerGlass* player = ManagePlayerGlass::Instance()) player->Revive();
}

void ManageUIGlass::ActiveFocusButtonHint() {
    GlassGamePlayForm* f = form.Get();
    // While a pulse is running further calls are dropped; otherwise two coroutines would fight
    // over the button's scale.
    if (f == nullptr || hintPulsing) return;
    if (engine::Image* glow = f->fxHint.Get()) glow->gameObject().SetActive(true);
    engine::Log::Debug("replay tween");
    hintPulsing = true;
    StartCoroutine(HintTween());
}

engine::Routine ManageUIGlass::HintTween() {
    // Five swells of half a second each, about 2.5 seconds in all. The scale climbs from 1 towards
    // 1.3, passing 1.15 at t = 0.25, and jumps back to 1 as the next swell begins.
    for (int loop = 0; loop < 5; ++loop) {
        for (float t = 0.0f; t < 0.5f; t += engine::Time::deltaTime()) {
            GlassGamePlayForm* f = form.Get();
            engine::Button* hint = f != nullptr ? f->btHint.Get() : nullptr;
            if (hint != nullptr) {
                const float k = 1.0f + 0.3f * (t / 0.5f);
                hint->transform().SetLocalScale({k, k, 1});
            }
            co_await engine::NextFrame{};
        }
    }
    if (GlassGamePlayForm* f = form.Get()) {
        if (engine::Image* glow = f->fxHint.Get()) glow->gameObject().SetActive(false);
        // The last frame leaves the button near 1.3, so its size has to be put back by hand.
        if (engine::Button* hint = f->btHint.Get()) hint->transform().SetLocalScale({1, 1, 1});
    }
    hintPulsing = false;
}

// --- ManageSettingControlGlassGame ---------------------------------------------------------

void ManageSettingControlGlassGame::Start() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (engine::Button* b = f->buttonControl1.Get())
        game::SetAction(*b, [] {
            if (auto* s = ManageSettingControlGlassGame::Instance()) s->SelectControl1();
        });
    if (engine::Button* b = f->buttonControl2.Get())
        game::SetAction(*b, [] {
            if (auto* s = ManageSettingControlGlassGame::Instance()) s->SelectControl2();
        });
    for (engine::Button* b : {f->buttonBigClose.Get(), f->buttonSmallClose.Get()}) {
        if (b != nullptr)
            game::SetAction(*b, [] {
                if (auto* s = ManageSettingControlGlassGame::Instance()) s->Close();
            });
    }
    if (engine::Button* b = f->btSettings.Get())
        game::SetAction(*b, [] {
            if (auto* s = ManageSettingControlGlassGame::Instance()) s->Open();
        });
    // What counts is whether the key exists, not its text. Either tutorial's final OK writes it,
    // so this lock applies until one of them has been finished.
    if (!engine::PlayerPrefs::HasKey(kKeyTutorial)) {
        // A first-time player learns the swipe first: only that choice is open.
        for (engine::Button* b :
             {f->buttonControl1.Get(), f->buttonBigClose.Get(), f->buttonSmallClose.Get()}) {
            if (b != nullptr) b->interactable = false;
        }
        Show(f->control2Pointer, true);
        GlassGameHandle* hub = GlassGameHandle::Instance();
        if (hub != nullptr && hub->isTutorial) Open();
    }
}

void ManageSettingControlGlassGame::Open() {
    if (GlassGamePlayForm* f = form.Get()) Show(f->panelSetting, true);
}

void ManageSettingControlGlassGame::Close() {
    if (GlassGamePlayForm* f = form.Get()) Show(f->panelSetting, false);
}

// Stores the joystick choice, then shows the main canvas if that tutorial was finished before, or
// starts it. In the second case the main canvas waits for HideTutAUR. The close event is raised on
// both paths.
void ManageSettingControlGlassGame::SelectControl1() {
    GlassGamePlayForm* f = form.Get();
    UserData::Instance().isControl1 = true;
    UserData::Save();
    if (engine::PlayerPrefs::HasKey(kKeyTut1)) {
        ShowMainCanvas(f);
    } else if (f != nullptr) {
        if (auto* tut = f->canvasTutorial.Get()
                            ? f->canvasTutorial->GetComponent<ManageCanvasTutorial>()
                            : nullptr) {
            tut->Begin();
        }
    }
    Events().OnSettingClose.Raise();
    Close();
}

void ManageSettingControlGlassGame::SelectControl2() {
    GlassGamePlayForm* f = form.Get();
    UserData::Instance().isControl1 = false;
    UserData::Save();
    if (engine::PlayerPrefs::HasKey(kKeyTut2)) {
        ShowMainCanvas(f);
    } else if (f != nullptr) {
        if (auto* tut = f->canvasTut2.Get() ? f->canvasTut2->GetComponent<ManageCanvasTutorial2>()
                                            : nullptr) {
            tut->Begin();
        }
        // Written as the swipe tutorial begins, not when it ends, so choosing swipe again goes
        // straight to the main canvas. The joystick's key, by contrast, is written in HideTutAUR.
        engine::PlayerPrefs::SetString(kKeyTut2, "done");
    }
    Events().OnSettingClose.Raise();
    Close();
    // Begin returns at once, so on a first play the tutorial key is still absent here. The buttons
    // locked in Start are opened now that swipe has been chosen.
    if (!engine::PlayerPrefs::HasKey(kKeyTutorial) && f != nullptr) {
        for (engine::Button* b :
             {f->buttonControl1.Get(), f->buttonBigClose.Get(), f->buttonSmallClose.Get()}) {
            if (b != nullptr) b->interactable = true;
        }
        Show(f->control2Pointer, false);
    }
}

// --- ManageCanvasTutorial (joystick and jump) ------------------------------------------------

void ManageCanvasTutorial::Start() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (engine::Button* ok = f->btOK.Get())
        game::SetAction(*ok, [] {
            // Goes through the settings singleton and its form to find the tutorial, and does
            // nothing if a link in that chain is missing.
            if (auto* s = ManageSettingControlGlassGame::Instance();
                s && s->form && s->form->canvasTutorial) {
                if (auto* t = s->form->canvasTutorial->GetComponent<ManageCanvasTutorial>())
                    t->HideTutAUR();
            }
        });
}

// Starts the joystick lesson once. `step` then guards the order: 1 waits for a drag, 2 for a jump,
// 3 shows both controls, 4 waits for OK and 5 is done.
void ManageCanvasTutorial::Begin() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr || isStartTutorial) return;
    isStartTutorial = true;
    step = 1;
    gameObject().SetActive(true);
    Show(f->tutJoystick, true);
    const engine::Ref<ManageCanvasTutorial> self(this);
    Events().OnDragJoy.Add(this, [self] {
        if (self) self->ActiveHideTutJoyStick();
    });
}

void ManageCanvasTutorial::ActiveHideTutJoyStick() {
    // Drag events can keep coming while the stick is held; only the first one moves the lesson on.
    if (step != 1) return;
    step = 2;
    engine::Log::Debug("+++++++++++++++++++++++");
    Events().OnDragJoy.Remove(this);
    const engine::Ref<ManageCanvasTutorial> self(this);
    game::Timer::Schedule(*this, 1.5f, [self] {
        if (!self || !self->form) return;
        Show(self->form->tutJoystick, false);
        Show(self->form->tutBtJump, true);
        if (engine::Button* jump = self->form->buttonJump.Get()) {
            // The listener is added only when the jump hint appears, so jumps made during the 1.5
            // second wait don't count. Its id is kept so that ActiveHideTutBtJump can take it off
            // again.
            self->jumpListener_ = jump->onClick.AddListener([self] {
                if (self) self->ActiveHideTutBtJump();
            });
        }
    });
}

void ManageCanvasTutorial::ActiveHideTutBtJump() {
    if (step != 2 || !form) return;
    step = 3;
    if (engine::Button* jump = form->buttonJump.Get()) jump->onClick.RemoveListener(jumpListener_);
    const engine::Ref<ManageCanvasTutorial> self(this);
    game::Timer::Schedule(*this, 1.5f, [self] {
        if (!self || !self->form) return;
        Show(self->form->tutBtJump, false);
        self->ActiveTutUseBoth();
    });
}

void ManageCanvasTutorial::ActiveTutUseBoth() {
    if (!form) return;
    Show(form->tutUseBoth, true);
    const engine::Ref<ManageCanvasTutorial> self(this);
    // The hint for both controls goes by time alone, 3.5 seconds, with no input needed; the
    // closing panel with its OK button follows.
    game::Timer::Schedule(*this, 3.5f, [self] {
        if (!self || !self->form) return;
        Show(self->form->tutUseBoth, false);
        Show(self->form->tutAUR, true);
        self->step = 4;
    });
}

// Ends the joystick lesson: brings up the main canvas, records both keys so that neither the lock
// nor this lesson returns, and lets the bots appear.
void ManageCanvasTutorial::HideTutAUR() {
    ShowMainCanvas(form.Get());
    engine::PlayerPrefs::SetString(kKeyTutorial, "glassTutComplete");
    engine::PlayerPrefs::SetString(kKeyTut1, "done");
    ShowBots();
    step = 5;
    gameObject().SetActive(false);
}

// --- ManageCanvasTutorial2 (swipe) ---------------------------------------------------------

void ManageCanvasTutorial2::Start() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (engine::Button* ok = f->btOK2.Get())
        game::SetAction(*ok, [] {
            if (auto* s = ManageSettingControlGlassGame::Instance();
                s && s->form && s->form->canvasTut2) {
                if (auto* t = s->form->canvasTut2->GetComponent<ManageCanvasTutorial2>())
                    t->HideTutAUR();
            }
        });
}

void ManageCanvasTutorial2::Begin() {
    GlassGamePlayForm* f = form.Get();
    // Here `step` also serves as the started flag: it leaves 0 on the first call and is never set
    // back.
    if (f == nullptr || step != 0) return;
    step = 1;
    gameObject().SetActive(true);
    Show(f->tutDrag, true);
    const engine::Ref<ManageCanvasTutorial2> self(this);
    Events().OnDragJoy.Add(this, [self] {
        // The listener stays subscribed for another 3.5 seconds after the first drag, so this
        // check is what keeps later drags from scheduling more timers.
        if (!self || self->step != 1) return;
        self->step = 2;
        game::Timer::Schedule(*self, 3.5f, [self] {
            if (!self || !self->form) return;
            Show(self->form->tutDrag, false);
            Events().OnDragJoy.Remove(self.Get());
            game::Timer::Schedule(*self, 0.5f, [self] {
                if (!self || !self->form) return;
                Show(self->form->canvasAur, true);
                self->step = 3;
            });
        });
    });
}

void ManageCanvasTutorial2::HideTutAUR() {
    // Only the general key is needed here, since SelectControl2 has already stored the swipe
    // lesson's own.
    engine::PlayerPrefs::SetString(kKeyTutorial, "done");
    if (form) Show(form->canvasAur, false);
    ShowMainCanvas(form.Get());
    ShowBots();
    step = 4;
    gameObject().SetActive(false);
}

// --- ManageUITutorial ----------------------------------------------------------------------

void ManageUITutorial::Start() {
    const engine::Ref<ManageUITutorial> self(this);
    Events().OnPlayerFall.Add(this, [self] {
        if (!self) return;
        // The tutorial's side of the fall that Panel lets pass without a popup. The state is
        // tested after the wait, so a game decided in those 3.5 seconds gets no revive. The player
        // is revived directly, which leaves the clock as it is, without a refill.
        game::Timer::Schedule(*self, 3.5f, [self] {
            GlassGameHandle* hub = GlassGameHandle::Instance();
            if (!self || hub == nullptr || !hub->isTutorial || hub->isGameOver || hub->isGoal)
                return;
            if (ManagePlayerGlass* player = ManagePlayerGlass::Instance()) {
                ++self->freeRevives;
                player->Revive();
            }
        });
    });
}

}  // namespace GlassGame3

namespace GlassGame3 {

void CheatUI::Start() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    GlassGameHandle::SetGroup(f->panelCheat.Get(), false);
    engine::GameObject* panel = f->panelCheat.Get();
    if (panel == nullptr) return;
    // Ties a named child of the panel to a player method without arguments. A missing child or
    // button is skipped, and the player is looked up on each press.
    auto bind = [panel](const char* name, void (ManagePlayerGlass::*action)()) {
        engine::Transform* t = panel->transform().Find(name);
        auto* button = t != nullptr ? t->gameObject().GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) return;
        game::SetAction(*button, [action] {
            if (ManagePlayerGlass* p = ManagePlayerGlass::Instance()) (p->*action)();
        });
    };
    bind("ButtonCheatWin", &ManagePlayerGlass::SetPlayerWon);
    bind("ButtonCheatShot", &ManagePlayerGlass::GotShot);
    bind("ButtonCheatSwitch", &ManagePlayerGlass::SwitchControl);
    bind("ButtonCheatSteer", &ManagePlayerGlass::ChangeControl);
}

void CheatUI::Cheat() {
    GlassGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    // Passes the opposite of the current flag and flips the flag afterwards, so each call turns
    // the panel over: false shows it and leaves true, and the next call hides it.
    GlassGameHandle::SetGroup(f->panelCheat.Get(), !isCheat);
    isCheat = !isCheat;
}

}  // namespace GlassGame3

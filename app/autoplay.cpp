/*
 * Plays the shell by pressing its buttons, driven by a hook that runs Step at the end of the
 * frame. Step is a row of gates (finished, stalled, ad on screen, managers missing, action gap
 * running) that ends in one decision for the current scene. Press, the ad check and the new-scene
 * reset share nextActionAt_, the time before which no button is pressed. An end popup's result
 * goes through Record to the printed line, to onLevel and, once the limit is reached, to Finish,
 * which asks the engine to quit. The Observe role takes a short path that only records results.
 */
#include "app/autoplay.h"

#include <iostream>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_open_ads.h"
#include "platform/ui/ui_system.h"
#include "shell/ad_overlay.h"
#include "shell/core/game_enums.h"
#include "shell/core/game_manager.h"
#include "shell/form_loading.h"
#include "shell/popups.h"
#include "shell/scene_manager.h"

namespace app {
namespace {

constexpr double kPollGap = 0.1;  // real seconds between two looks for a button

// Null counts as not showing, so callers pass the navigator's references unchecked. The opened
// flag alone is not enough: the popup's object must be active too.
bool IsShowing(const game::PopupBase* popup) {
    return popup != nullptr && popup->isOpened && popup->gameObject().activeInHierarchy();
}

bool IsActive(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
}

}  // namespace

Autoplay& Autoplay::Install(engine::Engine& engine, AutoplaySettings settings) {
    if (Autoplay* existing = engine.Get<Autoplay>()) {
        engine::Log::Warning("autoplay: already installed; the first settings stay");
        return *existing;
    }
    return engine.Emplace<Autoplay>(engine, std::move(settings));
}

Autoplay::Autoplay(engine::Engine& engine, AutoplaySettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    print = [](const std::string& line) { std::cout << line << std::endl; };
    engine::ScriptedInput::Install(engine_);
    // The hook holds a bare pointer to this object, so the destructor has to remove it, or the
    // engine would call Step on a destroyed player.
    hook_ = engine_.AddHook(engine::FramePhase::EndOfFrame, [this] { Step(); });
    // A named scene overrides the level count, so 0 matters only without one: a playing or
    // mirroring Step then finishes on its first pass with "result: 0/0".
    if (settings_.scene.empty() && settings_.levels && *settings_.levels <= 0) {
        engine::Log::Warning("autoplay: --levels {} plays nothing", *settings_.levels);
    }
}

Autoplay::~Autoplay() {
    engine_.RemoveHook(hook_);
}

int Autoplay::won() const {
    int count = 0;
    for (const Level& l : levels_)
        count += l.won;
    return count;
}

double Autoplay::Now() const {
    return engine_.clock().realtimeSinceStartup();
}

bool Autoplay::Visible(const std::string& name) const {
    engine::UiSystem* ui = engine_.Get<engine::UiSystem>();
    return ui != nullptr && ui->LocateElement(name).has_value();
}

// Names are alternatives in order of preference: with {"BtnContinue", "BtnNext"}, BtnNext is
// pressed only when BtnContinue is not visible. The Mirror role skips just the click and gets the
// same return value and the same wait, so its decisions keep following those of a playing run. A
// hit waits actionGap (0.5 s by default), a miss kPollGap.
bool Autoplay::Press(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!Visible(name)) continue;
        if (settings_.role == AutoplayRole::Play) {
            engine::ScriptedInput::Install(engine_).ClickElement(name);
        }
        nextActionAt_ = Now() + settings_.actionGap;
        return true;
    }
    // Looking for a button searches the UI: look again a little later, not every frame.
    nextActionAt_ = Now() + kPollGap;
    return false;
}

bool Autoplay::CloseAdWhenDone() {
    // Ads stay until closed, with or without a window: the player closes them by their X.
    if (auto* ads = engine_.Get<engine::AdNetwork>(); ads != nullptr && ads->AutoClose()) {
        ads->SetAutoClose(false);
    }
    if (auto* appOpen = engine_.Get<engine::AppOpenAdService>();
        appOpen != nullptr && appOpen->AutoClose()) {
        appOpen->SetAutoClose(false);
    }
    // False means no ad is up; each return below is true, which ends Step so that nothing under
    // the ad is pressed.
    if (!game::AdOverlay::AdOnScreen(engine_)) return false;
    // An ad covers the screen: wait for its label to invite the close, as a player reads it
    // (closing a rewarded ad early would lose its reward), then press its X.
    if (Now() < nextActionAt_) return true;
    engine::GameObject* overlayObject = engine_.world().Find("AdOverlay");
    const auto* overlay =
        overlayObject != nullptr ? overlayObject->GetComponent<game::AdOverlay>() : nullptr;
    const engine::Text* label = overlay != nullptr ? overlay->countdown.Get() : nullptr;
    // A missing overlay, component or label counts as not inviting, so the player keeps polling
    // instead of closing early.
    const bool inviting = label != nullptr && label->text.find("Tap X") != std::string::npos;
    if (inviting) {
        Press({settings_.buttons.closeAd});
    } else {
        nextActionAt_ = Now() + kPollGap;
    }
    return true;
}

// Unlike Press this leaves nextActionAt_ alone. Callers must set it themselves, or the back key
// would be pressed again on the next frame.
void Autoplay::PressBack() {
    if (settings_.role == AutoplayRole::Play) engine::ScriptedInput::Install(engine_).PressBack();
}

void Autoplay::Observe() {
    // Only the end popup matters: it tells the level's result.
    game::SceneManager* nav = game::SceneManager::ins.Get();
    if (nav == nullptr) return;
    // Ids are compared rather than scene names, so the same scene loaded again counts as new when
    // it brings its own navigator.
    if (nav->Id() != navigator_) {
        navigator_ = nav->Id();
        OnNewScene();
    }
    game::PopupEndGameBase* end = nav->popup_EndGame.Get();
    // The popup stays up for many frames; resultRecorded_ lets it count once per navigator.
    if (IsShowing(end) && !resultRecorded_) {
        resultRecorded_ = true;
        Record(end->isWin, engine_.activeSceneName());
    }
}

// Clears what belongs to one scene and holds the first press back by one action gap. lastProgress_
// stays, because changing scenes is not a result and must not restart the stall clock.
void Autoplay::OnNewScene() {
    characterPicked_ = false;
    resultRecorded_ = false;
    revived_ = false;
    sceneSince_ = Now();
    nextActionAt_ = Now() + settings_.actionGap;
}

void Autoplay::Record(bool won, const std::string& miniGame) {
    Level level{static_cast<int>(levels_.size()) + 1, miniGame, won};
    levels_.push_back(level);
    lastProgress_ = Now();
    if (print) {
        print("level " + std::to_string(level.number) + " " + miniGame + " " +
              (won ? "win" : "loss"));
    }
    if (onLevel) onLevel(level);
    // A named scene means one level whatever `levels` says; with neither set there is no limit.
    // With --levels 3 the third call makes the size 3 and finishes. onLevel has run by then, so
    // the listener hears of the last level before the quit request.
    const std::optional<int> limit = settings_.scene.empty() ? settings_.levels : 1;
    if (limit && static_cast<int>(levels_.size()) >= *limit) Finish("");
}

// An empty reason is a normal end, even if levels were lost; a reason marks the run as failed.
// Only the first call counts. The quit is just a request, so callers must still return, and Step
// stops on finished_.
void Autoplay::Finish(const std::string& why) {
    if (finished_) return;
    finished_ = true;
    failed_ = !why.empty();
    if (!why.empty()) {
        if (print) print("autoplay: " + why);
        engine::Log::Error("autoplay: {}", why);
    }
    if (print) print("result: " + std::to_string(won()) + "/" + std::to_string(levels_.size()));
    engine_.RequestQuit();
}

void Autoplay::Step() {
    if (finished_) return;
    if (settings_.role == AutoplayRole::Observe) {
        Observe();
        return;
    }
    const double now = Now();
    // Zero means the clock has not started: the first pass starts it and each recorded result
    // restarts it. The check comes before the waits for ads, managers and scene loads, so none of
    // them can hold the run for ever.
    if (lastProgress_ == 0) lastProgress_ = now;
    if (now - lastProgress_ > settings_.stallSeconds) {
        Finish("no result for " + std::to_string(int(settings_.stallSeconds)) + " s in scene " +
               engine_.activeSceneName());
        return;
    }
    if (settings_.levels && *settings_.levels <= 0 && settings_.scene.empty()) {
        Finish("");
        return;
    }
    if (CloseAdWhenDone()) return;
    game::GameManager* gm = game::GameManager::ins.Get();
    if (gm == nullptr) {
        // Started straight in another scene: the run-long managers come from the start-up
        // scene, so go there first.
        if (!loadingRequested_ && !engine_.IsSceneLoadPending() &&
            engine_.activeSceneName() != game::kSceneLoading) {
            loadingRequested_ = true;
            engine_.LoadScene(game::kSceneLoading);
        }
        return;
    }
    if (!settings_.scene.empty() && !cheatSet_) {
        cheatSet_ = true;
        const std::optional<game::MiniGame> chosen = game::MiniGameFromName(settings_.scene);
        if (!chosen || *chosen == game::MiniGame::None) {
            Finish("'" + settings_.scene + "' is not a mini-game");
            return;
        }
        gm->levelCheat = *chosen;  // the choice and the Play button lead there
    }
    game::SceneManager* nav = game::SceneManager::ins.Get();
    if (nav == nullptr) return;
    if (nav->Id() != navigator_) {
        navigator_ = nav->Id();
        OnNewScene();
    }
    // Reading results waits here as well, so a playing run may record a level some frames after
    // its popup opens, while Observe records it at once.
    if (now < nextActionAt_ || nav->async || nav->IsInputBlocked()) return;

    const std::string& scene = engine_.activeSceneName();
    const AutoplayButtons& b = settings_.buttons;
    if (scene == game::kSceneLoading) {
        auto* form = dynamic_cast<game::Form_Loading*>(nav->form_Loading.Get());
        if (form == nullptr || !IsActive(form->obj_Select)) return;
        // Picking and confirming take two passes, at least one action gap apart. The flag is set
        // only when the character button was found, so a miss is tried again.
        if (!characterPicked_) {
            characterPicked_ = Press({b.character});
        } else {
            Press({b.select});
        }
        return;
    }
    // Nothing to press here; without this return the scene would be handled as a mini-game below.
    if (scene == game::kSceneLoading2) return;
    if (scene == game::kSceneHome) {
        if (IsShowing(nav->popup_Offer.Get()) || IsShowing(nav->popup_Rate.Get())) {
            // An offer or a rating request covers the home screen: the back key declines it.
            PressBack();
            nextActionAt_ = now + settings_.actionGap;
            return;
        }
        if (Press(b.homePlay)) return;
        // Example: home entered at 20 s with no button found; once 25 s has passed, the level is
        // started through the navigator instead of by a press.
        if (now - sceneSince_ > settings_.homeFallback) {
            engine::Log::Error("autoplay: no Play button on the home screen; starting the level");
            const std::string next = gm->ChooseSceneForCurrentLevel();
            if (!next.empty()) nav->ChangeForm(next, 0.0f);
            // Replaces the short wait Press has just set, so the scene change is requested at most
            // once per homeFallback, not at each poll.
            nextActionAt_ = now + settings_.homeFallback;
        }
        return;
    }

    // A mini-game scene: its autopilot plays; the player only answers the shell's popups.
    if (IsShowing(nav->popup_Rate.Get())) {
        // Asked to rate: the back key closes it, as a player would.
        PressBack();
        nextActionAt_ = now + settings_.actionGap;
        return;
    }
    if (IsShowing(nav->popup_WinAll.Get())) {
        Press(b.winAllContinue);
        return;
    }
    if (game::PopupEndGameBase* end = nav->popup_EndGame.Get(); IsShowing(end)) {
        if (!resultRecorded_) {
            // Recorded before the press, because the press may leave the scene and take the
            // popup's isWin with it.
            resultRecorded_ = true;
            Record(end->isWin, scene);
            // Record may have reached the limit; the last popup is then left unanswered.
            if (finished_) return;
        }
        Press(end->isWin ? b.next : b.retry);
        return;
    }
    if (IsShowing(nav->popup_Revive.Get())) {
        if (!revived_) {
            // Stays false until a revive button was really found; once it is true, the popup gets
            // the give-up button for the rest of this scene.
            revived_ = Press(b.reviveAds);
        } else {
            Press(b.giveUp);  // once per level; the countdown gives up too
        }
    }
}

void InstallLevelReporter(engine::Engine& engine, const engine::RunOptions& options,
                          AutoplayRole role) {
    AutoplaySettings settings;
    settings.role = role;
    settings.levels = options.levels;
    settings.scene = options.scene;
    Autoplay::Install(engine, std::move(settings));
}

Autoplay& InstallLevelWatcher(engine::Engine& engine) {
    if (Autoplay* existing = engine.Get<Autoplay>()) return *existing;
    AutoplaySettings settings;
    settings.role = AutoplayRole::Observe;
    Autoplay& watcher = Autoplay::Install(engine, std::move(settings));
    // Has to follow Install, since the constructor points print at standard output.
    watcher.print = nullptr;
    return watcher;
}

void InstallAutoplay(engine::Engine& engine, const engine::RunOptions& options) {
    if (!options.autoplay) return;
    AutoplaySettings settings;
    settings.levels = options.levels;
    settings.scene = options.scene;
    Autoplay::Install(engine, std::move(settings));
}

}  // namespace app

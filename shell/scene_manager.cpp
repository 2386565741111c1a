/*
 * Runs one scene of the shell: it holds input until data and remote settings are ready, shows the
 * scene's form, changes to other scenes and opens popups on a shared canvas. A popup is created on
 * first use, kept in its slot and raised to the front each time it opens; that order also decides
 * which one the back key reaches. Input is held by a lasting flag and a timed countdown that share
 * one blocker object, which is released only when neither needs it. The mini-game's session state
 * decides whether a revive may still be offered.
 */
#include "shell/scene_manager.h"

#include "shell/ad_overlay.h"

#include "ads/firebase_manager.h"
#include "common/timer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool AppOpenAdLoaded() {
    // A hook that is not set counts as no ad loaded, so the wait below then runs to its time
    // limit.
    return Hooks().appOpenAdLoaded && Hooks().appOpenAdLoaded();
}

}  // namespace

void SceneManager::Awake() {
    ins = engine::Ref<SceneManager>(this);
}

void SceneManager::OnDestroy() {
    // Cleared only while it still points here: if the next scene's manager has already taken
    // `ins`, the old one must not wipe it.
    if (ins.Get() == this) ins.Reset();
}

void SceneManager::Start() {
    if (!GameManager::ins) return;  // opened without the start-up scene: the form sends us there
    isChangeForm = false;
    // Pass a real bool or float: BlockInput is overloaded on both, and an int argument would be
    // ambiguous.
    BlockInput(true);
    if (GameManager::ins->isFirstOpen_FormHome) {
        isSkipCheck_RemoteConfig = true;
        BlockInput(false);
        ShowFormCurrent();
        return;
    }
    StartCoroutine(WaitForRemoteConfig());
    const engine::Ref<SceneManager> self(this);
    // An upper limit for the remote settings only. Loaded data and the five seconds of timeOffer
    // are still required after it fires.
    Timer::Schedule(*this, 5.0f, [self] {
        if (self) self->isSkipCheck_RemoteConfig = true;
    });
}

engine::Routine SceneManager::WaitForRemoteConfig() {
    co_await engine::WaitUntil{[this] {
        const bool loaded = DataManager::ins && DataManager::ins->isLoaded;
        const bool fiveSeconds = GameManager::ins && GameManager::ins->timeOffer >= 5;
        const bool remote =
            (FirebaseManager::ins && FirebaseManager::ins->is_fetch_with_firebase) ||
            isSkipCheck_RemoteConfig;
        // All three must hold in the same check. With the fetch done and timeOffer at 3, the wait
        // goes on; with timeOffer at 5 and no fetch, the timer from Start ends it.
        return loaded && fiveSeconds && remote;
    }};
    // Can be dereferenced because the wait ends only when DataManager exists and has loaded.
    const DataManager& dm = *DataManager::ins;
    const bool isNew = dm.gameSave.isNew;
    engine::Log::Debug("AOA_FirstOpen:{} isNew:{} AOA_SessionStart:{}", TrueFalse(dm.AOA_FirstOpen),
                       TrueFalse(isNew), TrueFalse(dm.AOA_SessionStart));
    // Each kind of player has its own switch: a new player with AOA_FirstOpen off gets no ad even
    // when AOA_SessionStart is on.
    if ((dm.AOA_FirstOpen && isNew) || (dm.AOA_SessionStart && !isNew)) {
        const engine::Ref<SceneManager> self(this);
        Timer::Schedule(*this, 3.0f, [self] {
            engine::Log::Info("No show aoa");
            if (self) self->isOpenForm_NoShowAOA = true;
        });
        engine::Log::Info("call aoa: {} - {}", TrueFalse(AppOpenAdLoaded()),
                          TrueFalse(isOpenForm_NoShowAOA));
        co_await engine::WaitUntil{[this] { return AppOpenAdLoaded() || isOpenForm_NoShowAOA; }};
        // Asked again because the wait may have ended through the three-second limit with no ad
        // loaded.
        if (AppOpenAdLoaded() && Hooks().showAppOpenAd) Hooks().showAppOpenAd();
    }
    BlockInput(false);
    ShowFormCurrent();
}

void SceneManager::ShowFormCurrent() {
    if (FormBase* form = formCurrent.Get()) form->Show();
}

void SceneManager::Update() {
    if (async) return;
    // Written on every frame, so a time scale set elsewhere does not last; pausing has to go
    // through these two flags.
    if (GameManager::ins) engine::Time::SetTimeScale(isPause || isPauseF5 ? 0.0f : 1.0f);
    // An ad on screen takes the back key itself (its overlay closes it).
    if (engine::Input::BackPressed() && !IsInputBlocked() &&
        !AdOverlay::AdOnScreen(world().engine())) {
        CloseTopPopupOnBack();
    }
}

bool SceneManager::IsInputBlocked() const {
    const engine::GameObject* blocker = obj_BlockInput.Get();
    return blocker != nullptr && blocker->activeSelf();
}

void SceneManager::CloseTopPopupOnBack() {
    engine::GameObject* canvas = popupCanvas.Get();
    if (canvas == nullptr) return;
    // Walked from the back because the last child is the front one, as Prepare arranges. An active
    // child that is no closable popup stops the search too, so nothing beneath it reacts.
    const auto& children = canvas->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject& child = (*it)->gameObject();
        if (!child.activeSelf()) continue;
        if (PopupBase* popup = child.GetComponent<PopupBase>(); popup && popup->isCloseByEscape) {
            popup->OnBackKey();
        }
        return;  // only the topmost active popup is considered
    }
}

void SceneManager::ChangeForm(std::string_view formNext, float time) {
    if (isChangeForm || async) return;
    isChangeForm = true;
    formLast = formCurrent ? formCurrent->idForm : FormUI::None;
    // Half a second longer than the delay, so presses stay blocked while the load starts: a delay
    // of 0.5 blocks for 1 second.
    BlockInput(time + 0.5f);
    const engine::Ref<SceneManager> self(this);
    // The name is copied into a string because the caller's view may no longer be valid when the
    // delay ends.
    Timer::Schedule(*this, time, [self, name = std::string(formNext)] {
        if (!self) return;
        if (self->world().engine().LoadScene(name)) {
            self->async = true;
        } else {
            // An unknown scene must not leave the player stuck behind a refused change.
            self->isChangeForm = false;
        }
    });
}

void SceneManager::HideForm(bool isHide, bool /*includeGold*/) {
    FormBase* form = formCurrent.Get();
    if (form == nullptr) return;
    for (auto& tween : form->twn_Pos) {
        if (engine::TweenAnimation* t = tween.Get()) {
            if (isHide) {
                t->PlayBackward();
            } else {
                t->PlayForward();
            }
        }
    }
}

void SceneManager::BlockInput(float second) {
    if (engine::GameObject* blocker = obj_BlockInput.Get()) blocker->SetActive(true);
    // The longer time wins and times are never added: with 0.5 left, a request for 2 gives 2, and
    // one for 0.3 changes nothing.
    if (second > timeBlock) timeBlock = second;
    // One countdown at a time: overlapping requests extend the block instead of each running
    // their own chain, which would end it early.
    if (!countdownRunning_) StartCoroutine(CountDownBlock());
}

engine::Routine SceneManager::CountDownBlock() {
    countdownRunning_ = true;
    for (;;) {
        co_await engine::WaitForSeconds{0.5f};
        // Counts in half-second steps, so a block is rounded up: 0.7 goes to 0.2, then below 0,
        // and ends after 1 second.
        timeBlock -= 0.5f;
        if (timeBlock <= 0.0f) break;
    }
    timeBlock = 0.0f;
    countdownRunning_ = false;
    // A lasting block set meanwhile keeps the blocker on after the countdown ends.
    if (!isBlockInput) {
        if (engine::GameObject* blocker = obj_BlockInput.Get()) blocker->SetActive(false);
    }
}

void SceneManager::BlockInput(bool isBlock) {
    isBlockInput = isBlock;
    // Releasing while a countdown still runs only clears the flag; CountDownBlock then switches
    // the blocker off.
    if (isBlock || timeBlock <= 0.0f) {
        if (engine::GameObject* blocker = obj_BlockInput.Get()) blocker->SetActive(isBlock);
    }
}

template <typename T>
T* SceneManager::Instance(engine::Ref<T>& slot, const engine::Template& prefab,
                          std::string_view what) {
    // A popup destroyed since its last use leaves the slot empty, so it is built anew.
    if (T* existing = slot.Get()) return existing;
    engine::GameObject* canvas = popupCanvas.Get();
    if (!prefab || canvas == nullptr) {
        engine::Log::Error("{} cannot open: no template or popup canvas in this scene", what);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(world(), prefab, &canvas->transform());
    T* popup = made != nullptr ? made->GetComponentInChildren<T>(true) : nullptr;
    if (popup == nullptr) {
        engine::Log::Error("The template of {} has no popup component", what);
        return nullptr;
    }
    slot = engine::Ref<T>(popup);
    return popup;
}

template <typename T>
T* SceneManager::Prepare(engine::Ref<T>& slot, const engine::Template& prefab,
                         std::string_view what) {
    T* popup = Instance(slot, prefab, what);
    if (popup == nullptr) return nullptr;
    engine::Transform& t = popup->transform();
    t.SetLocalScale({1, 1, 1});
    t.SetAsLastSibling();
    // Handed back inactive, so the caller can fill in its fields before Show and each opening
    // starts from the same state.
    popup->gameObject().SetActive(false);
    return popup;
}

void SceneManager::ShowSimple(engine::Ref<PopupBase>& slot, const engine::Template& prefab,
                              std::string_view what) {
    if (PopupBase* popup = Prepare(slot, prefab, what)) popup->Show();
}

bool SceneManager::AnyPopupShowing() const {
    const engine::GameObject* canvas = popupCanvas.Get();
    if (canvas == nullptr) return false;
    for (const engine::Transform* child : canvas->transform().children()) {
        const auto* popup = child->gameObject().GetComponent<PopupBase>();
        // Looks only at direct children of the canvas with the popup component on the child
        // itself.
        if (popup != nullptr && child->gameObject().activeSelf()) return true;
    }
    return false;
}

void SceneManager::ShowPopup_EndGame(bool isWin, bool isLoseItRevive) {
    if (PopupEndGameBase* open = popup_EndGame.Get(); open && open->gameObject().activeSelf()) {
        return;  // a second report while it shows is ignored
    }
    // Marked before anything can fail, so a later revive request is refused even when the popup
    // cannot open.
    session_.MarkDecided(isWin);
    GameManager* gm = GameManager::ins.Get();
    if (gm == nullptr) return;
    if (PopupEndGameBase* popup = Prepare(popup_EndGame, gm->popup_EndGame, "Popup_EndGame")) {
        popup->isWin = isWin;
        popup->isLoseItRevive = isLoseItRevive;
        popup->Show();
    }
}

void SceneManager::ShowPopup_Revive(std::function<void()> c) {
    if (session_.decided()) {
        engine::Log::Info("mini-game: a revive request ignored, the result is already decided");
        return;
    }
    GameManager* gm = GameManager::ins.Get();
    if (gm == nullptr) return;
    if (PopupReviveBase* popup = Prepare(popup_Revive, gm->popup_Revive, "Popup_Revive")) {
        // Comes after Prepare succeeded: a popup that could not open must not leave the session
        // waiting for a revive.
        session_.MarkReviving();
        popup->actionRevive = std::move(c);
        popup->Show();
    }
}

// This and the popups below need no data before Show, so they share ShowSimple; without a
// GameManager they do nothing.
void SceneManager::ShowPopup_Rate() {
    if (GameManager* gm = GameManager::ins.Get())
        ShowSimple(popup_Rate, gm->popup_Rate, "Popup_Rate");
}
void SceneManager::ShowPopup_Settings() {
    if (GameManager* gm = GameManager::ins.Get()) {
        ShowSimple(popup_Settings, gm->popup_Settings, "Popup_Settings");
    }
}
void SceneManager::ShowPopup_Skin() {
    if (GameManager* gm = GameManager::ins.Get())
        ShowSimple(popup_Skin, gm->popup_Skin, "Popup_Skin");
}
void SceneManager::ShowPopup_Offer() {
    if (GameManager* gm = GameManager::ins.Get()) {
        ShowSimple(popup_Offer, gm->popup_Offer, "Popup_Offer");
    }
}
// A second call shows the same instance again, so what it has already settled is remembered.
void SceneManager::ShowPopup_WinAll() {
    if (GameManager* gm = GameManager::ins.Get()) {
        ShowSimple(popup_WinAll, gm->popup_WinAll, "Popup_WinAll");
    }
}
void SceneManager::ShowPopup_Levels() {
    if (GameManager* gm = GameManager::ins.Get()) {
        ShowSimple(popup_Levels, gm->popup_Levels, "Popup_Levels");
    }
}

}  // namespace game

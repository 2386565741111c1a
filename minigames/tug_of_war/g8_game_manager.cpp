/*
 * Runs one match from the tutorial pages to the result panel. StarGame hands the level's numbers
 * to the match manager and the input controller, starts the match and launches the one-second
 * clock coroutine. A verdict passes through Decide, which accepts only the first; EndMatch then
 * stops the clock, and ReportWin or ReportLoss shows the result once. The form receives copies of
 * the start flag, the end flag and the remaining time, so changes here have to be passed on to it.
 */
#include <string>

#include "common/timer.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "minigames/tug_of_war/tug_form.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"
#include "shell/ui_kit.h"

namespace game {

namespace {
constexpr engine::Vec4 kClockWhite{1, 1, 1, 1};
constexpr engine::Vec4 kClockRed{1.0f, 0.22f, 0.22f, 1};
}  // namespace

void G8_GameManager::Awake() {
    Ins = engine::Ref<G8_GameManager>(this);
}

void G8_GameManager::OnDestroy() {
    // Clears the shared reference only if it still points here, so an instance that has since
    // taken it over keeps it.
    if (Ins.Get() == this) Ins.Reset();
}

void G8_GameManager::Start() {
    // Only the first tutorial page stays visible; the start panel waits for ShowStartPanel.
    for (auto* object : {&startPanel, &backBtn, &nextBtn, &tut2, &tut3, &effectRedLightBlur,
                         &effectRedLight, &gamePlayPanel, &winPanel, &losePanel}) {
        SetActive(*object, false);
    }
    SetActive(tut1, true);
    currentPage = 1;
    if (engine::Text* clock = timerTxt.Get()) {
        clock->SetText(tug::ClockText(tug::kTimeCountdown));
        clock->color = kClockWhite;
    }
}

void G8_GameManager::ShowStartPanel() {
    // A late call must not lay the start panel over a running match.
    if (isStartGame) return;
    SetActive(startPanel, true);
    SetActive(nextBtn, true);
    ShowPage();
}

void G8_GameManager::ShowPage() {
    SetActive(tut1, currentPage == 1);
    SetActive(tut2, currentPage == 2);
    SetActive(tut3, currentPage == 3);
}

void G8_GameManager::NextBtn() {
    // The view is rebuilt from the page on each press: page 1 gives next without back, page 2
    // both, page 3 back without next.
    tug::TutorialView view{currentPage, currentPage<3, currentPage> 1};
    view.Next();
    currentPage = view.page;
    SetActive(nextBtn, view.nextShown);
    SetActive(backBtn, view.backShown);
    ShowPage();
}

void G8_GameManager::BackBtn() {
    tug::TutorialView view{currentPage, currentPage<3, currentPage> 1};
    view.Back();
    currentPage = view.page;
    SetActive(nextBtn, view.nextShown);
    SetActive(backBtn, view.backShown);
    ShowPage();
}

void G8_GameManager::RestarGame() {
    engine::Engine& e = world().engine();
    e.LoadScene(e.activeSceneName());
}

void G8_GameManager::BlinkRedEffect() {
    SetActive(effectRedLightBlur, true);
    // The callback holds a checked reference because this object may be destroyed before the 0.2 s
    // are over.
    const engine::Ref<G8_GameManager> self(this);
    Timer::Schedule(*this, 0.2f, [self] {
        if (self) SetActive(self->effectRedLightBlur, false);
    });
}

void G8_GameManager::ControlLevel() {
    // Without a data manager the level is chosen as for zero victories.
    season = DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
    level = tug::LevelFor(season);
    if (G8_MatchManager* m = matchManager.Get()) {
        m->MaxFaller = level.maxFaller;
        m->pulled = tug::StepPower::From(level.pulledDistance);
        m->isPulled = tug::StepPower::From(level.isPulledDistance);
        m->pullDuration = level.pullDuration;
        m->isPulledDuration = level.isPulledDuration;
    }
    if (G8_InputController* input = inputController.Get()) {
        input->minZoneDistance = level.minZoneDistance;
        input->maxZoneDistance = level.maxZoneDistance;
        input->timeChangeZone = level.timeChangeZone;
        input->increaseSpeed = level.increaseSpeed;
        input->decreaseSpeed = level.decreaseSpeed;
    }
}

void G8_GameManager::StarGame() {
    // A second press would otherwise start a second clock and count the time down twice as fast.
    if (isStartGame) return;
    isStartGame = true;
    SetActive(startPanel, false);
    SetActive(gamePlayPanel, true);
    // This has to come before ControlLevel, which skips the gauge numbers when there is no input
    // controller. ControlLevel in turn runs before StartMatch so that the match begins with the
    // level's values.
    if (!inputController) inputController = G8_InputController::Ins;
    ControlLevel();
    if (G8_MatchManager* m = matchManager.Get()) m->StartMatch();
    timeCountdown = tug::kTimeCountdown;
    if (TugGamePlayForm* f = form.Get()) {
        f->isStartGame = true;
        f->timeCountdown = timeCountdown;
    }
    if (SoundObject* drums = music.Get()) drums->PlaySound(0);
    StartCoroutine(Clock());
}

engine::Routine G8_GameManager::Clock() {
    // Each value is shown for a full second, zero included, and time is up at -1: from 1 the clock
    // shows 1, then 0, then asks for a verdict. EndMatch is noticed only when the current wait is
    // over.
    while (isStartGame && !isEndGame) {
        if (engine::Text* clock = timerTxt.Get()) clock->SetText(tug::ClockText(timeCountdown));
        if (TugGamePlayForm* f = form.Get()) f->timeCountdown = timeCountdown;
        co_await engine::WaitForSeconds{1.0f};
        --timeCountdown;
        // The count passes this value once, so the clock turns red and the warning sounds a single
        // time.
        if (timeCountdown == tug::kWarnAt) {
            if (engine::Text* clock = timerTxt.Get()) clock->color = kClockRed;
            if (SoundObject* beep = countDownSound.Get()) beep->PlaySound(0);
        }
        if (timeCountdown >= 0 || isWin) continue;
        // Out of time: the side of the start line the assembly stands on decides, unless the
        // match was decided already (a decided loss stays a loss through the blade's delay).
        if (engine::Text* clock = timerTxt.Get()) clock->SetText(tug::ClockText(0));
        // Without a match manager, both the position and the line it is compared with fall back to
        // the same constant.
        const float z = matchManager ? matchManager->AssemblyZ() : tug::kStartDistZ;
        Decide(tug::TimeOutVerdict(z, matchManager ? matchManager->startDistZ : tug::kStartDistZ));
        co_return;
    }
}

bool G8_GameManager::Decide(tug::Verdict verdict) {
    // The first verdict stands. The return value tells the caller whether its own verdict was the
    // one accepted; None never decides anything.
    if (verdict == tug::Verdict::None || IsDecided() || isEndGame) return false;
    if (verdict == tug::Verdict::Win) {
        isWin = true;
    } else {
        isLose = true;
    }
    engine::Log::Info("TugOfWar: decided, {} ({} s left)",
                      verdict == tug::Verdict::Win ? "win" : "loss", timeCountdown);
    // Deciding stops the music but leaves isEndGame unset, so the clock coroutine can run on until
    // EndMatch.
    if (SoundObject* drums = music.Get()) drums->Disable();
    return true;
}

void G8_GameManager::EndMatch() {
    isEndGame = true;
    if (TugGamePlayForm* f = form.Get()) f->isEndGame = true;
}

void G8_GameManager::ReportWin() {
    // Win and loss share this counter, so one result at most reaches the form. Decide must have
    // set isWin first, or the call does nothing.
    if (reportCount_ > 0 || !isWin) return;
    ++reportCount_;
    SetActive(winPanel, true);
    if (TugGamePlayForm* f = form.Get()) f->ReportWin();
}

void G8_GameManager::ReportLoss() {
    if (reportCount_ > 0 || !isLose) return;
    ++reportCount_;
    SetActive(losePanel, true);
    if (TugGamePlayForm* f = form.Get()) f->ReportLoss();
}

}  // namespace game

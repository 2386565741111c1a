/*
 * Runs one match of the snowball arena from the first press to the reported win or loss. The start
 * popup calls START, which arms the clock and sets the spawn sequences, the speed-ups and the
 * countdown going; Update then advances them by the frame's time. The pauses between snowballs are
 * fields set for the season on waking and read afresh when a new wait begins. A death halts the
 * sequences and, after a delay, leads to a revive request or a loss, while a countdown that
 * reaches zero with the player alive wins. The clock's playTime carries the seconds left across a
 * revive.
 */
#include "minigames/snowball_arena/sutdat_controller.h"

#include <algorithm>
#include <cmath>

#include "minigames/snowball_arena/sutdat_bots.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_form.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/device.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

// The aimed snowballs' landing: a short buzz, if the player allows vibration.
void VibrateOnLanding(engine::Behaviour& ball) {
    // Without a DataManager vibration counts as allowed, and without a GameManager the device
    // counts as not iOS.
    if (DataManager::ins && !DataManager::ins->gameSave.isVibrate) return;
    const bool ios = GameManager::ins && GameManager::ins->isIOS;
    if (auto* device = ball.world().engine().Get<engine::Device>()) device->Vibrate(ios ? 15 : 50);
}

// Runs a sequence for `dt` seconds: waits count down, and each step it reaches runs at once.
template <typename StepFn>
void RunSequence(SutDatSequence& s, float dt, StepFn step) {
    // The budget carries time over between steps, so a long frame does not delay the sequence:
    // with 0.2 s left to wait and a dt of 0.5, the step runs and the remaining 0.3 s shortens the
    // wait it sets. A dt of 0 still runs a step that is due. The guard ends the call after 64
    // passes, so a chain of zero-length waits cannot hang the frame.
    float budget = dt;
    for (int guard = 0; guard < 64 && s.running; ++guard) {
        if (s.waiting) {
            if (s.wait > budget) {
                s.wait -= budget;
                return;
            }
            budget -= s.wait;
            s.wait = 0.0f;
            s.waiting = false;
        }
        // The step has to set a wait through WaitThen, or the next pass runs it again.
        step(s);
    }
}

void WaitThen(SutDatSequence& s, float seconds, int next) {
    // Clamped because a negative wait would enlarge the budget in RunSequence; the aimed
    // sequence's interval_SpawnPl - 1 is negative for intervals under a second.
    s.wait = std::max(seconds, 0.0f);
    s.waiting = true;
    s.step = next;
}

int Season() {
    return DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
}

}  // namespace

// --- controller ------------------------------------------------------------------------------

sutdat::Pace Sut_Dat_GameController::pace() const {
    // The six values are matched to Pace by position, so a change to its fields has to be followed
    // here and in SetPace.
    return {interval, max_interval, interval_SpawnPl, maxInterval_SpawnPl, timeMove, max_timeMove};
}

void Sut_Dat_GameController::SetPace(const sutdat::Pace& p) {
    interval = p.interval;
    max_interval = p.maxInterval;
    interval_SpawnPl = p.intervalSpawnPl;
    maxInterval_SpawnPl = p.maxIntervalSpawnPl;
    timeMove = p.timeMove;
    max_timeMove = p.maxTimeMove;
}

void Sut_Dat_GameController::Awake() {
    instance = engine::Ref<Sut_Dat_GameController>(this);
    // The season's pace has to be in place before the two temp_ values are copied, as
    // ManipulateSnowballPros later hands them to the rules as the starting pauses.
    LevelIncrease();
    temp_interval = interval;
    temp_intervalSpawnToPl = interval_SpawnPl;
    random_ = {};
    aimed_ = {};
    speedUp_ = {};
}

void Sut_Dat_GameController::OnDestroy() {
    // A controller that woke later may have taken the static reference, and then it must keep it.
    if (instance.Get() == this) instance.Reset();
}

void Sut_Dat_GameController::Start() {
    if (MiniGameSession* session = MiniGameSession::Current()) {
        // While the revive popup is open the game is paused: so are its looping sounds.
        const engine::Ref<Sut_Dat_GameController> self(this);
        // The session keeps these callbacks and may run them after the controller is gone, so they
        // hold a Ref and test it.
        session->onRevivePopupOpened = [self] {
            if (!self) return;
            if (SoundObject* m = self->music.Get()) m->Pause();
        };
        session->onRevivePopupClosed = [self] {
            if (!self) return;
            if (SoundObject* m = self->music.Get()) m->UnPause();
        };
    }
    if (Sut_Dat_Timer* t = timer.Get()) t->Show(false);
}

void Sut_Dat_GameController::LevelIncrease() {
    // The season is applied on top of the current values, so a second call would start from a pace
    // already adjusted.
    SetPace(sutdat::SeasonSetUp(pace(), Season(), SeasonIncrease));
    engine::Log::Info(
        "Sut_Dat: season {}: snowballs fall in {:.2f} s, pairs every {:.2f} s, aimed "
        "every {:.2f} s",
        Season(), timeMove, interval, interval_SpawnPl);
}

void Sut_Dat_GameController::START() {
    if (isPlay || won_) return;
    Sut_Dat_Timer* t = timer.Get();
    if (t != nullptr) {
        t->Show(true);
        // Must come before StartTheGame: when there is a clock, StartAllCoroutine takes the
        // countdown's start from its playTime.
        t->playTime = _playTime;
    }
    isPlay = true;
    if (Tutorial1* tutorial = tut1.Get()) {
        if (engine::GameObject* all = tutorial->obj_All.Get()) all->SetActive(false);
    }
    if (form) form->isStartGame = true;
    StartTheGame();
}

void Sut_Dat_GameController::StartTheGame() {
    StartAllCoroutine();
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) p->isCanControl = true;
    if (Sut_Dat_PlayerController* c = Player.Get()) c->isControl = true;
    if (Sut_Dat_BotManager* bots = botManager.Get()) bots->BotMove();
}

void Sut_Dat_GameController::StartAllCoroutine() {
    // A new countdown from the seconds left; the spawn sequences carry on where they stopped.
    const Sut_Dat_Timer* t = timer.Get();
    countdown_.running = false;
    // After a revive this is the last number shown, so that second is counted again in full: a
    // death at 23 restarts at 23.
    countdown_.time = t != nullptr ? t->playTime : _playTime;
    countdown_.wait = 0.0f;
    countdown_.time2 = 1;
    ++countdownsStarted;
    // The spawn sequences resume before the countdown because its first pass runs at once: on a
    // revive with 1 second left, that pass calls StopCoroutineSpawn, and resuming afterwards would
    // set the snowballs going again.
    random_.Resume();
    // No time passes, but a step with no wait pending runs here, so a match's first snowball drops
    // on the starting frame.
    RunRandom(0.0f);
    aimed_.Resume();
    RunAimed(0.0f);
    countdown_.running = true;
    RunCountdown(0.0f);
    speedUp_.Resume();
    RunSpeedUp(0.0f);
}

void Sut_Dat_GameController::StopCoroutineSpawn() {
    // Only the two spawn sequences stop; the countdown and the speed-ups go on for the final
    // second.
    random_.Stop();
    aimed_.Stop();
    // From here on the player cannot fall.
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) {
        if (engine::Rigidbody* body = p->rigid.Get()) {
            body->SetVelocity({0, 0, 0});
            body->SetIsKinematic(true);
        }
    }
}

void Sut_Dat_GameController::StopAllSequences() {
    random_.Stop();
    aimed_.Stop();
    speedUp_.Stop();
    countdown_.running = false;
}

void Sut_Dat_GameController::Tick(float dt) {
    // Spawns run before the countdown, so a snowball due in the same tick as the one-second mark
    // still drops.
    RunRandom(dt);
    RunAimed(dt);
    RunCountdown(dt);
    RunSpeedUp(dt);
}

void Sut_Dat_GameController::RunRandom(float dt) {
    RunSequence(random_, dt, [this](SutDatSequence& s) {
        // The interval counts from the pair's second drop: at 5.0 the snowballs come at 0, 0.5,
        // 5.5 and 6.0 s.
        if (s.step == 0) {
            SpawnSnowBall();
            WaitThen(s, 0.5f, 1);
        } else {
            SpawnSnowBall();
            WaitThen(s, interval, 0);
        }
    });
}

void Sut_Dat_GameController::RunAimed(float dt) {
    RunSequence(aimed_, dt, [this](SutDatSequence& s) {
        // Two half-second waits and interval_SpawnPl - 1 add up to one interval: at 6.0 the aimed
        // snowballs fall at 0.5 and 1.0 s, and the next pair begins at 6.5. Step 0 is a lead-in
        // that runs once, since the last step leads back to 1.
        switch (s.step) {
            case 0:
                WaitThen(s, 0.5f, 1);
                break;
            case 1:
                SpawnSnowBallToPlayer();
                WaitThen(s, 0.5f, 2);
                break;
            case 2:
                SpawnSnowBallToPlayer8Dir();
                WaitThen(s, interval_SpawnPl - 1.0f, 3);
                break;
            default:
                WaitThen(s, 0.5f, 1);
                break;
        }
    });
}

void Sut_Dat_GameController::RunSpeedUp(float dt) {
    RunSequence(speedUp_, dt, [this](SutDatSequence& s) {
        // Step 0 only waits, so the pace first changes after interval_Increase seconds of play.
        if (s.step == 0) {
            WaitThen(s, interval_Increase, 1);
        } else {
            IncreaseObjectDestroy();
            WaitThen(s, interval_Increase, 1);
        }
    });
}

void Sut_Dat_GameController::RunCountdown(float dt) {
    float budget = dt;
    for (int guard = 0; guard < 64 && countdown_.running; ++guard) {
        // Time left over goes into the next second, as in RunSequence: a frame of 2.5 s that
        // starts with a full second to wait makes two passes and leaves 0.5 s.
        if (countdown_.wait > budget) {
            countdown_.wait -= budget;
            return;
        }
        budget -= countdown_.wait;
        countdown_.wait = 0.0f;
        CountdownPass();
    }
}

void Sut_Dat_GameController::CountdownPass() {
    const int time = countdown_.time;
    if (Sut_Dat_Timer* t = timer.Get()) {
        t->playTime = time;
        t->SetText(sutdat::ClockText(time, true));
    }
    if (form) form->timeCountdown = time;
    // A count from 40 shows 40 at once, so zero comes after 40 full seconds.
    if (time <= 0) {
        countdown_.running = false;
        const Sut_Dat_MyPlayer* p = myPlayer.Get();
        // Update ticks the countdown before it looks for a death, so a player who has just died
        // must be caught here or would be given the win.
        if (p != nullptr && p->isDie) {
            Lose();
        } else {
            Win();
            StopAllSequences();
        }
        return;
    }
    if (time == countdown_.time2) StopCoroutineSpawn();
    if (time == 10) {
        if (SoundObject* ten = Audio_TenSecCountDown.Get()) ten->PlaySound(0);
        if (form && form->txt_Time) form->txt_Time->color = {1.0f, 0.3f, 0.3f, 1.0f};
    }
    countdown_.time = time - 1;
    countdown_.wait = 1.0f;
}

void Sut_Dat_GameController::Update() {
    Tick(engine::Time::deltaTime());
    const Sut_Dat_MyPlayer* p = myPlayer.Get();
    // oneTime makes a death call Lose once; otherwise each frame would reset loseClock_ and hold
    // the popup back. Revive clears it for the next death.
    if (isPlay && !oneTime && p != nullptr && p->isDie && !won_) {
        Lose();
        oneTime = true;
    }
    if (loseScheduled_) {
        loseClock_ += engine::Time::deltaTime();
        if (loseClock_ >= losePopupDelay) {
            loseScheduled_ = false;
            OpenReviveOrEnd();
        }
    }
    if (form) {
        if (engine::Text* alive = form->txt_Alive.Get(); alive && botManager) {
            const int standing = botManager->AliveBots() + (p != nullptr && !p->isDie ? 1 : 0);
            // shownAlive_ starts at -1, so the first count is written even when it is 0.
            if (standing != shownAlive_) {
                shownAlive_ = standing;
                alive->SetText("ALIVE " + std::to_string(standing));
            }
        }
    }
}

void Sut_Dat_GameController::TurnOffSound() {
    // Paused, not stopped, so that Revive can take up the run sound and the music where they were.
    if (const Sut_Dat_MyPlayer* p = myPlayer.Get()) {
        if (SoundObject* run = p->audio_Run.Get()) run->Pause();
    }
    if (SoundObject* ten = Audio_TenSecCountDown.Get()) ten->Pause();
    // The arena's music rests under the popups too.
    if (SoundObject* m = music.Get()) m->Pause();
}

void Sut_Dat_GameController::Win() {
    if (won_) return;
    // Set first, so that a late Lose, a second Win or a revive answered after the win returns at
    // once.
    won_ = true;
    // The match is over: a snowball still falling can no longer bring up a revive.
    isPlay = false;
    oneTime = true;
    TurnOffSound();
    StopAllSequences();
    if (Sut_Dat_MyPlayer* p = myPlayer.Get()) {
        p->isCanControl = false;
        p->isWin = true;
        p->Play(SutDatAni::Dance_Win);
        if (engine::Rigidbody* body = p->rigid.Get()) {
            body->SetVelocity({0, 0, 0});
            body->SetIsKinematic(true);
        }
        if (SoundObject* run = p->audio_Run.Get()) run->gameObject().SetActive(false);
    }
    if (Sut_Dat_BotManager* bots = botManager.Get()) bots->Bot_Dance();
    engine::Log::Info("Sut_Dat: won after {} revive(s), {} snowballs, {} bricks left", revives,
                      snowballsDropped, Player ? Player->SolidBricks() : 0);
    ShowPopup_EndGame(true);
}

void Sut_Dat_GameController::Lose() {
    if (won_) return;
    TurnOffSound();
    StopAllSequences();
    // Nothing is reported yet: Update counts up to losePopupDelay and then calls OpenReviveOrEnd.
    loseScheduled_ = true;
    loseClock_ = 0.0f;
}

void Sut_Dat_GameController::OpenReviveOrEnd() {
    if (won_) return;
    Sut_Dat_PlayerController* c = Player.Get();
    if (c != nullptr && c->SolidBricks() == 0) {
        // No floor is left to come back on: a revive could only drop the player again.
        ShowPopup_EndGame(false);
        return;
    }
    ShowPopup_Revive();
}

void Sut_Dat_GameController::ShowPopup_EndGame(bool isWin) {
    SutDatGamePlayForm* f = form.Get();
    if (isWin) {
        // Counted even without a form, so the number tells outcomes and not delivered reports.
        ++winReports;
        if (f != nullptr) f->ReportWin();
    } else {
        ++lossReports;
        if (f != nullptr) f->ReportLoss();
    }
}

void Sut_Dat_GameController::ShowPopup_Revive() {
    ++reviveRequests;
    if (SutDatGamePlayForm* f = form.Get()) {
        const engine::Ref<Sut_Dat_GameController> self(this);
        f->RequestRevive([self] {
            if (self) self->Revive();
        });
    }
}

void Sut_Dat_GameController::Revive() {
    if (won_) return;
    Sut_Dat_PlayerController* c = Player.Get();
    Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (c == nullptr || p == nullptr) return;
    if (Sut_Dat_SmoothCameraFollow* camera = c->SMF.Get()) camera->SetEnabled(true);
    c->BringPlayerToLive();
    if (!c->backToLastCheckPoint(true)) {
        // The floor went while the popup was open: nothing to stand on, so the match is lost.
        p->isDie = true;
        ShowPopup_EndGame(false);
        return;
    }
    if (Sut_Dat_SmoothCameraFollow* camera = c->SMF.Get()) camera->Snap();
    ++revives;
    // Has to precede StartAllCoroutine, whose sequences read the pauses when they set their next
    // wait.
    ManipulateSnowballPros(-50.0f);
    oneTime = false;
    isPlay = true;
    p->Play(SutDatAni::Idle_InGame);
    const int left = timer ? timer->playTime : 0;
    if (left <= 10) {
        if (SoundObject* ten = Audio_TenSecCountDown.Get()) {
            ten->PlaySound(0);
            if (engine::AudioSource* source = ten->source()) {
                // Puts the sound in step with the clock: with 7 seconds left it starts 3 s in.
                source->SetTime(static_cast<float>(10 - left));
            }
        }
    }
    if (SoundObject* run = p->audio_Run.Get()) run->UnPause();
    if (SoundObject* m = music.Get()) m->UnPause();
    StartAllCoroutine();
}

void Sut_Dat_GameController::IncreaseObjectDestroy() {
    // A wait already running keeps its length; the new pauses count from the next WaitThen.
    sutdat::Pace p = pace();
    sutdat::SpeedUp(p);
    SetPace(p);
}

void Sut_Dat_GameController::ManipulateSnowballPros(float v) {
    sutdat::Pace p = pace();
    sutdat::ManipulateSnowballPros(p, v, temp_interval, temp_intervalSpawnToPl);
    SetPace(p);
}

void Sut_Dat_GameController::increaseSizeMap(int percent) {
    // Scales the bounds about zero, not about their middle: 20 percent turns -10..10 into -12..12,
    // but 0..10 into 0..12. Repeated calls compound.
    const float k = static_cast<float>(percent) / 100.0f;
    minX += minX * k;
    maxX += maxX * k;
    minZ += minZ * k;
    maxZ += maxZ * k;
}

void Sut_Dat_GameController::DropSnowball(engine::Vec3 start, SnowballLanding landing) {
    Sut_Dat_ObjectPooler* pooler = Sut_Dat_ObjectPooler::instance.Get();
    if (pooler == nullptr) return;
    engine::GameObject* ball =
        pooler->SpawnFromPool(kPoolSnowballs, start, engine::kIdentityRotation);
    if (ball == nullptr) return;
    if (auto* script = ball->GetComponent<Sut_Dat_SnowBall>()) {
        ++snowballsDropped;
        // The target lies straight below the start: a height of 23 less 22.9 leaves 0.1.
        script->OnActive(start - engine::Vec3{0, fallDepth, 0}, landing, timeMove);
    }
}

void Sut_Dat_GameController::SpawnSnowBall() {
    engine::Rng& rng = engine::Random::Global();
    const float x = rng.Range(minX, maxX);
    const float z = rng.Range(minZ, maxZ);
    DropSnowball({x, spawnHeight, z}, nullptr);
}

void Sut_Dat_GameController::SpawnSnowBallToPlayer() {
    const Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (p == nullptr) return;
    engine::Vec3 forward = p->transform().forward();
    // Only the horizontal heading is used, so a tilted player does not push the aim up or down.
    forward.y = 0.0f;
    DropSnowball(sutdat::AimedStart(p->transform().position(), forward, aimedAhead, spawnHeight),
                 VibrateOnLanding);
}

void Sut_Dat_GameController::SpawnSnowBallToPlayer8Dir() {
    const Sut_Dat_MyPlayer* p = myPlayer.Get();
    if (p == nullptr) return;
    engine::Rng& rng = engine::Random::Global();
    // Two separate draws, from -1 to 1.1 by default, give offsets that do not depend on where the
    // player faces and are not limited to eight directions.
    const float u = rng.Range(aimedSpreadMin, aimedSpreadMax);
    const float w = rng.Range(aimedSpreadMin, aimedSpreadMax);
    DropSnowball(sutdat::AimedStartAround(p->transform().position(), u, w, aimedAhead, spawnHeight),
                 VibrateOnLanding);
}

// --- clock -----------------------------------------------------------------------------------

void Sut_Dat_Timer::Awake() {
    instance = engine::Ref<Sut_Dat_Timer>(this);
}

void Sut_Dat_Timer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void Sut_Dat_Timer::Show(bool shown) {
    if (engine::GameObject* frame = Time.Get()) frame->SetActive(shown);
    if (engine::Text* text = TMP_Timer.Get()) text->gameObject().SetActive(shown);
}

void Sut_Dat_Timer::SetText(const std::string& text) {
    if (engine::Text* t = TMP_Timer.Get()) t->SetText(text);
}

// --- start popup -----------------------------------------------------------------------------

void Sut_Dat_PopupTutorial::Awake() {
    const std::string first = engine::PlayerPrefs::GetString(kPrefKey);
    engine::Log::Info("SutDatFirstTime: '{}'", first);
    const bool firstTime = first.empty();
    if (engine::GameObject* info = txtInfo.Get()) info->SetActive(firstTime);
    // Written as soon as the popup wakes, so the explanation counts as seen even if the player
    // leaves without pressing.
    if (firstTime) engine::PlayerPrefs::SetString(kPrefKey, "1");
}

void Sut_Dat_PopupTutorial::Update() {
    if (oneTime) return;
    // Tested before oneTime is set, so a press while input is blocked is ignored and a later one
    // still starts the match.
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    oneTime = true;
    Click_On_BtnStart();
}

void Sut_Dat_PopupTutorial::Click_On_BtnStart() {
    oneTime = true;
    if (Sut_Dat_GameController* c = controller.Get()) c->START();
    world().Destroy(gameObject());
}

// --- tutorial hand ---------------------------------------------------------------------------

void Tutorial1::Update() {
    engine::GameObject* hand = obj_Hand.Get();
    if (hand == nullptr || !hand->activeInHierarchy()) return;
    auto* rect = hand->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // The resting place is taken once and the swing is added to it; adding to the current position
    // would make the hand drift.
    if (!homeKnown_) {
        home_ = rect->anchoredPosition;
        homeKnown_ = true;
    }
    // Unscaled time keeps the hand moving while the game is paused. One full sweep takes about 2.6
    // s (2 pi / 2.4).
    clock_ += engine::Time::unscaledDeltaTime();
    rect->anchoredPosition = home_ + engine::Vec2{sweep * std::sin(clock_ * 2.4f), 0};
}

// --- season test panel -----------------------------------------------------------------------

bool Sut_Dat_PopUpTest::Click_On_Btn_SS(int a) {
    if (!kEnabled || DataManager::ins == nullptr) {
        engine::Log::Info("Sut_Dat_PopUpTest: the season panel is for debug builds only");
        return false;
    }
    // Seasons count from 1 on the panel and from 0 in the save: 1 stores 0, and 0 or less stores 0
    // too.
    DataManager::ins->gameSave.victoryAllCount = std::max(0, a - 1);
    DataManager::ins->SaveGame();
    // The reload wakes a new controller, whose LevelIncrease reads the season just stored.
    world().engine().LoadScene(sceneName);
    return true;
}

}  // namespace game

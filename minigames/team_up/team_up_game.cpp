/*
 * Runs a match from the ready tap to its result. The tap spawns the circles and starts a
 * count-down, whose coroutine raises isStartGame and so lets the wave clock in Update run. When
 * the clock shows zero it raises changeWave; the next frame removes everyone without a place, then
 * starts either the coroutine that rebuilds the circles for another wave or the one that shows the
 * result. The two components reach each other through their static instance refs and share flags
 * such as isStartGame, changeWave and playerAlive, so the order in which these change matters.
 */
#include "minigames/team_up/team_up_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_form.h"
#include "minigames/team_up/team_up_joystick.h"
#include "minigames/team_up/team_up_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/core/sound.h"

namespace game {
namespace {

// Ignores an empty ref, and calls SetActive only when the state really changes, so callers may
// repeat a request freely.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get(); o != nullptr && o->activeSelf() != shown) {
        o->SetActive(shown);
    }
}

void Play(const engine::Ref<SoundObject>& sound) {
    if (SoundObject* s = sound.Get()) s->PlaySound(0);
}

}  // namespace

// --- TeamUp_GameManager

void TeamUp_GameManager::Awake() {
    instance = engine::Ref<TeamUp_GameManager>(this);
    // The wave and the head count must be set before SetUpGame, which draws the circle count from
    // the one and the places per circle from the other.
    wave = settings.waves;
    aliveCount = settings.contestants;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = settings.circleColors[i];
        // Materials are shifted by one against colors because entry 0 is the look of a contestant
        // without a place.
        materials[i + 1] = settings.circleColors[i];
    }
    materials[0] = settings.neutralColor;
    SetUpGame();
}

void TeamUp_GameManager::OnDestroy() {
    // Clears the shared ref only if it still points here, so a manager that registered later stays
    // reachable.
    if (instance.Get() == this) instance.Reset();
}

// Returns null for an index out of range, and also for a valid one whose circle is not spawned yet
// or already destroyed.
TeamUp_Circle* TeamUp_GameManager::Circle(int index) const {
    if (index < 0 || index >= static_cast<int>(circles.size())) return nullptr;
    return circles[static_cast<std::size_t>(index)].Get();
}

// Only works out the shape of the wave and makes empty slots; SpawnCircle fills them. It reads
// aliveCount, so it has to run after the eliminations of the wave before.
void TeamUp_GameManager::SetUpGame() {
    const teamup::WaveShape shape =
        teamup::ShapeWave(teamup::DrawCircleCount(wave, engine::Random::Global()), aliveCount);
    numOfCircle = shape.numOfCircle;
    numPerCircle = shape.numPerCircle;
    scaleStat = shape.scaleStat;
    // This drops the old refs without destroying their objects, which is why NextWave calls
    // DestroyCircles first.
    circles.assign(static_cast<std::size_t>(numOfCircle), engine::Ref<TeamUp_Circle>());
}

// An empty list accepts any point, and a gap of exactly minGap still passes: with minGap 1, a
// distance of 1.0 is accepted and 0.99 refused.
bool TeamUp_GameManager::CanSpawn(const std::vector<engine::Vec3>& list, engine::Vec3 v,
                                  float minGap) {
    return std::all_of(list.begin(), list.end(),
                       [&](const engine::Vec3& p) { return glm::distance(p, v) >= minGap; });
}

std::vector<engine::Vec3> TeamUp_GameManager::EndPosCircle() {
    return teamup::CircleTargets(numOfCircle, settings.circleAreaMin, settings.circleAreaMax,
                                 settings.circleMinGap, engine::Random::Global());
}

// Each circle appears at a random point and is given a separate target to drift to. The minimum
// gap is asked of the targets only, so circles may overlap where they start.
void TeamUp_GameManager::SpawnCircle() {
    if (!cirlePrefab) return;
    const std::vector<engine::Vec3> targets = EndPosCircle();
    for (int i = 0; i < numOfCircle; ++i) {
        const engine::Vec3 at = teamup::RandomPointIn(
            settings.circleAreaMin, settings.circleAreaMax, engine::Random::Global());
        TeamUp_Circle& circle = cirlePrefab(world(), at);
        circle.posToMove = targets[static_cast<std::size_t>(i)];
        // Colour and material use the same wrapped index, so they stay a pair even past five
        // circles: i = 6 takes colors[1] and materials[2].
        circle.color = colors[static_cast<std::size_t>(i) % colors.size()];
        circle.material = materials[static_cast<std::size_t>(i) % colors.size() + 1];
        circle.driftSpeed = settings.circleDriftSpeed;
        circle.introSeconds = settings.circleIntroSeconds;
        circle.textDelaySeconds = settings.circleTextDelaySeconds;
        circle.scaleSpeed = settings.circleScaleSpeed;
        circle.spotRadius = settings.circleSpotRadius;
        // Setup comes after the fields above, so that it runs on a fully configured circle.
        circle.Setup(numPerCircle, scaleStat);
        circles[static_cast<std::size_t>(i)] = engine::Ref<TeamUp_Circle>(circle);
    }
}

// The slots are emptied but the vector keeps its length, so Circle() answers null until the next
// spawn.
void TeamUp_GameManager::DestroyCircles() {
    for (auto& ref : circles) {
        if (TeamUp_Circle* c = ref.Get()) world().Destroy(c->gameObject());
        ref.Reset();
    }
}

void TeamUp_GameManager::Onclick_TapToReady() {
    if (readied_) return;
    // Latched for the whole match: a second tap would spawn a second set of circles over the first
    // and start another count-down.
    readied_ = true;
    SpawnCircle();
    if (TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get()) ui->WaitToStartGame();
    SetShown(tutorialPanel, false);
}

// Frees every remaining contestant for the next wave. It must run while the old circles still
// exist, since leaving one updates that circle.
void TeamUp_GameManager::ResetStatusBotAndPlayer() {
    auto reset = [this](TeamUp_Member& m) {
        // Leaving relies on joinedCircle, so the ref is reset only afterwards.
        m.LeaveJoinedCircle();
        m.hasTeam = false;
        m.joinedCircle.Reset();
        m.SetBodyMaterial(materials[0], false);
    };
    if (TeamUp_Player* player = TeamUp_Player::instance.Get()) {
        reset(*player);
        player->closestCircle.Reset();
    }
    const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    if (spawner == nullptr) return;
    for (int slot = 1; slot < teamup::kSpawnSlots; ++slot) {
        TeamUp_Bot* bot = spawner->Bot(slot);
        if (bot == nullptr) continue;
        reset(*bot);
        bot->target.Reset();
        bot->isRun = false;
        if (engine::Animator* a = bot->animator.Get()) a->SetBool("isRun", false);
    }
}

void TeamUp_GameManager::KillBotAndPlayerIfHasnotTeam() {
    // Counted even when nobody drops out; Update reads it to tell the wait before the first wave
    // from the later ones.
    ++wavesEnded_;
    bool anyOut = false;
    if (TeamUp_Player* player = TeamUp_Player::instance.Get();
        player != nullptr && !player->hasTeam) {
        viTriPlayerChet = player->transform().position();
        player->isRun = false;
        player->PlayState("Die");
        SetShown(player->deathMarker, true);
        // The player's loss does not lower aliveCount, so a revive has no count to restore.
        playerAlive = false;
        anyOut = true;
    }
    TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    if (spawner != nullptr) {
        for (int slot = 0; slot < teamup::kSpawnSlots; ++slot) {
            TeamUp_Bot* bot = spawner->Bot(slot);
            if (bot == nullptr || bot->hasTeam) continue;
            SetShown(bot->deathMarker, true);
            if (engine::MeshRenderer* marker = bot->than.Get())
                marker->gameObject().SetActive(false);
            if (engine::NavMeshAgent* agent = bot->agent.Get()) {
                // The agent is switched off before it is destroyed, so it no longer steers the
                // fallen figure.
                agent->SetEnabled(false);
                world().Destroy(*agent);
            }
            bot->PlayState("Die");
            if (engine::Collider* body = bot->body.Get()) body->SetEnabled(false);
            // Destroys the bot component, not its game object, so the figure can stay lying with
            // its death marker. Everything that needs the bot is done above.
            world().Destroy(*bot);
            spawner->alivePlayer[static_cast<std::size_t>(slot)].Reset();
            // The next SetUpGame shapes its circles for this smaller number.
            --aliveCount;
            anyOut = true;
        }
    }
    if (anyOut) Play(soundEliminate);
}

// Puts the player back on its feet and goes straight to the next wave. Without a UI manager only
// the player's state is restored and no wave starts.
void TeamUp_GameManager::RevivePlayer() {
    TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
    if (TeamUp_Player* player = TeamUp_Player::instance.Get()) {
        player->ResetActions();
        player->PlayState("Idle");
        SetShown(player->deathMarker, false);
    }
    engine::Log::Info("Hồi sinh");
    playerAlive = true;
    // The lost wave was handled once; what is left of it must not be handled again.
    changeWave = false;
    if (ui == nullptr) return;
    // The old clock still stands below one second when Update resumes, so changeWave can rise
    // again during the banner. Keeping daCheck true until NextWave is done stops that from
    // counting as another wave end.
    ui->daCheck = true;
    // Update returns at once while end is set, so the clocks stand still until this is cleared.
    ui->end = false;
    ui->ShowControls(true);
    ui->StartNextWave();
}

// --- TeamUp_UIManager

void TeamUp_UIManager::Awake() {
    instance = engine::Ref<TeamUp_UIManager>(this);
}

void TeamUp_UIManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void TeamUp_UIManager::ShowControls(bool shown) {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    if (gm != nullptr) SetShown(gm->AttackBtn, shown);
    if (TeamUpGamePlayForm* f = form.Get()) SetShown(f->joystickArea, shown);
    if (TeamUp_JoyStick2* stick = realJoystick.Get()) {
        // A hidden stick may get no pointer-up, so its input is zeroed here; otherwise the last
        // direction would still be held when it is shown again.
        if (!shown) stick->ReleaseStick();
        SetShown(engine::Ref<engine::GameObject>(&stick->gameObject()), shown);
    }
    if (!shown) SetShown(fakeJoystick, false);
    if (TeamUp_JoyStick* swipe = swipeMover.Get(); swipe != nullptr && !shown) {
        // Stops the swipe walk at once, as FixedUpdate goes on for as long as touchStart is set.
        swipe->touchStart = false;
        swipe->isRun = false;
    }
}

// Two timers start together: the flag makes Update count the visible number down, while the
// coroutine's own wait decides when the wave begins.
void TeamUp_UIManager::WaitToStartGame() {
    if (TeamUpGamePlayForm* f = form.Get()) SetShown(f->panelDemNguoc, true);
    batDauDemNguoc = true;
    StartCoroutine(CountdownThenStart());
}

engine::Routine TeamUp_UIManager::CountdownThenStart() {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    co_await engine::WaitForSeconds{gm != nullptr ? gm->settings.countdownSeconds : 4.0f};
    if (gm != nullptr) gm->isStartGame = true;
    if (TeamUpGamePlayForm* f = form.Get()) SetShown(f->panelDemNguoc, false);
    Play(soundWhistle);
    if (SoundObject* m = music.Get()) m->PlaySound(0);
}

void TeamUp_UIManager::changeTeamCountText() {
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    TeamUpGamePlayForm* f = form.Get();
    if (gm == nullptr || f == nullptr || gm->numPerCircle == shownPlaces_) return;
    shownPlaces_ = gm->numPerCircle;
    if (engine::Text* t = f->teamCountText.Get()) t->SetText(std::to_string(gm->numPerCircle));
}

// Drops the fraction and stops at zero, so 14.98 shows as 14. The label is written only when the
// whole second changes.
void TeamUp_UIManager::ShowClock(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    if (whole == shownClock_) return;
    shownClock_ = whole;
    if (TeamUpGamePlayForm* f = form.Get()) {
        f->timeCountdown = whole;
        if (engine::Text* t = f->txt_Time.Get()) t->SetText(teamup::ClockText(seconds));
    }
}

// The order of the steps matters: the count-down first, then the handling of a finished wave, then
// the idle badge, and last the running clock.
void TeamUp_UIManager::Update() {
    if (end) return;
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    TeamUpGamePlayForm* f = form.Get();
    if (gm == nullptr || f == nullptr) return;
    const float dt = engine::Time::deltaTime();
    if (batDauDemNguoc) {
        giayDemNguoc -= dt;
        // Rounded up so that a number stays for its full second: 3.2 left shows 4. The value keeps
        // falling after the start, hence the floor at zero.
        const int shown = std::max(0, static_cast<int>(std::ceil(giayDemNguoc)));
        if (shown != shownCountdown_) {
            shownCountdown_ = shown;
            if (engine::Text* t = f->demNguoc.Get()) t->SetText(std::to_string(shown));
            if (shown > 0 && !gm->isStartGame) Play(soundBeep);
        }
    }
    if (gm->changeWave && !daCheck) {
        // The wave's end is handled once, whatever comes of it.
        daCheck = true;
        if (TeamUp_Player* player = TeamUp_Player::instance.Get()) {
            player->isRun = false;
            if (engine::Animator* a = player->animator.Get()) a->SetBool("isRun", false);
        }
        gm->KillBotAndPlayerIfHasnotTeam();
        WaitToCheck();
        return;
    }
    startGame = gm->isStartGame;
    // Until the first wave starts, the badge rolls through random numbers, a new one about every
    // tenth of a second. Between later waves it keeps the last wave's number.
    if (!gm->readied() || (!startGame && gm->wavesEnded() == 0)) {
        runTime += dt;
        if (runTime >= 0.1f) {
            runTime = 0.0f;
            if (engine::Text* t = f->teamCountText.Get()) {
                t->SetText(std::to_string(engine::Random::Global().Range(0, 20)));
            }
            // Forgets the last number written, so changeTeamCountText replaces the random one even
            // if the real value equals an earlier one.
            shownPlaces_ = -1;
        }
        return;
    }
    if (!startGame || !batDauDemNguoc) return;
    changeTeamCountText();
    tt -= dt;
    if (tt <= gm->settings.clockWarnSeconds && !blinking_) {
        blinking_ = true;  // the clock's warning blink
        if (engine::Text* t = f->txt_Time.Get()) t->color = {1.0f, 0.25f, 0.2f, 1.0f};
    }
    const int before = shownClock_;
    ShowClock(tt);
    // Beeps once per new whole second after the warning. With clockWarnSeconds at 5, going from
    // 5.01 to 4.99 turns the label from 5 to 4 and beeps; reaching 0 is left to the buzzer.
    if (blinking_ && shownClock_ != before && shownClock_ > 0) Play(soundBeep);
    // The cast truncates, so the wave ends as soon as tt drops below 1, the moment the clock shows
    // 0. Checking changeWave keeps the buzzer from sounding every frame after that.
    if (static_cast<int>(tt) == 0 && !gm->changeWave) {
        gm->changeWave = true;
        if (TeamUp_JoyStick* swipe = swipeMover.Get()) swipe->po = {0, 0, 0};
        Play(soundBuzzer);
    }
}

// The wave number is still that of the wave just ended, because only NextWave lowers it. A lost
// player goes to the end sequence in any wave, and so does a survivor of the last.
void TeamUp_UIManager::WaitToCheck() {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    if (gm == nullptr) return;
    if (gm->wave > 1) {
        gm->isWaitToChangeWave = true;
        if (gm->playerAlive) {
            StartNextWave();
            return;
        }
    }
    WaitToEnd();
    end = true;
}

void TeamUp_UIManager::StartNextWave() {
    // One wave change at a time: a second request while one runs is the same change.
    if (nextWaveRunning_) return;
    nextWaveRunning_ = true;
    StartCoroutine(NextWave());
}

// Shows the banner, rebuilds the circles behind a fresh count-down, then reopens the game. The
// form is fetched anew after each wait, as it may have gone meanwhile.
engine::Routine TeamUp_UIManager::NextWave() {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    if (gm == nullptr) {
        nextWaveRunning_ = false;
        co_return;
    }
    const TeamUpSettings& s = gm->settings;
    if (TeamUpGamePlayForm* f = form.Get()) {
        if (engine::Text* t = f->waveText.Get()) {
            // Turns the falling wave number into a rising label: with 4 waves, wave 4 reads "Wave
            // 1" and wave 2 reads "Wave 3".
            t->SetText("Wave " + std::to_string(s.waves + 1 - gm->wave) + " - Passed");
        }
        f->bannerDown = true;
    }
    co_await engine::WaitForSeconds{s.bannerSeconds};
    if (TeamUpGamePlayForm* f = form.Get()) f->bannerDown = false;
    // Lowered before the circles are replaced, so neither the clock nor the swipe mover runs
    // during the rebuild.
    gm->isStartGame = false;
    startGame = false;
    gm->ResetStatusBotAndPlayer();
    // Must come before SetUpGame, which draws the number of circles for the new wave.
    gm->wave -= 1;
    gm->DestroyCircles();
    gm->SetUpGame();
    giayDemNguoc = s.countdownSeconds;
    // No shown value is ever -1, so the first number of the new count-down is always written and
    // can beep.
    shownCountdown_ = -1;
    gm->SpawnCircle();
    gm->changeWave = false;
    tt = s.waveSeconds;
    if (TeamUpGamePlayForm* f = form.Get()) SetShown(f->panelDemNguoc, true);
    co_await engine::WaitForSeconds{s.betweenWavesSeconds};
    blinking_ = false;
    if (TeamUpGamePlayForm* f = form.Get()) {
        if (engine::Text* t = f->txt_Time.Get()) t->color = {1, 1, 1, 1};
        SetShown(f->panelDemNguoc, false);
    }
    shownClock_ = -1;
    ShowClock(s.waveSeconds);
    batDauDemNguoc = true;
    gm->isStartGame = true;
    gm->isWaitToChangeWave = false;
    // From here on the end of a wave can be handled again; tt was refilled and changeWave cleared
    // well before.
    daCheck = false;
    if (TeamUp_Player* player = TeamUp_Player::instance.Get()) {
        player->isAtacking = false;
        // Ends a punch or fall carried over from the last wave, so the player starts free to act.
        player->ResetActions();
        player->PlayState(player->isRun ? "Run" : "Idle");
    }
    Play(soundWhistle);
    nextWaveRunning_ = false;
}

void TeamUp_UIManager::WaitToEnd() {
    if (endRunning_) return;
    endRunning_ = true;
    StartCoroutine(EndSequence());
}

engine::Routine TeamUp_UIManager::EndSequence() {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    co_await engine::WaitForSeconds{gm != nullptr ? gm->settings.endDelaySeconds : 1.2f};
    // Released after the wait so that a revived player's later defeat can run this sequence again.
    endRunning_ = false;
    TeamUpGamePlayForm* f = form.Get();
    const TeamUp_Player* player = TeamUp_Player::instance.Get();
    // The wave's eliminations decided: a place lost in the second after them changes nothing.
    const bool alive = player != nullptr && gm != nullptr && gm->playerAlive;
    if (f != nullptr) {
        if (engine::Text* t = f->textResult.Get()) {
            t->SetText(alive ? "ALIVE" : "DIE");
            t->color = alive ? engine::Vec4{0.3f, 1.0f, 0.4f, 1} : engine::Vec4{1, 0.2f, 0.2f, 1};
        }
        SetShown(f->panelEndGame, true);
    }
    ShowControls(false);
    if (SoundObject* m = music.Get()) m->Pause();
    if (f == nullptr) co_return;
    if (alive) {
        Play(soundWin);
        f->ReportWin();
        co_return;
    }
    // The popup may answer long after this coroutine has ended, so the callback holds a ref it can
    // test instead of a bare pointer.
    const engine::Ref<TeamUp_UIManager> self(this);
    const bool offered = f->RequestRevive([self] {
        TeamUp_UIManager* ui = self.Get();
        if (ui == nullptr) return;
        if (TeamUpGamePlayForm* shown = ui->form.Get()) SetShown(shown->panelEndGame, false);
        if (SoundObject* m = ui->music.Get()) m->UnPause();
        if (TeamUp_GameManager* manager = TeamUp_GameManager::instance.Get()) {
            manager->RevivePlayer();
        }
    });
    // The loss is reported here only if no revive could be offered.
    if (!offered) f->ReportLoss();
}

}  // namespace game

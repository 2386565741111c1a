/*
 * Runs one match from set-up to result. Start copies the map's shuffled points, and OnStart fills
 * listEnemy with the player first and the bots after, so loops over the bots begin at index 1.
 * GetReadyGo must come before StartGame, which launches the clock, the quiet period and the hunter
 * draws as coroutines. The last bot's removal or the end of the clock leads to SetWin, a death to
 * ShowPopup_Revive, and the form is told one result. The shared flag isGamePlaying holds the clock
 * still while it is false.
 */
#include "minigames/move_stop_move/msm_game_manager.h"

#include <algorithm>

#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_form.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_select_weapon.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/core/coroutine_scheduler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/particles.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {

using engine::Vec3;

// --- map

void Move_MapConfig::Awake() {
    Ins = engine::Ref<Move_MapConfig>(this);
    RandomNode();
}

// The check keeps a newer instance registered: if another object has already taken Ins, destroying
// this one must not clear it.
void Move_MapConfig::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void Move_MapConfig::RandomNode() {
    auto shuffle = [](const engine::Ref<engine::GameObject>& node,
                      std::vector<engine::Ref<engine::GameObject>>& list) {
        // Clearing first lets the shuffle be repeated without duplicates. A node that is not set
        // leaves its list empty, and SpawnEnemy and GetRandomPos both cope with that.
        list.clear();
        engine::GameObject* parent = node.Get();
        if (parent == nullptr) return;
        engine::Transform& p = parent->transform();
        const int n = p.childCount();
        for (int i = 0; i < n; ++i)
            p.GetChild(i)->SetSiblingIndex(engine::Random::Range(0, n));
        // The list is read in a second pass because every move can shift children that were
        // already visited; filling it during the first pass could record a point twice and miss
        // another.
        for (int i = 0; i < n; ++i)
            list.emplace_back(p.GetChild(i)->gameObject());
    };
    shuffle(Node_Start, List_Start);
    shuffle(Node_AI, List_AI);
    shuffle(Node_Player, List_PlayerStart);
}

// --- manager

void Move_GameManager::Awake() {
    Ins = engine::Ref<Move_GameManager>(this);
    if (engine::CanvasGroup* tut = TutObj.Get()) tut->alpha = 0.0f;
}

void Move_GameManager::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void Move_GameManager::Start() {
    SetEnable(true);
    canReady = false;
    if (Move_CameraFollow* cam = Move_CameraFollow::Ins.Get()) cam->state = 2;
    // These are copies, so the map must have filled its lists in Awake by now, and a later
    // RandomNode on the map would not reach the manager.
    if (Move_MapConfig* map = Move_MapConfig::Ins.Get()) {
        List_Start = map->List_Start;
        List_AI = map->List_AI;
        List_PlayerStart = map->List_PlayerStart;
    }
    Move_PlayerController* player = Move_PlayerController::Ins.Get();
    if (player != nullptr) player->transform().SetPosition(posStart);
    // At least three offers are needed here, since the panel is handed ids[0] to ids[2] without a
    // size check.
    const std::vector<int> ids = msm::DrawOffers(engine::Random::Global());
    // Negative ids leave the player unarmed: SetWeapon clears the held weapon and sets knife to
    // -1, which SpawnBullet refuses.
    if (player != nullptr) player->SetWeapon(-1, -1, 0.5f, 1.0f);
    if (Move_SelectWeapon_2* panel = selectWeaponObj2.Get()) panel->Setup(ids[0], ids[1], ids[2]);
    OnStart(isFinalGame ? finalEnemyCount : enemyCount);
}

void Move_GameManager::OnStart(int count) {
    if (!isFinalGame) {
        if (engine::Text* alive = txtAlive.Get()) alive->text = "Alive: " + std::to_string(count);
        if (engine::Text* time = txtTime.Get()) time->text = GetTime(maxTime);
    }
    clock_ = maxTime;
    // The player has to go in before any bot, because Remove and EnemyAt both treat index 0 as not
    // being a bot.
    listEnemy.clear();
    if (Move_PlayerController* player = Move_PlayerController::Ins.Get()) {
        listEnemy.emplace_back(player->gameObject());
    }
    for (int i = 0; i < count; ++i)
        SpawnEnemy(i);
}

void Move_GameManager::SpawnEnemy(int indx) {
    // Each bot takes the spawn point of its own index, so the points cap the number of bots: with
    // 15 asked for and 12 points, indexes 12 to 14 return here. A factory and at least one profile
    // are needed too.
    if (!EnemyObj || indx >= static_cast<int>(List_Start.size()) || AILevel.empty()) return;
    Move_EnemyController& enemy = EnemyObj();
    const int a = engine::Random::Range(0, weaponCount);
    enemy.SetWeapon(a, a);
    engine::GameObject* point = List_Start[static_cast<std::size_t>(indx)].Get();
    // The record ties the point to its bot; FreePos and RefreshPos look it up by the target, not
    // by the point.
    listPosUsed.push_back({List_Start[static_cast<std::size_t>(indx)],
                           engine::Ref<engine::GameObject>(enemy.gameObject())});
    if (point != nullptr) enemy.transform().SetPosition(point->transform().position());
    enemy.transform().SetEulerAngles({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
    const Move_AI_Config& profile = AILevel[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(AILevel.size())))];
    // Init comes last among the settings because the enemy is inactive until then, so it wakes
    // already armed, placed and turned.
    enemy.Init(profile);
    listEnemy.emplace_back(enemy.gameObject());
}

void Move_GameManager::GetReadyGo() {
    // This opens the gate in StartGame, which ignores every call until the flag is set.
    canReady = true;
    if (Move_CameraFollow* cam = Move_CameraFollow::Ins.Get()) cam->state = 0;
    Move_PlayerController* player = Move_PlayerController::Ins.Get();
    if (player != nullptr && !List_PlayerStart.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(List_PlayerStart.size()));
        if (engine::GameObject* p = List_PlayerStart[static_cast<std::size_t>(k)].Get()) {
            player->transform().SetPosition(p->transform().position());
        }
    }
    if (engine::CanvasGroup* tut = TutObj.Get()) {
        tut->gameObject().SetActive(true);
        tut->alpha = 1.0f;
        tut->interactable = true;
        tut->blocksRaycasts = true;
    }
}

void Move_GameManager::StartGame() {
    // A second tap must not start the match again, and a tap before GetReadyGo has no effect.
    if (isStartGame || !canReady) return;
    if (!isFinalGame) CoolDown();
    SetSlient();
    isStartGame = true;
    isGamePlaying = true;
    if (Move_CameraFollow* cam = Move_CameraFollow::Ins.Get()) cam->state = 1;
    if (Move_PlayerController* player = Move_PlayerController::Ins.Get()) {
        player->ani = Move_Ani_State::Idle;
    }
    HideTut();
    RefreshHunterPlayer();
    Move_SoundController::PlayBackgroundSound(Move_SoundController::CurrentBgClip, 1.0f, true);
    if (MsmGamePlayForm* f = form.Get()) f->isStartGame = true;
}

void Move_GameManager::SetSlient() {
    // An older quiet period is stopped first; otherwise its end would clear isSlient in the middle
    // of the new one.
    if (silent_) StopCoroutine(silent_);
    silent_ = StartCoroutine(ie_Slient());
}

engine::Routine Move_GameManager::ie_Slient() {
    isSlient = true;
    // The count runs through 3, 2, 1 and 0, so there are four waits and the quiet period lasts
    // four seconds, not three.
    for (int t = 3; t >= 0; --t)
        co_await engine::WaitForSeconds{1.0f};
    isSlient = false;
    silent_ = {};
}

void Move_GameManager::RefreshHunterPlayer() {
    if (hunterLoopRunning()) return;
    hunters_ = StartCoroutine(Ie_RefreshHunterPlayer());
}

bool Move_GameManager::hunterLoopRunning() const {
    // A stored handle alone is not proof of a running loop, so the scheduler is asked whether it
    // is still live.
    return hunters_ && engine::detail::IsCoroutineLive(hunters_);
}

engine::Routine Move_GameManager::Ie_RefreshHunterPlayer() {
    for (;;) {
        // A size of one means only the player is left and there is nobody to draw. Otherwise a new
        // draw follows every five seconds.
        if (listEnemy.size() <= 1) break;
        // While the player lies dead the draw waits: the loop goes on after a revive instead of
        // ending for good.
        const Move_PlayerController* player = Move_PlayerController::Ins.Get();
        if (player != nullptr && !player->_isDead) RefreshPlayerHunter();
        co_await engine::WaitForSeconds{5.0f};
    }
    hunters_ = {};
}

void Move_GameManager::RefreshPlayerHunter() {
    // All flags are cleared before the draw, so a bot that hunted in the last round stops unless
    // it is drawn again.
    for (std::size_t i = 1; i < listEnemy.size(); ++i) {
        if (Move_EnemyController* e = EnemyAt(static_cast<int>(i))) e->playerHunter = false;
    }
    // The size passed includes the player. An index without a bot behind it is harmless, because
    // EnemyAt returns null for it. hunterDraw_ is a member so that its storage is reused between
    // draws.
    msm::DrawHunters(engine::Random::Global(), static_cast<int>(listEnemy.size()), hunterDraw_);
    for (int k : hunterDraw_) {
        if (Move_EnemyController* e = EnemyAt(k)) e->playerHunter = true;
    }
}

void Move_GameManager::CoolDown() {
    // One clock for the whole match: it stands still while the player lies dead, so a revive
    // never needs (or gets) a second one.
    if (countdown_ && engine::detail::IsCoroutineLive(countdown_)) return;
    countdown_ = StartCoroutine(Ie_Cooldown());
}

engine::Routine Move_GameManager::Ie_Cooldown() {
    ++countdowns_;
    // The local t and maxTime go down together: maxTime carries the remaining time to CheckWin and
    // to a later CoolDown. From 60, the first pass in play shows 59, the sixtieth shows 0, and the
    // pass after that declares the win.
    int t = maxTime;
    for (;;) {
        if (t <= 0) {
            const Move_PlayerController* player = Move_PlayerController::Ins.Get();
            // If the player dies in the last second, the loop ends without a win. Revive then
            // calls CheckWin, which finds maxTime at 0 and declares it.
            if (player == nullptr || !player->_isDead) SetWin();
            break;
        }
        if (isGamePlaying) {
            --t;
            --maxTime;
        }
        clock_ = t;
        msm::ClockText(t, timeText_);
        if (engine::Text* time = txtTime.Get()) time->text = timeText_;
        co_await engine::WaitForSeconds{1.0f};
    }
    --countdowns_;
    countdown_ = {};
}

std::string Move_GameManager::GetTime(int t) {
    return msm::ClockText(t);
}

void Move_GameManager::CheckWin() {
    if (engine::Text* alive = txtAlive.Get()) {
        alive->text = "Alive: " + std::to_string(listEnemy.size());
    }
    const Move_PlayerController* player = Move_PlayerController::Ins.Get();
    const bool playerAlive = player != nullptr && !player->_isDead;
    // There are two ways to win, and both need a living player: being the only one left, or the
    // clock having run out in a match that is not the final one.
    if ((listEnemy.size() == 1 && playerAlive) || (maxTime <= 0 && !isFinalGame && playerAlive)) {
        SetWin();
    }
}

void Move_GameManager::StopManagerSequences() {
    for (engine::CoroutineHandle* h : {&countdown_, &silent_, &hunters_, &fade_}) {
        if (*h) StopCoroutine(*h);
        *h = {};
    }
    countdowns_ = 0;
    // A quiet period stopped halfway never reaches its own reset, so the flag would stay set
    // without this line.
    isSlient = false;
}

void Move_GameManager::SetWin() {
    if (won_) return;  // the win is declared once
    won_ = true;
    if (Move_CameraFollow* cam = Move_CameraFollow::Ins.Get()) cam->state = 0;
    // The sequences are stopped before Endgame is started below. Endgame's handle is not among the
    // four, so a later stop would not cancel the popup either.
    StopManagerSequences();
    isGamePlaying = false;
    if (Move_PlayerController* player = Move_PlayerController::Ins.Get()) {
        // This also cancels a death sequence still waiting, so no revive popup can follow the win.
        // It comes before the Win state is applied.
        player->StopAllSequences();
        player->ani = Move_Ani_State::Win;
        player->ReloadAnimation();
    }
    Move_SoundController::StopBackgroundSound();
    if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
        Move_SoundController::PlaySoundEffect(sound->victory);
    }
    StartCoroutine(Endgame(true));
}

engine::Routine Move_GameManager::Endgame(bool isWin) {
    // The victory pose and sound get two seconds before the result is reported and the labels are
    // hidden.
    co_await engine::WaitForSeconds{2.0f};
    ShowPopup_EndGame(isWin);
    SetEnable(false);
}

void Move_GameManager::ShowPopup_EndGame(bool isWin) {
    // The first result reported stands: after a loss, a later call with a win returns here, and
    // the other way round.
    if (endShown_) return;
    endShown_ = true;
    MsmGamePlayForm* f = form.Get();
    if (f == nullptr) return;
    if (isWin) {
        f->ReportWin();
    } else {
        f->ReportLoss();
    }
}

void Move_GameManager::ShowPopup_Revive(std::function<void()> action) {
    MsmGamePlayForm* f = form.Get();
    if (f == nullptr || won_) return;
    if (!f->RequestRevive(std::move(action))) {
        // No revive could be offered (the result is already decided): the death stands.
        ShowPopup_EndGame(false);
    }
}

void Move_GameManager::SetEnable(bool isShow) {
    if (engine::GameObject* c = Canvas.Get()) c->SetActive(isShow);
    // Showing the labels also picks the clock up again after a revive. The call in Start comes
    // before isStartGame is set, so it starts nothing, and CoolDown itself returns if a clock is
    // live.
    if (isShow && !isFinalGame && isStartGame && !won_) CoolDown();
}

engine::Vec3 Move_GameManager::GetRandomPos() const {
    // With no wander points, or a drawn point that is gone, the manager's own position is the
    // answer, so callers always get a usable place.
    if (List_AI.empty()) return transform().position();
    const int k = engine::Random::Range(0, static_cast<int>(List_AI.size()));
    const engine::GameObject* p = List_AI[static_cast<std::size_t>(k)].Get();
    return p != nullptr ? p->transform().position() : transform().position();
}

void Move_GameManager::ShowTut() {
    // A fade still running would write its own alpha on the next fixed step, so it is stopped
    // before the overlay is set transparent.
    if (fade_) StopCoroutine(fade_);
    fade_ = {};
    if (engine::CanvasGroup* tut = TutObj.Get()) tut->alpha = 0.0f;
}

void Move_GameManager::HideTut() {
    if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
        Move_SoundController::PlaySoundEffect(sound->btnClick);
    }
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeOut());
}

engine::Routine Move_GameManager::FadeOut() {
    engine::CanvasGroup* tut = TutObj.Get();
    if (tut == nullptr) co_return;
    float a = 1.0f;
    tut->alpha = a;
    // At 2 per second the fade takes about half a second: a fixed step of 0.02 s takes off 0.04,
    // so some 25 steps bring it to zero. The last step can go below zero, hence the clamp.
    while (a >= 0.0f) {
        co_await engine::WaitForFixedUpdate{};
        a -= 2.0f * engine::Time::fixedDeltaTime();
        // The overlay is looked up again after each wait, since it may have been destroyed in the
        // meantime.
        if (engine::CanvasGroup* t = TutObj.Get()) t->alpha = std::max(a, 0.0f);
    }
    // Faded out, it no longer catches the finger that steers.
    if (engine::CanvasGroup* t = TutObj.Get()) t->blocksRaycasts = false;
    fade_ = {};
}

void Move_GameManager::FreePos(const engine::GameObject& target) {
    for (auto it = listPosUsed.begin(); it != listPosUsed.end(); ++it) {
        if (it->target.Get() == &target) {
            // Erasing invalidates the iterator, so the search has to end here; one record per call
            // is removed.
            listPosUsed.erase(it);
            return;
        }
    }
}

void Move_GameManager::RefreshPos() {
    std::erase_if(listPosUsed, [](const PosRegister& r) { return !r.target; });
}

void Move_GameManager::CallOffAttacks() {
    for (std::size_t i = 1; i < listEnemy.size(); ++i) {
        Move_EnemyController* e = EnemyAt(static_cast<int>(i));
        // Phase 0 means the bot is not attacking, and such a bot keeps walking undisturbed.
        if (e == nullptr || e->attackPhase() == 0) continue;
        e->StopAllSequences();
        e->ActivateWeapon(false);
        e->Reload();
    }
}

int Move_GameManager::IndexOf(const engine::GameObject& contestant) const {
    for (std::size_t i = 0; i < listEnemy.size(); ++i) {
        if (listEnemy[i].Get() == &contestant) return static_cast<int>(i);
    }
    return -1;
}

void Move_GameManager::Remove(const engine::GameObject& contestant) {
    const int i = IndexOf(contestant);
    // Index 0 is refused, so the player never leaves the list, and -1 covers a contestant already
    // removed. Later bots move down by one, so an index must not be kept across this call.
    if (i > 0) listEnemy.erase(listEnemy.begin() + i);
}

Move_EnemyController* Move_GameManager::EnemyAt(int index) const {
    // Null is returned for the player's slot, for an index out of range, and below for a destroyed
    // object or one without the enemy component. Callers must check.
    if (index < 1 || index >= static_cast<int>(listEnemy.size())) return nullptr;
    engine::GameObject* o = listEnemy[static_cast<std::size_t>(index)].Get();
    return o != nullptr ? o->GetComponent<Move_EnemyController>() : nullptr;
}

Move_DamageEntity& Move_GameManager::TakeProjectile(int weaponId, bool forPlayer) {
    const int id = std::clamp(weaponId, 0, weaponCount - 1);
    // The first half of the pools serves the bots and the second half the player. With 14 weapons
    // there are 28 pools: weapon 3 is taken from pool 3 for a bot and from pool 17 for the player.
    if (projectilePool_.size() < static_cast<std::size_t>(2 * weaponCount)) {
        projectilePool_.resize(static_cast<std::size_t>(2 * weaponCount));
    }
    auto& pool = projectilePool_[static_cast<std::size_t>(forPlayer ? id + weaponCount : id)];
    for (const auto& ref : pool) {
        Move_DamageEntity* p = ref.Get();
        if (p != nullptr && p->parked) {
            // A recycled projectile keeps the speed, lifetime and spin it got when built; the
            // caller sets its position, scale and owner flags again.
            p->parked = false;
            if (p->transform().childCount() > 0)
                p->transform().GetChild(0)->gameObject().SetActive(true);
            return *p;
        }
    }
    Move_DamageEntity& p = BuildMsmProjectile(world(), id);
    p.manager = engine::Ref<Move_GameManager>(this);
    const auto k = static_cast<std::size_t>(id);
    // The tuning lists may be shorter than the weapon count; an id beyond their end keeps the
    // values from the builder.
    if (k < projectileSpeed.size()) p.speed = projectileSpeed[k];
    if (k < projectileLife.size()) p.lifeTime = projectileLife[k];
    if (k < projectileSpin.size()) p.speedRotate = projectileSpin[k];
    pool.emplace_back(p);
    return p;
}

void Move_GameManager::ReturnProjectile(Move_DamageEntity& projectile) {
    // The flag is what makes TakeProjectile hand this one out again. The projectile stays in its
    // pool, with its first child hidden, and waits far below the map.
    projectile.parked = true;
    projectile._isMove = false;
    if (projectile.transform().childCount() > 0) {
        projectile.transform().GetChild(0)->gameObject().SetActive(false);
    }
    projectile.transform().SetPosition({0, -100, 0});
}

void Move_GameManager::SpawnBlood(Vec3 hit, bool splash) {
    // The height of the hit is dropped so that the blood lies at ground level.
    const Vec3 at{hit.x, 0.0f, hit.z};
    for (Efx& e : effects_) {
        engine::GameObject* o = e.object.Get();
        // An inactive effect of the same kind is free to use again. New ones are made only when
        // all of that kind are showing, so the list grows to the busiest moment and no further.
        if (o != nullptr && e.splash == splash && !o->activeSelf()) {
            o->transform().SetPosition(at);
            o->SetActive(true);
            if (auto* burst = o->GetComponentInChildren<engine::ParticleSystem>()) burst->Play();
            e.left = 2.0f;
            return;
        }
    }
    if (!EfxFactory) return;
    engine::GameObject& o = EfxFactory(splash);
    o.transform().SetPosition(at);
    effects_.push_back({engine::Ref<engine::GameObject>(o), 2.0f, splash});
}

void Move_GameManager::Update() {
    const float dt = engine::Time::deltaTime();
    for (Efx& e : effects_) {
        engine::GameObject* o = e.object.Get();
        if (o == nullptr || !o->activeSelf()) continue;
        e.left -= dt;
        // Hiding the effect after its two seconds is also what returns it to SpawnBlood for reuse.
        if (e.left <= 0.0f) o->SetActive(false);
    }
}

}  // namespace game

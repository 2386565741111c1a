/*
 * Runs the bots that cross the bridge beside the player and thins them out to the number the level
 * wants. Update steps each bot through its states: it walks to a post, waits out a jump timer,
 * flies, and on landing either takes the next link of the nextGround chain or falls and is brought
 * back by a coroutine. The flags jumping, falling_, isDeath, isGoal and canJump decide which step
 * runs, while game events open and close the play and mute sounds. Bots share what they find out
 * through the pair's isPerfect flag, which is cleared by a landing that holds and by a break.
 */
#include "minigames/glass_bridge/glass_bots.h"

#include <cmath>

#include "minigames/glass_bridge/glass_animation.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/primitive_colliders.h"
#include "shell/core/data_manager.h"
#include "shell/core/sound.h"

namespace GlassGame3 {
namespace {

using engine::Vec3;

}  // namespace

// Null until the bridge has been generated and linked to the start ground, so TryJump asks again
// at each attempt instead of Start asking once. On a bridge without pairs this is the goal itself.
engine::GameObject* ManageBotGlass::FirstPair() const {
    if (ManageGlassObj* start = startGround.Get()) return start->nextGround.Get();
    return nullptr;
}

void ManageBotGlass::Start() {
    // Comeback and OnPlayerRivive both return the bot to this spot, and originSpeed below is
    // likewise the pace each new life begins from.
    startPost = transform().position();
    isGameOver = isGameStart = isDeath = isGoal = canJump = false;
    canSound = canFX = true;
    originSpeed = unitMoveSpeed;
    // The nearer of the two start posts (the second one when both are as far).
    float best = 0.0f;
    for (engine::GameObject* post : world().FindGameObjectsWithTag("startPost")) {
        const float d = glm::distance(post->transform().position(), transform().position());
        if (!startPoint || d <= best) {
            startPoint = engine::Ref<engine::GameObject>(post);
            best = d;
        }
    }
    // The handlers hold a Ref and test it first, so an event raised after the bot is gone does
    // nothing.
    const engine::Ref<ManageBotGlass> self(this);
    GlassEvents& e = Events();
    e.OnGlassGameStart.Add(this, [self] {
        if (self) self->OnGameStart();
    });
    e.OnPlayerReviveComplete.Add(this, [self] {
        if (self) self->canSound = true;
    });
    // Bots make no sounds from the player's fall until the revive is complete; their movement goes
    // on.
    e.OnPlayerFall.Add(this, [self] {
        if (self) self->canSound = false;
    });
    e.OnGoal.Add(this, [self] {
        if (!self) return;
        if (engine::Animator* a = self->animator.Get()) {
            // A bot that is falling keeps its fall animation; the others stop in idle.
            if (!self->falling_) a->Play(kIdle);
        }
        // Closes the gate in Update, so no new walk or jump begins after the goal is reached.
        self->isGameStart = false;
    });
    e.OnGameOver.Add(this, [self] {
        if (self) self->isGameOver = true;
    });
}

void ManageBotGlass::OnGameStart() {
    isGameStart = true;
    if (engine::Animator* a = animator.Get()) a->SetFloat(kSpeed, unitMoveSpeed);
}

// Returns the bot to its start and forgets its pair, so the next jump begins again from FirstPair.
// Clearing canJump makes it walk to the post first.
void ManageBotGlass::OnPlayerRivive() {
    jumping = false;
    falling_ = false;
    canJump = false;
    nextGlass.Reset();
    transform().SetPosition(startPost);
}

void ManageBotGlass::Update() {
    const float dt = engine::Time::deltaTime();
    // A flight or a fall goes on to its end, even after the play.
    if (jumping) {
        Fly(dt);
        return;
    }
    if (falling_) {
        FallStep(dt);
        return;
    }
    if (isGameOver || isDeath || !isGameStart) return;
    // TryJump may start a flight or reach for the goal in this same frame; WalkToPost tests
    // canJump, isGoal and jumping itself and then does nothing.
    if (canJump) TryJump(dt);
    WalkToPost(dt);
}

void ManageBotGlass::WalkToPost(float dt) {
    if (canJump || isGoal || jumping) return;
    const engine::GameObject* post = startPoint.Get();
    if (post == nullptr) {
        // Without a post there is nowhere to walk, so the bot may jump from where it stands, at
        // its full pace.
        canJump = true;
        return;
    }
    Vec3 target = post->transform().position() + postOffset;
    Vec3 at = transform().position();
    // The walk stays level: a post higher or lower than the bot adds nothing to the distance.
    target.y = at.y;
    const Vec3 to = target - at;
    const float d = glm::length(to);
    if (d > 0.5f) {
        // The default pace of 60 gives 4 units per second. The cap at d stops a long frame from
        // carrying the bot past the post, and d above 0.5 makes the divisions by d below well
        // defined.
        const float step = std::min(d, unitMoveSpeed / 15.0f * dt);
        transform().SetPosition(at + to / d * step);
        transform().SetRotation(engine::LookRotation(to / d, engine::Vector3::up));
        return;
    }
    if (engine::Animator* a = animator.Get()) a->SetFloat(kSpeed, 0.0f);
    transform().SetRotation(engine::Quat{1, 0, 0, 0});
    // Draws the pace for this life: 60 becomes 9 to 48, which TryJump turns into a jump about
    // every 11.1 to 2.1 seconds. Comeback restores originSpeed before the next walk, so the
    // factors do not pile up from fall to fall.
    unitMoveSpeed *= engine::Random::Global().Range(0.15f, 0.8f);
    canJump = true;
}

void ManageBotGlass::TryJump(float dt) {
    // With baseRate 1 the wait is 100 / unitMoveSpeed seconds, so a pace of 25 waits 4 seconds.
    // The lower bound of 0.01 prevents a division by zero.
    jumpRate = baseRate / (std::max(unitMoveSpeed, 0.01f) / 100.0f);
    // Time in the air does not count, because Update returns before reaching this while the bot
    // flies or falls.
    delayJump += dt;
    if (delayJump <= jumpRate) return;
    // Reset before the pair is looked up, so a bot that finds none waits a full interval before
    // trying again.
    delayJump = 0.0f;
    if (!nextGlass) nextGlass = engine::Ref<engine::GameObject>(FirstPair());
    if (!nextGlass) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(kJump);
    ChooseLanding();
}

void ManageBotGlass::ChooseLanding() {
    engine::GameObject* next = nextGlass.Get();
    engine::Rng& rng = engine::Random::Global();
    engine::GameObject* target = nullptr;
    // The goal is told from a pair by its name alone. isGoal is set at take-off, and together with
    // canJump cleared it keeps the bot from walking or jumping again once it has landed.
    if (Contains(next->name(), "Goal")) {
        isGoal = true;
        canJump = false;
        if (engine::Animator* a = animator.Get()) a->SetTrigger(kGoal);
        if (next->transform().childCount() > 0)
            target = &next->transform().GetChild(0)->gameObject();
    } else if (ManageGlassObj* pair = next->GetComponent<ManageGlassObj>()) {
        // isPerfect is true while nobody has landed on or broken the pair; the draw from 0 to 100
        // feeds the guess for that case.
        const int child = BotTargetChild(pair->isPerfect, pair->isGlass1, rng.Range(0, 100));
        target = child == 0 ? pair->glass1.Get() : pair->glass2.Get();
    }
    if (target == nullptr) return;
    Vec3 to = target->transform().position();
    // The factors scale world coordinates, so the scatter grows with the distance from the origin:
    // a pane at z = 20 is aimed at between 19.6 and 20.6.
    to.x *= rng.Range(0.8f, 1.15f);
    to.z *= rng.Range(0.98f, 1.03f);
    flightFrom_ = transform().position();
    flightTo_ = to;
    flightT_ = 0.0f;
    flightVy_ = jumpStartVelocityY;
    flightY_ = flightFrom_.y;
    flightTarget_ = engine::Ref<engine::GameObject>(target);
    jumping = true;
    ++jumpsMade;
    Vec3 look = to - flightFrom_;
    // Only the heading counts for the turn; the length test below skips it when the target is
    // straight above or below, where there is no direction to normalize.
    look.y = 0.0f;
    if (glm::length(look) > 1e-4f)
        transform().SetRotation(engine::LookRotation(glm::normalize(look), engine::Vector3::up));
}

// Moves x and z in a straight line by the share of jumpDuration elapsed, while the height is
// integrated separately from the launch speed and gravity. With 0.7 seconds, 0.35 elapsed puts the
// bot halfway along the ground.
void ManageBotGlass::Fly(float dt) {
    float a = flightT_ / std::max(jumpDuration, 1e-3f);
    if (a > 1.0f) {
        jumping = false;
        a = 1.0f;
    }
    const Vec3 flat = flightFrom_ + (flightTo_ - flightFrom_) * a;
    transform().SetPosition({flat.x, flightY_, flat.z});
    flightY_ += flightVy_ * dt;
    flightVy_ += dt * engine::Physics::gravity().y;
    flightT_ += dt;
    if (!jumping) {
        // The integrated height depends on frame times and need not meet the target, so the last
        // frame snaps to the landing point. Land runs after this because a fall starts from the
        // position set here.
        transform().SetPosition(flightTo_);
        transform().SetRotation(engine::Quat{1, 0, 0, 0});
        Land();
    }
}

void ManageBotGlass::Land() {
    engine::GameObject* target = flightTarget_.Get();
    flightTarget_.Reset();
    if (target == nullptr) return;
    ManageGlassObj* pair = ManageGlassObj::PairOf(*target);
    if (pair == nullptr || !Contains(target->name(), "Glass")) return;  // the goal
    const auto* box = target->GetComponent<engine::BoxCollider>();
    // A trigger collider marks the breaking pane, as set by ManageGlassObj::Choose. An inactive
    // pane is one that went while the bot was in the air, so it drops through that too.
    if (!target->activeInHierarchy() || (box != nullptr && box->isTrigger())) {
        BreakUnder(target);
        return;
    }
    // A safe landing: the pair is known from now on, and bots take this pane.
    ++safeLandings;
    pair->isPerfect = false;
    lastSave = engine::Ref<engine::GameObject>(*target);
    // Moves one link along the chain; after the last pair this is the goal.
    nextGlass = pair->nextGround;
    GlassGameHandle* hub = GlassGameHandle::Instance();
    if (pair->isTrigger && hub != nullptr && hub->canTurnOffLight) Events().OnTriggerLight.Raise();
    if (canSound) {
        if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundLandGlass);
    }
}

void ManageBotGlass::BreakUnder(engine::GameObject* pane) {
    // canFX lets one fall through per life; it is set again only by Comeback.
    if (!canFX) return;
    canFX = false;
    isDeath = true;
    ++falls;
    engine::World& w = world();
    if (canSound) {
        SpawnFx(w, GlassFx::Soul, transform().position() + Vec3{0, 1.0f, 0}, 1.5f);
        if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundFall);
    }
    if (engine::Animator* a = animator.Get()) a->SetTrigger(kFall);
    // If the pane is already gone the bot just falls, with no shards and no second break event.
    // Listeners are told while the pane is still active, since it is switched off last.
    if (pane->activeInHierarchy()) {
        SpawnFx(w, GlassFx::Shards, pane->transform().position(), 3.5f);
        Events().OnGlassBroke.Raise(&pane->transform());
        if (ManageGlassObj* pair = ManageGlassObj::PairOf(*pane)) pair->OnBroke();
        pane->SetActive(false);
    }
    falling_ = true;
    splashed_ = false;
    fallVy_ = 0.0f;
    StartCoroutine(Comeback());
}

void ManageBotGlass::FallStep(float dt) {
    Vec3 at = transform().position();
    // Once at the water the bot stays there until Comeback; splashed_ limits the splash, its sound
    // and the animation trigger to one frame.
    if (at.y <= waterY) {
        if (!splashed_) {
            splashed_ = true;
            if (engine::Animator* a = animator.Get()) a->SetTrigger(kFallEnd);
            if (canSound) {
                if (game::SoundObject* s = sound.Get()) s->PlaySound(kSoundSplash);
            }
            SpawnFx(world(), GlassFx::Splash, {at.x, waterY + 0.2f, at.z}, 1.5f);
        }
        return;
    }
    fallVy_ += engine::Physics::gravity().y * dt;
    // Clamped to waterY, so the test above is met on the next frame however fast the fall.
    at.y = std::max(waterY, at.y + fallVy_ * dt);
    transform().SetPosition(at);
}

engine::Routine ManageBotGlass::Comeback() {
    // With comebackBase 3.5 the bot is away for 3.85 to 8.75 seconds.
    co_await engine::WaitForSeconds{comebackBase * engine::Random::Global().Range(1.1f, 2.5f)};
    canFX = true;
    isDeath = false;
    falling_ = false;
    nextGlass = engine::Ref<engine::GameObject>(FirstPair());
    // Sends the bot through WalkToPost again, where it draws a new pace.
    canJump = false;
    if (engine::Animator* a = animator.Get()) {
        a->Play(kIdle);
        a->SetFloat(kSpeed, 5.0f);
    }
    unitMoveSpeed = originSpeed;
    transform().SetPosition(startPost);
}

void ManageGenBotGlass::Start() {
    const int seasons =
        game::DataManager::ins ? game::DataManager::ins->gameSave.victoryAllCount : 0;
    numOfBot = SetupLevelData(UserData::Instance(), seasons).numOfBot;
    StartCoroutine(HideSurplus());
}

engine::Routine ManageGenBotGlass::HideSurplus() {
    // The first frame and the half second let the scene's other objects start before bots are
    // switched off.
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.5f};
    // Counted from the scene's own list, so bots waiting behind the tutorial count too.
    const int n = static_cast<int>(bots.size()) - numOfBot;
    engine::Log::Debug("+++++++++++++++ {}", n);
    // The surplus is taken from the front of the list: 10 bots with a level of 7 hide the first 3.
    // With no surplus n is zero or negative and nothing happens. A bot that is already inactive
    // uses up one of the n places without adding to hidden.
    for (int i = 0; i < n; ++i) {
        if (ManageBotGlass* bot = bots[static_cast<std::size_t>(i)].Get()) {
            if (bot->gameObject().activeSelf()) {
                bot->gameObject().SetActive(false);
                ++hidden;
            }
        }
        co_await engine::WaitForSeconds{0.1f};
    }
}

}  // namespace GlassGame3

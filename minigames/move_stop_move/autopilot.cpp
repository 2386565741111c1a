#include "minigames/move_stop_move/autopilot.h"

#include <algorithm>
#include <cmath>

#include "minigames/move_stop_move/msm_form.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_select_weapon.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/canvas_group.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

using engine::Vec3;

engine::ScriptedInput* Script(const engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

bool Shown(const engine::GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
}

// Presses what the choice and the overlay put on screen: the free weapon, then "tap to fight".
// True while one of them is still showing.
bool AnswerScreens(const engine::Behaviour& self, float& nextClick) {
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    if (m == nullptr) return true;
    const float now = self.world().engine().clock().realtimeSinceStartup();
    const Move_SelectWeapon_2* panel = m->selectWeaponObj2.Get();
    const engine::CanvasGroup* ready = m->TutObj.Get();
    const bool choosing = panel != nullptr && Shown(&panel->gameObject());
    const bool readyShown = !choosing && ready != nullptr && Shown(&ready->gameObject()) &&
                            ready->alpha > 0.5f && !m->isStartGame;
    if (!choosing && !readyShown) return false;
    if (now < nextClick) return true;
    nextClick = now + 0.5f;
    if (engine::ScriptedInput* script = Script(self)) {
        script->ClickElement(choosing ? "BtnPlay0" : "TapToFight");
    }
    return true;
}

bool MatchRunning(const Move_GameManager* m, const Move_PlayerController* p) {
    return m != nullptr && p != nullptr && m->isStartGame && m->isGamePlaying && !p->_isDead &&
           !m->isWon();
}

}  // namespace

const engine::Animator* MsmAutopilot::AnimatorOf(const engine::GameObject& enemy) {
    for (const auto& [id, animator] : animators_) {
        if (id == enemy.Id()) return animator.Get();
    }
    engine::Animator* a = enemy.GetComponentInChildren<engine::Animator>();
    animators_.emplace_back(enemy.Id(), engine::Ref<engine::Animator>(a));
    return a;
}

void MsmAutopilot::Steer(Vec3 direction) {
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    if (glm::length(direction) > 1e-4f) lastSteer_ = glm::normalize(direction);
    if (!holding_) {
        // The touch-down point is where the drag is measured from.
        script->Hold(centre);
        holding_ = true;
        standing_ = false;
        return;
    }
    const Vec3 d = glm::length(direction) > 1e-4f ? glm::normalize(direction) : Vec3{0, 0, 1};
    script->Hold(centre + engine::Vec2{d.x, d.z} * dragRadius);
}

void MsmAutopilot::LetGo() {
    if (!holding_) return;
    if (engine::ScriptedInput* script = Script(*this)) script->Release();
    holding_ = false;
}

Vec3 MsmAutopilot::Threat(Vec3 self, bool& danger) {
    // Weapons in the air, and how each has moved since the last look.
    danger = false;
    Vec3 dodge{0, 0, 0};
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    scratch_.clear();
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    if (m == nullptr) return dodge;
    m->ForEachProjectile([&](const Move_DamageEntity& p) {
        const engine::GameObject& o = p.gameObject();
        if (!o.activeInHierarchy() || !p._isMove || p.playerWeapon) return;
        Seen now{o.Id(), o.transform().position(), {0, 0, 0}};
        for (const Seen& before : seen_) {
            if (before.id == now.id) now.velocity = (now.position - before.position) / dt;
        }
        scratch_.push_back(now);
        const Vec3 r = Flat(self - now.position);
        const Vec3 v = Flat(now.velocity);
        const float vv = glm::dot(v, v);
        if (vv < 1.0f) return;  // not seen moving yet
        const float t = glm::dot(r, v) / vv;
        if (t < 0.0f || t > 0.9f) return;  // flying away, or far off
        const Vec3 miss = r - v * t;       // from the path to the player at closest approach
        const float d = glm::length(miss);
        if (d > 1.6f) return;
        danger = true;
        // Step off the line on the side already taken.
        Vec3 side = d > 1e-3f ? miss / d : glm::normalize(Vec3{-v.z, 0, v.x});
        dodge += side * (2.0f / (0.2f + t));
    });
    seen_.swap(scratch_);
    return dodge;
}

void MsmAutopilot::Update() {
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (AnswerScreens(*this, nextClick_)) {
        holding_ = false;  // a click lifts the finger
        return;
    }
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    const Move_PlayerController* p = Move_PlayerController::Ins.Get();
    const bool playing = MatchRunning(m, p);
    const double now = world().engine().clock().time();
    if (playing && !wasPlaying_) quietUntil_ = now + view.quietSeconds - 0.3f;  // start or revive
    wasPlaying_ = playing;
    if (!playing) {
        LetGo();
        return;
    }
    // Swings and throws may start until just before the quiet ends; closing in stops earlier,
    // so that the player is clear of the crowd when the enemies may strike again.
    const bool quiet = now < quietUntil_;
    const bool quietApproach = now < quietUntil_ - 0.9;
    const Vec3 self = Flat(p->transform().position());
    const engine::GameObject* ring = p->Cycle.Get();
    const float reach = ring != nullptr ? ring->transform().localScale().x / 0.75f : p->range;

    bool danger = false;
    Vec3 dodge = Threat(self, danger);

    // The enemies standing, nearest first for steering; the first in range for the attack is
    // the one the player's own throw picks (list order).
    Vec3 away{0, 0, 0};
    Vec3 nearest{0, 0, 0};
    float nearestDistance = 1e9f;
    int close = 0;
    bool inRange = false;
    bool targetFacesMe = false;
    bool targetMoving = false;
    bool standingNear = false;  // an enemy stopped close by, facing the player: it may strike
    const float dtSeen = std::max(engine::Time::deltaTime(), 1e-4f);
    enemyScratch_.clear();
    for (std::size_t i = 1; i < m->listEnemy.size(); ++i) {
        const engine::GameObject* e = m->listEnemy[i].Get();
        if (e == nullptr) continue;
        const Vec3 d = Flat(e->transform().position()) - self;
        const float dist = glm::length(d);
        // How fast it moves, from where it was seen last frame.
        Seen now{e->Id(), Flat(e->transform().position()), {0, 0, 0}};
        float speedSeen = 1.0f;
        for (const Seen& before : enemiesSeen_) {
            if (before.id == now.id) {
                now.velocity = (now.position - before.position) / dtSeen;
                speedSeen = glm::length(now.velocity);
            }
        }
        enemyScratch_.push_back(now);
        const engine::Transform& bodyOf =
            e->transform().childCount() > 0 ? *e->transform().GetChild(0) : e->transform();
        const bool facesMe = dist > 1e-3f && glm::dot(Flat(bodyOf.forward()), -d / dist) > 0.2f;
        if (view.melee && speedSeen < 0.3f && facesMe && dist < 4.2f) {
            standingNear = true;
            danger = true;
            if (dist > 1e-3f) dodge -= d / dist * 2.0f;  // out of its reach before it swings
        }
        if (dist < nearestDistance) {
            nearestDistance = dist;
            nearest = d;
        }
        if (dist < reach * 0.92f && !inRange) {
            inRange = true;
            targetFacesMe = facesMe;
            // A running bot has to stop and wait before it can strike.
            targetMoving = speedSeen > 0.8f;
        }
        // An enemy in its attack pose, turned toward the player, is about to throw or swing:
        // step across its line.
        if (dist < 8.0f && dist > 1e-3f) {
            if (const engine::Animator* a = AnimatorOf(*e);
                a != nullptr && a->GetBool("IsAttack")) {
                const engine::Transform& body =
                    e->transform().childCount() > 0 ? *e->transform().GetChild(0) : e->transform();
                const Vec3 facing = Flat(body.forward());
                if (glm::dot(facing, -d / dist) > 0.85f) {
                    if (!view.melee) {
                        danger = true;
                        Vec3 side{-d.z / dist, 0, d.x / dist};
                        if (glm::dot(side, lastSteer_) < 0.0f) side = -side;  // keep the way taken
                        dodge += side * 2.5f;
                    } else if (dist < 4.5f) {
                        danger = true;  // a swing: out of its reach
                        dodge -= d / dist * 2.5f;
                    }
                }
            }
        }
        if (dist < view.keepAway) {
            ++close;
            if (dist > 1e-3f && !(quietApproach && view.hunt)) {
                away -= d / dist * ((view.keepAway - dist) / view.keepAway) *
                        (view.melee ? 2.0f : 3.0f);
            }
        }
    }

    // Attack: the weapon is in hand, an enemy inside the ring, nothing flying in, no crowd.
    const bool armed = p->IsHoldingWeapon();
    if (standing_) {
        standFor_ += engine::Time::deltaTime();
        const bool thrown = !armed || p->attackPhase() >= 2;
        if (danger || thrown || standFor_ > 0.6f || (!inRange && p->attackPhase() == 0)) {
            standing_ = false;
        } else {
            return;  // keep still while the weapon winds up
        }
    }
    // Throws go in from afar; a swing needs to be a step away, so only when the enemies hold
    // back, or the one in reach has its back turned and no other is near.
    enemiesSeen_.swap(enemyScratch_);
    const bool safeEnough =
        view.melee ? quiet || (!standingNear && (targetMoving || !targetFacesMe) && close <= 2)
                   : close <= 2;
    if (!danger && armed && inRange && safeEnough) {
        LetGo();
        standing_ = true;
        standFor_ = 0.0f;
        ++attacksStarted;
        return;
    }

    // Walls and obstacles push back as they come close.
    Vec3 walls{0, 0, 0};
    const float h = view.arenaHalfSize;
    const float margin = 3.5f;
    if (self.x > h - margin) walls.x -= (self.x - (h - margin)) / margin * 3.0f;
    if (self.x < -h + margin) walls.x += ((-h + margin) - self.x) / margin * 3.0f;
    if (self.z > h - margin) walls.z -= (self.z - (h - margin)) / margin * 3.0f;
    if (self.z < -h + margin) walls.z += ((-h + margin) - self.z) / margin * 3.0f;
    for (std::size_t k = 0; k < view.obstacleCentres.size() && k < view.obstacleSizes.size(); ++k) {
        const Vec3 c = Flat(view.obstacleCentres[k]);
        const Vec3 half = 0.5f * view.obstacleSizes[k];
        const Vec3 q{std::clamp(self.x, c.x - half.x, c.x + half.x), 0,
                     std::clamp(self.z, c.z - half.z, c.z + half.z)};
        const Vec3 off = self - q;
        const float d = glm::length(off);
        if (d < 1.5f && d > 1e-3f) walls += off / d * ((1.5f - d) / 1.5f) * 3.0f;
    }

    Vec3 want = away + walls + dodge * 1.5f;
    if (nearestDistance < 1e8f) {
        const Vec3 towards = nearest / std::max(nearestDistance, 1e-3f);
        if ((view.hunt && (close <= 1 || quietApproach)) ||
            (close == 0 && (!view.melee || quietApproach))) {
            // Close in to just inside the ring (in the final always; otherwise when clear).
            if (nearestDistance > reach * 0.8f) want += towards * (view.hunt ? 1.2f : 0.6f);
        }
        if (glm::length(want) < 0.2f) {
            // Nothing pressing: circle the nearest enemy at the edge of the ring.
            want += Vec3{-towards.z, 0, towards.x};
        }
    }
    // Corners trap: the further out, the stronger the pull back toward the middle.
    const float out = std::max(std::fabs(self.x), std::fabs(self.z)) / h;
    if (out > 0.6f) want += -self / std::max(glm::length(self), 1e-3f) * (out - 0.6f) * 4.0f;
    if (glm::length(want) < 0.05f) want = -self;  // drift back toward the middle
    Steer(want);
}

void MsmCarelessPlayer::Update() {
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    if (AnswerScreens(*this, nextClick_)) {
        holding_ = false;
        return;
    }
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    const Move_PlayerController* p = Move_PlayerController::Ins.Get();
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr || !MatchRunning(m, p)) return;
    if (!holding_) {
        script->Hold(centre);
        holding_ = true;
        return;
    }
    // Straight at the nearest enemy, never letting go.
    const Vec3 self = Flat(p->transform().position());
    Vec3 best{0, 0, 1};
    float bestDistance = 1e9f;
    for (std::size_t i = 1; i < m->listEnemy.size(); ++i) {
        const engine::GameObject* e = m->listEnemy[i].Get();
        if (e == nullptr) continue;
        const Vec3 d = Flat(e->transform().position()) - self;
        if (glm::length(d) < bestDistance) {
            bestDistance = glm::length(d);
            best = d;
        }
    }
    const Vec3 dir = bestDistance > 1e-3f ? best / bestDistance : Vec3{0, 0, 1};
    script->Hold(centre + engine::Vec2{dir.x, dir.z} * 120.0f);
}

}  // namespace game

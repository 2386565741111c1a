#include "minigames/team_up/autopilot.h"

#include <charconv>
#include <cmath>
#include <string>

#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_form.h"
#include "minigames/team_up/team_up_game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "platform/ui/text.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

constexpr float kReadyGap = 0.5f;    // seconds between two looks at the ready button
constexpr float kPunchGap = 1.2f;    // seconds between two shoves
constexpr float kTouchReach = 0.2f;  // a rival this close is touching the player

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
}

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

int ParseInt(const std::string& text, int fallback) {
    int value = fallback;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, value).ec != std::errc()) return fallback;
    return value;
}

// The radius of the circle as drawn (its disc is one unit across before scaling).
float DrawnRadius(const TeamUp_Circle& circle) {
    const engine::GameObject* body = circle.body.Get();
    return body != nullptr ? 0.5f * body->transform().localScale().x : 0.5f;
}

// The places a circle shows as left: its number once shown, else the badge's places per
// circle (an empty number means full).
int ShownPlaces(const TeamUp_Circle& circle, const TeamUpGamePlayForm& form) {
    const engine::TextMesh3D* text = circle.textCircle.Get();
    if (text != nullptr && text->gameObject().activeInHierarchy()) {
        return text->text().empty() ? 0 : ParseInt(text->text(), 0);
    }
    const engine::Text* badge = form.teamCountText.Get();
    return badge != nullptr ? ParseInt(badge->text, 1) : 1;
}

// Whether the player's marker shows a circle's colour (it holds a place).
bool PlayerShowsPlace(const TeamUp_Player& player, const TeamUp_GameManager& gm) {
    const engine::MeshRenderer* marker = player.than.Get();
    if (marker == nullptr) return false;
    const engine::Vec4 c =
        marker->materials().empty() ? gm.materials[0] : marker->materials()[0].color;
    const engine::Vec4 d = c - gm.materials[0];
    return glm::dot(d, d) > 1e-4f;
}

bool MarkerShown(const TeamUp_Member& m) {
    const engine::MeshRenderer* marker = m.than.Get();
    return marker != nullptr && marker->gameObject().activeInHierarchy();
}

bool Playing(const TeamUp_GameManager& gm, const TeamUpGamePlayForm& form) {
    return !form.IsDecided() && !Shown(form.panelEndGame) && Shown(form.joystickArea) &&
           gm.playerAlive;
}

}  // namespace

void TeamUpAutopilot::Steer(engine::Vec3 direction) {
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    if (!pressed_) {
        script->Hold(anchor);
        pressed_ = true;
        holding_ = true;
        return;
    }
    const engine::Vec2 d{direction.x, direction.z};
    const float length = glm::length(d);
    if (length < 1e-4f) return;
    script->Hold(anchor + d / length * dragPixels);
}

void TeamUpAutopilot::LetGo() {
    if (!holding_) return;
    if (engine::ScriptedInput* script = Script(*this)) script->Release();
    holding_ = false;
    pressed_ = false;
}

TeamUp_Circle* TeamUpAutopilot::Choose(engine::Vec3 at, float secondsLeft) {
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    const TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
    const TeamUpGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    if (gm == nullptr || form == nullptr || spawner == nullptr) return nullptr;
    TeamUp_Circle* best = nullptr;
    float bestScore = -1e9f;
    for (const auto& ref : gm->circles) {
        TeamUp_Circle* c = ref.Get();
        if (c == nullptr) continue;
        const engine::Vec3 centre = c->transform().position();
        const float d = Flat(at, centre);
        // Rivals: contestants without a marker who are closer to this circle than the player.
        int rivals = 0;
        for (const auto& m : spawner->alivePlayer) {
            const TeamUp_Member* other = m.Get();
            if (other == nullptr || other->IsPlayer() || MarkerShown(*other)) continue;
            const float theirs = Flat(other->transform().position(), centre);
            if (theirs < d && theirs < 1.2f) ++rivals;
        }
        const int left = ShownPlaces(*c, *form);
        // Free places beyond the rivals who get there first count most; a full circle means a
        // shove; a circle too far to reach in time is no use; then nearness.
        float score = left > 0 ? static_cast<float>(left - rivals) : -2.0f;
        score -= 0.3f * d;
        if (d / walkSpeed > secondsLeft - 0.4f) score -= 20.0f;
        if (c == aim_.Get()) score += 0.8f;
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

float TeamUpAutopilot::SecondsToEnd(const TeamUpGamePlayForm& form) {
    // The clock shows whole seconds; the wave ends when it would show 0. The moment the shown
    // number changes tells the fraction.
    const engine::Text* clock = form.txt_Time.Get();
    const int shown = clock != nullptr ? ParseInt(clock->text, 15) : 15;
    const float now = engine::Time::time();
    if (shown != lastShown_) {
        lastShown_ = shown;
        shownSince_ = now;
    }
    return static_cast<float>(shown) - (now - shownSince_);
}

void TeamUpAutopilot::Update() {
    TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
    TeamUpGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    TeamUp_Player* player = TeamUp_Player::instance.Get();
    engine::ScriptedInput* script = Script(*this);
    if (gm == nullptr || form == nullptr || player == nullptr || script == nullptr) return;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    const float now = engine::Time::unscaledTime();
    if (Shown(form->tutorialPanel)) {
        if (now >= nextReadyAt_) {
            script->ClickElement("Btn_Ready");
            ++readyClicks;
            nextReadyAt_ = now + kReadyGap;
        }
        return;
    }
    if (!Playing(*gm, *form) || !gm->isStartGame || gm->isWaitToChangeWave) {
        LetGo();
        aim_.Reset();
        return;
    }
    const float left = SecondsToEnd(*form);
    const engine::Vec3 at = player->transform().position();
    const bool holds = PlayerShowsPlace(*player, *gm);
    // Holding a place: keep to the circle it is in. Otherwise pick one while there is time,
    // and keep it once the run in has started.
    TeamUp_Circle* circle = aim_.Get();
    if (holds) {
        TeamUp_Circle* in = nullptr;
        float nearest = 1e9f;
        for (const auto& ref : gm->circles) {
            TeamUp_Circle* c = ref.Get();
            if (c == nullptr) continue;
            if (const float d = Flat(at, c->transform().position()); d < nearest) {
                nearest = d;
                in = c;
            }
        }
        circle = in;
    } else if (circle == nullptr || left > shoveSeconds) {
        circle = Choose(at, left);
    }
    aim_ = engine::Ref<TeamUp_Circle>(circle);
    if (circle == nullptr) {
        LetGo();
        return;
    }
    const engine::Vec3 centre = circle->transform().position();
    const float radius = DrawnRadius(*circle);
    const float distance = Flat(at, centre);
    if (holds) {
        // A contestant without a place closing in would shove: step aside, inside the circle.
        if (const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get()) {
            engine::Vec3 away{0, 0, 0};
            for (const auto& ref : spawner->alivePlayer) {
                const TeamUp_Member* m = ref.Get();
                if (m == nullptr || m == player || MarkerShown(*m)) continue;
                const engine::Vec3 d = at - m->transform().position();
                const float gap = glm::length(engine::Vec2{d.x, d.z});
                if (gap < dodgeReach && gap > 1e-3f) away += d / gap * (dodgeReach - gap);
            }
            if (glm::length(away) > 1e-3f && Flat(at + away, centre) < dodgeRoom * radius) {
                Steer(away);
                return;
            }
        }
        // Stay well inside; a still player draws fewer bumps than a moving one.
        if (distance > settleFraction * radius) {
            Steer(centre - at);
        } else {
            LetGo();
        }
        return;
    }
    const bool full = ShownPlaces(*circle, *form) <= 0;
    if (left > (full ? shoveSeconds : enterSeconds)) {
        // Wait just outside the circle: nobody shoves a contestant who holds no place.
        const engine::Vec3 away =
            distance > 1e-3f ? (at - centre) / distance : engine::Vec3{0, 0, -1};
        const engine::Vec3 post = centre + away * (waitFraction * radius);
        if (Flat(at, post) > 0.06f) {
            Steer(post - at);
        } else {
            LetGo();
        }
        return;
    }
    // Time to go in: straight to the middle when a place is free, else shove a member out.
    if (!full) {
        Steer(centre - at);
        return;
    }
    const TeamUp_SpawnPlayer* spawner = TeamUp_SpawnPlayer::instance.Get();
    if (spawner == nullptr) return;
    const TeamUp_Member* member = nullptr;
    float nearest = 1e9f;
    for (const auto& ref : spawner->alivePlayer) {
        const TeamUp_Member* m = ref.Get();
        if (m == nullptr || m == player || !MarkerShown(*m)) continue;
        if (Flat(m->transform().position(), centre) > radius) continue;
        if (const float d = Flat(m->transform().position(), at); d < nearest) {
            nearest = d;
            member = m;
        }
    }
    if (member == nullptr) {
        Steer(centre - at);
        return;
    }
    if (nearest > kTouchReach) {
        Steer(member->transform().position() - at);
        return;
    }
    LetGo();
    if (now < nextPunchAt_ || player->isPushing) return;
    script->ClickElement("Btn_Attack");
    ++punches;
    nextPunchAt_ = now + kPunchGap;
}

void TeamUpCarelessPlayer::Update() {
    const TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
    const TeamUpGamePlayForm* form = ui != nullptr ? ui->form.Get() : nullptr;
    engine::ScriptedInput* script = Script(*this);
    if (form == nullptr || script == nullptr) return;
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return;
    const float now = engine::Time::unscaledTime();
    if (Shown(form->tutorialPanel)) {
        if (now >= nextReadyAt_) {
            script->ClickElement("Btn_Ready");
            nextReadyAt_ = now + kReadyGap;
        }
        return;
    }
    const TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
    if (gm == nullptr || !gm->isStartGame) return;
    // Down on the joystick, then a drag toward the bottom of the screen: back, away from the
    // circles, for as long as the game lets it.
    if (heldFrames_ == 0) {
        script->Hold(anchor);
    } else {
        script->Hold(anchor + engine::Vec2{0.0f, -dragPixels});
    }
    ++heldFrames_;
}

}  // namespace game

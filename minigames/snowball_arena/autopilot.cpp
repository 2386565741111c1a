#include "minigames/snowball_arena/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_form.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNeighbourDistance = 1.9f;  // bricks this close touch
constexpr float kAssumedFall = 1.3f;        // a shadow not yet watched growing lands this soon
constexpr float kLeaveSeconds = 0.55f;      // time to get out of a shadow once in it
constexpr float kOpenRadius = 3.6f;         // the two rings of bricks round a brick (18 of them)...
constexpr float kWideRadius = 5.3f;         // ...and the three rings (36)
constexpr float kAnchorSeconds = 0.05f;     // a new touch rests this long before it drags
constexpr float kTurnSeconds = 0.045f;      // a drag this short turns the player round
constexpr float kAimedAhead = 3.0f;         // aimed snowballs land this far ahead, as seen
constexpr float kHoleReach = 2.5f;          // and break the floor this far round

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

float Flat(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Shown(const engine::Ref<engine::GameObject>& o) {
    const engine::GameObject* g = o.Get();
    return g != nullptr && g->activeInHierarchy();
}

bool InputBlocked() {
    return SceneManager::ins && SceneManager::ins->IsInputBlocked();
}

}  // namespace

void SutDatAutopilot::Start() {
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    const Sut_Dat_ObjectPooler* pooler = Sut_Dat_ObjectPooler::instance.Get();
    if (player == nullptr || pooler == nullptr) return;
    // The floor as it is laid out, less the bricks beyond where the player can ever run.
    for (const auto& ref : player->L_Script) {
        const Sut_Dat_Brick* b = ref.Get();
        if (b == nullptr) continue;
        const engine::Vec3 at = b->transform().position();
        if (at.x < reach.x || at.x > reach.z || at.z < reach.y || at.z > reach.w) continue;
        bricks_.push_back(b->graphicBrick);
        centres_.push_back(at);
    }
    const std::size_t n = centres_.size();
    around_.assign(n, {});
    near_.assign(n, {});
    wide_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const float d = Flat(centres_[i], centres_[j]);
            if (i != j && d < kNeighbourDistance) around_[i].push_back(static_cast<int>(j));
            if (d < kOpenRadius) near_[i].push_back(static_cast<int>(j));
            if (d < kWideRadius) wide_[i].push_back(static_cast<int>(j));
        }
    }
    for (const auto& ref : pooler->Objects(kPoolShadows))
        shadows_.push_back(ref);
    seen_.assign(shadows_.size(), {});
    solid_.assign(n, 0);
    future_.assign(n, 0);
    cost_.assign(n, kInf);
    from_.assign(n, -1);
    piece_.assign(n, -1);
    pieceSize_.reserve(n);
    order_.reserve(n * 8);
    path_.reserve(n);
    ready_ = n > 0;
}

void SutDatAutopilot::Press(engine::Vec2 at) {
    if (engine::ScriptedInput* s = Script(*this)) s->Hold(at);
    holding = true;
}

void SutDatAutopilot::LetGo() {
    if (!holding) return;
    if (engine::ScriptedInput* s = Script(*this)) s->Release();
    holding = false;
}

int SutDatAutopilot::NearestBrick(engine::Vec3 at, bool solidOnly) const {
    int best = -1;
    float bestDistance = kInf;
    for (std::size_t i = 0; i < centres_.size(); ++i) {
        if (solidOnly && !solid_[i]) continue;
        const float d = Flat(centres_[i], at);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void SutDatAutopilot::Watch() {
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    for (std::size_t k = 0; k < shadows_.size(); ++k) {
        Seen& s = seen_[k];
        const engine::GameObject* o = shadows_[k].Get();
        const bool shown = o != nullptr && o->activeInHierarchy();
        if (!shown) {
            s = {};
            continue;
        }
        const float scale = o->transform().localScale().x;
        const engine::Vec3 at = o->transform().position();
        if (!s.shown || scale < s.scale - 1e-4f || Flat(at, s.at) > 0.01f) {
            s.rate = 0.0f;  // a new shadow: its speed is not known yet
        } else if (scale > s.scale) {
            const float r = (scale - s.scale) / dt;
            s.rate = s.rate > 0.0f ? 0.5f * (s.rate + r) : r;
        }
        s.shown = true;
        s.scale = scale;
        s.at = at;
    }
}

void SutDatAutopilot::Plan() {
    ++plans;
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    if (player == nullptr) return;
    const engine::Vec3 me = player->transform().position();
    const std::size_t n = centres_.size();
    for (std::size_t i = 0; i < n; ++i)
        solid_[i] = Shown(bricks_[i]) ? 1 : 0;

    // The floor as it will be once every snowball now seen has landed, in pieces.
    for (std::size_t i = 0; i < n; ++i) {
        future_[i] = solid_[i];
        for (std::size_t k = 0; k < seen_.size() && future_[i]; ++k) {
            if (seen_[k].shown && Flat(centres_[i], seen_[k].at) < clearance - 0.2f) future_[i] = 0;
        }
    }
    std::fill(piece_.begin(), piece_.end(), -1);
    pieceSize_.clear();
    int largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!future_[i] || piece_[i] >= 0) continue;
        const int id = static_cast<int>(pieceSize_.size());
        order_.clear();
        order_.push_back(static_cast<int>(i));
        piece_[i] = id;
        for (std::size_t head = 0; head < order_.size(); ++head) {
            for (int j : around_[static_cast<std::size_t>(order_[head])]) {
                const auto u = static_cast<std::size_t>(j);
                if (future_[u] && piece_[u] < 0) {
                    piece_[u] = id;
                    order_.push_back(j);
                }
            }
        }
        pieceSize_.push_back(static_cast<int>(order_.size()));
        largest = std::max(largest, static_cast<int>(order_.size()));
    }

    int start = NearestBrick(me, true);
    if (start < 0) {
        target_ = -1;
        return;
    }
    // Seconds until the shadows nearest each brick land (the soonest that covers it).
    auto landsIn = [this](std::size_t k) {
        const Seen& s = seen_[k];
        const float left = std::max(shadowFullScale - s.scale, 0.0f);
        if (s.rate > 1e-3f) return left / s.rate;
        return kAssumedFall * left / shadowFullScale;
    };
    auto danger = [&](std::size_t cell) {
        float soonest = kInf;
        for (std::size_t k = 0; k < seen_.size(); ++k) {
            if (!seen_[k].shown) continue;
            if (Flat(centres_[cell], seen_[k].at) < clearance)
                soonest = std::min(soonest, landsIn(k));
        }
        return soonest;
    };

    // Cheapest paths over solid bricks; a brick under a shadow can be crossed only well before
    // the snowball lands.
    std::fill(cost_.begin(), cost_.end(), kInf);
    std::fill(from_.begin(), from_.end(), -1);
    order_.clear();
    const auto s0 = static_cast<std::size_t>(start);
    cost_[s0] = 0.0f;
    auto later = [this](int a, int b) {
        return cost_[static_cast<std::size_t>(a)] > cost_[static_cast<std::size_t>(b)];
    };
    order_.push_back(start);
    std::vector<float>& arrive = cost_;  // cost is distance plus penalties, in units of running
    while (!order_.empty()) {
        std::pop_heap(order_.begin(), order_.end(), later);
        const int cell = order_.back();
        order_.pop_back();
        const auto c = static_cast<std::size_t>(cell);
        for (int j : around_[c]) {
            const auto u = static_cast<std::size_t>(j);
            if (!solid_[u]) continue;
            const float step = Flat(centres_[c], centres_[u]);
            float next = arrive[c] + step;
            const float t = next / runSpeed;
            const float lands = danger(u);
            if (lands < kInf) {
                if (t + kLeaveSeconds > lands) continue;  // would be there when it lands
                next += 2.0f + 6.0f * std::max(0.0f, 1.0f - (lands - t) / 1.5f);
            }
            if (next < cost_[u]) {
                cost_[u] = next;
                from_[u] = cell;
                if (order_.size() < order_.capacity()) {
                    order_.push_back(j);
                    std::push_heap(order_.begin(), order_.end(), later);
                }
            }
        }
    }

    // The best place to stand: clear of every shadow, with floor round it, on a big piece,
    // not far; staying put is worth a little.
    const float cx = 0.5f * (centres_.front().x + centres_.back().x);
    const float cz = 0.5f * (centres_.front().z + centres_.back().z);
    int best = -1;
    float bestScore = kInf;
    int fallback = -1;
    float fallbackLands = -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        if (!solid_[i] || cost_[i] == kInf) continue;
        const float lands = danger(i);
        if (lands < kInf) {
            // Nowhere safe within reach: the brick farthest from every shadow.
            float clear = kInf;
            for (std::size_t k = 0; k < seen_.size(); ++k) {
                if (seen_[k].shown) clear = std::min(clear, Flat(centres_[i], seen_[k].at));
            }
            if (clear > fallbackLands) {
                fallbackLands = clear;
                fallback = static_cast<int>(i);
            }
            continue;
        }
        if (!future_[i]) continue;
        int solidAround = 0;
        for (int j : around_[i])
            solidAround += future_[static_cast<std::size_t>(j)];
        const int missing = 6 - solidAround;  // edge bricks have fewer to begin with
        // Room to dodge: the floor that will still be there round it (off the arena counts as
        // missing floor too).
        int open = 0;
        for (int j : near_[i])
            open += future_[static_cast<std::size_t>(j)];
        int wide = 0;
        for (int j : wide_[i])
            wide += future_[static_cast<std::size_t>(j)];
        float score = 0.35f * cost_[i] + 0.8f * static_cast<float>(missing) +
                      0.3f * static_cast<float>(18 - open) + 0.12f * static_cast<float>(36 - wide);
        const int size = pieceSize_[static_cast<std::size_t>(piece_[i])];
        if (size * 2 < largest) score += 20.0f;
        score += 0.3f * std::sqrt((centres_[i].x - cx) * (centres_[i].x - cx) +
                                  (centres_[i].z - cz) * (centres_[i].z - cz));
        if (static_cast<int>(i) == target_) score -= 0.6f;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    target_ = best >= 0 ? best : fallback;
    lastFallback = best < 0;
    lastStart = start;
    lastTarget = target_;
    reachable = 0;
    for (std::size_t i = 0; i < n; ++i)
        reachable += cost_[i] < kInf;
    path_.clear();
    for (int at = target_; at >= 0 && path_.size() < n; at = from_[static_cast<std::size_t>(at)]) {
        path_.push_back(at);
        if (at == start) break;
    }
    std::reverse(path_.begin(), path_.end());
}

float SutDatAutopilot::Harm(engine::Vec3 at) const {
    // The floor an aimed snowball landing at `at` would break.
    int harm = 0;
    for (std::size_t i = 0; i < centres_.size(); ++i) {
        if (future_[i] && Flat(centres_[i], at) < kHoleReach) ++harm;
    }
    return static_cast<float>(harm);
}

void SutDatAutopilot::Face(engine::Vec3 me, engine::Vec3 facing) {
    // Standing still: the next aimed snowball lands just ahead, so first turn toward where it
    // does the least harm (holes already there, or the edge).
    if (!turning_) {
        if (holding) {
            LetGo();
            return;
        }
        facing.y = 0.0f;
        if (glm::length(facing) < 1e-3f) return;
        facing = glm::normalize(facing);
        const float now = Harm(me + facing * kAimedAhead);
        float best = now;
        for (int k = 0; k < 12; ++k) {
            const float a = glm::radians(30.0f * static_cast<float>(k));
            const engine::Vec3 d{std::sin(a), 0, std::cos(a)};
            const float harm = Harm(me + d * kAimedAhead);
            if (harm < best - 1.5f) {
                best = harm;
                turnTo_ = {d.x, d.z};
            }
        }
        if (best >= now) return;
        turning_ = true;
        ++turns;
        Press(finger);
        anchorClock_ = 0.0f;
        return;
    }
    anchorClock_ += engine::Time::unscaledDeltaTime();
    if (anchorClock_ < kAnchorSeconds) return;
    Press(finger + turnTo_ * dragPixels);
    if (anchorClock_ >= kAnchorSeconds + kTurnSeconds) {
        turning_ = false;
        LetGo();
    }
}

void SutDatAutopilot::Steer() {
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    if (player == nullptr || target_ < 0 || path_.empty()) {
        LetGo();
        return;
    }
    const engine::Vec3 me = player->transform().position();
    // The next brick of the path not yet reached (the one it started from does not count).
    int next = path_.back();
    for (std::size_t k = path_.size() > 1 ? 1 : 0; k < path_.size(); ++k) {
        const int cell = path_[k];
        if (Flat(centres_[static_cast<std::size_t>(cell)], me) > 0.35f) {
            next = cell;
            break;
        }
    }
    const engine::Vec3 to = centres_[static_cast<std::size_t>(next)];
    const float distance = Flat(to, me);
    if (next == path_.back() && distance <= 0.35f) {
        Face(me, player->transform().forward());
        return;
    }
    turning_ = false;
    const engine::Vec2 direction{(to.x - me.x) / distance, (to.z - me.z) / distance};
    if (!holding) {
        Press(finger);  // the finger goes down where the drag is measured from
        anchorClock_ = 0.0f;
        return;
    }
    // Keep it there until the steering has surely seen where it went down.
    anchorClock_ += engine::Time::unscaledDeltaTime();
    if (anchorClock_ < kAnchorSeconds) return;
    ++moves;
    Press(finger + direction * dragPixels);
}

void SutDatAutopilot::Update() {
    if (!ready_) return;
    if (InputBlocked()) return;
    const Sut_Dat_GameController* match = Sut_Dat_GameController::instance.Get();
    const SutDatGamePlayForm* form = match != nullptr ? match->form.Get() : nullptr;
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    if (form == nullptr || player == nullptr || !player->myPlayer) return;
    if (Shown(form->obj_PopupTutorial)) {
        // The start popup: one tap anywhere.
        tapClock_ -= engine::Time::unscaledDeltaTime();
        if (tapClock_ <= 0.0f) {
            if (engine::ScriptedInput* s = Script(*this)) s->Tap(finger);
            tapClock_ = 0.5f;
        }
        return;
    }
    if (form->IsDecided() || player->myPlayer->isDie || player->myPlayer->isWin) {
        LetGo();
        return;
    }
    Watch();
    planClock_ -= engine::Time::deltaTime();
    if (planClock_ <= 0.0f) {
        Plan();
        planClock_ = replanSeconds;
    }
    Steer();
}

void SutDatCarelessPlayer::Start() {
    if (const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get()) {
        for (const auto& ref : player->L_Script) {
            if (const Sut_Dat_Brick* b = ref.Get()) {
                bricks_.push_back(b->graphicBrick);
                centres_.push_back(b->transform().position());
            }
        }
    }
}

void SutDatCarelessPlayer::Update() {
    if (InputBlocked()) return;
    const Sut_Dat_GameController* match = Sut_Dat_GameController::instance.Get();
    const SutDatGamePlayForm* form = match != nullptr ? match->form.Get() : nullptr;
    const Sut_Dat_PlayerController* player = Sut_Dat_PlayerController::instance.Get();
    if (form == nullptr || player == nullptr || !player->myPlayer) return;
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    if (Shown(form->obj_PopupTutorial)) {
        // The tap that starts the match.
        clock_ -= engine::Time::unscaledDeltaTime();
        if (clock_ > 0.0f) return;
        clock_ = 0.5f;
        script->Tap(finger);
        ++taps;
        return;
    }
    if (player->myPlayer->isDie || form->IsDecided()) {
        if (holding_) script->Release();
        holding_ = false;
        return;
    }
    // The nearest hole in sight, if any: straight at it.
    const engine::Vec3 me = player->transform().position();
    int hole = -1;
    float nearest = 8.0f;
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        if (Shown(bricks_[i])) continue;
        const float d = Flat(centres_[i], me);
        if (d < nearest) {
            nearest = d;
            hole = static_cast<int>(i);
        }
    }
    running = hole >= 0;
    if (!running) return;
    if (!holding_) {
        script->Hold(finger);
        holding_ = true;
        anchorClock_ = 0.0f;
        return;
    }
    anchorClock_ += engine::Time::unscaledDeltaTime();
    if (anchorClock_ < kAnchorSeconds || nearest < 1e-3f) return;
    const engine::Vec3 to = centres_[static_cast<std::size_t>(hole)];
    const engine::Vec2 direction{(to.x - me.x) / nearest, (to.z - me.z) / nearest};
    script->Hold(finger + direction * dragPixels);
}

}  // namespace game

/*
 * Drives candy carving without a person, through two behaviours that turn a chosen spot into a tap
 * on the engine's scripted input. In both, Update first gives way to a busy screen, then runs down
 * wait_, and then picks a screen point. The careful one gathers the outline pieces once, picks the
 * one nearest its last tap and has Aim prove the point with a raycast; the careless one taps
 * unchecked. Start has to run first, since it finds the scene objects by name and records where
 * the lid lies shut.
 */
#include "minigames/candy_carving/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

// A popup over the game (revive, end), a blocked screen, or the clock gone from the screen (the
// candy broke or the time is up, and a popup is coming): no tapping the candy.
bool ScreenBusy(const engine::Ref<engine::GameObject>& clock) {
    if (SceneManager::ins && SceneManager::ins->IsInputBlocked()) return true;
    // An empty clock reference counts as not busy, so a scene without the panel still gets taps.
    if (clock && !clock->activeInHierarchy()) return true;
    const MiniGameSession* session = MiniGameSession::Current();
    return session != nullptr && (session->decided() || session->reviving());
}

engine::Ref<engine::GameObject> FindClock(const engine::World& world) {
    engine::GameObject* clock = world.Find("TimerPanel");
    return clock != nullptr ? engine::Ref<engine::GameObject>(clock)
                            : engine::Ref<engine::GameObject>();
}

// Whether a tap at the screen point would land on `piece` first.
bool LandsOn(const engine::Camera& camera, engine::Vec2 point, const engine::GameObject& piece) {
    const engine::Ray ray = camera.ScreenPointToRay(point);
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction);
    // The collider has to sit on the piece's own object: a hit on a child's collider, or on
    // anything nearer the camera, makes this false.
    return hit && hit->collider != nullptr && &hit->collider->gameObject() == &piece;
}

bool OnScreen(engine::Vec3 p) {
    // z is the depth in front of the camera, and a point behind it can still project inside the
    // screen's width and height.
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f &&
           p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
}

}  // namespace

void CandyAutopilot::Start() {
    rng_.Seed(engine::Random::Global().NextU32());
    clock_ = FindClock(world());
    // The tin's lid, to see when it is open.
    if (engine::GameObject* lid = world().Find("Lid")) {
        lid_ = engine::Ref<engine::GameObject>(lid);
        // LidOpen measures from this position, so it must be read before the lid starts to move.
        lidShut_ = lid->transform().position();
    }
}

bool CandyAutopilot::LidOpen() {
    const engine::GameObject* lid = lid_.Get();
    if (lid == nullptr) return true;
    // Open once it has been lifted well clear of where it lay shut.
    const engine::Vec3 moved = lid->transform().position() - lidShut_;
    // Compares squared lengths, so 9 means 3 units: a move of (0, 2, 2) gives 8 and is still shut,
    // (0, 3, 1) gives 10 and is open.
    return moved.x * moved.x + moved.y * moved.y + moved.z * moved.z > 9.0f;
}

bool CandyAutopilot::Aim(engine::GameObject& piece, engine::Vec2& screenPoint) {
    const engine::Camera* camera = engine::Camera::main();
    const auto* renderer = piece.GetComponent<engine::MeshRenderer>();
    if (camera == nullptr || renderer == nullptr || !renderer->mesh()) return false;
    // The middles of the piece's upward faces (what is seen from above), nearest to the
    // piece's centre first.
    const engine::Mesh& mesh = *renderer->mesh();
    const std::vector<engine::Vec3>& v = mesh.vertices();
    const std::vector<engine::Vec3>& n = mesh.normals();
    const std::vector<std::uint32_t>& tri = mesh.triangles();
    aims_.clear();
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        // Only the triangle's first normal is tested, in the mesh's own space. If normals and
        // vertices differ in number, no face is taken and Aim fails.
        if (n.size() != v.size() || n[tri[i]].y < 0.5f) continue;
        aims_.push_back((v[tri[i]] + v[tri[i + 1]] + v[tri[i + 2]]) / 3.0f);
    }
    std::sort(aims_.begin(), aims_.end(), [](engine::Vec3 a, engine::Vec3 b) {
        return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z;
    });
    const engine::Transform& t = piece.transform();
    for (const engine::Vec3& local : aims_) {
        const engine::Vec3 screen = camera->WorldToScreenPoint(t.TransformPoint(local));
        if (!OnScreen(screen)) continue;
        // The error goes in before the raycast, so the point that is checked is exactly the point
        // that gets tapped; a miss moves on to the next face with a fresh error.
        const engine::Vec2 point{screen.x + rng_.Range(-aimError, aimError),
                                 screen.y + rng_.Range(-aimError, aimError)};
        if (LandsOn(*camera, point, piece)) {
            screenPoint = point;
            return true;
        }
    }
    return false;
}

void CandyAutopilot::Update() {
    if (ScreenBusy(clock_)) return;
    if (!LidOpen()) return;
    // wait_ can also be below zero after a countdown that ended without a tap, so a failed aim
    // costs another reaction time before the next try.
    if (wait_ < 0.0f) wait_ = reaction;  // the box has just opened: a moment to look
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0.0f) return;
    if (!looked_) {
        looked_ = true;
        for (engine::GameObject* piece : world().FindGameObjectsWithTag("vien")) {
            outline_.emplace_back(piece);
        }
    }
    // The nearest outline piece still in place to the one tapped last.
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : outline_) {
        engine::GameObject* piece = ref.Get();
        // outline_ is filled once and never refreshed, so pieces destroyed, hidden or retagged
        // since then are skipped here.
        if (piece == nullptr || !piece->activeInHierarchy() || !piece->CompareTag("vien")) continue;
        const engine::Vec3 d = piece->transform().position() - lastAt_;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = piece;
        }
    }
    if (best == nullptr) return;
    engine::Vec2 point;
    if (!Aim(*best, point)) {
        ++retargets;
        lastAt_ = best->transform().position() + engine::Vec3{0, 50, 0};
        return;
    }
    if (auto* script = world().engine().Get<engine::ScriptedInput>()) {
        script->Tap(point);
        ++taps;
        lastAt_ = best->transform().position();
        wait_ = tapGap + rng_.Range(0.0f, jitter);
    }
}

void CandyCarelessPlayer::Start() {
    rng_.Seed(engine::Random::Global().NextU32());
    clock_ = FindClock(world());
    if (engine::GameObject* box = world().Find("Box")) {
        candyCentre_ = engine::Ref<engine::GameObject>(box);
    }
}

void CandyCarelessPlayer::Update() {
    if (ScreenBusy(clock_)) return;
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0.0f) return;
    // Reset before the checks below, so a frame without a camera or candy also uses up a full gap.
    wait_ = tapGap;
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* centre = candyCentre_.Get();
    if (camera == nullptr || centre == nullptr) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(centre->transform().position());
    // Anywhere near the candy's middle.
    const float r = reach * static_cast<float>(engine::Screen::width());
    // The width sets the spread on both axes: on a screen 1000 pixels wide, r is 100 and the tap
    // falls in a square 200 pixels across.
    const engine::Vec2 point{screen.x + rng_.Range(-r, r), screen.y + rng_.Range(-r, r)};
    if (auto* script = world().engine().Get<engine::ScriptedInput>()) {
        script->Tap(point);
        ++taps;
    }
}

}  // namespace game

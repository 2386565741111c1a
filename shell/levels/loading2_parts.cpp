/*
 * Runs the transition screen: the form asks the scene manager for the chosen mini-game after a
 * delay, while the other components set up figures once, in Awake. These set animator flags, turn
 * markers into positions and place copies along a polyline.
 */
#include "shell/levels/loading2_parts.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/core/game_manager.h"
#include "shell/scene_manager.h"

namespace game {

void Form_Loading2::Show() {
    FormBase::Show();
    GameManager* gm = GameManager::ins.Get();
    SceneManager* nav = SceneManager::ins.Get();
    if (gm == nullptr || nav == nullptr) return;
    // The choice must be in formGamePlay before the form is shown, because it is read only here.
    if (gm->formGamePlay == MiniGame::None) {
        // Nothing chosen to play: go home rather than wait on this screen for ever.
        engine::Log::Error("Form_Loading2 shown with no mini-game chosen; back to the home screen");
        nav->ChangeForm(kSceneHome, kDelay);
        return;
    }
    nav->ChangeForm(NameOf(gm->formGamePlay), kDelay);
}

void L2_AnimationManager::Awake() {
    // An animator assigned beforehand is kept; the lookup on this object is only the fallback.
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::Animator* a = animator.Get()) {
        a->SetBool("Idle", !isMinion);
        for (const char* name : {"Run", "Dead", "Win", "Dance", "Attack", "Ulti"}) {
            a->SetBool(name, false);
        }
        a->SetBool("Walk_Up", isMinion);
        a->SetBool("Idle_InGame", false);
    }
    if (engine::Behaviour* skin = PlayerSkinManager.Get(); skin != nullptr && markNotUser) {
        markNotUser(*skin);
    }
}

void Path_All::Awake() {
    posPoints.clear();
    for (const auto& marker : obj_pathPoints) {
        // Markers that are gone are skipped, so posPoints can be shorter than obj_pathPoints and
        // indices need not match.
        if (const engine::GameObject* point = marker.Get()) {
            posPoints.push_back(point->transform().position());
        }
    }
}

void InitManager::Awake() {
    directions.clear();
    distances.clear();
    copies.clear();
    allDistance = 0.0f;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec3 leg = points[i + 1] - points[i];
        const float length = glm::length(leg);
        distances.push_back(length);
        // A zero-length leg gets a zero direction, which avoids dividing by zero when two points
        // coincide.
        directions.push_back(length > 0.0f ? leg / length : engine::Vec3(0.0f));
        allDistance += length;
    }
    if (soLuong_prefab < 1 || directions.empty()) return;
    const float step = allDistance / static_cast<float>(soLuong_prefab);
    engine::Vec3 cursor = points.front();
    std::size_t segment = 0;
    for (int i = 0; i < soLuong_prefab; ++i) {
        engine::Vec3 at = cursor + directions[segment] * step;
        const float fromStart = glm::length(at - points[segment]);
        engine::Log::Info("InitManager copy {}: {} from the start of segment {}", i, fromStart,
                          segment);
        // Past the corner, the copy goes onto the next leg by what is left of the step. With legs
        // of 4 and 2 and two copies, step is 3: the first lands at 3, the second would reach 6 >
        // 4, so it uses 1 up to the corner and 2 beyond, ending on the last point.
        if (fromStart > distances[segment] && segment + 1 < directions.size()) {
            ++segment;
            at = points[segment] +
                 directions[segment] * (step - glm::length(points[segment] - cursor));
        }
        engine::GameObject* copy =
            engine::Instantiate(world(), prefab, at, engine::Quat{1, 0, 0, 0});
        if (copy != nullptr) copies.emplace_back(*copy);
        cursor = at;
    }
}

}  // namespace game

/*
 * Scene components that switch objects by platform, season, elapsed time or a trigger, plus one
 * that ends the round after a delay and one that swaps a picture. The two candy choosers read the
 * season count from the save, turn it into a random index and pass that to a bounds-checked
 * helper. Missing objects and indexes outside a list are skipped quietly, so a partly filled scene
 * still runs.
 */
#include "shell/scene_variants.h"

#include "common/timer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

int Season() {
    return DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
}

// The -1 that PickSeasonEntry returns for "nothing picked" ends here, as does an index past a
// short list.
void Activate(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (engine::GameObject* o = list[static_cast<std::size_t>(index)].Get()) o->SetActive(true);
}

void SetActiveRef(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

DevicePlatform CurrentDevicePlatform() {
    const GameManager* gm = GameManager::ins.Get();
    return gm != nullptr && gm->isIOS ? DevicePlatform::IPhone : DevicePlatform::Android;
}

// The upper bound is exclusive: a count of 0 draws 0, 1 or 2, and a count of 2 draws 3, 4 or 5.
int PickSeasonEntry(int victoryAllCount) {
    if (victoryAllCount < 0) return -1;
    return victoryAllCount == 0 ? engine::Random::Range(0, 3) : engine::Random::Range(3, 6);
}

int PickTriggerEntry(int victoryAllCount) {
    return victoryAllCount == 0 ? engine::Random::Range(0, 6) : engine::Random::Range(3, 6);
}

// DevicePlatform::Other matches neither test, so both objects keep the state they had.
void checkPlatform::Start() {
    if (platform == DevicePlatform::Android) SetActiveRef(lobby, true);
    if (platform == DevicePlatform::IPhone) SetActiveRef(random, true);
}

void LoadSceneTimer::Start() {
    SetActiveRef(lobby, true);
    for (const auto& candy : candies)
        SetActiveRef(candy, false);
}

void LoadSceneTimer::Update() {
    timeElapsed += engine::Time::deltaTime();
    // The switch waits for the first frame whose total exceeds the delay; at exactly 30, the
    // default, the lobby still stays.
    if (timeElapsed <= delayTimer) return;
    // Once past the delay this repeats every frame, as the scene set-up expects.
    SetActiveRef(lobby, false);
    Activate(candies, PickSeasonEntry(Season()));
}

void LoadSceneTrigger::OnTriggerEnter(engine::Collider&) {
    SetActiveRef(lobby, false);
    Activate(candies, PickTriggerEntry(Season()));
}

// The callback captures nothing and looks the navigator up when it fires, so a navigator gone by
// then is skipped.
void NextScene::Start() {
    Timer::Schedule(*this, kSeconds, [] {
        if (SceneManager::ins) SceneManager::ins->ShowPopup_EndGame(false, false);
    });
}

int DemoMinigame::DemoIndex(MiniGame game) {
    switch (game) {
        case MiniGame::RedLightGreenLight_reskin:
            return 0;
        case MiniGame::TugOfWar_Reskin:
            return 1;
        case MiniGame::Tachkeo_reskin:
            return 2;
        case MiniGame::MoveStopMove_ios:
            return 3;
        case MiniGame::MoveStopMove_dark_ios:
            return 4;
        case MiniGame::MoveStopMove_End_ios:
            return 5;
        case MiniGame::CraftRunner_ios:
            return 6;
        case MiniGame::GlassGameAddAsset_reskin:
            return 7;
        case MiniGame::SutDat_Reskin:
            return 8;
        default:
            return -1;
    }
}

// A game without a picture arrives as -1 and leaves the image untouched, as does an empty slot in
// the list.
bool DemoMinigame::Show(int index) {
    engine::Image* image = Img.Get();
    if (image == nullptr || index < 0 || index >= static_cast<int>(listDemo.size()) ||
        !listDemo[static_cast<std::size_t>(index)]) {
        return false;
    }
    image->sprite = listDemo[static_cast<std::size_t>(index)];
    image->color = {1, 1, 1, 1};
    return true;
}

std::vector<std::shared_ptr<const engine::Texture>>& DemoPictures() {
    static std::vector<std::shared_ptr<const engine::Texture>> pictures(9);
    return pictures;
}

// Runs at each enable, so the picture follows the mini-game selected at that moment.
void DemoMinigame::OnEnable() {
    if (const GameManager* gm = GameManager::ins.Get()) Show(DemoIndex(gm->formGamePlay));
}

}  // namespace game

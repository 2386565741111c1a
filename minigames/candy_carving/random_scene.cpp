/*
 * Picks one candy when the scene starts, switches its object on and remembers the index, through
 * which Active() hands the candy's pieces to other code. Until Start has run, or if the index
 * falls outside the list, Active() returns nullptr, so callers must check it.
 */
#include "minigames/candy_carving/random_scene.h"

#include "minigames/candy_carving/candy_look.h"
#include "minigames/candy_carving/candy_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/core/data_manager.h"

namespace game {

void RandomScene::Awake() {
    ins = engine::Ref<RandomScene>(this);
}

void RandomScene::OnDestroy() {
    // Clears the shared reference only if it still points here, so a chooser that registered later
    // stays reachable.
    if (ins.Get() == this) ins.Reset();
}

void RandomScene::Start() {
    const int season = DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
    int index = forcedIndex;
    // A forced index of 0 or more skips both the draw and the season.
    if (index < 0) index = candy::CandyIndexFor(season, engine::Random::Range(0, 3));
    if (index < 0 || index >= static_cast<int>(candies.size())) return;
    chosen_ = index;
    if (engine::GameObject* candy = candies[static_cast<std::size_t>(index)].Get()) {
        candy->SetActive(true);
        const CandyPieces* pieces = candy->GetComponent<CandyPieces>();
        engine::Log::Info("candy carving: candy {} ({})", index,
                          pieces != nullptr ? pieces->shapeName : std::string("?"));
    }
}

CandyPieces* RandomScene::Active() const {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(candies.size())) return nullptr;
    const engine::GameObject* candy = candies[static_cast<std::size_t>(chosen_)].Get();
    return candy != nullptr ? candy->GetComponent<CandyPieces>() : nullptr;
}

}  // namespace game

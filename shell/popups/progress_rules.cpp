#include "shell/popups/progress_rules.h"

#include <algorithm>
#include <cstddef>

#include "shell/core/data_skin.h"

namespace game {
namespace {

void SetMarker(GameSave& save, LevelResult result) {
    if (save.level < 0) return;
    const auto index = static_cast<std::size_t>(save.level);
    if (index >= save.listWinMinigame.size()) save.listWinMinigame.resize(index + 1, 0);
    save.listWinMinigame[index] = static_cast<int>(result);
}

// Takes back the worn skin of one list when it was lent by an ad: locked again (skin 0 is
// everyone's for good), its count cleared, and `worn` back to 0. A lent skin that is not worn
// stays lent until an end of game at which it is worn.
bool TakeBack(std::vector<Skin_Save>& skins, int& worn) {
    if (worn < 0 || worn >= static_cast<int>(skins.size())) return false;
    Skin_Save& skin = skins[static_cast<std::size_t>(worn)];
    if (skin.amountVideAds <= 0) return false;
    skin.amountVideAds = 0;
    skin.isUnlock = worn == 0;
    worn = 0;
    return true;
}

// Moves on from the current level; the last level stays current until the season wraps.
void Advance(GameSave& save, int catalogueSize, int& levelMax) {
    save.level = std::min(save.level + 1, std::max(0, catalogueSize - 1));
    save.totalLevel = AddClamped(save.totalLevel, 1);
    save.dieCount_levelCur = 0;
    levelMax = std::max(levelMax, save.level);
}

}  // namespace

bool IsLastLevel(int level, int catalogueSize) {
    return catalogueSize > 0 && level >= catalogueSize - 1;
}

bool TakeBackLentSkins(GameSave& save) {
    const bool hair = TakeBack(save.listSkins_Hair, save.idSkin_Hair);
    const bool body = TakeBack(save.listSkins_Body, save.idSkin_Body);
    return hair || body;
}

bool ApplyWin(GameSave& save, int catalogueSize, int& levelMax) {
    const bool last = IsLastLevel(save.level, catalogueSize);
    save.winMiniGameCount = AddClamped(save.winMiniGameCount, 1);
    SetMarker(save, LevelResult::Won);
    Advance(save, catalogueSize, levelMax);
    save.piggyBank = AddClamped(save.piggyBank, kPiggyPerWin);
    return last;
}

void ApplyLoss(GameSave& save) {
    SetMarker(save, LevelResult::Lost);
}

bool ApplySkip(GameSave& save, int catalogueSize, int& levelMax) {
    const bool last = IsLastLevel(save.level, catalogueSize);
    SetMarker(save, LevelResult::Skipped);
    Advance(save, catalogueSize, levelMax);
    return last;
}

int FirstOfferableVipHair(const GameSave& save, const std::vector<int>& vipHair,
                          const std::vector<Data_Skin>& hairCatalogue) {
    for (const int id : vipHair) {
        if (id < 0) continue;
        const auto index = static_cast<std::size_t>(id);
        if (index >= hairCatalogue.size() || index >= save.listSkins_Hair.size()) continue;
        if (save.listSkins_Hair[index].isUnlock) continue;
        const Data_Skin& skin = hairCatalogue[index];
        if ((save.isMan && skin.isMan) || (save.isWoman && skin.isWoman)) return id;
    }
    return -1;
}

int ApplySeasonWrap(GameSave& save, const std::vector<int>& vipHair,
                    const std::vector<Data_Skin>& hairCatalogue) {
    save.victoryAllCount = AddClamped(save.victoryAllCount, 1);
    if (const int offer = FirstOfferableVipHair(save, vipHair, hairCatalogue); offer >= 0) {
        save.isShowOffer = true;
        save.idOffer = offer;
    }
    const int bonus = save.piggyBank + kSeasonBonus;
    save.level = 0;
    save.piggyBank = 0;
    return bonus;
}

}  // namespace game

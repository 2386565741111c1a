#include "shell/core/data_manager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"

namespace game {

void DataManager::Awake() {
    // Registered on waking (not on start), so the game manager's Start can rely on it.
    if (ins && ins.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    ins = engine::Ref<DataManager>(this);
}

void DataManager::OnDestroy() {
    if (ins.Get() == this) ins.Reset();
}

void DataManager::LoadData() {
    if (isLoaded) return;
    ReadStoredRecord();
    if (gameSave.isNew) {
        gameSave = GameSave();
    } else {
        CountSession();
    }
    if (GameManager::ins && GameManager::ins->isSkipAds) gameSave.isNoAds = true;
    if (Hooks().setUserProperties) Hooks().setUserProperties();
    if (Hooks().startAds) Hooks().startAds();
    LoadListCharSkin();
    LoadListMinigame();
    BringIntoRange();
    isLoaded = true;
    SaveGame();
}

void DataManager::ReadStoredRecord() {
    if (!engine::PlayerPrefs::HasKey(kSaveKey)) return;
    const std::string text = engine::PlayerPrefs::GetString(kSaveKey);
    std::vector<std::string> problems;
    if (std::optional<GameSave> stored = FromJson(text, &problems)) {
        for (const std::string& key : problems) {
            engine::Log::Warning("GameSave: '{}' has the wrong type; its default is kept", key);
        }
        gameSave = std::move(*stored);
        return;
    }
    // Only a damaged store gets here: keep the text for inspection and start afresh.
    engine::Log::Error(
        "GameSave could not be read; a fresh record is started and the old text "
        "is kept under '{}'",
        kDamagedKey);
    engine::PlayerPrefs::SetString(kDamagedKey, text);
    gameSave = GameSave();
}

void DataManager::CountSession() {
    gameSave.sessionCount += 1;
    const engine::CalendarTime now = engine::WallClock::Now();
    if (const auto last = ParseDate(gameSave.timeLastOpen)) {
        if (DayNumber(now) > DayNumber(*last)) {
            gameSave.daysPlayed += 1;
            gameSave.playTime_Session = 0;
        }
    } else {
        engine::Log::Warning("GameSave: last open time '{}' unreadable; no new day counted",
                             gameSave.timeLastOpen);
    }
    gameSave.timeLastOpen = FormatDate(now);
}

namespace {

// Rebuilds one skin list against its catalogue; ownership follows the key, not the index.
std::vector<Skin_Save> MergeSkins(const std::vector<Data_Skin>& catalogue,
                                  const std::vector<Skin_Save>& stored) {
    std::vector<Skin_Save> merged;
    merged.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        Skin_Save entry(static_cast<int>(i), catalogue[i].keyID);
        for (const Skin_Save& old : stored) {
            if (old.keyID == entry.keyID) {
                entry.isUnlock = old.isUnlock;
                entry.amountVideAds = old.amountVideAds;
            }
        }
        if (i == 0) entry.isUnlock = true;
        merged.push_back(std::move(entry));
    }
    return merged;
}

}  // namespace

void DataManager::LoadListCharSkin() {
    static const std::vector<Data_Skin> kNone;
    const GameManager* gm = GameManager::ins.Get();
    const auto& hair = gm != nullptr ? gm->listSkins_Hair : kNone;
    const auto& body = gm != nullptr ? gm->listSkins_Body : kNone;

    list_IDHairVIP.clear();
    gameSave.listSkins_Hair = MergeSkins(hair, gameSave.listSkins_Hair);
    for (std::size_t i = 0; i < hair.size(); ++i) {
        if (hair[i].isVip) list_IDHairVIP.push_back(static_cast<int>(i));
    }

    list_IDBodyMan.clear();
    list_IDBodyWoman.clear();
    gameSave.listSkins_Body = MergeSkins(body, gameSave.listSkins_Body);
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i].isMan) list_IDBodyMan.push_back(static_cast<int>(i));
        if (body[i].isWoman) list_IDBodyWoman.push_back(static_cast<int>(i));
    }
}

void DataManager::LoadListMinigame() {
    static const std::vector<MiniGame> kNone;
    const auto& catalogue = GameManager::ins ? GameManager::ins->listMiniGame : kNone;

    std::vector<MiniGame_Save> merged;
    merged.reserve(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        MiniGame_Save entry(static_cast<int>(i), std::string(NameOf(catalogue[i])));
        for (const MiniGame_Save& old : gameSave.list_Minigames) {
            if (old.keyID == entry.keyID) entry = old;  // the stored entry itself takes the place
        }
        merged.push_back(std::move(entry));
    }
    gameSave.list_Minigames = std::move(merged);

    // Markers follow their position, not their key.
    std::vector<int> markers(catalogue.size(), 0);
    for (std::size_t i = 0; i < markers.size() && i < gameSave.listWinMinigame.size(); ++i) {
        markers[i] = gameSave.listWinMinigame[i];
    }
    gameSave.listWinMinigame = std::move(markers);
}

void DataManager::BringIntoRange() {
    GameSave& s = gameSave;
    const int levels = static_cast<int>(s.listWinMinigame.size());
    s.level = std::clamp(s.level, 0, std::max(0, levels - 1));
    s.volumeMusic = std::clamp(s.volumeMusic, 0, 100);
    s.volumeSound = std::clamp(s.volumeSound, 0, 100);
    s.starRate = std::clamp(s.starRate, -1, 5);
    for (int& marker : s.listWinMinigame) {
        if (marker < static_cast<int>(LevelResult::NotPlayed) ||
            marker > static_cast<int>(LevelResult::Won)) {
            marker = static_cast<int>(LevelResult::NotPlayed);
        }
    }
    auto inCatalogue = [](int id, std::size_t size) {
        return id >= 0 && static_cast<std::size_t>(id) < size;
    };
    if (!inCatalogue(s.idSkin_Hair, s.listSkins_Hair.size())) s.idSkin_Hair = 0;
    if (!inCatalogue(s.idSkin_Body, s.listSkins_Body.size())) s.idSkin_Body = 0;
    if (s.idOffer != -1 && !inCatalogue(s.idOffer, s.listSkins_Hair.size())) s.idOffer = -1;
    if (s.isMan == s.isWoman) {  // exactly one gender is chosen
        s.isMan = true;
        s.isWoman = false;
    }
    for (int* counter :
         {&s.totalLevel, &s.winMiniGameCount, &s.victoryAllCount, &s.daysPlayed, &s.sessionCount,
          &s.playTime, &s.playTime_Session, &s.dieCount_levelCur, &s.piggyBank}) {
        *counter = std::max(0, *counter);
    }
}

void DataManager::SaveGame() {
    if (!isLoaded) return;
    engine::PlayerPrefs::SetString(kSaveKey, ToJson(gameSave));
    engine::PlayerPrefs::Save();
}

void DataManager::ChangeGold(int amount, std::string_view nameEvent, bool isFirebase) {
    if (amount == 0) return;
    gameSave.gold += amount;
    if (Hooks().goldChanged) Hooks().goldChanged(gameSave.gold);
    if (isFirebase) {
        if (amount < 0 && Hooks().spendCurrency) Hooks().spendCurrency(-amount, nameEvent);
        if (amount > 0 && Hooks().earnCurrency) Hooks().earnCurrency(amount, nameEvent);
    }
    SaveGame();
}

void DataManager::OnApplicationPause(bool /*paused*/) {
    SaveGame();
}
void DataManager::OnApplicationQuit() {
    SaveGame();
}

}  // namespace game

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
    if (const std::vector<std::string> fixed = BringIntoRange(); !fixed.empty()) {
        KeepOriginalAside(fixed);
    }
    isLoaded = true;
    SaveGame();
}

void DataManager::ReadStoredRecord() {
    std::vector<std::string> problems;
    if (engine::PlayerPrefs::HasKey(kSaveKey)) {
        storedText_ = engine::PlayerPrefs::GetString(kSaveKey);
    } else if (std::optional<std::string> nested =
                   engine::PlayerPrefs::SkippedNestedJson(kSaveKey)) {
        // Stored as a JSON object instead of as text: still the player's record.
        storedText_ = std::move(*nested);
        problems.push_back(std::string(kSaveKey) + " (stored unquoted)");
    } else {
        return;
    }
    std::optional<GameSave> stored = FromJson(storedText_, &problems);
    if (!stored) {
        // Only a damaged store gets here: keep the text for inspection and start afresh.
        engine::Log::Error(
            "GameSave could not be read; a fresh record is started and the old text "
            "is kept under '{}'",
            kDamagedKey);
        KeepOriginalAside({});
        gameSave = GameSave();
        return;
    }
    if (std::find(problems.begin(), problems.end(), "isNew") != problems.end()) {
        // A lost flag must not wipe the record: only a record without progress counts as new.
        stored->isNew = !HasProgress(*stored);
    } else if (stored->isNew && HasProgress(*stored)) {
        // Progress made before the first launch finished is dropped, but never without a copy.
        problems.push_back("isNew (set on a record with progress)");
    }
    if (!problems.empty()) KeepOriginalAside(problems);
    gameSave = std::move(*stored);
}

void DataManager::KeepOriginalAside(const std::vector<std::string>& fields) {
    // The record as it was stays in the preferences, and the backup stays as it is this run.
    engine::PlayerPrefs::HoldBackup();
    if (!keptAside_) {
        keptAside_ = true;
        engine::PlayerPrefs::SetString(kDamagedKey, storedText_);
    }
    if (fields.empty()) return;
    std::string names;
    for (const std::string& field : fields) {
        names += names.empty() ? field : ", " + field;
    }
    engine::Log::Error(
        "GameSave: {} could not be used as stored; only those take a default, and the stored "
        "text is kept under '{}'",
        names, kDamagedKey);
}

void DataManager::CountSession() {
    gameSave.sessionCount = AddClamped(gameSave.sessionCount, 1);
    const engine::CalendarTime now = engine::WallClock::Now();
    if (const auto last = ParseDate(gameSave.timeLastOpen)) {
        if (DayNumber(now) > DayNumber(*last)) {
            gameSave.daysPlayed = AddClamped(gameSave.daysPlayed, 1);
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

std::vector<std::string> DataManager::BringIntoRange() {
    GameSave& s = gameSave;
    // Catalogue changes between versions explain these; they are not damage.
    const int levels = static_cast<int>(s.listWinMinigame.size());
    s.level = std::clamp(s.level, 0, std::max(0, levels - 1));
    auto inCatalogue = [](int id, std::size_t size) {
        return id >= 0 && static_cast<std::size_t>(id) < size;
    };
    if (!inCatalogue(s.idSkin_Hair, s.listSkins_Hair.size())) s.idSkin_Hair = 0;
    if (!inCatalogue(s.idSkin_Body, s.listSkins_Body.size())) s.idSkin_Body = 0;
    if (s.idOffer != -1 && !inCatalogue(s.idOffer, s.listSkins_Hair.size())) s.idOffer = -1;
    return ClampToRanges(s);
}

void DataManager::SaveGame() {
    if (!isLoaded) return;
    engine::PlayerPrefs::SetString(kSaveKey, ToJson(gameSave));
    engine::PlayerPrefs::Save();
}

void DataManager::ChangeGold(int amount, std::string_view nameEvent, bool isFirebase) {
    if (amount == 0) return;
    // Saturates: a balance at the top stays there rather than wrapping to a negative number.
    gameSave.gold = AddClamped(gameSave.gold, amount);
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

/*
 * Turns the save record into JSON text and back, pulls loaded values into range and converts dates
 * to and from text. Writing and reading walk the same field list: the Put overloads fill an
 * ordered object, while the Reader overloads look up the same keys and overwrite a default record.
 * Reading checks types and int width only, so range limits hold only after ClampToRanges has run
 * on the result.
 */
#include "shell/core/game_save.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/storage/bounded_json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;  // written in field order
using InJson = nlohmann::json;        // read by key

// Visits every persisted field in its stored order, so writing and reading share one list.
template <typename Save, typename Visitor>
void VisitFields(Save& s, Visitor&& v) {
    // The key strings are the stored format. Renaming one makes existing saves fall back to the
    // default for that field, and apart from "isNew" a missing key is not reported.
    v("isNew", s.isNew);
    v("volumeMusic", s.volumeMusic);
    v("volumeSound", s.volumeSound);
    v("isVibrate", s.isVibrate);
    v("isNoAds", s.isNoAds);
    v("isTutCompleted", s.isTutCompleted);
    v("starRate", s.starRate);
    v("idOffer", s.idOffer);
    v("isShowOffer", s.isShowOffer);
    v("gold", s.gold);
    v("piggyBank", s.piggyBank);
    v("level", s.level);
    v("totalLevel", s.totalLevel);
    v("isMan", s.isMan);
    v("isWoman", s.isWoman);
    v("idSkin_Hair", s.idSkin_Hair);
    v("idSkin_Body", s.idSkin_Body);
    v("user_number", s.user_number);
    v("winMiniGameCount", s.winMiniGameCount);
    v("victoryAllCount", s.victoryAllCount);
    v("timeInstall", s.timeInstall);
    v("timeLastOpen", s.timeLastOpen);
    v("daysPlayed", s.daysPlayed);
    v("sessionCount", s.sessionCount);
    v("playTime", s.playTime);
    v("playTime_Session", s.playTime_Session);
    v("dieCount_levelCur", s.dieCount_levelCur);
    v("listSkins_Hair", s.listSkins_Hair);
    v("listSkins_Body", s.listSkins_Body);
    v("listWinMinigame", s.listWinMinigame);
    v("list_Minigames", s.list_Minigames);
}

template <typename Entry, typename Visitor>
void VisitEntry(Entry& e, Visitor&& v) {
    v("id", e.id);
    v("keyID", e.keyID);
    v("isUnlock", e.isUnlock);
    // Writing visits const entries, so Entry may be `const Skin_Save`. Without removing the const,
    // such an entry would take the other branch and fail to compile for lack of a `level` member.
    if constexpr (std::is_same_v<std::remove_const_t<Entry>, Skin_Save>) {
        v("amountVideAds", e.amountVideAds);
    } else {
        v("level", e.level);
    }
}

// --- writing

void Put(Json& out, const char* key, bool value) {
    out[key] = value;
}
void Put(Json& out, const char* key, int value) {
    out[key] = value;
}
void Put(Json& out, const char* key, const std::string& value) {
    out[key] = value;
}
void Put(Json& out, const char* key, const std::vector<int>& value) {
    out[key] = value;
}
// Only entry lists land here, because a vector of ints prefers the non-template overload above.
// Each field of an entry goes back through the scalar Put overloads.
template <typename Entry>
void Put(Json& out, const char* key, const std::vector<Entry>& entries) {
    Json list = Json::array();
    for (const Entry& e : entries) {
        Json item = Json::object();
        VisitEntry(e, [&](const char* k, const auto& field) { Put(item, k, field); });
        list.push_back(std::move(item));
    }
    out[key] = std::move(list);
}

// --- reading: a value of the wrong type keeps the default and is reported

struct Reader {
    // Held by reference, so the parsed JSON must outlive the reader.
    const InJson& in;
    std::vector<std::string>* problems;

    void Problem(const char* key) const {
        if (problems != nullptr) problems->push_back(key);
    }
    void operator()(const char* key, bool& field) const {
        if (const auto it = in.find(key); it != in.end()) {
            if (it->is_boolean()) {
                field = it->get<bool>();
            } else {
                Problem(key);
            }
        }
    }
    void operator()(const char* key, int& field) const {
        if (const auto it = in.find(key); it != in.end()) {
            // The value is read at 64 bits before narrowing: 3000000000 is reported and the
            // default stays, instead of wrapping to a negative number. A fraction such as 5.0 is
            // not an integer here and is reported too.
            if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
                it->get<std::int64_t>() <= INT32_MAX) {
                field = static_cast<int>(it->get<std::int64_t>());
            } else {
                Problem(key);
            }
        }
    }
    void operator()(const char* key, std::string& field) const {
        if (const auto it = in.find(key); it != in.end()) {
            if (it->is_string()) {
                field = it->get<std::string>();
            } else {
                Problem(key);
            }
        }
    }
    void operator()(const char* key, std::vector<int>& field) const {
        const auto it = in.find(key);
        if (it == in.end()) return;
        if (!it->is_array()) return Problem(key);
        // Cleared only once the value is known to be an array, so a wrong type leaves the default
        // list whole.
        field.clear();
        for (const InJson& item : *it) {
            if (item.is_number_integer() && item.get<std::int64_t>() >= INT32_MIN &&
                item.get<std::int64_t>() <= INT32_MAX) {
                field.push_back(static_cast<int>(item.get<std::int64_t>()));
            } else {
                // A bad element becomes 0 instead of being dropped, because list positions carry
                // meaning: [3, "x", 1] loads as [3, 0, 1]. The key is reported once per bad
                // element.
                field.push_back(0);
                Problem(key);
            }
        }
    }
    template <typename Entry>
    void operator()(const char* key, std::vector<Entry>& field) const {
        const auto it = in.find(key);
        if (it == in.end()) return;
        if (!it->is_array()) return Problem(key);
        field.clear();
        for (const InJson& item : *it) {
            if (!item.is_object()) {
                Problem(key);
                // Unlike the int lists, an element that is not an object is dropped, so the
                // entries after it move up one place.
                continue;
            }
            Entry entry;
            // The same visitor reads the entry's own keys, so a problem inside it is reported as
            // the bare key, such as "id", without the list's name.
            VisitEntry(entry, Reader{item, problems});
            field.push_back(std::move(entry));
        }
    }
};

}  // namespace

GameSave::GameSave() {
    // The clock is read once, so both dates of a new record are equal.
    const std::string now = FormatDate(engine::WallClock::Now());
    timeInstall = now;
    timeLastOpen = now;
}

std::string ToJson(const GameSave& save) {
    Json out = Json::object();
    VisitFields(save, [&](const char* key, const auto& field) { Put(out, key, field); });
    return out.dump();
}

std::optional<GameSave> FromJson(std::string_view text, std::vector<std::string>* problems) {
    const std::optional<InJson> in = engine::ParseJsonBounded(text);
    if (!in || !in->is_object()) return std::nullopt;
    GameSave save;
    VisitFields(save, Reader{*in, problems});
    // Covers absence only; an "isNew" of the wrong type was already reported by the reader.
    if (problems != nullptr && !in->contains("isNew")) problems->push_back("isNew");
    return save;
}

int AddClamped(int value, int amount, int low, int high) {
    // Two billion plus two billion does not fit an int but does fit 64 bits, so the sum is exact
    // before the clamp brings it to 999,999,999.
    const std::int64_t sum = std::int64_t{value} + std::int64_t{amount};
    return static_cast<int>(std::clamp<std::int64_t>(sum, low, high));
}

// Leaves `level`, `idOffer` and the two chosen skin ids as they are, whatever they hold.
std::vector<std::string> ClampToRanges(GameSave& s) {
    std::vector<std::string> fixed;
    const auto note = [&fixed](const char* name) {
        // Many markers or skins can share one name, so a name is added only the first time.
        if (std::find(fixed.begin(), fixed.end(), name) == fixed.end()) fixed.push_back(name);
    };
    const auto clampField = [&note](const char* name, int& value, int low, int high) {
        const int inRange = std::clamp(value, low, high);
        if (inRange != value) note(name);
        value = inRange;
    };
    clampField("volumeMusic", s.volumeMusic, 0, 100);
    clampField("volumeSound", s.volumeSound, 0, 100);
    clampField("starRate", s.starRate, -1, 5);
    clampField("user_number", s.user_number, 0, kMaxCount);
    for (int& marker : s.listWinMinigame) {
        if (marker < static_cast<int>(LevelResult::NotPlayed) ||
            marker > static_cast<int>(LevelResult::Won)) {
            // An invalid marker is reset, not moved to the nearest bound: clamping 7 would give 3,
            // which counts as a win.
            marker = static_cast<int>(LevelResult::NotPlayed);
            note("listWinMinigame");
        }
    }
    if (s.isMan == s.isWoman) {  // exactly one gender is chosen
        s.isMan = true;
        s.isWoman = false;
        note("isMan/isWoman");
    }
    const std::pair<const char*, int*> counters[] = {
        {"gold", &s.gold},
        {"piggyBank", &s.piggyBank},
        {"totalLevel", &s.totalLevel},
        {"winMiniGameCount", &s.winMiniGameCount},
        {"victoryAllCount", &s.victoryAllCount},
        {"daysPlayed", &s.daysPlayed},
        {"sessionCount", &s.sessionCount},
        {"playTime", &s.playTime},
        {"playTime_Session", &s.playTime_Session},
        {"dieCount_levelCur", &s.dieCount_levelCur},
    };
    for (const auto& [name, counter] : counters) {
        clampField(name, *counter, 0, kMaxCount);
    }
    for (Skin_Save& skin : s.listSkins_Hair) {
        clampField("listSkins_Hair.amountVideAds", skin.amountVideAds, 0, kMaxCount);
    }
    for (Skin_Save& skin : s.listSkins_Body) {
        clampField("listSkins_Body.amountVideAds", skin.amountVideAds, 0, kMaxCount);
    }
    for (MiniGame_Save& game : s.list_Minigames) {
        clampField("list_Minigames.level", game.level, 0, kMaxCount);
    }
    return fixed;
}

// `user_number` is not among the counters: it starts at 1, so counting it would make a fresh
// record look like progress.
bool HasProgress(const GameSave& s) {
    for (const int counter : {s.gold, s.piggyBank, s.level, s.totalLevel, s.winMiniGameCount,
                              s.victoryAllCount, s.daysPlayed, s.sessionCount}) {
        if (counter > 0) return true;
    }
    for (const int marker : s.listWinMinigame) {
        if (marker != static_cast<int>(LevelResult::NotPlayed)) return true;
    }
    for (const auto* list : {&s.listSkins_Hair, &s.listSkins_Body}) {
        for (const Skin_Save& skin : *list) {
            // Skin 0 is skipped because a Skin_Save built with index 0 starts out unlocked.
            if (skin.id > 0 && skin.isUnlock) return true;
        }
    }
    for (const MiniGame_Save& game : s.list_Minigames) {
        if (game.level > 0) return true;
    }
    return false;
}

std::string FormatDate(const engine::CalendarTime& t) {
    char text[32];
    // The zero padding matters: ParseDate accepts exactly 19 characters with the separators at
    // fixed places.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year,
                  t.hour, t.minute, t.second);
    return text;
}

std::optional<engine::CalendarTime> ParseDate(std::string_view text) {
    // Exactly "dd/MM/yyyy HH:mm:ss".
    if (text.size() != 19) return std::nullopt;
    auto number = [&](std::size_t at, std::size_t len, int lo, int hi) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const auto [ptr, ec] = std::from_chars(first, first + len, value);
        // The whole slice must be digits: "7/" stops after the 7 and fails the end check. A minus
        // sign does parse, but the lower bound then rejects the value.
        if (ec != std::errc() || ptr != first + len || value < lo || value > hi)
            return std::nullopt;
        return value;
    };
    // These fixed positions can be read only because the length was checked first.
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto day = number(0, 2, 1, 31);
    const auto month = number(3, 2, 1, 12);
    const auto year = number(6, 4, 1, 9999);
    const auto hour = number(11, 2, 0, 23);
    const auto minute = number(14, 2, 0, 59);
    const auto second = number(17, 2, 0, 60);
    if (!day || !month || !year || !hour || !minute || !second) return std::nullopt;
    // The record takes the year first, while the text starts with the day.
    return engine::CalendarTime{*year, *month, *day, *hour, *minute, *second};
}

// Use the result for ordering, not for counting days. 31/12/2023 gives 752959 and 01/01/2024 gives
// 752960, but 28/02/2023 to 01/03/2023 jumps by 4.
int DayNumber(const engine::CalendarTime& t) {
    // 12 months of 31 days fit in 372, so a later date always gives a larger number (a year of
    // 366 would let 31/12 outnumber 01/01 of the next year).
    return t.year * 372 + t.month * 31 + t.day;
}

}  // namespace game

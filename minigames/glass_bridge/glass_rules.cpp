/*
 * Holds the glass game's saved record and its pure calculations: level size, clock text and swipe
 * direction. UserData::Instance loads the record on first use through LoadUserData, which decodes
 * the file strictly and falls back to defaults, and Save writes the same shared record back. The
 * record is tied to the data folder of the running engine and is loaded again when that folder
 * changes. The calculations keep no state, though SetupLevelData writes the level into the record
 * it is given.
 */
#include "minigames/glass_bridge/glass_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/preference_store.h"

namespace GlassGame3 {
namespace {

// data belongs to folder, and loaded tells a record in use from a blank one, whose folder is empty
// too.
struct Shared {
    UserData data;
    std::filesystem::path folder;
    bool loaded = false;
};

Shared& SharedRecord() {
    // Built on first use and then kept at one address, so a reload or Forget changes the contents
    // behind references already handed out.
    static Shared shared;
    return shared;
}

// The data folder of the running engine (where the preference store keeps its file).
std::optional<std::filesystem::path> DataFolder() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    auto* prefs = engine::Engine::Current().Get<engine::Preferences>();
    if (prefs == nullptr) return std::nullopt;
    return prefs->store().Path().parent_path();
}

// Writes out only on success. The value is read as 64 bits and checked before it is narrowed, so
// 5000000000 is refused as out of range instead of wrapping. A number written as 2.0 is not an
// integer here and is refused too.
bool ReadInt(const nlohmann::json& object, const char* key, std::int32_t low, std::int32_t high,
             std::int32_t& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        error = fmt::format("'{}' is missing or not a whole number", key);
        return false;
    }
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high) {
        error = fmt::format("'{}' = {} is outside {}..{}", key, value, low, high);
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

// The seven keys must match what DecodeUserData expects: a new field needs an entry here, a check
// there and a new key count.
std::string EncodeUserData(const UserData& data) {
    nlohmann::json object = {
        {"version", UserData::kVersion},         {"countGroundPerLevel", data.countGroundPerLevel},
        {"countMaxGround", data.countMaxGround}, {"countBotPerLevel", data.countBotPerLevel},
        {"countMaxBot", data.countMaxBot},       {"currentLevel", data.currentLevel},
        {"isControl1", data.isControl1},
    };
    return object.dump();
}

// Accepts a record whole or not at all. The caller's error text is set only on failure.
std::optional<UserData> DecodeUserData(std::string_view text, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<UserData> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    std::optional<nlohmann::json> parsed = engine::ParseJsonBounded(text, &why, 4);
    if (!parsed) return fail("not JSON: " + why);
    if (!parsed->is_object()) return fail("not a JSON object");
    // Together with the lookups of seven named keys below, this count rules out unknown keys.
    if (parsed->size() != 7) return fail(fmt::format("{} keys instead of 7", parsed->size()));
    std::int32_t version = 0;
    // The low and high limits are equal, so exactly the current version passes.
    if (!ReadInt(*parsed, "version", UserData::kVersion, UserData::kVersion, version, why))
        return fail(why);
    UserData data;
    // Evaluation stops at the first bad key, so why describes that one. countMaxGround must be at
    // least 1, while the other numbers may be 0.
    if (!ReadInt(*parsed, "countGroundPerLevel", 0, UserData::kMostGround, data.countGroundPerLevel,
                 why) ||
        !ReadInt(*parsed, "countMaxGround", 1, UserData::kMostGround, data.countMaxGround, why) ||
        !ReadInt(*parsed, "countBotPerLevel", 0, UserData::kMostBots, data.countBotPerLevel, why) ||
        !ReadInt(*parsed, "countMaxBot", 0, UserData::kMostBots, data.countMaxBot, why) ||
        !ReadInt(*parsed, "currentLevel", 0, 1 << 30, data.currentLevel, why)) {
        return fail(why);
    }
    auto control = parsed->find("isControl1");
    if (control == parsed->end() || !control->is_boolean())
        return fail("'isControl1' is missing or not true/false");
    data.isControl1 = control->get<bool>();
    return data;
}

UserData UserData::GetDefault() {
    engine::Log::Info("Get Default User Data");
    return UserData{};
}

// Returns the stored record, or the defaults after trying to save them as the new record. created,
// if given, tells the caller that the defaults were used.
UserData LoadUserData(const std::filesystem::path& folder, bool* created) {
    const std::filesystem::path path = folder / kUserDataFile;
    const engine::file_ops::ReadResult read = engine::file_ops::ReadWholeFile(path);
    if (created != nullptr) *created = false;
    if (read.status == engine::file_ops::ReadStatus::Ok) {
        std::string why;
        if (std::optional<UserData> data = DecodeUserData(read.contents, &why)) return *data;
        engine::Log::Error("{}: damaged glass game record ({}); the defaults are used",
                           path.string(), why);
        std::string moveError;
        // This has to come before the save below, which renames a new record onto the same path.
        if (auto aside = engine::file_ops::MoveAside(path, moveError)) {
            engine::Log::Error("the damaged record is kept as {}", aside->string());
        } else {
            engine::Log::Error("the damaged record could not be moved aside: {}", moveError);
        }
    } else if (read.status == engine::file_ops::ReadStatus::Failed) {
        engine::Log::Error("{}", read.error);
    }
    UserData data = UserData::GetDefault();
    SaveUserData(folder, data);
    if (created != nullptr) *created = true;
    return data;
}

// Writes a complete staging file beside the record and then renames it into place, so a write that
// breaks off halfway leaves the old record as it was.
bool SaveUserData(const std::filesystem::path& folder, const UserData& data) {
    const std::filesystem::path path = folder / kUserDataFile;
    const std::filesystem::path staging = folder / (std::string(kUserDataFile) + ".new");
    std::string error;
    // A failed write skips the rename, and either failure removes the staging file.
    if (!engine::file_ops::WriteFileSynced(staging, EncodeUserData(data), error) ||
        !engine::file_ops::RenameFile(staging, path, error)) {
        engine::Log::Error("Saving {} failed: {}", path.string(), error);
        engine::file_ops::RemoveQuietly(staging);
        return false;
    }
    engine::Log::Info("Saving {} success!", path.string());
    return true;
}

UserData& UserData::Instance() {
    Shared& shared = SharedRecord();
    const std::optional<std::filesystem::path> folder = DataFolder();
    const std::filesystem::path where = folder.value_or(std::filesystem::path{});
    // With no engine the path is empty, which equals the folder of a blank record, so loaded has
    // to be tested as well.
    if (shared.loaded && shared.folder == where) return shared.data;
    shared.folder = where;
    shared.loaded = true;
    // Without a data folder the defaults live in memory only, and Save returns false for them.
    shared.data = folder ? LoadUserData(*folder) : UserData::GetDefault();
    return shared.data;
}

bool UserData::Save() {
    Shared& shared = SharedRecord();
    if (!shared.loaded || shared.folder.empty()) return false;
    return SaveUserData(shared.folder, shared.data);
}

// Drops unsaved changes; the next Instance call loads again. References taken earlier show default
// values until then.
void UserData::Forget() {
    SharedRecord() = Shared{};
}

// Computes the bots first and the ground second. With v = 2, 3 bots per level up to 10 and 4
// grounds per level up to 12, it gives 3 * 3 = 9 bots and 4 * 2 + 2 = 10 grounds; with v = 3 both
// reach their limits, 10 and 12. A v of 0 or less leaves currentLevel alone.
LevelData SetupLevelData(UserData& data, int v) {
    engine::Log::Debug("Current level: {}", data.currentLevel);
    if (v <= 0) return {2, 2};
    data.currentLevel = v + 1;
    const auto grown = [](std::int64_t perLevel, std::int64_t times, std::int64_t plus,
                          std::int32_t most) {
        // The product is formed in 64 bits so that a large v reaches the limit instead of
        // overflowing.
        return static_cast<std::int32_t>(std::min<std::int64_t>(most, perLevel * times + plus));
    };
    return {grown(data.countBotPerLevel, v + 1, 0, data.countMaxBot),
            grown(data.countGroundPerLevel, v, 2, data.countMaxGround)};
}

std::string FormatClock(float rest) {
    // The added second makes a partly used second still show: 59.5 becomes 60.5 and reads 01:00.
    // Zero and negative values read 00:01.
    const float t = std::max(0.0f, rest) + 1.0f;
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

// Returns a unit vector pointing against the travel direction, or zero when the swipe is too short
// or no direction exists. distance is filled in even for a swipe too short to steer.
engine::Vec3 SwipeSteering(engine::Vec2 start, engine::Vec2 current, int width, int height,
                           engine::Vec3 cameraForward, engine::Vec3 cameraRight, float minDistance,
                           float* distance) {
    if (distance != nullptr) *distance = 0.0f;
    if (width <= 0 || height <= 0) return {0, 0, 0};
    const engine::Vec2 delta = current - start;
    // The vertical part counts in whole screen-widths of height, as the phones' layout did:
    // on a landscape screen vertical swipes do not steer.
    const float heightPerWidth = static_cast<float>(height / width);
    // On a 1080x1920 screen heightPerWidth is 1, so 108 pixels sideways and 192 pixels upward each
    // count as 0.1.
    const engine::Vec2 fraction{delta.x / static_cast<float>(width),
                                delta.y * heightPerWidth / static_cast<float>(height)};
    const float dis = glm::length(fraction);
    if (distance != nullptr) *distance = dis;
    if (dis <= minDistance) return {0, 0, 0};
    engine::Vec3 flatForward{cameraForward.x, 0.0f, cameraForward.z};
    // A camera looking straight up or down has no horizontal forward, and normalizing it would
    // divide by zero.
    if (glm::length(flatForward) < 1e-5f) return {0, 0, 0};
    const engine::Vec3 forwardPrj = -glm::normalize(flatForward);
    const engine::Vec3 rightPrj = -cameraRight;
    // The angle comes from raw pixels; the fractions above only decide whether the swipe is long
    // enough.
    const engine::Vec2 dir = glm::normalize(delta);
    // With the camera facing +z, an upward swipe gives (0, 0, -1), and the player, who subtracts
    // it, walks toward +z.
    const engine::Vec3 steer = rightPrj * dir.x + forwardPrj * dir.y;
    if (glm::length(steer) < 1e-5f) return {0, 0, 0};
    return glm::normalize(steer);
}

}  // namespace GlassGame3

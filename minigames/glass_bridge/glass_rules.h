#pragma once
// The glass game's rules as plain functions and records, apart from the scene: the level size
// by season, the choice of the breaking pane, the bots' choice of landing pane, the clock's
// text, the steering vector of a swipe, the fall camera's zoom, and the glass game's own
// persistent record (the file "dataGlass2").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace GlassGame3 {

// Bots that take part and pane pairs of the bridge.
struct LevelData {
    std::int32_t numOfBot = 0;
    std::int32_t numOfGround = 0;
};

// The glass game's persistent record.
struct UserData {
    std::int32_t countGroundPerLevel = 2;  // pane pairs added per completed season
    std::int32_t countMaxGround = 7;       // most pairs a bridge has
    std::int32_t countBotPerLevel = 2;     // bots added per season
    std::int32_t countMaxBot = 7;          // most bots in a play
    std::int32_t currentLevel = 1;         // raised by one at every goal
    bool isControl1 = true;                // joystick and jump button (false: swipe)

    bool operator==(const UserData&) const = default;

    // Largest values a stored record may hold: a bridge longer than this is a damaged file.
    static constexpr std::int32_t kMostGround = 30;
    static constexpr std::int32_t kMostBots = 7;
    static constexpr int kVersion = 1;

    // The record loaded from "dataGlass2" in the data folder of the running engine, shared by
    // the whole run (loaded again if the data folder changed). A missing file gives the
    // defaults, saved at once; a damaged or hostile one gives the defaults with a logged
    // error, and the file is moved aside first so nothing is lost.
    static UserData& Instance();
    // Writes the shared record to its file (nothing without a data folder).
    static bool Save();
    // Forgets the shared record, so the next Instance() reads the file again.
    static void Forget();
    // The defaults, with the log line "Get Default User Data" (information: a first run has no
    // record yet; a damaged one is reported as an error where it is found).
    static UserData GetDefault();
};

// The record as the text of its file: a small versioned JSON object.
std::string EncodeUserData(const UserData& data);
// The record from the text of its file, or nothing (with `error` saying why) when the text is
// not a version-1 record of six fields of the right types and ranges.
std::optional<UserData> DecodeUserData(std::string_view text, std::string* error = nullptr);
// Loads the record from `folder`/dataGlass2 as Instance() does; `created` tells whether the
// defaults were written because the file was missing or damaged.
UserData LoadUserData(const std::filesystem::path& folder, bool* created = nullptr);
bool SaveUserData(const std::filesystem::path& folder, const UserData& data);
inline constexpr std::string_view kUserDataFile = "dataGlass2";

// The level size for a season count `v` (completed runs through the catalogue). From the second
// season on it also sets `data.currentLevel` to v + 1 (not saved here).
LevelData SetupLevelData(UserData& data, int v);

// A pair draws r from 1..9: its first pane breaks when r > 4 (5 in 9).
inline bool Glass1Breaks(int r) {
    return r > 4;
}

// The pane a bot lands on (0 or 1): on a pair nobody has shown yet, child 1 when `draw`
// (0..99) is 50 or less; on a known pair always the holding pane.
inline int BotTargetChild(bool pairIsPerfect, bool isGlass1, int draw) {
    if (pairIsPerfect) return draw <= 50 ? 1 : 0;
    return isGlass1 ? 1 : 0;
}

// The clock as shown for `rest` seconds left: "mm:ss" of rest + 1.
std::string FormatClock(float rest);

// The steering of a swipe from `start` to `current` (pixels) on a screen of `width` x
// `height`, in world directions given by the camera's forward and right: zero while the swipe
// is shorter than `minDistance` of the screen. `distance` gets the swipe's length in screen
// fractions. The player moves along minus the result.
engine::Vec3 SwipeSteering(engine::Vec2 start, engine::Vec2 current, int width, int height,
                           engine::Vec3 cameraForward, engine::Vec3 cameraRight, float minDistance,
                           float* distance = nullptr);

// The fall camera's field of view one frame later: it closes in at `speed` degrees per second
// while wider than `minFov`, so it stops at or just below it.
inline float ZoomStep(float fov, float speed, float dt, float minFov) {
    return fov > minFov ? fov - speed * dt : fov;
}

}  // namespace GlassGame3

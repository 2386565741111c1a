// The GameSave reader: any text either is refused or gives a record that, once brought into
// range, holds only allowed values and saves and reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "shell/core/game_save.h"

namespace {

bool InCount(int value) {
    return value >= 0 && value <= game::kMaxCount;
}

// Holds only for a record that has been through ClampToRanges; one fresh from FromJson may still
// be outside these limits.
void CheckInRange(const game::GameSave& s) {
    FUZZ_CHECK(s.volumeMusic >= 0 && s.volumeMusic <= 100);
    FUZZ_CHECK(s.volumeSound >= 0 && s.volumeSound <= 100);
    FUZZ_CHECK(s.starRate >= -1 && s.starRate <= 5);
    // Exactly one of the two flags must be set, so both true and both false fail alike.
    FUZZ_CHECK(s.isMan != s.isWoman);
    for (const int counter :
         {s.gold, s.piggyBank, s.totalLevel, s.winMiniGameCount, s.victoryAllCount, s.daysPlayed,
          s.sessionCount, s.playTime, s.playTime_Session, s.dieCount_levelCur, s.user_number}) {
        FUZZ_CHECK(InCount(counter));
    }
    for (const int marker : s.listWinMinigame)
        FUZZ_CHECK(marker >= 0 && marker <= 3);
    for (const auto* list : {&s.listSkins_Hair, &s.listSkins_Body}) {
        for (const game::Skin_Save& skin : *list)
            FUZZ_CHECK(InCount(skin.amountVideAds));
    }
    for (const game::MiniGame_Save& entry : s.list_Minigames)
        FUZZ_CHECK(InCount(entry.level));
}

}  // namespace

// libFuzzer calls this once before the first input, so log messages about bad text do not flood
// the console during the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    // Problems are collected but not checked here, since arbitrary text may be accepted with some.
    // The second read below starts from text ToJson wrote and must report none.
    std::optional<game::GameSave> save = game::FromJson(text, &problems);
    if (!save) return 0;
    game::ClampToRanges(*save);
    CheckInRange(*save);
    // A second clamp must have nothing to report, which proves that the first one reached a stable
    // result.
    FUZZ_CHECK(game::ClampToRanges(*save).empty());  // in range stays as it is
    std::vector<std::string> again;
    const std::optional<game::GameSave> back = game::FromJson(game::ToJson(*save), &again);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(again.empty());
    FUZZ_CHECK(*back == *save);
    return 0;
}

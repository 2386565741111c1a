// The glass bridge's record ("dataGlass2"): any text is either refused or gives a record within
// its bounds that encodes and decodes back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

// Decodes the raw bytes, checks the bounds, then encodes and decodes again. The bytes are viewed
// in place with an explicit size, because the fuzzer's input has no terminating zero.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using GlassGame3::UserData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<UserData> record = GlassGame3::DecodeUserData(text, &why);
    if (!record) {
        // A refusal must come with a reason, so a decoder that fails silently is caught too.
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(record->countGroundPerLevel >= 0 &&
               record->countGroundPerLevel <= UserData::kMostGround);
    // Unlike the other counts, this one starts at 1: a record allowing no ground at all must have
    // been refused.
    FUZZ_CHECK(record->countMaxGround >= 1 && record->countMaxGround <= UserData::kMostGround);
    FUZZ_CHECK(record->countBotPerLevel >= 0 && record->countBotPerLevel <= UserData::kMostBots);
    FUZZ_CHECK(record->countMaxBot >= 0 && record->countMaxBot <= UserData::kMostBots);
    // The level has only a lower bound.
    FUZZ_CHECK(record->currentLevel >= 0);
    const std::optional<UserData> back =
        GlassGame3::DecodeUserData(GlassGame3::EncodeUserData(*record), &why);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == *record);
    return 0;
}

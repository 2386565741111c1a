// The preference file reader: any bytes either fail cleanly or give a table that saves and
// reads back exactly, and every skipped object or array is kept as valid, bounded JSON.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/preference_json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto decoded = engine::DecodePreferences(text, error);
    if (!decoded) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& [key, value] : decoded->values) {
        if (const float* real = std::get_if<float>(&value)) FUZZ_CHECK(std::isfinite(*real));
    }
    for (const auto& [key, json] : decoded->nested) {
        FUZZ_CHECK(engine::ParseJsonBounded(json).has_value());
    }
    const std::string saved = engine::EncodePreferences(decoded->values);
    const auto again = engine::DecodePreferences(saved, error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->skipped.empty());
    FUZZ_CHECK(again->values == decoded->values);
    return 0;
}

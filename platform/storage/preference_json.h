#pragma once
// Text form of the preference table: one flat JSON object.
//
//   { "name": "text", "level": 3, "volume": 0.5 }
//
// Strings are JSON strings, ints JSON integers and floats JSON numbers that always carry a
// fraction or an exponent, so 1.0f is written "1.0" and reads back as a float, never an int.
// Floats are written in the shortest form that reads back to the same float.

#include "platform/storage/preference_value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Invalid UTF-8 in keys or strings is written as U+FFFD rather than failing the whole file.
// Non-finite floats have no JSON form and are left out (the store never holds one).
std::string EncodePreferences(const PreferenceMap& values);

struct DecodedPreferences {
    PreferenceMap values;
    // One line per entry that was left out because its JSON type has no preference type
    // (null, boolean, array, object) or its number does not fit an int32 or a float.
    std::vector<std::string> skipped;
    // The compact JSON text of each skipped object or array, by key, so that a caller that
    // expected a string holding JSON can still recover a record stored unquoted.
    std::map<std::string, std::string, std::less<>> nested;
};

// Returns nothing, with the reason in `error`, when the text is not one JSON object or is nested
// deeper than kJsonMaxDepth (bounded_json.h).
std::optional<DecodedPreferences> DecodePreferences(std::string_view json, std::string& error);

}  // namespace engine

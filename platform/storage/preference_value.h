#pragma once
// The values a preference can hold and the in-memory table of them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<std::string, std::int32_t, float>;

// Ordered by key so the saved file is stable; std::less<> lets lookups take a std::string_view.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

}  // namespace engine

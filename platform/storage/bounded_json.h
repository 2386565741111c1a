#pragma once
// JSON text parsed with a bound on nesting: a file nested deeper than `maxDepth` is refused
// instead of being read (a deeply nested document would exhaust the stack later, when it is
// dumped or walked). Never throws.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kJsonMaxDepth = 64;

// The parsed document, or nothing with `error` (if given) saying why.
std::optional<nlohmann::json> ParseJsonBounded(std::string_view text, std::string* error = nullptr,
                                               int maxDepth = kJsonMaxDepth);

}  // namespace engine

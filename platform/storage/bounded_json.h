#pragma once
// JSON text parsed with a bound on nesting: a file with more than `maxDepth` levels of brackets
// is refused instead of being read (a deeply nested document would exhaust the stack later,
// when it is dumped or walked). Never throws.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kJsonMaxDepth = 64;

// The parsed document, or nothing with `error` (if given) saying why. `ignoreComments` accepts
// /* */ and // comments (hand-written settings files).
std::optional<nlohmann::json> ParseJsonBounded(std::string_view text, std::string* error = nullptr,
                                               int maxDepth = kJsonMaxDepth,
                                               bool ignoreComments = false);

}  // namespace engine

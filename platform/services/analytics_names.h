#pragma once
// The naming rules analytics SDKs apply to event, parameter and user-property names, and the
// length limits they apply to values.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxAnalyticsNameLength = 40;
inline constexpr std::size_t kMaxAnalyticsParams = 25;
inline constexpr std::size_t kMaxParamStringLength = 100;
inline constexpr std::size_t kMaxUserPropertyValueLength = 36;

// 1 to 40 characters of ASCII letters, digits and '_', starting with a letter.
bool IsValidAnalyticsName(std::string_view name);

// `text` cut to at most `maxBytes` bytes without splitting a UTF-8 sequence.
std::string TruncateUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace engine

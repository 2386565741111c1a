#pragma once
// UTF-8 decoding. Malformed bytes decode as U+FFFD one byte at a time, so a broken string still
// shows something and never loops.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it.
char32_t NextCodepoint(std::string_view utf8, std::size_t& pos);

// Number of code points in the string.
std::size_t CodepointCount(std::string_view utf8);

}  // namespace engine

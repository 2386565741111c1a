/*
 * Checks names byte by byte and shortens text at UTF-8 boundaries.
 */
#include "platform/services/analytics_names.h"

namespace engine {
namespace {
// Plain ranges keep the result independent of the C locale.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool IsValidAnalyticsName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAnalyticsNameLength) return false;
    if (!IsAsciiLetter(name.front())) return false;
    for (const char c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
    }
    return true;
}

std::string TruncateUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The early return guarantees text[cut] exists. Cutting "aé" (3 bytes) to 2 finds a
    // continuation byte at index 2, steps to 1 and returns "a".
    std::size_t cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

}  // namespace engine

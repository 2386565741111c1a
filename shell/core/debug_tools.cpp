/*
 * Settles whether the debug tools are on, a value from SetEnabled coming before the environment
 * and that before the build default, and hands replay saving to the registered function.
 */
#include "shell/core/debug_tools.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#ifndef SD_DEBUG_TOOLS_DEFAULT
#define SD_DEBUG_TOOLS_DEFAULT 0
#endif

namespace game::debug_tools {
namespace {

std::optional<bool>& Chosen() {
    static std::optional<bool> chosen;
    return chosen;
}

ReplaySaver& Saver() {
    static ReplaySaver saver;
    return saver;
}

bool FromEnvironment() {
    const char* value = std::getenv("SD_DEBUG_TOOLS");
    if (value == nullptr || *value == '\0') return SD_DEBUG_TOOLS_DEFAULT != 0;
    const std::string_view text(value);
    // Any other text, even "no" or "False", turns them on.
    return !(text == "0" || text == "off" || text == "OFF" || text == "false");
}

}  // namespace

bool Enabled() {
    // The first answer is kept, so the environment is read at most once.
    if (!Chosen()) Chosen() = FromEnvironment();
    return *Chosen();
}

void SetEnabled(bool on) {
    Chosen() = on;
}

void SetReplaySaver(ReplaySaver saver) {
    Saver() = std::move(saver);
}

Outcome SaveLastReplay() {
    if (!Saver()) return {false, "Could not save: this run keeps no recording"};
    return Saver()();
}

}  // namespace game::debug_tools

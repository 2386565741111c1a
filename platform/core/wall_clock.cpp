/*
 * Gives the local date and time from a replacement function when one is set, else from the system
 * clock.
 */
#include "platform/core/wall_clock.h"

namespace engine {
namespace {
std::function<CalendarTime()>& Overridden() {
    static std::function<CalendarTime()> now;
    return now;
}
}  // namespace

CalendarTime WallClock::Now() {
    if (const auto& now = Overridden()) return now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void WallClock::Override(std::function<CalendarTime()> now) {
    Overridden() = std::move(now);
}

}  // namespace engine

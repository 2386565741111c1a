#pragma once
// The device's local calendar clock (date and time of day), replaceable in tests.

#include <ctime>
#include <functional>

namespace engine {

struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

class WallClock {
  public:
    // Local time now (or what a test set).
    static CalendarTime Now();
    // Replaces the clock; an empty function restores the system clock.
    static void Override(std::function<CalendarTime()> now);
};

}  // namespace engine

#pragma once
// The engine's log: debug, information, warning and error, written through spdlog. Debug lines
// (traces of values and code paths) are kept off the console unless asked for, so that a
// warning or an error in a clean run always means something.
// Tests can capture what was logged with Log::Capture.

#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Silences console output below the given level (headless runs keep the console quiet).
void SetConsoleLevel(LogLevel minimum);
// Silences the console entirely (fuzzing runs millions of inputs that each log an error);
// captures still see every line.
void SilenceConsole();

// While a Capture lives, every line is also kept in memory for inspection.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;

  private:
    friend void Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    Capture* previous_;
};

}  // namespace Log
}  // namespace engine

/*
 * Sends each log line to the active capture, if there is one, and then to a shared spdlog logger
 * that writes to stderr. The console level filters only the second path. Captures nest through
 * activeCapture and previous_, so they must end in the reverse order of their creation.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::Log {
namespace {

Capture* activeCapture = nullptr;

spdlog::logger& Logger() {
    // Built on first use, so logging works even from static initialisers in other files.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("game", sink);
        created->set_pattern("[%l] %v");
        created->set_level(spdlog::level::info);
        return created;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
    if (activeCapture != nullptr) activeCapture->lines_.push_back({level, std::string(text)});
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    Logger().log(ToSpd(level), "{}", text);
}

void SetConsoleLevel(LogLevel minimum) {
    Logger().set_level(ToSpd(minimum));
}

void SilenceConsole() {
    Logger().set_level(spdlog::level::off);
}

// While captures are nested, only the innermost one receives lines; the outer one resumes when it
// ends.
Capture::Capture() : previous_(activeCapture) {
    activeCapture = this;
}
Capture::~Capture() {
    activeCapture = previous_;
}

bool Capture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

int Capture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine::Log

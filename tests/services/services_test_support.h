#pragma once
// Shared by the services tests: a temporary data folder and an engine with the services
// installed, stepped at the headless frame rate.

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"

namespace engine::services_test {

inline constexpr double kFrame = 1.0 / 90.0;

// A fresh folder for one test, removed at the end.
class TempFolder : public test_support::TempFolder {
  public:
    TempFolder() : test_support::TempFolder("sd-services-test") {}
};
using test_support::ReadFile;
using test_support::WriteFile;

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An engine with every service installed from settings given in code.
class Harness {
  public:
    explicit Harness(ServiceSettings settings = {}, bool headless = true)
        : services_(Services::InstallWith(engine_, std::move(settings), folder_.Path(), headless)) {
    }

    Engine& engine() { return engine_; }
    InstalledServices& services() { return services_; }
    ServiceSettings& settings() { return services_.config.settings; }
    const TempFolder& folder() const { return folder_; }
    double Now() { return engine_.clock().realtimeSinceStartup(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(kFrame);
    }
    // Runs whole frames until at least `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }
    // Runs frames until `done` holds, at most `limit` frames; false if it never held.
    template <typename Done>
    bool FramesUntil(Done&& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine_.Frame(kFrame);
        }
        return done();
    }

  private:
    TempFolder folder_;  // made first: the services write into it
    Engine engine_;
    InstalledServices services_;
};

}  // namespace engine::services_test

#pragma once
// Helpers shared by the storage tests: a temporary folder and whole-file reads and writes.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/support/temp_folder.h"

namespace engine::storage_test {

// A fresh folder for one test, removed at the end.
class TempFolder : public test_support::TempFolder {
  public:
    TempFolder() : test_support::TempFolder("sd-storage-test") {}
};
using test_support::ReadFile;
using test_support::WriteFile;

// Names of the files in `folder` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            std::string_view prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

}  // namespace engine::storage_test

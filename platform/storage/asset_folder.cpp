#include "platform/storage/asset_folder.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// A folder that holds the game's data has its scene settings in it.
bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "scenes", error);
}

std::filesystem::path Discover() {
    std::vector<std::filesystem::path> tried;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path bin = exe.parent_path();
        // Beside the executable (a build tree or an unpacked folder), then an installed tree
        // relative to it (wherever the package was unpacked).
        tried = {bin / "assets", bin.parent_path() / "assets",
                 bin.parent_path() / "share" / "survival-days"};
    }
    tried.emplace_back(SD_INSTALL_ASSET_FOLDER);  // the prefix the build was configured for
    tried.emplace_back(SD_SOURCE_ASSET_FOLDER);   // the source tree it was built from
    for (const std::filesystem::path& candidate : tried) {
        if (HoldsAssets(candidate)) return candidate.lexically_normal();
    }
    std::string list;
    for (const std::filesystem::path& candidate : tried)
        list += "\n  " + candidate.string();
    Log::Error("The game's data folder (with scenes/ in it) is not in any of:{}", list);
    return std::filesystem::path(SD_SOURCE_ASSET_FOLDER);
}

}  // namespace

const std::filesystem::path& AssetFolder() {
    static const std::filesystem::path discovered = Discover();
    return Override() ? *Override() : discovered;
}

void SetAssetFolder(std::filesystem::path folder) {
    Override() = std::move(folder);
}

std::filesystem::path AssetPath(std::string_view relative) {
    return AssetFolder() / std::filesystem::path(relative);
}

}  // namespace engine

#include "platform/storage/asset_folder.h"

#include <optional>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path Discover() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const std::filesystem::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
            if (std::filesystem::is_directory(candidate, error)) return candidate;
        }
    }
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

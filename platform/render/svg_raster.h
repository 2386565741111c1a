#pragma once
// SVG pictures rasterised with librsvg into RGBA textures (the web build, which has no librsvg,
// loads PNGs drawn from the same SVGs at build time instead: icon_pictures.h). The icon set
// (assets/icons/*.svg) is drawn once per pixel size and kept, so a screen asks for "coin" at the
// size it is shown on this display and gets a sharp picture however large the window is. A file
// that is missing or does not parse is logged once and replaced by a visible "missing" picture (a
// grey tile with a red cross), never a crash or an empty hole.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/texture.h"

namespace engine {

// The SVG document `svg` drawn to fit a `pixels` x `pixels` square (its aspect kept, centred).
// Empty and `error` filled when it cannot be read.
std::shared_ptr<Texture> RasteriseSvg(std::string_view svg, int pixels, std::string* error);

// The stand-in for a picture that failed: a grey rounded tile with a red cross.
std::shared_ptr<Texture> MissingPicture(int pixels);

class IconLibrary {
  public:
    // The one library of the game's icons.
    static IconLibrary& Get();

    // The folder the icons are read from (`<name>.svg`); clears what was drawn.
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The icon `name` drawn `pixels` wide (clamped to 4..1024); the missing picture if the file
    // cannot be read. Sizes are rounded up to a multiple of 4 so that small changes of scale reuse
    // the same picture.
    std::shared_ptr<const Texture> Icon(std::string_view name, int pixels);
    // Whether `name` was read successfully at least once (false after it failed).
    bool Loaded(std::string_view name) const;
    static int RoundedSize(int pixels);

    std::size_t cachedCount() const { return cache_.size(); }
    void Clear();

  private:
    std::filesystem::path folder_;
    std::map<std::pair<std::string, int>, std::shared_ptr<const Texture>, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> ok_;
};

}  // namespace engine

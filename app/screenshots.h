#pragma once
// --screenshots-of-all DIR: one PNG of every screen of the game, each from a fresh start of the
// assembled game offscreen over a record made for it (in a scratch data folder, never the
// player's): the first-launch choice, home, skins, settings, level map, offer, the race's
// start hint, the race on green, its revive, win and loss popups, the rating popup, the season's
// end and the transition screen.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/run_options.h"

namespace app {

// Writes every picture into `folder`; the names of the files written, in order. A picture that
// could not be made is logged and left out.
std::vector<std::string> WriteScreenshotsOfAll(const std::filesystem::path& folder,
                                               const engine::RunOptions& base);
// How many pictures WriteScreenshotsOfAll makes when every one succeeds.
std::size_t ScreenshotCount();

}  // namespace app

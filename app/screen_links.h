#pragma once
// Connects shell screens and mini-game parts that may not include each other: the skins screen
// dresses the home figure and moves the home camera, which the mini-game's camera rig owns.

namespace app {

void LinkShellScreens();

}  // namespace app

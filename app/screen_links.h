#pragma once
// The one place where the shell's screens are connected at start-up where they may not include
// each other: the home stage's player figure is dressed by the skin manager.

namespace app {

void LinkShellScreens();

}  // namespace app

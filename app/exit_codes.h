#pragma once
// The exit codes of survival-days, so scripts can tell a failure from a success.

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;        // the run could not do what it was asked
inline constexpr int kExitBadArguments = 2;  // the command line, or an unknown scene
inline constexpr int kExitFolderInUse = 3;   // another game holds the data folder
inline constexpr int kExitSaveFailed = 4;    // the run ended with its last save failed

}  // namespace app

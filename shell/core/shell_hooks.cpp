/*
 * Holds the single hook table, created on the first call.
 */
#include "shell/core/shell_hooks.h"

namespace game {

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

}  // namespace game

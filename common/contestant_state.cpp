/*
 * Turns a contestant's animation state into fixed text for printing, using the enum's number as an
 * index into a table.
 */
#include "common/contestant_state.h"

#include <iterator>

namespace game {

const char* NameOf(ContestantAniState state) {
    // The entries stand in the order of the enum's values, from None at 0 to Attack_Zombie at 22.
    // A state inserted in the header needs its name at the same place here, or the states after it
    // print a neighbour's name.
    static constexpr const char* kNames[] = {"None",
                                             "Idle",
                                             "Walk",
                                             "Run",
                                             "Attack",
                                             "Dance",
                                             "Dead",
                                             "Win",
                                             "OutGame_Dead",
                                             "OutGame_Idle",
                                             "Free_Run",
                                             "Free_Idle",
                                             "Attack_RunToEnemy",
                                             "Attack_IdleStartAutoAttack",
                                             "Attack_IdleDelayAttack",
                                             "Attack_IdleWaitAttack",
                                             "Attack_Attack",
                                             "Attack_IdleAfterAttack",
                                             "Attack_RunToDodge",
                                             "Dead_Dead",
                                             "Ulti",
                                             "Attack_Ulti",
                                             "Attack_Zombie"};
    const int i = static_cast<int>(state);
    // A number cast to the enum may match no state: -1 or 23 gives "?" instead of a read outside
    // the table. The text is static, so callers must not free it.
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "?";
}

}  // namespace game

#pragma once
// The animation states of the arena's and the runner's contestants (one list, the same values in
// both games), and their names for the logs and tests.

namespace game {

enum class ContestantAniState : int {
    None = 0,
    Idle = 1,
    Walk = 2,
    Run = 3,
    Attack = 4,
    Dance = 5,
    Dead = 6,
    Win = 7,
    OutGame_Dead = 8,
    OutGame_Idle = 9,
    Free_Run = 10,
    Free_Idle = 11,
    Attack_RunToEnemy = 12,
    Attack_IdleStartAutoAttack = 13,
    Attack_IdleDelayAttack = 14,
    Attack_IdleWaitAttack = 15,
    Attack_Attack = 16,
    Attack_IdleAfterAttack = 17,
    Attack_RunToDodge = 18,
    Dead_Dead = 19,
    Ulti = 20,
    Attack_Ulti = 21,
    Attack_Zombie = 22,
};

const char* NameOf(ContestantAniState state);

}  // namespace game

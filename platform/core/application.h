#pragma once
// Run-wide application settings the game sets and the drivers honour.

namespace engine {

struct Application {
    // Frames per second the windowed driver paces to (-1: as fast as it can).
    static int& targetFrameRate() {
        static int rate = -1;
        return rate;
    }
    // 0: no vertical sync.
    static int& vSyncCount() {
        static int count = 0;
        return count;
    }
};

}  // namespace engine

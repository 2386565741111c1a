#pragma once
// Tracks whether a GL context is current, so CPU-side meshes and textures know when they may
// upload and whether the GL names they hold still belong to a live context. Each new context
// gets a new generation; names made under an older generation are simply forgotten.

#include <cstdint>

namespace engine {

class GpuContext {
  public:
    // Called by the drivers right after a context is made current / before it is destroyed.
    static void Begin();
    static void End();

    static bool alive() { return State().alive; }
    static std::uint32_t generation() { return State().generation; }
    // True when a name made under `madeIn` may be used (and must be deleted) now.
    static bool Owns(std::uint32_t madeIn) { return alive() && madeIn == generation(); }

  private:
    struct Data {
        bool alive = false;
        std::uint32_t generation = 0;
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

}  // namespace engine

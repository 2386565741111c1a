#pragma once
// Seeded random numbers. Integers are drawn with the upper bound excluded, reals with both bounds
// included. The generator is our own (xoshiro128**) so a seed gives the same game everywhere.

#include <cstdint>

namespace engine {

class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // Integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Real in [min, max] (either order).
    float Range(float min, float max);
    // Real in [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }

  private:
    std::uint32_t s_[4];
};

// The engine-wide generator, seeded by the command line's --seed.
namespace Random {
Rng& Global();
inline void InitState(std::uint64_t seed) {
    Global().Seed(seed);
}
inline int Range(int min, int max) {
    return Global().Range(min, max);
}
inline float Range(float min, float max) {
    return Global().Range(min, max);
}
inline float value() {
    return Global().Value();
}
}  // namespace Random

}  // namespace engine

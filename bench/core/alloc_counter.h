#pragma once
// Counts heap allocations made by the whole program (global operator new is replaced).

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}

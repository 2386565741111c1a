#pragma once
// Counts heap allocations made while `counting` is on (global operator new is replaced).

#include <atomic>

namespace services_test {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace services_test

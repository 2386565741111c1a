/*
 * Backs the global new and delete with malloc and free, and bumps a shared atomic counter on the
 * way while the flag is on.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace services_test {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace services_test

void* operator new(std::size_t size) {
    if (services_test::counting.load(std::memory_order_relaxed)) {
        services_test::allocations.fetch_add(1);
    }
    // malloc(0) may return null, which would be mistaken here for running out of memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

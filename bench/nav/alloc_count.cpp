// Counts every heap allocation of the program by replacing the global operator new.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace navbench {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
    navbench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

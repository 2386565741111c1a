/*
 * Adjusts glibc's malloc trim, mmap and top-padding settings for the whole process; with other C
 * libraries the function does nothing.
 */
#include "platform/render/allocator_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void TuneAllocatorForRendering() {
#if defined(__GLIBC__)
    constexpr int kKeep = 256 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_MMAP_THRESHOLD, kKeep);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

}  // namespace engine

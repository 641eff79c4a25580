#include "platform/process_memory.hpp"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc's own one rises after the first large block is freed, and later
    // ones then land in the heap, where they fragment it.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

void GiveBackFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace ProcessMemory

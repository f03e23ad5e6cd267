#include "platform/MemoryTrim.h"

#include <malloc.h>

namespace platform {

void TrimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MapLargeBlocks() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc from raising it after the first large free, which
    // would put the next screen-sized blocks on a heap that keeps them.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace platform

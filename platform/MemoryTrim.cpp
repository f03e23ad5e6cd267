/*
 * Hands free heap memory back to the system through glibc; with another C library the call does
 * nothing.
 */
#include "platform/MemoryTrim.h"

#include <malloc.h>

namespace platform {

void TrimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform

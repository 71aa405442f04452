/*
 * Raises glibc's malloc thresholds for separate mappings and for heap trimming.
 */
#include "base/frame_memory.h"

#include <malloc.h>

void keep_freed_frame_memory() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// How the process keeps the memory its frames free.
#pragma once

// Every painterly frame allocates and frees megabytes of images and stroke
// buffers, and Mesa its per-frame vertex and scene memory; left to its
// defaults glibc hands that back to the kernel after each frame and
// page-faults it in again on the next (some 20 ms a painterly frame, 140 ms
// a plain frame of a 10^6-face mesh).  This keeps freed memory for reuse --
// but not the few blocks of 64 MB and more (a large model file read whole,
// once per load), which would stay resident as a hole in the heap.  Call it
// once at start, before the first frame.
void keep_freed_frame_memory();

// The least of the operating system's services that the movie writer asks
// for: the screen size, a memory device context (a placeholder: nothing here
// draws into it) and a private heap holding one zero-filled block (an
// ordinary allocation).  No windowing call here: the program reports the
// screen size once its window system is up.
#pragma once

#include <cstdint>

// Screen size in pixels, reported by the program after glutInit.  Values
// below 1 are ignored.  Until a size is set, get_screen_size gives the
// fallback 1920 x 1080.
void set_screen_size(int width, int height);
void get_screen_size(int* width, int* height);

struct DeviceContext;
// A device context handle, never null; delete_dc frees it and accepts null.
DeviceContext* create_compatible_dc();
void delete_dc(DeviceContext* dc);

struct ScratchHeap;
// A heap for blocks of `initial_bytes` and more; null when that much cannot
// be reserved.  heap_alloc_zeroed returns `bytes` zero bytes or null;
// heap_free and heap_destroy accept null.  Blocks die with their heap.
ScratchHeap* heap_create(uint64_t initial_bytes);
void* heap_alloc_zeroed(ScratchHeap* heap, uint64_t bytes);
void heap_free(ScratchHeap* heap, void* block);
void heap_destroy(ScratchHeap* heap);

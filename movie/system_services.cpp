/*
 * Remembers the reported screen size and hands out placeholder device contexts and zero-filled
 * blocks. A heap here is only a set of live pointers: allocating adds one, freeing takes it out,
 * and destroying the heap frees whatever is left.
 */
#include "movie/system_services.h"

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

int screen_width = 0;
int screen_height = 0;

constexpr int FALLBACK_SCREEN_WIDTH = 1920;
constexpr int FALLBACK_SCREEN_HEIGHT = 1080;

}  // namespace

struct DeviceContext {};

struct ScratchHeap {
    std::set<void*> blocks;  // live blocks, freed with the heap
};

void set_screen_size(int width, int height) {
    if (width < 1 || height < 1) return;
    screen_width = width;
    screen_height = height;
}

void get_screen_size(int* width, int* height) {
    // The width alone tells, since set_screen_size stores both values or neither.
    const bool known = screen_width > 0;
    *width = known ? screen_width : FALLBACK_SCREEN_WIDTH;
    *height = known ? screen_height : FALLBACK_SCREEN_HEIGHT;
}

DeviceContext* create_compatible_dc() { return new DeviceContext; }

void delete_dc(DeviceContext* dc) { delete dc; }

// The initial size is only checked, not reserved: blocks are taken from the
// process's allocator when asked for.
ScratchHeap* heap_create(uint64_t initial_bytes) {
    if (initial_bytes > SIZE_MAX) return nullptr;
    return new ScratchHeap;
}

void* heap_alloc_zeroed(ScratchHeap* heap, uint64_t bytes) {
    if (heap == nullptr || bytes > SIZE_MAX) return nullptr;
    // A request for 0 bytes still allocates 1, so null is not the answer to an empty request.
    void* block = std::calloc(size_t(bytes == 0 ? 1 : bytes), 1);
    if (block != nullptr) heap->blocks.insert(block);
    return block;
}

void heap_free(ScratchHeap* heap, void* block) {
    // A pointer this heap does not hold, such as another heap's block, is left alone.
    if (heap == nullptr || block == nullptr || heap->blocks.erase(block) == 0) return;
    std::free(block);
}

void heap_destroy(ScratchHeap* heap) {
    if (heap == nullptr) return;
    for (void* block : heap->blocks) std::free(block);
    delete heap;
}

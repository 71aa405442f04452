// Names numbered 0, 1, 2, ... in the order first added, for the material
// names of a model: a file may hold millions of "usemtl" lines, each a new
// name, so a look-up costs about one memory access whatever the count (open
// addressing over one array of hash and number pairs).  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NameIndex {
    std::vector<std::string> names;  // names[k]: the name numbered k
    // Slots of (high 32 bits of the hash) << 32 | (number + 1); 0 is empty.
    // A power of two long, at most half full.
    std::vector<uint64_t> slots;
};

// The number of the `length` bytes at `name` (any bytes, none special),
// which are added as the next number when new.  May throw std::bad_alloc.
int32_t add_name(NameIndex& index, const char* name, size_t length);

// The number of `name`; -1 when it was never added.
int32_t find_name(const NameIndex& index, const std::string& name);

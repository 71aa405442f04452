#include "model/name_index.h"

#include <cstring>

namespace {

// FNV-1a, 64 bits, then MurmurHash3's final mix, which spreads names that
// differ in their last byte ("m1", "m2") over the whole word: the low bits
// pick the slot, the high ones tell most different names apart without
// reading them.
uint64_t name_hash(const char* name, size_t length) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(name[i]);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint64_t slot_of(uint64_t hash, size_t number) { return (hash >> 32) << 32 | (static_cast<uint64_t>(number) + 1); }

// The slot holding `name`, or the empty slot where it would go.
size_t probe(const NameIndex& index, const char* name, size_t length, uint64_t hash) {
    const size_t mask = index.slots.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
        const uint64_t slot = index.slots[at];
        if (slot == 0) return at;
        if (slot >> 32 != hash >> 32) continue;
        const std::string& held = index.names[static_cast<size_t>((slot & 0xFFFFFFFFu) - 1)];
        if (held.size() == length && std::memcmp(held.data(), name, length) == 0) return at;
    }
}

void grow(NameIndex& index) {
    std::vector<uint64_t> slots(index.slots.empty() ? 16 : 2 * index.slots.size(), 0);
    const size_t mask = slots.size() - 1;
    for (size_t k = 0; k < index.names.size(); ++k) {
        const uint64_t hash = name_hash(index.names[k].data(), index.names[k].size());
        size_t at = static_cast<size_t>(hash) & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = slot_of(hash, k);
    }
    index.slots.swap(slots);
}

}  // namespace

int32_t add_name(NameIndex& index, const char* name, size_t length) {
    if (2 * (index.names.size() + 1) > index.slots.size()) grow(index);
    const uint64_t hash = name_hash(name, length);
    const size_t at = probe(index, name, length, hash);
    if (index.slots[at] != 0) return static_cast<int32_t>((index.slots[at] & 0xFFFFFFFFu) - 1);
    const size_t number = index.names.size();
    index.names.emplace_back(name, length);
    index.slots[at] = slot_of(hash, number);
    return static_cast<int32_t>(number);
}

int32_t find_name(const NameIndex& index, const std::string& name) {
    if (index.slots.empty()) return -1;
    const size_t at = probe(index, name.data(), name.size(), name_hash(name.data(), name.size()));
    const uint64_t slot = index.slots[at];
    return slot == 0 ? -1 : static_cast<int32_t>((slot & 0xFFFFFFFFu) - 1);
}

// Mixing the bits of a 32-bit word, for hashes that stand in for random
// values: the finaliser of MurmurHash3, after which every input bit moves
// every output bit with probability about one half.
#pragma once

#include <cstdint>

inline uint32_t mix_bits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

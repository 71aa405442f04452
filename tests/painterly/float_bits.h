// The bit pattern of a float, for comparisons that must tell 0.0 from -0.0
// and be exact to the last bit.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t float_bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

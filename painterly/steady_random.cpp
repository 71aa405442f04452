// The mixing is the 32-bit finaliser of MurmurHash3 applied to each word in
// turn (a sponge of one word), which passes avalanche tests for inputs that
// differ in one bit, as neighbouring anchor indices do.
#include "painterly/steady_random.h"

#include "math/bit_mix.h"

namespace {

uint32_t absorb(uint32_t state, uint32_t word) { return mix_bits(state ^ (word + 0x9e3779b9u + (state << 6))); }

float unit_of(uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

}  // namespace

uint32_t steady_bits(uint32_t seed, uint32_t layer, uint32_t index, SteadyValue which) {
    uint32_t h = absorb(0x2545f491u, seed);
    h = absorb(h, layer);
    h = absorb(h, index);
    return absorb(h, static_cast<uint32_t>(which));
}

float steady_unit(uint32_t seed, uint32_t layer, uint32_t index, SteadyValue which) {
    return unit_of(steady_bits(seed, layer, index, which));
}

float drawn_unit(int random_x, int random_y, SteadyValue which) {
    return unit_of(steady_bits(static_cast<uint32_t>(random_x), static_cast<uint32_t>(random_y), 0u, which));
}

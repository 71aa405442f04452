// The arithmetic of span_kernel.h on one pixel, shared by the plain kernel
// and by the tests that state what a pixel must become.
#pragma once

#include <cmath>
#include <cstdint>

// a x b / 255 rounded to nearest, for bytes a and b, as unorm8 hardware
// multiplies.
inline int32_t unorm8_multiply(int32_t a, int32_t b) {
    const int32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Texel column (or row) of the sample's first texel and the 8-bit weight of
// the second, for coordinate `s` on a side of `size` texels
// (scale = 256 x size): the coordinate wrapped into [0, 1), texel centres
// at half-integers.  The second texel is the next one, wrapped.
inline void texel_position(float s, float scale, int32_t size, int32_t* first, int32_t* weight) {
    const float wrapped = s - std::floor(s);
    const float u = wrapped * scale - 128.0f;
    // u >= -128: the texel is -1 (the last one, wrapped) to size - 1, the
    // shift and the mask of a two's complement number floor it.
    const int32_t fixed = static_cast<int32_t>(std::floor(u));
    const int32_t texel = fixed >> 8;
    *first = texel < 0 ? texel + size : texel;
    *weight = fixed & 255;
}

// The bilinear blend of the four bytes of a table entry (brush_texels.h)
// at weights wu (across) and wv (up), each 0..255 out of 256.
inline int32_t bilinear_byte(uint32_t quad, int32_t wu, int32_t wv) {
    const int32_t a00 = static_cast<int32_t>(quad & 255), a10 = static_cast<int32_t>((quad >> 8) & 255);
    const int32_t a01 = static_cast<int32_t>((quad >> 16) & 255), a11 = static_cast<int32_t>(quad >> 24);
    const int32_t bottom = a00 * (256 - wu) + a10 * wu;
    const int32_t top = a01 * (256 - wu) + a11 * wu;
    return (bottom * (256 - wv) + top * wv + 32768) >> 16;
}

// One channel of the blend: source at source alpha over the destination.
inline int32_t blend_channel(int32_t source, int32_t source_alpha, int32_t destination) {
    const int32_t sum = unorm8_multiply(source, source_alpha) + unorm8_multiply(destination, 255 - source_alpha);
    return sum > 255 ? 255 : sum;
}

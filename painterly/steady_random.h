// Random values that belong to a stroke rather than to a moment: each is a
// hash of the style's seed, the stroke's layer, its anchor index and which
// value of the stroke it is, so the same stroke gets the same values in every
// frame, on every thread and in any order.  No GL, no shared state.
#pragma once

#include <cstdint>

// Which value of a stroke: one per use, so that no two uses share a value.
enum class SteadyValue : uint32_t {
    jitter_x, jitter_y, hue, saturation, value, opacity, angle, order,
    point_u, point_v,  // the anchor's point in its triangle
};

// 32 well-mixed bits of (seed, layer, index, which).
uint32_t steady_bits(uint32_t seed, uint32_t layer, uint32_t index, SteadyValue which);

// steady_bits as a fraction in [0, 1), 24 bits of it.
float steady_unit(uint32_t seed, uint32_t layer, uint32_t index, SteadyValue which);

// A fraction in [0, 1) from two values of rand already drawn for a stroke,
// for the values a style without steady strokes needs beyond those two.
float drawn_unit(int random_x, int random_y, SteadyValue which);

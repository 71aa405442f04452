/*
 * Varies a stroke's colour and opacity from fractions supplied by the caller, so the same inputs
 * give the same result. jitter_colour goes through hue, saturation and value, shifts each by its
 * jitter times (u - 0.5), and converts back. Hue is a fraction of a full turn and wraps, while
 * saturation and value are clamped to 0..1.
 */
#include "painterly/stroke_colour.h"

#include <algorithm>
#include <cmath>

namespace {

float clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }

}  // namespace

void rgb_to_hsv(const StrokeColour& c, float* hue, float* saturation, float* value) {
    const float high = std::max(c.red, std::max(c.green, c.blue));
    const float low = std::min(c.red, std::min(c.green, c.blue));
    const float range = high - low;
    *value = high;
    *saturation = high > 0.0f ? range / high : 0.0f;
    // Greys have no range to divide by and keep hue 0.
    float h = 0.0f;
    if (range > 0.0f) {
        if (high == c.red)
            h = (c.green - c.blue) / range;
        else if (high == c.green)
            h = 2.0f + (c.blue - c.red) / range;
        else
            h = 4.0f + (c.red - c.green) / range;
    }
    // Sixths become a turn, and the floor below wraps negatives: red 1, green 0, blue 0.5 gives
    // -0.5, then -0.083, then 0.917.
    h /= 6.0f;
    *hue = h - std::floor(h);
}

StrokeColour hsv_to_rgb(float hue, float saturation, float value) {
    const float h = 6.0f * (hue - std::floor(hue));
    // A tiny negative hue can round to a full turn, making h 6; the cap gives sector 5 with f = 1,
    // which is the same colour as hue 0.
    const int sector = std::min(5, static_cast<int>(h));
    const float f = h - sector;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
        case 0: return {value, t, p};
        case 1: return {q, value, p};
        case 2: return {p, value, t};
        case 3: return {p, q, value};
        case 4: return {t, p, value};
        default: return {value, p, q};
    }
}

StrokeColour jitter_colour(const StrokeColour& colour, float hue_jitter, float saturation_jitter, float value_jitter,
                           float u_hue, float u_saturation, float u_value) {
    // Returning early keeps the colour exact, without conversion rounding or clamping.
    if (hue_jitter == 0.0f && saturation_jitter == 0.0f && value_jitter == 0.0f) return colour;
    float h, s, v;
    rgb_to_hsv(colour, &h, &s, &v);
    h += hue_jitter * (u_hue - 0.5f);
    s = clamp01(s + saturation_jitter * (u_saturation - 0.5f));
    v = clamp01(v + value_jitter * (u_value - 0.5f));
    return hsv_to_rgb(h, s, v);
}

float stroke_opacity(float opacity_min, float opacity_max, float u) {
    // Bounds given in reverse are swapped: 0.8 and 0.4 with u 0.25 give 0.5.
    const float low = std::min(opacity_min, opacity_max);
    const float high = std::max(opacity_min, opacity_max);
    return clamp01(low + (high - low) * u);
}

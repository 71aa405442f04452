// A stroke's colour jitter in hue, saturation and value, and its opacity
// within a range, from fractions in [0, 1) that the caller draws once per
// stroke.  Colours are red, green, blue in 0..1.  No GL.
#pragma once

struct StrokeColour {
    float red = 0.0f, green = 0.0f, blue = 0.0f;
};

// The colour turned in hue by hue_jitter x (u_hue - 1/2) of a full turn, and
// its saturation and value moved by saturation_jitter x (u_saturation - 1/2)
// and value_jitter x (u_value - 1/2), each kept within 0..1.  All jitters 0:
// the colour as it is, bit for bit.
StrokeColour jitter_colour(const StrokeColour& colour, float hue_jitter, float saturation_jitter, float value_jitter,
                           float u_hue, float u_saturation, float u_value);

// A stroke's opacity: from the smaller of the two bounds up to the larger, by u.
float stroke_opacity(float opacity_min, float opacity_max, float u);

// Hue in turns (0..1), saturation and value (0..1) of a colour, and back.
void rgb_to_hsv(const StrokeColour& colour, float* hue, float* saturation, float* value);
StrokeColour hsv_to_rgb(float hue, float saturation, float value);

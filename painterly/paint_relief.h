// Paint relief (Hertzmann 2002, "Fast Paint Texture"): every stroke also
// lays its brush's opacity into a height picture, composited as its colour
// is, and the finished painting is lit from that height -- normals from
// finite differences, a light from the upper left, diffuse with a little
// specular -- so thick paint shows its ridges and bristle marks.  Flat paint
// keeps its colour exactly.  No GL.
#pragma once

#include <cstdint>

// Lights `colour` (RGBA, width x height, bottom row first) in place from
// `height` (same layout; its red channel the height, 0..255) by `relief`
// (0 leaves the colours as they are; 1 is thick paint).
void light_relief(uint8_t* colour, const uint8_t* height, int width, int height_rows, float relief);

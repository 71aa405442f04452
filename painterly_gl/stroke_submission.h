// Handing a frame's strokes to GL: the brush, then the whole batch
// (painterly/stroke_batch.h) as one vertex array.
#pragma once

#include <vector>

#include "painterly/stroke_batch.h"

// Binds the brush to GL_TEXTURE_2D and enables texturing, or disables it
// when brush_texture is 0.
void bind_brush(unsigned brush_texture);

// Draws the batch (eye-space vertices) as GL_QUADS from one vertex array,
// leaving the modelview, the client arrays and the array buffer binding as
// they were, and the current colour that of the last stroke.
void submit_stroke_batch(const std::vector<StrokeVertex>& batch);

// A painting style's plan drawn by GL: the canvas, then the layers coarse to
// fine -- before each finer layer the canvas so far read back and its
// strokes chosen by the difference from the layer's reference
// (painterly/layer_error.h), its depth cleared so it lies over everything
// before it -- and, with relief, the same strokes drawn again into a height
// picture that lights the finished painting (painterly/paint_relief.h).
#pragma once

#include "painterly/paint_plan.h"

// GL: paints `plan` (not the program's own look) into the back buffer over
// its drawing area, the viewport and projection those its strokes were made
// under, the program's fixed GL state otherwise; returns how many strokes it
// drew.  Leaves the clear colour, texture environment and blending as it
// found them, texturing as bind_brush leaves it.
int draw_style_plan(unsigned brush_texture, const PaintPlan& plan);

// A painting style's plan (painterly/paint_plan.h) painted by the CPU
// painter as GL paints it (painterly_gl/paint_layers.h): the canvas, the
// layers coarse to fine without the depth test, each finer layer's strokes
// chosen from the picture painted so far, and, with relief, the same
// strokes white into a height picture that then lights the painting.  The
// picture so far is read where it lies; nothing is copied between layers.
// Its bytes are the same for any number of threads and any SIMD width.
// No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu_paint/brush_texels.h"
#include "cpu_paint/stroke_painter.h"
#include "painterly/layer_error.h"
#include "painterly/paint_plan.h"

// What a style frame keeps between frames besides PaintWork.
struct StylePaintWork {
    PaintWork strokes;
    StrokePicture height;  // the paint's height, with relief
    std::vector<std::vector<StrokeVertex>> chosen;  // per selective layer, the quads drawn
    LayerError error;
};

// Makes `picture` the plan's canvas at width x height pixels: plan.canvas
// when it holds that many RGBA pixels, else plan.background (each channel
// clamped to 0..1, times 255 rounded, as GL clears) with alpha 255.
void start_style_canvas(const PaintPlan& plan, int width, int height, StrokePicture& picture);

// Paints `plan` (not the program's own look) into `picture`, which it makes
// the viewport's size (x, y, width, height; the plan's drawing area), under
// `projection` (column-major), with `brush` (null: untextured) and the
// path, threads, tile size and compositing order of `settings` (its depth
// and stroke-colour choices are the style's own).  Returns how many strokes
// it drew, as draw_style_plan counts them.
int paint_style_plan(const PaintPlan& plan, const double projection[16], const int viewport[4],
                     const BrushTables* brush, const PaintSettings& settings, StylePaintWork& work,
                     StrokePicture& picture);

// Which painter draws a frame's strokes: GL's rasteriser, or the CPU
// painter (cpu_paint/) whose picture is then drawn into the back buffer, so
// that the capture, the movie and the window see it as they see GL's.
#pragma once

#include <vector>

#include "cpu_paint/brush_texels.h"
#include "cpu_paint/stroke_painter.h"
#include "cpu_paint/style_painter.h"
#include "painterly/paint_plan.h"
#include "painterly/stroke_batch.h"

enum class Painter { gl, cpu };

// What the CPU painter keeps between the frames of one GL context: the
// brush's tables, read back once from its texture, and the picture and
// work buffers, reused frame after frame.
struct CpuStrokeState {
    bool brush_read = false;
    unsigned brush_texture = 0;  // the texture the tables were read from
    bool brush_usable = false;   // false: the texture could not be read; strokes untextured
    BrushTables brush;
    PaintSettings settings;
    PaintWork work;
    StylePaintWork style_work;  // a painting style's layers and relief
    StrokePicture picture;
};

struct StrokePainter {
    Painter painter = Painter::gl;
    CpuStrokeState cpu;
};

// GL: level 0 of texture `texture` as GL_RGBA bytes (cpu_paint/brush_texels.h);
// false, `out` empty, when it has no level 0.  The binding is left as it was.
bool read_texture_texels(unsigned texture, BrushTexels& out);

// GL: `picture` into the viewport (x, y, width, height) from its lower left
// corner, pixel for pixel, in bands of rows; nothing of the fragment
// pipeline (texturing, blending, depth test, fog) touches it, and the GL
// state is left as it was.
void draw_stroke_picture(const StrokePicture& picture, const int viewport[4]);

// Makes `state` read the brush again at its next frame: after the brush's
// texture was replaced (a new texture may reuse the old one's name).
void forget_brush(CpuStrokeState& state);

// GL: paints the batch with the CPU painter under the current projection and
// viewport and draws the picture into the viewport, leaving the GL state as
// bind_brush and submit_stroke_batch (stroke_submission.h) leave it.  The
// brush's tables are read on the first frame with a new brush_texture.
void draw_strokes_on_cpu(CpuStrokeState& state, unsigned brush_texture, const std::vector<StrokeVertex>& batch);

// GL: a painting style's plan painted by the CPU painter
// (cpu_paint/style_painter.h) under the current projection and viewport,
// and drawn into the viewport, once; the GL state left as draw_style_plan
// (paint_layers.h) leaves it.  Returns how many strokes it drew.
int draw_style_plan_on_cpu(CpuStrokeState& state, unsigned brush_texture, const PaintPlan& plan);

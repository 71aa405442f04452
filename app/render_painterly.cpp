/*
 * Gathers what a painterly frame needs, namely the panel's style, the current viewport and a brush
 * texture, and hands it to paint_frame. The setters and the frame call share one StrokePainter, so
 * a change made between frames reaches the next one. Library brush textures are cached apart from
 * it.
 */
#include "app/render_painterly.h"

#include "painterly_gl/brush_texture.h"
#include "painterly_gl/paint_frame.h"
#include "app_state/app_state.h"
#include "software_gl/split_draw.h"
#include "style/style_names.h"

StrokeControls read_stroke_controls() {
    StrokeControls c;
    c.orient = get_int_val(app.controls.orient_checkbox) == 1;
    c.gradient_threshold = get_float_val(app.controls.gradient_threshold_spinner);
    c.jitter = get_float_val(app.controls.xy_jitter_spinner);
    c.base_size = get_float_val(app.controls.base_stroke_size_spinner);
    c.growth = get_float_val(app.controls.stroke_growth_spinner);
    return c;
}

namespace {

// Kept for the window's context: the CPU painter's brush and buffers.
StrokePainter& window_stroke_painter() {
    static StrokePainter painter;
    return painter;
}

}  // namespace

void set_window_painter(Painter painter) {
    window_stroke_painter().painter = painter;
    // While the choice control is still null, only the stored painter changes.
    if (app.controls.style.painter_choice) set_int_val(app.controls.style.painter_choice, painter == Painter::cpu ? 1 : 0);
}

Painter window_painter() { return window_stroke_painter().painter; }

void forget_window_brush() { forget_brush(window_stroke_painter().cpu); }

StyleSettings read_style_settings() { return read_style_controls(app.controls.style); }

unsigned frame_brush_texture(BrushShape brush, unsigned image_texture) {
    static unsigned library[brush_shape_count] = {};
    const int k = static_cast<int>(brush);
    // The range test guards the array index: k equal to brush_shape_count, say, falls back to the
    // image texture.
    if (brush == BrushShape::image || k < 0 || k >= brush_shape_count) return image_texture;
    // Zero marks an empty slot, since GL never generates texture name 0; a result of 0 is tried
    // again next call.
    if (library[k] == 0) library[k] = make_brush_texture(brush);
    return library[k];
}

int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z) {
    DrawingArea area;
    get_viewport_area(&area.x, &area.y, &area.width, &area.height);
    const StyleSettings style = read_style_settings();
    const unsigned brush = frame_brush_texture(style.brush, brush_texture);
    // The painter goes by address, so its state carries over between frames.
    return paint_frame(model, brush, angle_x, angle_y, angle_z, style, area,
                       [](MeshModel& m) { draw_after_clear(m); }, &window_stroke_painter());
}

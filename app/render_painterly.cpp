#include "app/render_painterly.h"

#include "painterly_gl/paint_frame.h"
#include "split_draw/split_draw.h"
#include "state/app_state.h"

StrokeControls read_stroke_controls() {
    StrokeControls c;
    c.orient = get_int_val(app.controls.orient_checkbox) == 1;
    c.gradient_threshold = get_float_val(app.controls.gradient_threshold_spinner);
    c.jitter = get_float_val(app.controls.xy_jitter_spinner);
    c.base_size = get_float_val(app.controls.base_stroke_size_spinner);
    c.growth = get_float_val(app.controls.stroke_growth_spinner);
    return c;
}

StyleSettings read_style_settings() {
    StyleSettings style;
    const StrokeControls c = read_stroke_controls();
    style.strokes = get_int_val(app.controls.num_strokes_spinner);
    style.stroke_size = c.base_size;
    style.growth = c.growth;
    style.jitter = c.jitter;
    style.orient = c.orient;
    style.threshold = c.gradient_threshold;
    return style;
}

int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z) {
    DrawingArea area;
    get_viewport_area(&area.x, &area.y, &area.width, &area.height);
    return paint_frame(model, brush_texture, angle_x, angle_y, angle_z, read_style_settings(), area,
                       [](MeshModel& m) { draw_after_clear(m); });
}

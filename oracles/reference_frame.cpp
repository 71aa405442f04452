/*
 * Paints one frame stroke by stroke: makes the images, reads the projection, sorts the anchors by
 * depth, then draws them in that order with the brush bound.
 */
#include "oracles/reference_frame.h"

#include "painterly/frame_images.h"
#include "painterly_gl/stroke_projection.h"
#include "painterly_gl/stroke_submission.h"
#include "oracles/exchange_sort.h"
#include "oracles/stroke_quads.h"

void order_strokes_by_exchange(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order) {
    project_anchors(model, projection, order);
    // Depths and anchors are swapped together, so stroke_depth must hold at least as many entries
    // as stroke_order.
    exchange_sort_strokes(order.stroke_depth.data(), order.stroke_order.data(),
                          static_cast<int32_t>(order.stroke_order.size()));
}

int paint_frame_reference(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                          const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh) {
    FrameImages images;
    make_frame_images(model, area, draw_mesh, controls, images);
    StrokeOrder order;
    const ProjectionState projection = read_projection_state();
    order_strokes_by_exchange(model, projection, order);
    bind_brush(brush_texture);
    int drawn = 0;
    // Strokes draw their random values as they are painted, so a changed order would also change
    // which stroke gets which values.
    for (const int32_t anchor : order.stroke_order)
        if (draw_stroke(model, anchor, images, projection, controls, angle_x, angle_y, angle_z)) ++drawn;
    release_frame_images(images);
    return drawn;
}

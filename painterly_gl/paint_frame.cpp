// The painterly frame: reference pictures, the order of the anchors by
// window depth, and the strokes, computed on the CPU and submitted as one
// vertex array in drawing order.
#include "painterly_gl/paint_frame.h"

#include "model/mesh_model.h"
#include "painterly/stroke_orientation.h"
#include "painterly_gl/stroke_submission.h"

void capture_frame(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameCapture& capture) {
    capture_frame_images(model, area, draw_mesh, capture.images);
    capture.projection = read_projection_state();
}

int plan_frame_strokes(const MeshModel& model, float angle_x, float angle_y, float angle_z,
                       const StrokeControls& controls, FrameCapture& capture, std::vector<StrokeVertex>& batch) {
    FrameImages& images = capture.images;
    finish_frame_images(controls, images);
    OrientationField field;
    if (controls.orient) build_orientation_field(images, field);

    // An empty drawing area has no pixel a stroke could land on.
    StrokeOrder order;
    if (images.width > 0 && images.height > 0) order_strokes(model, capture.projection, order);

    // The random values are drawn in drawing order first, so that the
    // attributes and corners can then be computed in any order.
    const std::vector<PlannedStroke> planned = plan_strokes(order, images);
    const std::vector<float> angles = planned_stroke_angles(controls.orient ? &field : nullptr, planned);
    StrokeFrameTransform transform;
    make_stroke_frame_transform(capture.projection.modelview, angle_x, angle_y, angle_z, transform);
    build_stroke_batch(images, controls, model.extent(), model.anchors, transform, planned, angles.data(), batch);

    release_frame_images(images);
    return static_cast<int>(planned.size());
}

void draw_frame_strokes(unsigned brush_texture, const std::vector<StrokeVertex>& batch, StrokePainter* painter) {
    if (painter && painter->painter == Painter::cpu) {
        draw_strokes_on_cpu(painter->cpu, brush_texture, batch);
        return;
    }
    bind_brush(brush_texture);
    submit_stroke_batch(batch);
}

int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh,
                StrokePainter* painter) {
    FrameCapture capture;
    capture_frame(model, area, draw_mesh, capture);
    std::vector<StrokeVertex> batch;
    const int drawn = plan_frame_strokes(model, angle_x, angle_y, angle_z, controls, capture, batch);
    draw_frame_strokes(brush_texture, batch, painter);
    return drawn;
}

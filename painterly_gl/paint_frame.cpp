// The painterly frame: reference pictures, the order of the anchors by
// window depth, and the strokes, computed on the CPU and submitted as one
// vertex array in drawing order.
#include "painterly_gl/paint_frame.h"

#include <vector>

#include "model/mesh_model.h"
#include "painterly/stroke_batch.h"
#include "painterly/stroke_orientation.h"
#include "painterly_gl/stroke_projection.h"
#include "painterly_gl/stroke_submission.h"

int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh) {
    FrameImages images;
    make_frame_images(model, area, draw_mesh, controls, images);
    OrientationField field;
    if (controls.orient) build_orientation_field(images, field);

    // An empty drawing area has no pixel a stroke could land on.
    StrokeOrder order;
    const ProjectionState projection = read_projection_state();
    if (images.width > 0 && images.height > 0) order_strokes(model, projection, order);
    bind_brush(brush_texture);

    // The random values are drawn in drawing order first, so that the
    // attributes and corners can then be computed in any order.
    const std::vector<PlannedStroke> planned = plan_strokes(order, images);
    const std::vector<float> angles = planned_stroke_angles(controls.orient ? &field : nullptr, planned);
    StrokeFrameTransform transform;
    make_stroke_frame_transform(projection.modelview, angle_x, angle_y, angle_z, transform);
    std::vector<StrokeVertex> batch;
    build_stroke_batch(images, controls, model.extent(), model.anchors, transform, planned, angles.data(), batch);
    submit_stroke_batch(batch);

    release_frame_images(images);
    return static_cast<int>(planned.size());
}

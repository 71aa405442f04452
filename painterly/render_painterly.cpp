// The painterly frame on the GL side: reference pictures, the order of the
// anchors by window depth, and the strokes, computed on the CPU and
// submitted as one vertex array in drawing order.
#include "painterly/render_painterly.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "base/parallel_for.h"
#include "model/mesh_model.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_orientation.h"

ProjectionState read_projection_state() {
    ProjectionState state;
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection);
    glGetIntegerv(GL_VIEWPORT, state.viewport);
    return state;
}

void project_anchors(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order) {
    const int32_t count =
        std::max<int32_t>(0, std::min<int32_t>(model.anchor_count, static_cast<int32_t>(model.anchors.size())));
    order.stroke_order.clear();
    order.stroke_depth.clear();
    order.stroke_order.reserve(static_cast<size_t>(count));
    order.stroke_depth.reserve(static_cast<size_t>(count));
    order.window_x.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
    order.window_y.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
    // Projected among threads, then kept in anchor order.
    std::vector<double> depth(static_cast<size_t>(count));
    std::vector<uint8_t> projected(static_cast<size_t>(count));
    parallel_for(static_cast<size_t>(count), 2048, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const Vector3& p = model.anchors[i];
            double wx, wy, wz;
            // gluProject leaves its outputs unwritten when it fails (an
            // anchor in the eye plane), so its result decides whether they
            // may be used.
            projected[i] = gluProject(p.x, p.y, p.z, projection.modelview, projection.projection,
                                      projection.viewport, &wx, &wy, &wz) == GL_TRUE;
            if (!projected[i]) continue;
            depth[i] = wz;
            order.window_x[i] = wx;
            order.window_y[i] = wy;
        }
    });
    for (int32_t i = 0; i < count; ++i) {
        if (!projected[static_cast<size_t>(i)]) continue;
        order.stroke_order.push_back(i);
        order.stroke_depth.push_back(static_cast<float>(depth[static_cast<size_t>(i)]));
    }
}

void order_strokes(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order) {
    project_anchors(model, projection, order);
    sort_strokes_fast(order.stroke_depth.data(), order.stroke_order.data(),
                      static_cast<int32_t>(order.stroke_order.size()));
}

void bind_brush(unsigned brush_texture) {
    if (brush_texture != 0) {
        glBindTexture(GL_TEXTURE_2D, brush_texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void submit_stroke_batch(const std::vector<StrokeVertex>& batch) {
    if (batch.empty()) return;
    // Whatever arrays or buffer the mesh drawing uses stay as they were; the
    // pointers below are client memory, not offsets into a buffer.
    GLint array_buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const GLsizei stride = sizeof(StrokeVertex);
    glTexCoordPointer(2, GL_FLOAT, stride, &batch[0].s);
    glColorPointer(4, GL_FLOAT, stride, &batch[0].r);
    glVertexPointer(3, GL_FLOAT, stride, &batch[0].x);
    // The vertices are in eye space already.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.size()));
    glPopMatrix();
    glPopClientAttrib();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
    // The colour array leaves the current colour undefined; it is the last
    // stroke's, as after drawing the strokes one by one.
    const StrokeVertex& last = batch.back();
    glColor4f(last.r, last.g, last.b, last.a);
}

int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z) {
    const StrokeControls controls = read_stroke_controls();
    FrameImages images;
    capture_reference_images(model, images);
    smooth_color_image(images);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OrientationField field;
    if (controls.orient) {
        build_edge_field(images, controls.gradient_threshold);
        build_orientation_field(images, field);
    }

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

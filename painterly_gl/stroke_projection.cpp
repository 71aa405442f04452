/*
 * Turns points into window positions and depths with gluProject, then sorts them for drawing.
 * order_strokes calls project_anchors and then the sort; project_anchors settles how many points
 * there are and leaves the work to project_points. The results are indexed in two ways: window_x
 * and window_y by point, stroke_order and stroke_depth as parallel lists of just the points that
 * projected.
 */
#include "painterly_gl/stroke_projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "base/parallel_for.h"
#include "model/mesh_model.h"

ProjectionState read_projection_state() {
    ProjectionState state;
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection);
    glGetIntegerv(GL_VIEWPORT, state.viewport);
    return state;
}

void project_anchors(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order) {
    // The smaller of the stated count and the vector's size, and at least 0: anchor_count 500 with
    // 300 anchors gives 300, which keeps project_points inside the vector.
    const int32_t count =
        std::max<int32_t>(0, std::min<int32_t>(model.anchor_count, static_cast<int32_t>(model.anchors.size())));
    project_points(model.anchors, count, projection, order);
}

void project_points(const std::vector<Vector3>& points, int32_t count, const ProjectionState& projection,
                    StrokeOrder& order) {
    order.stroke_order.clear();
    order.stroke_depth.clear();
    order.stroke_order.reserve(static_cast<size_t>(count));
    order.stroke_depth.reserve(static_cast<size_t>(count));
    // NaN stays in the slots of points that fail to project, as the loop below skips them.
    order.window_x.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
    order.window_y.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
    // Projected among threads, then kept in anchor order.
    std::vector<double> depth(static_cast<size_t>(count));
    // A byte per point, because std::vector<bool> packs neighbours together and threads writing
    // adjacent flags would race.
    std::vector<uint8_t> projected(static_cast<size_t>(count));
    parallel_for(static_cast<size_t>(count), 2048, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const Vector3& p = points[i];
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
    // Appending is left to one thread, which keeps the lists in step: if point 1 of 0, 1, 2 fails,
    // stroke_order is 0, 2 and stroke_depth has their two depths.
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

// The painterly frame on the GL side: reference pictures, the order of the
// anchors by window depth, and the strokes, either each as its own
// immediate-mode quad (the literal path) or all of them computed on the CPU
// and submitted as one vertex array in the same order.
#include "painterly/render_painterly.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "base/parallel_for.h"
#include "model/mesh_model.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_batch.h"
#include "painterly/stroke_order.h"
#include "painterly/stroke_orientation.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Angle time spent inside draw_stroke, collected only while timings are on.
double literal_orientation_ms = 0.0;

// gluProject leaves its outputs unwritten when it fails (an anchor in the
// eye plane), so its result decides whether they may be used.
bool project(const Vector3& p, const ProjectionState& state, double* wx, double* wy, double* wz) {
    return gluProject(p.x, p.y, p.z, state.modelview, state.projection, state.viewport, wx, wy, wz) == GL_TRUE;
}

float literal_or_field_angle(const FrameImages& images, const OrientationField* field, int px, int py) {
    if (field) return stroke_angle_fast(*field, px, py);
    return stroke_angle_at(px, py, images.gradient_x.data(), images.gradient_y.data(), images.edge_mask.data());
}

void submit_batch(const std::vector<StrokeVertex>& batch) {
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
    // stroke's, as after the literal path.
    const StrokeVertex& last = batch.back();
    glColor4f(last.r, last.g, last.b, last.a);
}

// The fast path's strokes: pixels and random values in drawing order (two
// values per drawn stroke, as the literal path consumes them), then every
// angle, then attributes and corners shared among threads, then one draw.
int draw_strokes_batched(const MeshModel& model, const StrokeOrder& order, const FrameImages& images,
                         const ProjectionState& projection, const StrokeControls& controls,
                         const OrientationField* field, float angle_x, float angle_y, float angle_z,
                         double* orientation_ms) {
    const float extent = model.extent();
    const std::vector<PlannedStroke> planned = plan_strokes(order, images);

    const Clock::time_point angles_start = Clock::now();
    std::vector<float> angles(planned.size(), 0.0f);
    if (controls.orient && field) {
        std::vector<int32_t> xs(planned.size()), ys(planned.size());
        for (size_t k = 0; k < planned.size(); ++k) {
            xs[k] = planned[k].px;
            ys[k] = planned[k].py;
        }
        stroke_angles_fast(*field, xs.data(), ys.data(), planned.size(), angles.data());
    } else if (controls.orient) {
        for (size_t k = 0; k < planned.size(); ++k)
            angles[k] = stroke_angle_at(planned[k].px, planned[k].py, images.gradient_x.data(),
                                        images.gradient_y.data(), images.edge_mask.data(), images.width,
                                        images.height);
    }
    *orientation_ms += ms_between(angles_start, Clock::now());

    StrokeFrameTransform transform;
    make_stroke_frame_transform(projection.modelview, angle_x, angle_y, angle_z, transform);
    std::vector<StrokeVertex> batch;
    build_stroke_batch(images, controls, extent, model.anchors, transform, planned, angles.data(), batch);
    submit_batch(batch);
    return static_cast<int>(planned.size());
}

}  // namespace

std::vector<PlannedStroke> plan_strokes(const StrokeOrder& order, const FrameImages& images) {
    std::vector<PlannedStroke> planned;
    planned.reserve(order.stroke_order.size());
    for (const int32_t anchor : order.stroke_order) {
        PlannedStroke p;
        if (!stroke_pixel(order.window_x[anchor], order.window_y[anchor], images.width, images.height, &p.px,
                          &p.py))
            continue;
        p.anchor = anchor;
        // Two statements: the order of the two rand calls is part of the result.
        p.random_x = std::rand();
        p.random_y = std::rand();
        planned.push_back(p);
    }
    return planned;
}

ProjectionState read_projection_state() {
    ProjectionState state;
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection);
    glGetIntegerv(GL_VIEWPORT, state.viewport);
    return state;
}

void order_strokes(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order) {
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
            double wx, wy, wz;
            projected[i] = project(model.anchors[i], projection, &wx, &wy, &wz) ? 1 : 0;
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
    const int32_t n = static_cast<int32_t>(order.stroke_order.size());
    if (painterly_options.literal_sort)
        exchange_sort_strokes(order.stroke_depth.data(), order.stroke_order.data(), n);
    else
        sort_strokes_fast(order.stroke_depth.data(), order.stroke_order.data(), n);
}

bool draw_stroke(const MeshModel& model, int32_t anchor, const FrameImages& images,
                 const ProjectionState& projection, float angle_x, float angle_y, float angle_z,
                 const OrientationField* field) {
    const Vector3& p = model.anchors[anchor];
    double wx, wy, wz;
    if (!project(p, projection, &wx, &wy, &wz)) return false;
    int px, py;
    if (!stroke_pixel(wx, wy, images.width, images.height, &px, &py)) return false;
    const StrokeControls controls = read_stroke_controls();

    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // Undo the model's rotation, so the stroke faces the viewer.
    glRotatef(-angle_z, 0.0f, 0.0f, 1.0f);
    glRotatef(-angle_y, 0.0f, 1.0f, 0.0f);
    glRotatef(-angle_x, 1.0f, 0.0f, 0.0f);
    const StrokeAttributes s = stroke_attributes(images, px, py, controls, model.extent());
    glColor4f(s.red, s.green, s.blue, 1.0f);
    glScalef(s.growth_scale, s.growth_scale, 1.0f);
    if (controls.orient) {
        const bool measuring = painterly_timings != nullptr;
        const Clock::time_point start = measuring ? Clock::now() : Clock::time_point();
        const float angle = literal_or_field_angle(images, field, px, py);
        if (measuring) literal_orientation_ms += ms_between(start, Clock::now());
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
    }
    float corner_x[4], corner_y[4];
    stroke_corners(s, corner_x, corner_y);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(stroke_tex_s[k], stroke_tex_t[k]);
        glVertex3f(corner_x[k], corner_y[k], 0.0f);
    }
    glEnd();
    glPopMatrix();
    return true;
}

void render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z) {
    const bool measuring = painterly_timings != nullptr;
    const PainterlyOptions options = painterly_options;
    const StrokeControls controls = read_stroke_controls();
    PainterlyTimings timings;
    FrameImages images;

    Clock::time_point mark = Clock::now();
    const auto lap = [&mark](double* slot) {
        const Clock::time_point now = Clock::now();
        *slot += ms_between(mark, now);
        mark = now;
    };

    capture_reference_images(model, images);
    if (measuring) glFinish();
    lap(&timings.capture_ms);
    smooth_color_image(images);
    lap(&timings.smooth_ms);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OrientationField field;
    if (controls.orient) {
        build_edge_field(images, controls.gradient_threshold);
        lap(&timings.edges_ms);
        if (!options.literal_orientation) build_orientation_field(images, field);
        lap(&timings.orientation_ms);
    }
    const OrientationField* shared = controls.orient && !options.literal_orientation ? &field : nullptr;

    // An empty drawing area has no pixel a stroke could land on.
    const bool has_picture = images.width > 0 && images.height > 0;
    StrokeOrder order;
    ProjectionState projection = read_projection_state();
    if (has_picture) order_strokes(model, projection, order);
    lap(&timings.order_ms);

    if (brush_texture != 0) {
        glBindTexture(GL_TEXTURE_2D, brush_texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    if (options.literal_submission) {
        literal_orientation_ms = 0.0;
        for (const int32_t anchor : order.stroke_order)
            if (draw_stroke(model, anchor, images, projection, angle_x, angle_y, angle_z, shared))
                timings.strokes_drawn++;
        if (measuring) glFinish();
        lap(&timings.strokes_ms);
        timings.orientation_ms += literal_orientation_ms;
        timings.strokes_ms -= literal_orientation_ms;
    } else {
        double angles_ms = 0.0;
        timings.strokes_drawn = draw_strokes_batched(model, order, images, projection, controls, shared, angle_x,
                                                     angle_y, angle_z, &angles_ms);
        if (measuring) glFinish();
        lap(&timings.strokes_ms);
        timings.orientation_ms += angles_ms;
        timings.strokes_ms -= angles_ms;
    }

    release_frame_images(images);
    if (measuring) *painterly_timings = timings;
}

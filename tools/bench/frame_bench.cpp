// Frames timed as the frame loop draws them.  The stages are timed on a
// frame that the benchmark makes itself from the same stage functions, each
// GL stage ending with glFinish so that GL work is counted where it is
// issued; the whole frame is then timed as the program makes it.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/render_painterly.h"
#include "model/mesh_model.h"
#include "painterly/edge_field.h"
#include "painterly/smoothing.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_batch.h"
#include "painterly/stroke_orientation.h"
#include "painterly_gl/reference_images.h"
#include "painterly_gl/stroke_projection.h"
#include "painterly_gl/stroke_submission.h"
#include "oracles/immediate_mesh.h"
#include "oracles/reference_frame.h"
#include "oracles/stroke_quads.h"
#include "oracles/window_orientation.h"
#include "software_gl/split_draw.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/stage_samples.h"

namespace {

// The painterly frame's mesh drawing, as the program draws it.
void split_drawer(MeshModel& mesh) { draw_after_clear(mesh); }

struct PainterlySamples {
    std::vector<double> capture, smooth, edges, order, orientation, strokes, attributes, frame;
};

// Milliseconds since the last call (or since construction).
struct Lap {
    BenchClock::time_point mark = BenchClock::now();
    double operator()() {
        const BenchClock::time_point now = BenchClock::now();
        const double ms = elapsed_ms(mark, now);
        mark = now;
        return ms;
    }
};

// The reference strokes' angles are taken inside each stroke's drawing; to
// tell them apart they are also computed alone, for the same strokes.
double reference_angles_ms(const StrokeOrder& order, const FrameImages& images) {
    const BenchClock::time_point start = BenchClock::now();
    float sum = 0.0f;
    for (const int32_t anchor : order.stroke_order) {
        int px, py;
        if (!stroke_pixel(order.window_x[anchor], order.window_y[anchor], images.width, images.height, &px, &py))
            continue;
        sum += stroke_angle_at(px, py, images.gradient_x.data(), images.gradient_y.data(), images.edge_mask.data(),
                               images.width, images.height);
    }
    // Kept, so that the loop is not optimised away.
    volatile float keep = sum;
    (void)keep;
    return elapsed_ms(start, BenchClock::now());
}

DrawingArea drawing_area() {
    DrawingArea area;
    get_viewport_area(&area.x, &area.y, &area.width, &area.height);
    return area;
}

// One frame made stage by stage, fast (as paint_frame makes it) or by
// reference (as paint_frame_reference does), in the program's drawing area
// and with its mesh drawing, into `samples`.  Draws into the back buffer
// and consumes the frame's random values.
void staged_frame(MeshModel& mesh, const StrokeControls& controls, bool reference, PainterlySamples& samples) {
    glFinish();
    Lap lap;
    FrameImages images;
    capture_reference_images(mesh, drawing_area(), split_drawer, images);
    glFinish();
    samples.capture.push_back(lap());
    smooth_color_image(images);
    samples.smooth.push_back(lap());

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OrientationField field;
    if (controls.orient) build_edge_field(images, controls.gradient_threshold);
    samples.edges.push_back(lap());
    if (controls.orient && !reference) build_orientation_field(images, field);
    double orientation_ms = lap();

    StrokeOrder order;
    const ProjectionState projection = read_projection_state();
    if (reference)
        order_strokes_by_exchange(mesh, projection, order);
    else if (images.width > 0 && images.height > 0)
        order_strokes(mesh, projection, order);
    samples.order.push_back(lap());
    bind_brush(app.brush_texture);

    if (reference) {
        const double angles_ms = controls.orient ? reference_angles_ms(order, images) : 0.0;
        lap();
        for (const int32_t anchor : order.stroke_order)
            draw_stroke(mesh, anchor, images, projection, controls, app.angle_x, app.angle_y, app.angle_z);
        glFinish();
        samples.strokes.push_back(lap() - angles_ms);
        orientation_ms += angles_ms;
    } else {
        const std::vector<PlannedStroke> planned = plan_strokes(order, images);
        const double plan_ms = lap();
        const std::vector<float> angles = planned_stroke_angles(controls.orient ? &field : nullptr, planned);
        orientation_ms += lap();
        StrokeFrameTransform transform;
        make_stroke_frame_transform(projection.modelview, app.angle_x, app.angle_y, app.angle_z, transform);
        std::vector<StrokeVertex> batch;
        build_stroke_batch(images, controls, mesh.extent(), mesh.anchors, transform, planned, angles.data(), batch);
        const double attributes_ms = plan_ms + lap();
        submit_stroke_batch(batch);
        glFinish();
        samples.attributes.push_back(attributes_ms);
        samples.strokes.push_back(attributes_ms + lap());
    }
    samples.orientation.push_back(orientation_ms);
    release_frame_images(images);
}

void whole_frame(MeshModel& mesh, const StrokeControls& controls, bool reference) {
    if (reference)
        paint_frame_reference(mesh, app.brush_texture, app.angle_x, app.angle_y, app.angle_z, controls, drawing_area(),
                              split_drawer);
    else
        render_painterly(mesh, app.brush_texture, app.angle_x, app.angle_y, app.angle_z);
}

// A staged frame for the stage samples, then a whole one at the same
// angles, swapped, for the frame sample; without `samples` one untimed
// whole frame.  The angles advance once, as in the frame loop.
void painterly_frame(MeshModel& mesh, bool reference, PainterlySamples* samples) {
    const StrokeControls controls = read_stroke_controls();
    if (samples) {
        const float saved_x = app.angle_x, saved_y = app.angle_y, saved_z = app.angle_z;
        begin_frame_transform(mesh);
        staged_frame(mesh, controls, reference, *samples);
        end_frame(false);
        app.angle_x = saved_x;
        app.angle_y = saved_y;
        app.angle_z = saved_z;
    }
    begin_frame_transform(mesh);
    glFinish();
    const BenchClock::time_point start = BenchClock::now();
    whole_frame(mesh, controls, reference);
    glFinish();
    const double frame_ms = elapsed_ms(start, BenchClock::now());
    end_frame(true);
    if (samples) samples->frame.push_back(frame_ms);
}

// Whether the last plain view the fast path drew was split into parts.
bool plain_view_split = false;

void draw_plain(MeshModel& mesh, bool reference) {
    glEnable(GL_LIGHTING);
    mesh.set_textured(true);
    if (reference)
        draw_immediate(mesh);
    else
        plain_view_split = draw_after_clear(mesh);
}

void plain_frame(MeshModel& mesh, bool reference, std::vector<double>* plain, std::vector<double>* frame) {
    glFinish();
    const BenchClock::time_point start = BenchClock::now();
    begin_frame_transform(mesh);
    const BenchClock::time_point drawing = BenchClock::now();
    draw_plain(mesh, reference);
    glFinish();
    const BenchClock::time_point done = BenchClock::now();
    end_frame(true);
    if (plain) plain->push_back(elapsed_ms(drawing, done));
    if (frame) frame->push_back(elapsed_ms(start, done));
}

// One picture of the fast and one of the reference path at the same angles
// (and, for strokes, the same random state); the number of pixels that
// differ, of `total`.
template <typename Draw>
size_t differing_pixels(const MeshModel& mesh, Draw draw, size_t* total) {
    const float saved_x = app.angle_x, saved_y = app.angle_y, saved_z = app.angle_z;
    std::vector<uint8_t> pictures[2];
    int width = 0, height = 0;
    for (int reference = 0; reference < 2; ++reference) {
        app.angle_x = saved_x;
        app.angle_y = saved_y;
        app.angle_z = saved_z;
        std::srand(12345);
        begin_frame_transform(mesh);
        draw(reference == 1);
        pictures[reference] = read_drawing_area(&width, &height);
        end_frame(false);
    }
    *total = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t differing = 0;
    for (size_t i = 0; i < *total; ++i)
        for (int k = 0; k < 4; ++k)
            if (pictures[0][4 * i + k] != pictures[1][4 * i + k]) {
                ++differing;
                break;
            }
    return differing;
}

bool check_plain_pixels(MeshModel& mesh) {
    size_t total = 0;
    const size_t differing = differing_pixels(mesh, [&mesh](bool reference) { draw_plain(mesh, reference); }, &total);
    if (differing == 0)
        std::printf("check_plain_pixels identical %zu\n", total);
    else
        std::printf("check_plain_pixels differ %zu of %zu\n", differing, total);
    return differing == 0;
}

void check_painterly_pixels(MeshModel& mesh) {
    size_t total = 0;
    const StrokeControls controls = read_stroke_controls();
    const size_t differing = differing_pixels(
        mesh, [&mesh, &controls](bool reference) { whole_frame(mesh, controls, reference); }, &total);
    const double share = total ? 100.0 * static_cast<double>(total - differing) / static_cast<double>(total) : 100.0;
    std::printf("check_painterly_pixels %.3f%% identical (%zu of %zu differ)\n", share, differing, total);
}

}  // namespace

bool time_frames(MeshModel& mesh, const BenchOptions& options) {
    if (options.frames <= 0) return true;
    bool same = true;
    if (options.plain) {
        plain_frame(mesh, options.reference, nullptr, nullptr);
        std::vector<double> plain, frame;
        for (int k = 0; k < options.frames; ++k) plain_frame(mesh, options.reference, &plain, &frame);
        print_stage("plain", plain);
        if (!options.reference)
            std::printf("# plain view drawn %s\n", plain_view_split ? "split across threads" : "in one pass");
        print_stage("frame", frame);
        if (options.check) same = check_plain_pixels(mesh);
    } else {
        painterly_frame(mesh, options.reference, nullptr);
        PainterlySamples s;
        for (int k = 0; k < options.frames; ++k) painterly_frame(mesh, options.reference, &s);
        print_stage("capture", s.capture);
        print_stage("smooth", s.smooth);
        print_stage("edges", s.edges);
        print_stage("order", s.order);
        print_stage("orientation", s.orientation);
        print_stage("strokes", s.strokes);
        if (!options.reference) print_stage("attributes", s.attributes);
        print_stage("frame", s.frame);
        if (options.check) check_painterly_pixels(mesh);
    }
    std::fflush(stdout);
    return same;
}

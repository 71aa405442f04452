// Frames timed as the frame loop draws them, each stage ending with glFinish
// so that GL work is counted where it is issued.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app_state.h"
#include "model/mesh_draw.h"
#include "model/mesh_model.h"
#include "model/split_draw.h"
#include "painterly/render_painterly.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_batch.h"
#include "painterly/stroke_orientation.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/stage_samples.h"

namespace {

void use_literal_frame_algorithms(bool literal) {
    painterly_options.literal_sort = literal;
    painterly_options.literal_orientation = literal;
    painterly_options.literal_submission = literal;
}

// The CPU share of the strokes stage, which PainterlyTimings counts together
// with the submission: every drawn stroke's attributes and the four corners
// of the batch (turned by the stroke's own angle when orientation is on),
// for the anchors and pictures of the current transform.  Draws into the
// back buffer and consumes two rand values per drawn stroke.
double stroke_cpu_ms(MeshModel& mesh) {
    FrameImages images;
    capture_reference_images(mesh, images);
    smooth_color_image(images);
    const StrokeControls controls = read_stroke_controls();
    const ProjectionState projection = read_projection_state();
    StrokeOrder order;
    order_strokes(mesh, projection, order);
    // Timed: choosing the drawn strokes with their random values, then the
    // batch; the angles in between are the orientation stage's.
    const BenchClock::time_point plan_start = BenchClock::now();
    const std::vector<PlannedStroke> planned = plan_strokes(order, images);
    const double plan_ms = elapsed_ms(plan_start, BenchClock::now());
    std::vector<int32_t> xs, ys;
    for (const PlannedStroke& p : planned) {
        xs.push_back(p.px);
        ys.push_back(p.py);
    }
    std::vector<float> angles(planned.size(), 0.0f);
    if (controls.orient) {
        build_edge_field(images, controls.gradient_threshold);
        OrientationField field;
        build_orientation_field(images, field);
        stroke_angles_fast(field, xs.data(), ys.data(), planned.size(), angles.data());
    }
    StrokeFrameTransform transform;
    make_stroke_frame_transform(projection.modelview, angle_x, angle_y, angle_z, transform);
    std::vector<StrokeVertex> batch;

    const BenchClock::time_point start = BenchClock::now();
    build_stroke_batch(images, controls, mesh.extent(), mesh.anchors, transform, planned, angles.data(), batch);
    const double ms = plan_ms + elapsed_ms(start, BenchClock::now());
    release_frame_images(images);
    return ms;
}

struct PainterlySamples {
    std::vector<double> capture, smooth, edges, order, orientation, strokes, attributes, frame;
};

void painterly_frame(MeshModel& mesh, PainterlySamples* samples) {
    begin_frame_transform();
    const double attributes_ms = samples ? stroke_cpu_ms(mesh) : 0.0;
    PainterlyTimings timings;
    painterly_timings = &timings;
    glFinish();
    const BenchClock::time_point start = BenchClock::now();
    render_painterly(mesh, brush_texture, angle_x, angle_y, angle_z);
    glFinish();
    const double frame_ms = elapsed_ms(start, BenchClock::now());
    painterly_timings = nullptr;
    end_frame(true);
    if (!samples) return;
    samples->capture.push_back(timings.capture_ms);
    samples->smooth.push_back(timings.smooth_ms);
    samples->edges.push_back(timings.edges_ms);
    samples->order.push_back(timings.order_ms);
    samples->orientation.push_back(timings.orientation_ms);
    samples->strokes.push_back(timings.strokes_ms);
    samples->attributes.push_back(attributes_ms);
    samples->frame.push_back(frame_ms);
}

void draw_plain(MeshModel& mesh, bool literal) {
    glEnable(GL_LIGHTING);
    mesh.set_textured(true);
    if (literal)
        draw_immediate(mesh);
    else
        draw_after_clear(mesh);
}

void plain_frame(MeshModel& mesh, bool literal, std::vector<double>* plain, std::vector<double>* frame) {
    glFinish();
    const BenchClock::time_point start = BenchClock::now();
    begin_frame_transform();
    const BenchClock::time_point drawing = BenchClock::now();
    draw_plain(mesh, literal);
    glFinish();
    const BenchClock::time_point done = BenchClock::now();
    end_frame(true);
    if (plain) plain->push_back(elapsed_ms(drawing, done));
    if (frame) frame->push_back(elapsed_ms(start, done));
}

// One picture of the fast and one of the literal path at the same angles
// (and, for strokes, the same random state); the number of pixels that
// differ, of `total`.
template <typename Draw>
size_t differing_pixels(Draw draw, size_t* total) {
    const float saved_x = angle_x, saved_y = angle_y, saved_z = angle_z;
    std::vector<uint8_t> pictures[2];
    int width = 0, height = 0;
    for (int literal = 0; literal < 2; ++literal) {
        angle_x = saved_x;
        angle_y = saved_y;
        angle_z = saved_z;
        std::srand(12345);
        begin_frame_transform();
        draw(literal == 1);
        pictures[literal] = read_drawing_area(&width, &height);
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
    const size_t differing = differing_pixels([&mesh](bool literal) { draw_plain(mesh, literal); }, &total);
    if (differing == 0)
        std::printf("check_plain_pixels identical %zu\n", total);
    else
        std::printf("check_plain_pixels differ %zu of %zu\n", differing, total);
    return differing == 0;
}

void check_painterly_pixels(MeshModel& mesh, bool literal_run) {
    size_t total = 0;
    const size_t differing = differing_pixels(
        [&mesh](bool literal) {
            use_literal_frame_algorithms(literal);
            render_painterly(mesh, brush_texture, angle_x, angle_y, angle_z);
        },
        &total);
    use_literal_frame_algorithms(literal_run);
    const double share = total ? 100.0 * static_cast<double>(total - differing) / static_cast<double>(total) : 100.0;
    std::printf("check_painterly_pixels %.3f%% identical (%zu of %zu differ)\n", share, differing, total);
}

}  // namespace

bool time_frames(MeshModel& mesh, const BenchOptions& options) {
    if (options.frames <= 0) return true;
    use_literal_frame_algorithms(options.literal);
    bool same = true;
    if (options.plain) {
        plain_frame(mesh, options.literal, nullptr, nullptr);
        std::vector<double> plain, frame;
        for (int k = 0; k < options.frames; ++k) plain_frame(mesh, options.literal, &plain, &frame);
        print_stage("plain", plain);
        if (!options.literal)
            std::printf("# plain view drawn %s\n", last_draw_was_split() ? "split across threads" : "in one pass");
        print_stage("frame", frame);
        if (options.check) same = check_plain_pixels(mesh);
    } else {
        painterly_frame(mesh, nullptr);
        PainterlySamples s;
        for (int k = 0; k < options.frames; ++k) painterly_frame(mesh, &s);
        print_stage("capture", s.capture);
        print_stage("smooth", s.smooth);
        print_stage("edges", s.edges);
        print_stage("order", s.order);
        print_stage("orientation", s.orientation);
        print_stage("strokes", s.strokes);
        print_stage("attributes", s.attributes);
        print_stage("frame", s.frame);
        if (options.check) check_painterly_pixels(mesh, options.literal);
    }
    std::fflush(stdout);
    return same;
}

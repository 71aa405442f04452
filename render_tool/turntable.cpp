#include "render_tool/turntable.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gl_state/fixed_gl_state.h"
#include "base/report.h"
#include "base/signals.h"
#include "render_tool/frame_output.h"
#include "render_tool/frame_range.h"
#include "render_tool/job_memory.h"
#include "render_tool/offscreen_context.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "model/up_axis.h"
#include "painterly_gl/brush_texture.h"
#include "painterly_gl/paint_frame.h"
#include "software_gl/software_gl.h"
#include "software_gl/split_draw.h"

namespace {

using Clock = std::chrono::steady_clock;

bool overlaps_frames(FrameOverlap overlap) {
    switch (overlap) {
        case FrameOverlap::off:
            return false;
        case FrameOverlap::on:
            return true;
        case FrameOverlap::by_cores:
            break;
    }
    return overlap_frames(usable_cores(), is_software_rasteriser(current_gl_renderer()));
}

TurntableResult failure(int status, const std::string& error) {
    TurntableResult r;
    r.status = status;
    r.error = error;
    return r;
}

// Reads the OBJ file at `path` into `model` as the window's "Load OBJ Model"
// does, with the folder that holds it as the folder its material library
// and texture are looked up in.  What the loader finds wrong with the file
// is shown (its counts are the window's business).  Unlike the window, a
// file that cannot be opened, or is too large to load (the record is then
// empty), is an error line returned here, not the end of the process.
std::string load_model(const std::string& path, MeshModel& model) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> report;
    if (!model.read_obj_file(folder.c_str(), name.c_str(), report)) return "cannot open the model " + path;
    for (const std::string& line : report) {
        // Only the model's own line ends the run; a material library too
        // large to load leaves the model without its materials, as in the
        // window.
        if (line.rfind("Model ", 0) == 0 && line.find(" is too large to load.") != std::string::npos)
            return "the model " + path + " is too large to load";
        if (line.rfind("Found ", 0) == 0 || line.rfind("File length: ", 0) == 0) continue;
        // Said by the error line of the empty picture.
        if (model.face_count == 0 && line.find(" has no faces.") != std::string::npos) continue;
        report_error_line("brushlume-render: %s", line.c_str());
    }
    return std::string();
}


DrawingArea drawing_area(const RenderOptions& options) {
    DrawingArea area;
    area.width = options.width;
    area.height = options.height;
    return area;
}

// The view and the model's pose of a frame, left pushed.
void set_frame_view(const MeshModel& model, const RenderOptions& options, float translate_z, const float angles[3]) {
    set_view_projection(options.width, options.height, translate_z, model.box.radius);
    push_model_transform(translate_z, angles[0], angles[1], angles[2], model.box.centre, options.pan[0],
                         options.pan[1]);
}

// The start of a frame as on_display draws it once the angles are advanced:
// the clear, the view and the model's pose, left pushed.
void begin_frame(const MeshModel& model, const RenderOptions& options, float translate_z, const float angles[3]) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_frame_view(model, options, translate_z, angles);
}

// The frames before the range, replayed: the pose and the generator as the
// whole run leaves them at the range's first frame.
void skip_to_first_frame(MeshModel& model, const RenderOptions& options, float translate_z, float angles[3]) {
    replay_frames_before(model, options,
                         [&](const float pose[3]) { set_frame_view(model, options, translate_z, pose); }, angles);
}

void draw_plain_frame(MeshModel& model, const RenderOptions& options, float translate_z, const float angles[3]) {
    begin_frame(model, options, translate_z, angles);
    glEnable(GL_LIGHTING);
    model.set_textured(true);
    draw_after_clear(model);
    glPopMatrix();
}

// A painterly frame, all of it in the current surface as on_display draws it.
void draw_painterly_frame(MeshModel& model, unsigned brush, const RenderOptions& options, float translate_z,
                          const StyleSettings& style, const float angles[3], StrokePainter& painter) {
    begin_frame(model, options, translate_z, angles);
    paint_frame(model, brush, angles[0], angles[1], angles[2], style, drawing_area(options),
                [](MeshModel& m) { draw_after_clear(m); }, &painter);
    glPopMatrix();
}

// A painterly frame's reference pictures, drawn into the current surface.
void capture_painterly(MeshModel& model, const RenderOptions& options, float translate_z, const StyleSettings& style,
                       const float angles[3], FrameCapture& capture) {
    begin_frame(model, options, translate_z, angles);
    capture_frame(model, drawing_area(options), [](MeshModel& m) { draw_after_clear(m); }, style, capture);
    glPopMatrix();
}

// The strokes of a planned frame, drawn onto a cleared canvas and started
// on their way.  The viewport and projection are the context's, which every
// capture sets alike.
void draw_painterly(unsigned brush, const PaintPlan& plan, StrokePainter& painter) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_frame_strokes(brush, plan, &painter);
    glFlush();
}

TurntableResult render_frames(const OffscreenContext& context, const RenderOptions& options,
                              const TurntableProgress& progress) {
    // The window's start-up: the image library set up for OpenGL (which
    // changes GL state of its own, the pack alignment among it), then the
    // clear, the view and the fixed state.
    ilInit();
    iluInit();
    ilutRenderer(ILUT_OPENGL);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_view_projection(options.width, options.height);
    set_fixed_gl_state();

    // Textures die with the context; the model's with the record.
    unsigned brush = 0;
    if (!options.brush_path.empty()) {
        brush = load_image_texture(options.brush_path);
        if (brush == 0) return failure(exit_brush_failed, "cannot load the brush image " + options.brush_path);
    } else {
        brush = make_brush_texture(options.style.brush);  // 0 for "image" without a file: plain squares
    }
    auto model = std::make_unique<MeshModel>();
    const std::string model_error = load_model(options.model_path, *model);
    if (!model_error.empty()) return failure(exit_model_failed, model_error);
    if (model->face_count == 0)
        return failure(exit_empty_picture, "the model " + options.model_path + " has no faces: nothing to paint");
    const std::string translate_error = check_translate(options, model->extent());
    if (!translate_error.empty()) return failure(exit_usage, translate_error);
    const float translate_z = translate_for(options, model->extent());
    // The first values of the generator go to the seeding, as after a load
    // in the window.
    model->seed_strokes(options.style.strokes);
    // After the seeding, as the window turns a model at the frame after its
    // load: the anchors turn with it.
    set_z_up(*model, options.z_up);

    let_file_size_limit_fail_writes();
    // The end signals are caught for as long as frames are written.
    const EndSignalsCaught caught;
    StrokePainter painter;
    painter.painter = options.painter == PainterOption::cpu ? Painter::cpu
                      : options.painter == PainterOption::gl ? Painter::gl
                      : cpu_painter_by_default(current_gl_renderer()) ? Painter::cpu
                                                                      : Painter::gl;
    FrameOutput output;
    open_frame_output(options, output);
    TurntableResult result;
    const StyleSettings& style = options.style;
    float angles[3] = {options.angles[0], options.angles[1], options.angles[2]};
    skip_to_first_frame(*model, options, translate_z, angles);
    // With the frames overlapped, a painterly frame k + 1 is planned (on the
    // CPU) while the GL draws the strokes of frame k; its reference pictures
    // are drawn before those strokes, into the second surface.  The GL sees
    // the same calls with the same state as in the window; only the canvas
    // between them differs, and it is cleared before each frame's strokes.
    const bool overlap = options.painterly && overlaps_frames(options.overlap);
    FrameCapture capture;
    PaintPlan batch, next_batch;
    const auto capture_into = [&](void* surface, const float pose[3]) {
        if (!use_offscreen_surface(context, surface)) return false;
        capture_painterly(*model, options, translate_z, style, pose, capture);
        return true;
    };
    // The movie keeps every frame written before.
    const auto surface_lost = [&output]() {
        std::string ignored;
        finish_frame_output(output, ignored);
        return failure(exit_no_gl, "the offscreen GL surface could not be made current");
    };
    if (overlap) {
        if (!capture_into(context.reference_surface, angles)) return surface_lost();
        plan_frame_strokes(*model, angles[0], angles[1], angles[2], style, capture, batch);
    }
    const int range_frames = frames_in_range(options);
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < range_frames; ++k) {
        // Between two frames: the one before is with the writer, which
        // finishes it.
        if ((result.stopped_by = take_end_signal()) != 0) break;
        // As the frame loop advances them, one 32-bit sum per frame.
        float next_angles[3] = {angles[0], angles[1], angles[2]};
        advance_pose(next_angles, options.speed);
        const bool has_next = k + 1 < range_frames;
        if (overlap) {
            if ((has_next && !capture_into(context.reference_surface, next_angles)) ||
                !use_offscreen_surface(context, context.surface))
                return surface_lost();
            draw_painterly(brush, batch, painter);
            if (has_next) {
                plan_frame_strokes(*model, next_angles[0], next_angles[1], next_angles[2], style, capture,
                                   next_batch);
                std::swap(batch, next_batch);
            }
        } else if (options.painterly) {
            draw_painterly_frame(*model, brush, options, translate_z, style, angles, painter);
        } else {
            draw_plain_frame(*model, options, translate_z, angles);
        }
        std::string error;
        if (!write_frame(output, error)) {
            // The movie keeps every frame written before.
            finish_frame_output(output, error);
            return failure(exit_output_failed, error);
        }
        if (progress)
            progress(k + 1, range_frames, std::chrono::duration<double>(Clock::now() - start).count());
        for (int axis = 0; axis < 3; ++axis) angles[axis] = next_angles[axis];
    }
    std::string error;
    if (!finish_frame_output(output, error)) return failure(exit_output_failed, error);
    if (result.stopped_by == 0) result.stopped_by = take_end_signal();
    result.frames_written = output.frames_written;
    result.frame_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (result.stopped_by == 0 && !output.drawn)
        return failure(exit_empty_picture, "every frame is black: nothing of the model " + options.model_path +
                                               " was drawn (the " + std::to_string(output.frames_written) +
                                               " frames are written)");
    return result;
}

}  // namespace

TurntableResult render_turntable(const RenderOptions& options, const TurntableProgress& progress) {
    const std::string too_large = check_job_memory(options, available_memory_bytes());
    if (!too_large.empty()) return failure(exit_usage, too_large);
    OffscreenContext context;
    std::string error;
    if (!open_offscreen_context(options.width, options.height, context, error))
        return failure(exit_no_gl, "no offscreen GL context: " + error);
    const TurntableResult result = render_frames(context, options, progress);
    close_offscreen_context(context);
    return result;
}

// GL's stroke painter against the CPU painter (cpu_paint/), side by side in
// one run: both draw the same batches in turn, in an offscreen surface set up
// as brushlume-render sets up its own, so that a change in the machine's
// load weighs on both alike.
#define GL_GLEXT_PROTOTYPES
#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_state/fixed_gl_state.h"
#include "base/parallel_for.h"
#include "render_tool/offscreen_context.h"
#include "cpu_paint/span_kernel.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "painterly/style_strokes.h"
#include "painterly_gl/brush_texture.h"
#include "painterly_gl/paint_frame.h"
#include "software_gl/split_draw.h"
#include "style/named_styles.h"
#include "control_limits/control_limits.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/resident_memory.h"
#include "tools/bench/stage_samples.h"

namespace {

// `style` has a default, so the two ball cases can leave it out. The styled case gives 0 strokes
// because open_scene then seeds the number in the style's own settings.
struct PainterCase {
    const char* name;  // prefix of the stage lines
    int strokes;       // for a style: its own
    int width, height;
    const char* style = nullptr;  // a named style's key; null: the program's own look
};

// The two sizes: the program's stroke cap in its initial drawing
// area, and five times the cap in a full-HD frame; and a painting style's
// frame (layers, canvas, relief) in the initial drawing area.
const PainterCase painter_cases[] = {{"ball_20000_500x600", 20000, 500, 600},
                                     {"ball_100000_1920x1080", 100000, 1920, 1080},
                                     {"impressionist_500x600", 0, 500, 600, "impressionist"}};

// The style a case paints.
StyleSettings case_style(const PainterCase& c, const StrokeControls& controls) {
    // A case without a key and a key that finds nothing both end in the program's own look, the
    // only one of the two that uses `controls`.
    const NamedStyle* named = c.style ? find_named_style(c.style) : nullptr;
    return named ? named->settings : own_look_style(controls);
}

// What brushlume-render sets up before its frames, in the current context.
void set_up_gl(int width, int height) {
    // Everything here acts on the current context, so open_scene calls it only after the offscreen
    // context is open, and again for each case's new context.
    ilInit();
    iluInit();
    ilutRenderer(ILUT_OPENGL);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A first projection from the size alone, as no model is loaded yet. begin_frame sets it again
    // for each frame with the model's distance and radius.
    set_view_projection(width, height);
    set_fixed_gl_state();
}

std::unique_ptr<MeshModel> load_model(const std::string& path) {
    namespace fs = std::filesystem;
    // Made absolute so that a bare file name still has a parent folder to hand to the reader:
    // "ball.obj" alone has an empty parent path.
    const fs::path p = fs::absolute(path);
    auto model = std::make_unique<MeshModel>();
    // The reader's report lines are collected here and dropped, which keeps them out of the
    // benchmark's output.
    std::vector<std::string> report;
    if (!model->read_obj_file(p.parent_path().c_str(), p.filename().c_str(), report)) return nullptr;
    return model;
}

// What one case draws, filled in by open_scene. The angles start at zero and grow with each
// begin_frame, so two runs with the same number of frames go through the same poses.
struct Scene {
    std::unique_ptr<MeshModel> model;
    unsigned brush = 0;
    float translate_z = 0.0f;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    int width = 0, height = 0;
};

// The next pose, as the frame loop turns the model at the panel's initial
// speeds, with the view and transform of a frame pushed.
void begin_frame(Scene& s) {
    // Each call moves the model one step on, whoever asks for it. time_case calls this three times
    // a round, once for the shared fill batch and once for each painter's whole frame, so the
    // whole frames compared are of neighbouring poses. The caller must match each call with one
    // glPopMatrix, or the matrix stack grows with the frames.
    s.angles[0] += rotation_speed_x_limits.initial;
    s.angles[1] += rotation_speed_y_limits.initial;
    s.angles[2] += rotation_speed_z_limits.initial;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_view_projection(s.width, s.height, s.translate_z, s.model->box.radius);
    push_model_transform(s.translate_z, s.angles[0], s.angles[1], s.angles[2], s.model->box.centre);
}

// The plain function that capture_frame and paint_frame take as their way to draw the model.
void mesh_drawer(MeshModel& m) { draw_after_clear(m); }

// One frame's batch, its strokes then drawn by each painter into the
// cleared surface and timed to the end of the GL's work.
double timed_fill(Scene& s, const PaintPlan& plan, StrokePainter& painter) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Waits for the clear and any earlier work, which would otherwise be counted in this painter's
    // time. The second glFinish is needed because GL calls can return before the drawing is done.
    glFinish();
    const BenchClock::time_point start = BenchClock::now();
    draw_frame_strokes(s.brush, plan, &painter);
    glFinish();
    return elapsed_ms(start, BenchClock::now());
}

std::vector<uint8_t> read_picture(int width, int height) {
    // Three bytes a pixel, with the product widened to size_t from its first factor: 1920 x 1080
    // takes 6220800 bytes.
    std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
    begin_pixel_transfer(1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    end_pixel_transfer();
    return rgb;
}

// Slot d counts the bytes that differ by d levels, so 250 against 253 adds one to slot 3. Resizing
// to 256 keeps counts already there, which lets time_case add up all its frames in one histogram.
// If the lengths differ, the tail of the longer picture is not counted.
void add_differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::vector<size_t>& histogram) {
    histogram.resize(256);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) ++histogram[static_cast<size_t>(std::abs(a[i] - b[i]))];
}

void print_histogram(const std::string& name, const std::vector<size_t>& histogram) {
    size_t total = 0;
    for (size_t n : histogram) total += n;
    std::printf("check_%s_histogram", name.c_str());
    // Differences that never occur are left out, so two equal pictures print the single pair for
    // level 0.
    for (size_t d = 0; d < histogram.size(); ++d)
        if (histogram[d]) std::printf(" %zu:%zu", d, histogram[d]);
    std::printf(" (levels:bytes of %zu)\n", total);
}

// The CPU painter's parts on the last frame's batch: painting alone (no
// upload) under a few settings, and the upload alone.
void time_cpu_parts(const Scene& s, const std::vector<StrokeVertex>& batch, const std::string& name, bool check) {
    // Projection and viewport are read back from GL, so this has to run while the context is open
    // and still has the last frame's projection set.
    double projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The brush is read back and its tables made once, outside the timed part, and all the
    // variants share them.
    BrushTexels texels;
    read_texture_texels(s.brush, texels);
    const BrushTables brush = make_brush_tables(texels);
    struct Variant {
        const char* name;
        int tile_side;
        bool one_thread;
        SpanPath path;
        bool front_to_back;
    };
    // "tiles64" is the base and each other row changes one setting of it: the order, the tile
    // side, the span path or the threads. The order of the rows matters too, because the picture
    // left by the last one is used below.
    const Variant variants[] = {{"front_to_back", 64, false, SpanPath::simd, true},
                                {"tiles64", 64, false, SpanPath::simd, false},
                                {"tiles32", 32, false, SpanPath::simd, false},
                                {"tiles48", 48, false, SpanPath::simd, false},
                                {"plain_kernel", 64, false, SpanPath::scalar, false},
                                {"one_thread", 64, true, SpanPath::simd, false}};
    PaintWork work;
    StrokePicture picture, front;
    for (const Variant& v : variants) {
        PaintSettings settings;
        settings.tile_side = v.tile_side;
        settings.one_thread = v.one_thread;
        settings.path = v.path;
        settings.front_to_back = v.front_to_back;
        std::vector<double> ms;
        // The single-threaded variant is painted once and the others five times, so its stage line
        // rests on one sample.
        for (int k = 0; k < (v.one_thread ? 1 : 5); ++k) {
            // Cleared before the clock starts, so that each repeat paints onto an empty picture
            // and the clearing is not timed.
            clear_stroke_picture(viewport[2], viewport[3], picture);
            const BenchClock::time_point start = BenchClock::now();
            paint_stroke_batch(batch.data(), batch.size(), projection, viewport, &brush, settings, work, picture);
            ms.push_back(elapsed_ms(start, BenchClock::now()));
        }
        print_stage(name + "_cpu_paint_" + v.name, ms);
        // Copied because the next variant paints over `picture`.
        if (v.front_to_back) front = picture;
    }
    if (check) {
        std::vector<size_t> histogram;
        // `picture` now holds the one-thread variant, painted back to front. One byte in four is
        // alpha and falls in slot 0, so those are taken off again: at 500 x 600, 300000 of 1200000
        // bytes go and 900000 colour bytes remain.
        add_differences(front.rgba, picture.rgba, histogram);
        // Alpha is the canvas's in both.
        histogram[0] -= picture.rgba.size() / 4;
        print_histogram(name + "_front_to_back_against_back_to_front", histogram);
    }
    std::vector<double> upload;
    // Uploads the same finished picture five times, with no painting between, so the samples hold
    // the transfer and drawing alone.
    for (int k = 0; k < 5; ++k) {
        glFinish();
        const BenchClock::time_point start = BenchClock::now();
        draw_stroke_picture(picture, viewport);
        glFinish();
        upload.push_back(elapsed_ms(start, BenchClock::now()));
    }
    set_fixed_gl_state();
    print_stage(name + "_cpu_upload", upload);
}

bool open_scene(const BenchOptions& options, const PainterCase& c, OffscreenContext& context, Scene& s) {
    std::string error;
    // The context comes first because the GL set-up and the brush texture below need one that is
    // current. On failure the context is left for the caller to deal with.
    if (!open_offscreen_context(c.width, c.height, context, error)) {
        std::fprintf(stderr, "brushlume-bench: %s\n", error.c_str());
        return false;
    }
    set_up_gl(c.width, c.height);
    namespace fs = std::filesystem;
    // Without a brush option the brush is brush1.tga beside the model. A named style makes its own
    // brush instead and leaves this path unused, except in the error message.
    const std::string brush = options.brush_path.empty()
                                  ? (fs::absolute(options.model_path).parent_path() / "brush1.tga").string()
                                  : options.brush_path;
    const NamedStyle* named = c.style ? find_named_style(c.style) : nullptr;
    s.brush = named ? make_brush_texture(named->settings.brush) : load_image_texture(brush);
    s.model = load_model(options.model_path);
    // Texture name 0 is GL's "no texture", taken here as a brush that could not be made.
    if (!s.model || s.brush == 0) {
        std::fprintf(stderr, "brushlume-bench: cannot load %s or %s\n", options.model_path.c_str(), brush.c_str());
        return false;
    }
    // Restarts std::rand at the same point for each case, so that what draws on it while seeding
    // does not depend on the cases run before.
    std::srand(1);
    s.model->seed_strokes(named ? named->settings.strokes : c.strokes);
    // The distance grows with the model's extent, so the view suits models of different sizes. It
    // needs the loaded model, hence its place after the check.
    s.translate_z = translate_z_per_extent.initial * s.model->extent();
    s.width = c.width;
    s.height = c.height;
    return true;
}

// A negative option means "not given" and takes the panel's initial value. Zero is a real setting:
// a jitter of 0 stays 0.
StrokeControls initial_controls(const BenchOptions& options) {
    StrokeControls controls;
    controls.orient = options.orient;
    controls.gradient_threshold = options.threshold >= 0.0f ? options.threshold : gradient_threshold_limits.initial;
    controls.jitter = options.jitter >= 0.0f ? options.jitter : xy_jitter_limits.initial;
    controls.base_size = options.size >= 0.0f ? options.size : base_stroke_size_limits.initial;
    controls.growth = options.growth >= 0.0f ? options.growth : stroke_growth_limits.initial;
    return controls;
}

void time_case(const BenchOptions& options, const PainterCase& c) {
    OffscreenContext context;
    Scene s;
    // A case that cannot be opened has already printed its reason, and the remaining cases still
    // run.
    if (!open_scene(options, c, context, s)) {
        close_offscreen_context(context);
        return;
    }
    const StyleSettings style = case_style(c, initial_controls(options));
    StrokePainter painters[2];
    // Index 0 is GL and 1 the CPU in each pair below: painters, fill, frame and pictures.
    painters[0].painter = Painter::gl;
    painters[1].painter = Painter::cpu;
    std::vector<double> fill[2], frame[2];
    std::vector<size_t> histogram;
    PaintPlan plan;
    size_t strokes_drawn = 0;
    const int frames = std::max(options.frames, 1);
    // One untimed frame of each first; then the painters take turns, the
    // one that starts changing from frame to frame.
    for (int k = -1; k < frames; ++k) {
        FrameCapture capture;
        begin_frame(s);
        // Captured and planned once a round, outside the timing, so both fills draw exactly the
        // same batch.
        capture_frame(*s.model, DrawingArea{0, 0, s.width, s.height}, mesh_drawer, style, capture);
        strokes_drawn = static_cast<size_t>(
            plan_frame_strokes(*s.model, s.angles[0], s.angles[1], s.angles[2], style, capture, plan));
        std::vector<uint8_t> pictures[2];
        for (int turn = 0; turn < 2; ++turn) {
            // The low bit picks the painter: the untimed round k = -1 starts with 1 (CPU), k = 0
            // with 0 (GL), k = 1 with the CPU again. Neither painter then always gains or loses by
            // going first.
            const int p = (k + turn) & 1;
            const double ms = timed_fill(s, plan, painters[p]);
            if (k >= 0) fill[p].push_back(ms);
            // Read before the next turn, whose fill clears the surface, and after the clock has
            // stopped.
            if (options.check && k >= 0) pictures[p] = read_picture(s.width, s.height);
        }
        if (options.check && k >= 0) add_differences(pictures[0], pictures[1], histogram);
        // Ends the fill pose, as the whole frames below each push a transform of their own.
        glPopMatrix();
        for (int turn = 0; turn < 2; ++turn) {
            const int p = (k + turn) & 1;
            begin_frame(s);
            // The pose and clear of begin_frame are finished before the clock starts. The sample
            // then covers all of paint_frame, where the fill above timed only the strokes.
            glFinish();
            const BenchClock::time_point start = BenchClock::now();
            paint_frame(*s.model, s.brush, s.angles[0], s.angles[1], s.angles[2], style,
                        DrawingArea{0, 0, s.width, s.height}, mesh_drawer, &painters[p]);
            glFinish();
            if (k >= 0) frame[p].push_back(elapsed_ms(start, BenchClock::now()));
            glPopMatrix();
        }
    }
    const std::string name = c.name;
    // `plan` still holds the last frame's batch. Only the program's own look is taken apart, by
    // its first layer; at() throws if the plan has no layer.
    if (!c.style) time_cpu_parts(s, plan.layers.at(0).vertices, name, options.check);
    std::printf("# %s: %zu strokes drawn a frame, %d frames a painter, CPU painter %s on %zu threads\n", c.name,
                strokes_drawn, frames, simd_target_name(), kept_thread_count() + 1);
    print_stage(name + "_fill_gl", fill[0]);
    print_stage(name + "_fill_cpu", fill[1]);
    print_stage(name + "_frame_gl", frame[0]);
    print_stage(name + "_frame_cpu", frame[1]);
    // CPU time over GL time, so a value below 1 means the CPU painter was faster: medians of 6 ms
    // and 8 ms print 0.750.
    std::printf("%s_fill_ratio %.3f\n", c.name, median_ms(fill[1]) / median_ms(fill[0]));
    std::printf("%s_frame_ratio %.3f\n", c.name, median_ms(frame[1]) / median_ms(frame[0]));
    if (options.check) print_histogram(name + "_cpu_against_gl", histogram);
    std::fflush(stdout);
    close_offscreen_context(context);
}

}  // namespace

bool time_painters(const BenchOptions& options) {
    for (const PainterCase& c : painter_cases) time_case(options, c);
    return true;
}

// Runs one painter only, because the peak belongs to the whole process and could not be divided
// between two. Any value other than "cpu" selects GL.
int run_painter_memory(const BenchOptions& options) {
    const Painter painter = options.painter_memory == "cpu" ? Painter::cpu : Painter::gl;
    for (const PainterCase& c : painter_cases) {
        // Read before the context exists, so the difference from the later figure includes the
        // context, model and brush as well as the painter. From the second case on it also holds
        // whatever the process kept from earlier ones.
        const long before_kb = resident_kb();
        OffscreenContext context;
        Scene s;
        if (!open_scene(options, c, context, s)) return 1;
        StrokePainter p;
        p.painter = painter;
        const StyleSettings style = case_style(c, initial_controls(options));
        // At least one frame is painted even if the option is 0, otherwise the figure would not
        // include the painter's work.
        for (int k = 0; k < std::max(options.frames, 1); ++k) {
            begin_frame(s);
            paint_frame(*s.model, s.brush, s.angles[0], s.angles[1], s.angles[2], style,
                        DrawingArea{0, 0, s.width, s.height}, mesh_drawer, &p);
            glFinish();
            glPopMatrix();
        }
        // Read while the context, scene and painter are all still alive, so that their memory is
        // counted.
        std::printf("%s_%s_rss_kb %ld (before the context %ld)\n", c.name, options.painter_memory.c_str(),
                    resident_kb(), before_kb);
        close_offscreen_context(context);
    }
    // Printed once after the loop, so it is the highest point over all the cases together.
    std::printf("%s_rss_peak_kb %ld\n", options.painter_memory.c_str(), peak_resident_kb());
    return 0;
}

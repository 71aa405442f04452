// The same pictures: frames written by the real brushlume-render (run with
// no display, in an EGL pbuffer) equal byte for byte what the program's own
// window shows at the same angles, controls, drawing-area size and random
// state.  The window is the program's, opened by its start-up and driven
// through its control actions and frame loop; it needs the test command's
// X display.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app_state/app_state.h"
#include "control_limits/control_limits.h"
#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "app/render_painterly.h"
#include "app/startup.h"
#include "model/pixel_transfer.h"
#include "render_tool/frame_output.h"
#include "model/mesh_model.h"
#include "tests/support/png_pictures.h"
#include "tools/exported_models.h"
#include "app_state/style_controls.h"
#include "style/named_styles.h"

extern char** environ;

namespace {

// What the main window showed at its last swap, and the size to read.
std::vector<uint8_t> last_shown;
int shown_width = 0, shown_height = 0;

}  // namespace

// The frame loop's swap, taken over in this test program: the finished
// picture is read from the back buffer first, exactly as the window then
// shows it (after a swap the back buffer's content is undefined).
extern "C" void glutSwapBuffers() {
    if (glutGetWindow() == app.main_window && shown_width > 0) read_back_rgb(shown_width, shown_height, 1, last_shown);
    static const auto swap = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    swap();
}

namespace {

std::string assets() { return BRUSHLUME_ASSETS_DIR; }

// Runs brushlume-render with `args`, DISPLAY removed from its environment;
// its exit status.
int run_render(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    std::vector<char*> argv, envp;
    const std::string program = BRUSHLUME_RENDER_PROGRAM;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A PNG file's pixels as red, green, blue bytes, bottom row first; empty
// unless it is width x height.
std::vector<uint8_t> decode_png(const std::string& path, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = decode_png_file(path, 3, &w, &h);
    return w == width && h == height ? rgb : std::vector<uint8_t>();
}

struct MatchCase {
    const char* name;
    int width, height;
    bool painterly, orient, brush;
    int strokes;
    float jitter, growth;
    float angles[3];
    float speed[3];
    float pan[2] = {0.0f, 0.0f};  // --pan; the middle button's shift in the window
    bool z_up = false;            // --z-up; "Z Up"
    // A named style, its brush and stroke rows in place of those above.
    const char* style = nullptr;
    // The kiosk a modelling tool exported, instead of the sample ball.
    bool kiosk = false;
};

// Named in test output by its name rather than its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

// A case with the painter of both the batch and the window.
using MatchParam = std::tuple<MatchCase, Painter>;

std::string text_of(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

size_t differing_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class WindowMatch : public ::testing::TestWithParam<MatchParam> {
protected:
    static void SetUpTestSuite() {
        char name[] = "batch_window_tests";
        char* argv[] = {name, nullptr};
        open_main_window(1, argv);
    }
    void SetUp() override {
        char dir[] = "/tmp/brushlume-match-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        out_dir = dir;
        ASSERT_EQ(chdir(assets().c_str()), 0);
    }
    void TearDown() override {
        std::filesystem::remove_all(out_dir);
        set_window_painter(Painter::gl);
    }

    // The window at a drawing area of width x height, its main window current
    // again after the events of the resize (the panel's redraw leaves its own
    // subwindow current, and GLUT makes the main one current for the actions
    // and frames that follow).  A few frames with no model follow: the
    // renderer takes the window's new size at a swap, and until then draws
    // into buffers of the old one, whose height moves edge pixels.
    void size_window(int width, int height) {
        glutSetWindow(app.main_window);
        glutReshapeWindow(width + app.panel->width, height);
        for (int i = 0; i < 200 && (app.panel->window_width != width + app.panel->width || app.panel->window_height != height);
             ++i) {
            glutMainLoopEvent();
            usleep(5000);
        }
        glutMainLoopEvent();
        glutSetWindow(app.main_window);
        int x, y, w, h;
        get_viewport_area(&x, &y, &w, &h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        ASSERT_EQ(app.model, nullptr);
        for (int i = 0; i < 3; ++i) {
            glutSetWindow(app.main_window);
            on_display();
            glutMainLoopEvent();
        }
        glutSetWindow(app.main_window);
    }

    std::string out_dir;
};

TEST_P(WindowMatch, FramesOfTheBatchAreTheWindowsPictures) {
    const MatchCase& c = std::get<0>(GetParam());
    const Painter painter = std::get<1>(GetParam());
    const std::string brush = assets() + "/brush1.tga";
    // The window looks the model up in the working folder.
    const std::string folder = c.kiosk ? out_dir : assets();
    const std::string model_name = c.kiosk ? "kiosk_mm.obj" : "beachball.obj";
    if (c.kiosk) {
        ASSERT_EQ(write_generated_files(out_dir, exported_models()), "");
    }
    std::vector<std::string> args = {folder + "/" + model_name, "--frames", "3", "--frame-size",
                                     std::to_string(c.width), std::to_string(c.height), "--angles",
                                     text_of(c.angles[0]), text_of(c.angles[1]), text_of(c.angles[2]), "--speed",
                                     text_of(c.speed[0]), text_of(c.speed[1]), text_of(c.speed[2]), "--quiet", "-o",
                                     out_dir + "/f%d.png"};
    args.insert(args.end(), {"--painter", painter == Painter::cpu ? "cpu" : "gl"});
    if (c.painterly) args.push_back("--painterly");
    // A named style brings its own stroke rows and brush.
    const NamedStyle* named = c.style ? find_named_style(c.style) : nullptr;
    if (named) {
        args.insert(args.end(), {"--style", c.style});
    } else {
        args.insert(args.end(), {"--strokes", std::to_string(c.strokes), "--jitter", text_of(c.jitter), "--growth",
                                 text_of(c.growth)});
        if (c.orient) args.push_back("--orient");
        if (c.brush) args.insert(args.end(), {"--brush", brush});
    }
    if (c.pan[0] != 0.0f || c.pan[1] != 0.0f) args.insert(args.end(), {"--pan", text_of(c.pan[0]), text_of(c.pan[1])});
    if (c.z_up) args.push_back("--z-up");
    ASSERT_EQ(run_render(args), 0);

    // The window, from the state a new process starts in: the panel at its
    // initial values, the generator as never seeded (seed 1), nothing loaded.
    delete app.model;
    app.model = nullptr;
    size_window(c.width, c.height);
    set_window_painter(painter);
    app.panel->controls.clear();
    app.controls = build_panel_controls(*app.panel, on_control, quit_program);
    std::srand(1);
    set_text(app.controls.brush_filename_text, c.brush ? brush.c_str() : "no-brush.tga");
    on_control(ID_LOAD_BRUSH);
    ASSERT_EQ(app.brush_texture != 0, c.brush);
    set_int_val(app.controls.num_strokes_spinner, c.strokes);
    set_float_val(app.controls.xy_jitter_spinner, c.jitter);
    set_float_val(app.controls.stroke_growth_spinner, c.growth);
    set_int_val(app.controls.render_painterly_checkbox, c.painterly ? 1 : 0);
    set_int_val(app.controls.orient_checkbox, c.orient ? 1 : 0);
    if (named) set_style_controls(app.controls.style, named->settings);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    set_text(app.controls.obj_filename_text, model_name.c_str());
    on_control(ID_LOAD_MODEL);
    ASSERT_NE(app.model, nullptr);
    app.pan_x = c.pan[0];
    app.pan_y = c.pan[1];
    set_int_val(app.controls.z_up_checkbox, c.z_up ? 1 : 0);

    // Frame 0 at the start pose (the speeds at 0 for it), then each frame
    // one step of the speeds on, as the frame loop advances the angles; the
    // third is the first whose reference pictures the batch draws after
    // strokes of an earlier frame.
    Control* speeds[] = {app.controls.rotation_speed_x_spinner, app.controls.rotation_speed_y_spinner, app.controls.rotation_speed_z_spinner};
    for (Control* s : speeds) set_float_val(s, 0.0f);
    app.angle_x = c.angles[0];
    app.angle_y = c.angles[1];
    app.angle_z = c.angles[2];
    for (int k = 0; k < 3; ++k) {
        if (k == 1)
            for (int axis = 0; axis < 3; ++axis) set_float_val(speeds[axis], c.speed[axis]);
        glutSetWindow(app.main_window);
        shown_width = c.width;
        shown_height = c.height;
        last_shown.clear();
        on_display();
        const std::vector<uint8_t> shown = last_shown;
        const std::vector<uint8_t> written = decode_png(out_dir + "/f" + std::to_string(k) + ".png", c.width, c.height);
        ASSERT_EQ(written.size(), shown.size()) << "frame " << k;
        EXPECT_EQ(differing_bytes(written, shown), 0u) << "frame " << k;

        size_t lit = 0;
        for (uint8_t b : shown) lit += b > 0;
        EXPECT_GT(lit, shown.size() / 20) << "frame " << k << " shows almost nothing";
    }

    // The CPU painter painted both, styles too: GL's frames of the same run
    // differ from them, by a few levels, where a brush is sampled (plain
    // squares come out the same from both).
    if (painter != Painter::cpu || !c.painterly || !(c.brush || named)) return;
    std::vector<std::string> by_gl = args;
    for (size_t i = 0; i + 1 < by_gl.size(); ++i) {
        if (by_gl[i] == "--painter") by_gl[i + 1] = "gl";
        if (by_gl[i] == "-o") by_gl[i + 1] = out_dir + "/g%d.png";
    }
    ASSERT_EQ(run_render(by_gl), 0);
    for (int k = 0; k < 3; ++k) {
        const std::vector<uint8_t> cpu = decode_png(out_dir + "/f" + std::to_string(k) + ".png", c.width, c.height);
        const std::vector<uint8_t> gl = decode_png(out_dir + "/g" + std::to_string(k) + ".png", c.width, c.height);
        ASSERT_EQ(cpu.size(), gl.size()) << "frame " << k;
        size_t far = 0;
        for (size_t i = 0; i < cpu.size(); ++i) far += std::abs(cpu[i] - gl[i]) > 3;
        EXPECT_GT(differing_bytes(cpu, gl), 0u) << "frame " << k << " painted by GL";
        EXPECT_LE(far, cpu.size() / 200) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMatch,
    ::testing::Combine(::testing::Values(
        // The panel's initial values, painted, in the window's initial size.
        MatchCase{"initial", initial_window_width - docked_panel_width, initial_window_height, true, false, true,
                  static_cast<int>(num_strokes_limits.initial), xy_jitter_limits.initial, stroke_growth_limits.initial,
                  {0, 0, 0},
                  {rotation_speed_x_limits.initial, rotation_speed_y_limits.initial, rotation_speed_z_limits.initial}},
        // An odd size (rows not a multiple of 4 bytes), oriented, every
        // stroke control away from its initial value, a pose past a turn.
        MatchCase{"odd_oriented", 501, 377, true, true, true, 3000, 0.5f, 2.0f, {-30, 400, 15}, {3, -7, 1.5f}},
        MatchCase{"no_brush", 97, 301, true, true, false, 700, 0.0f, 0.0f, {10, 20, 30}, {-10, 10, 0}},
        MatchCase{"plain_view", 333, 222, false, false, true, 1250, 0.02f, 0.5f, {5, 50, 0}, {0.2f, 1, 0}},
        // Shifted and stood Z up, painted and plain.
        MatchCase{"panned_z_up", 203, 151, true, true, true, 2000, 0.1f, 1.0f, {20, 30, 0}, {1, 2, 0}, {0.4f, -0.25f},
                  true},
        MatchCase{"panned_z_up_plain", 203, 151, false, false, true, 1250, 0.02f, 0.5f, {20, 30, 0}, {1, 2, 0},
                  {-0.3f, 0.2f}, true},
        // Painting styles: layers read back between, long strokes, the
        // canvas, relief; an odd size.
        MatchCase{"impressionist", 241, 303, true, false, false, 0, 0, 0, {20, 30, 0}, {0, 4, 0}, {0, 0}, false, "impressionist"},
        MatchCase{"pointillist", 203, 151, true, false, false, 0, 0, 0, {-10, 60, 5}, {2, -3, 0}, {0, 0}, false, "pointillist"},
        MatchCase{"expressionist_kiosk", 250, 177, true, false, false, 0, 0, 0, {15, -30, 0}, {0, 5, 0}, {0, 0},
                  false, "expressionist", true},
        MatchCase{"watercolour_wash", 161, 200, true, false, false, 0, 0, 0, {30, 10, 0}, {-2, 3, 1}, {0, 0}, false,
                  "watercolour-wash"},
        MatchCase{"detailed_kiosk", 219, 163, true, false, false, 0, 0, 0, {10, 40, 0}, {1, -4, 0}, {0, 0}, false,
                  "detailed", true}),
                       ::testing::Values(Painter::gl, Painter::cpu)),
    [](const ::testing::TestParamInfo<MatchParam>& param_info) {
        return std::string(std::get<0>(param_info.param).name) +
               (std::get<1>(param_info.param) == Painter::cpu ? "_cpu_painter" : "_gl_painter");
    });

}  // namespace

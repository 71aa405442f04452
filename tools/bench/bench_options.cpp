/*
 * Reads the benchmark's arguments in one left-to-right pass, writing each into the caller's
 * BenchOptions as it is met, and holds the help text. Two converters accept a number only when the
 * whole argument is one and lies in range; the parser's lambdas step past the values an option
 * takes and word the error. The first problem ends the pass, so options read before it stay
 * written. After the pass a single test makes sure that there is something to load, write or
 * build.
 */
#include "tools/bench/bench_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Converts all of `text` as a decimal integer in low .. high, both ends included. `out` is touched
// only on success. Leading blanks and a sign pass, as strtol takes them.
bool to_long(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // errno catches a number too large for long, end == text an argument without digits (the empty
    // one included), and *end any leftovers: "12x" converts to 12 but stops at the x and is
    // refused. With bounds 1 .. 1000, "0" and "1001" fail on the range alone.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// The same whole-argument rule for a float, with zero as the lower bound. Negative numbers have to
// be refused because BenchOptions uses them for "not given": "--jitter -1", if accepted, would
// silently act like no --jitter at all.
bool to_float(const char* text, float& out) {
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text, &end);
    // Written as !(value >= 0) rather than value < 0 because comparisons with NaN are false:
    // strtof reads "nan" without an error, and the negated form turns it away.
    if (errno != 0 || end == text || *end != '\0' || !(value >= 0.0f)) return false;
    out = value;
    return true;
}

}  // namespace

// The defaults and ranges in the text are typed by hand: 1250, 10 and 5 repeat the initialisers in
// BenchOptions, and 1 .. 1000000 the bounds the parser gives to_long, so a change in one place
// needs the other. The result is a string literal, which the caller must not free.
const char* bench_usage() {
    return "usage: brushlume-bench --model FILE [--strokes N] [--frames K] [--orient] [--reference]\n"
           "                       [--make-mesh FILE FACES] [options]\n"
           "\n"
           "Opens an 800 x 600 window with the control panel docked (under its own Xvfb when\n"
           "DISPLAY is unset), loads FILE, seeds N strokes and times K painterly frames with the\n"
           "panel's initial values.  Prints one line per stage, \"stage_name median_ms\": load,\n"
           "seed, capture, smooth, edges, order, orientation, strokes, attributes, frame.\n"
           "Lines starting with \"#\" describe the run; \"check_*\" lines give comparisons.\n"
           "\n"
           "  --model FILE         OBJ model (its MTL and texture are looked up beside it)\n"
           "  --strokes N          stroke anchors to seed, 1 .. 1000000 (default 1250)\n"
           "  --frames K           timed frames, after one untimed warm-up frame (default 10;\n"
           "                       0 times loading and seeding only)\n"
           "  --runs R             timed loads and seedings, each seeding from the same random\n"
           "                       state (default 5)\n"
           "  --orient             tick \"Orient Along Edges\"\n"
           "  --reference          the reference algorithms: seeding by a full scan, the exchange\n"
           "                       sort, every orientation window evaluated, one immediate-mode\n"
           "                       quad per stroke (stage \"strokes\" less the windows, which\n"
           "                       \"orientation\" times apart on the same strokes; no\n"
           "                       \"attributes\"); with --plain the mesh drawn in immediate mode\n"
           "  --plain              time the plain view (lit, textured model) instead: stage\n"
           "                       \"plain\"; as the program draws it, or immediate mode with --reference\n"
           "  --tinyobj            also load FILE R times with tinyobjloader (quads kept, as our\n"
           "                       reader keeps them): stage \"tinyobj_load\"\n"
           "  --check              compare in this run: the anchors of the fast and the reference\n"
           "                       seeding (bit for bit); with --plain the pixels of the program's\n"
           "                       drawing and immediate mode; else the pixels of a fast and a\n"
           "                       reference painterly frame\n"
           "  --render             then K frames of the window program (on_display, swapped)\n"
           "                       against K of brushlume-render (drawn in its EGL pbuffer of\n"
           "                       the same size, read back and written to an AVI movie in a\n"
           "                       temporary folder): stages \"render_window\", \"render_batch\"\n"
           "  --status             time the status area instead: K painterly frames through the\n"
           "                       program's frame loop with the panel redrawn as the status area\n"
           "                       asks, K without the status area; frame_without_status,\n"
           "                       frame_with_status, status_update, panel_redraw and\n"
           "                       status_share_percent (of a frame)\n"
           "  --jitter J           \"XY Jitter\" value\n"
           "  --size S             \"Base Stroke Size\" value\n"
           "  --growth G           \"Stroke Growth\" value\n"
           "  --threshold T        \"Gradient Threshold\" value\n"
           "  --make-mesh FILE FACES\n"
           "                       first write a sphere OBJ of about FACES faces to FILE; without\n"
           "                       --model the program ends there\n"
           "  --soak SECONDS       the soak run instead of the timings: painterly frames through\n"
           "                       the program's own frame loop and control actions, recordings\n"
           "                       started and stopped every few seconds, model and brush\n"
           "                       reloaded, \"Num Strokes\" changed; resident memory sampled\n"
           "                       every second.  Prints \"movie PATH FRAMES\" per movie and the\n"
           "                       rss_* figures; uses --strokes, --orient and the panel values\n"
           "  --memory             the memory run instead of the timings: the model loaded with\n"
           "                       \"Load OBJ Model\", K frames drawn by the program's frame in the\n"
           "                       plain view, K painted; loaded and drawn again.  Prints the\n"
           "                       resident memory after each (rss_* figures, kB) and\n"
           "                       rss_reload_added_percent\n"
           "  --brush FILE         brush image (default brush1.tga beside the model)\n"
           "  --out DIR            soak output folder, created if missing (default: a new\n"
           "                       folder under TMPDIR)\n"
           "  --movie              after the frames: painterly frames captured as a recording\n"
           "                       captures them, appended to movies with checkpoints never, once\n"
           "                       a second and after every frame (what keeping a movie valid costs)\n"
           "  --painters           instead of the window's stages: GL's stroke painter against the\n"
           "                       CPU painter, in turns, in an offscreen surface as brushlume-render\n"
           "                       draws: 20000 strokes at 500 x 600 and 100000 at 1920 x 1080,\n"
           "                       and the Impressionist style at 500 x 600 (layers, canvas,\n"
           "                       relief), K frames each; stages <case>_fill_gl, _fill_cpu (the\n"
           "                       strokes of a planned frame drawn), _frame_gl, _frame_cpu (whole\n"
           "                       painterly frames) and the ratios; with --check the histogram of\n"
           "                       the byte differences between the two painters' pictures\n"
           "  --painter-memory gl|cpu\n"
           "                       K painterly frames of the --painters cases with one painter;\n"
           "                       prints the resident memory (run once per painter)\n"
           "  --materials N        the material look-up run instead of the timings: models of one\n"
           "                       triangle drawn N times, each face after a \"usemtl\" of its own\n"
           "                       name, written to a temporary folder and each loaded R times:\n"
           "                       the names alone (\"load_usemtl_names\"), with a library defining\n"
           "                       every name (\"load_usemtl_with_library\"), and the same bytes\n"
           "                       with those lines made comments (\"load_without_materials\")\n"
           "  --large-jobs         brushlume-render's large jobs instead of the timings, each in\n"
           "                       a process of its own: 100000 strokes at 1920 x 1080 and\n"
           "                       1000000 at 500 x 600, K frames after the first, by each painter:\n"
           "                       stages \"large_cpu_*_frame\" and \"large_gl_*_frame\", the time to\n"
           "                       the first frame and the peak memory\n"
           "  --help               this text\n";
}

// `options` is not reset first: a field whose option is absent keeps what the caller passed in. A
// repeated option overwrites its earlier value, so "--runs 3 --runs 7" gives 7, while a flag can
// only be switched on. `error` is written only when the result is false.
bool parse_bench_options(int argc, char** argv, BenchOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Tells whether `count` arguments follow the option, without consuming them. With argc 3
        // and the option at i = 1, one value fits (2 < 3) but two do not (3 < 3 fails). It has to
        // be asked before argv[++i], which could otherwise step onto the null pointer at
        // argv[argc].
        const auto value = [&](int count) {
            if (i + count < argc) return true;
            error = std::string(arg) + " needs " + (count == 1 ? "a value" : "two values");
            return false;
        };
        // Returns false every time, so that a refusal is a single return statement. `arg` was
        // taken before i moved on, so the message still names the option when argv[i] is already
        // its value: "bad value for --runs: 0".
        const auto bad = [&](const char* what) {
            error = std::string("bad value for ") + arg + ": " + what;
            return false;
        };
        // Fills `error` for a missing value and for a malformed one, so its callers just return
        // false. ++i moves the loop's own index, which keeps the value from being read as the next
        // option.
        const auto float_value = [&](float& out) {
            if (!value(1)) return false;
            return to_float(argv[++i], out) || bad(argv[i]);
        };
        long n = 0;
        // Parsing goes on after --help, so a bad argument later on the line still makes the call
        // fail.
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--model") == 0) {
            if (!value(1)) return false;
            options.model_path = argv[++i];
        } else if (std::strcmp(arg, "--strokes") == 0) {
            if (!value(1)) return false;
            if (!to_long(argv[++i], 1, 1000000, n)) return bad(argv[i]);
            // The limit of 1000000 checked above fits a 32-bit int, so the cast loses nothing; the
            // other int fields depend on their limits in the same way.
            options.strokes = static_cast<int>(n);
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!value(1)) return false;
            // Zero is let in here, unlike for the other counts: time_frames returns at once for
            // it.
            if (!to_long(argv[++i], 0, 1000000, n)) return bad(argv[i]);
            options.frames = static_cast<int>(n);
        } else if (std::strcmp(arg, "--runs") == 0) {
            if (!value(1)) return false;
            if (!to_long(argv[++i], 1, 1000, n)) return bad(argv[i]);
            options.runs = static_cast<int>(n);
        } else if (std::strcmp(arg, "--orient") == 0) {
            options.orient = true;
        } else if (std::strcmp(arg, "--reference") == 0) {
            options.reference = true;
        } else if (std::strcmp(arg, "--movie") == 0) {
            options.movie = true;
        } else if (std::strcmp(arg, "--painters") == 0) {
            options.painters = true;
        } else if (std::strcmp(arg, "--painter-memory") == 0) {
            if (!value(1)) return false;
            options.painter_memory = argv[++i];
            // The comparison is exact, so "GL" is refused. The word is stored before it is tested,
            // and a refused one stays in `options`.
            if (options.painter_memory != "gl" && options.painter_memory != "cpu") return bad(argv[i]);
        } else if (std::strcmp(arg, "--plain") == 0) {
            options.plain = true;
        } else if (std::strcmp(arg, "--tinyobj") == 0) {
            options.tinyobj = true;
        } else if (std::strcmp(arg, "--check") == 0) {
            options.check = true;
        } else if (std::strcmp(arg, "--render") == 0) {
            options.render = true;
        } else if (std::strcmp(arg, "--large-jobs") == 0) {
            options.large_jobs = true;
        } else if (std::strcmp(arg, "--status") == 0) {
            options.status = true;
        } else if (std::strcmp(arg, "--jitter") == 0) {
            if (!float_value(options.jitter)) return false;
        } else if (std::strcmp(arg, "--size") == 0) {
            if (!float_value(options.size)) return false;
        } else if (std::strcmp(arg, "--growth") == 0) {
            if (!float_value(options.growth)) return false;
        } else if (std::strcmp(arg, "--threshold") == 0) {
            if (!float_value(options.threshold)) return false;
        } else if (std::strcmp(arg, "--make-mesh") == 0) {
            // Both values are asked for before either is taken, so "--make-mesh ball.obj" at the
            // end of the line fails with "needs two values" and leaves mesh_path alone.
            if (!value(2)) return false;
            options.mesh_path = argv[++i];
            if (!to_long(argv[++i], 6, 100000000, n)) return bad(argv[i]);
            options.mesh_faces = n;
        } else if (std::strcmp(arg, "--soak") == 0) {
            if (!value(1)) return false;
            // The upper bound is 604800 seconds, one week.
            if (!to_long(argv[++i], 1, 7 * 24 * 3600, n)) return bad(argv[i]);
            options.soak_seconds = static_cast<int>(n);
        } else if (std::strcmp(arg, "--memory") == 0) {
            options.memory = true;
        } else if (std::strcmp(arg, "--brush") == 0) {
            if (!value(1)) return false;
            options.brush_path = argv[++i];
        } else if (std::strcmp(arg, "--materials") == 0) {
            if (!value(1)) return false;
            // The lower bound of 1 keeps 0 meaning "not given", which the test after the loop
            // relies on.
            if (!to_long(argv[++i], 1, 10000000, n)) return bad(argv[i]);
            options.material_names = n;
        } else if (std::strcmp(arg, "--out") == 0) {
            if (!value(1)) return false;
            options.out_dir = argv[++i];
        } else {
            // Names are matched whole and with their case, so a shortened name, a stray file name
            // or "--strokes=500" ends up here.
            error = std::string("unknown option ") + arg;
            return false;
        }
    }
    // "--painters" or "--soak 60" alone is refused here, whereas "--materials 1000" is enough by
    // itself because that run writes its own models.
    if (!options.help && options.model_path.empty() && options.mesh_path.empty() && options.material_names == 0) {
        error = "--model FILE, --make-mesh FILE FACES or --materials N is needed";
        return false;
    }
    return true;
}

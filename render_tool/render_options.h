// The command line of brushlume-render: one record of what to paint and
// where to write it, with the panel's initial values as defaults and its
// limits as the range of each value (control_limits/control_limits.h), the
// style's fields with theirs (style/style_fields.h).  No GL; of the disk,
// only the style file that --style-file names is read.
#pragma once

#include <string>

#include "style/style_settings.h"

// Exit statuses of brushlume-render.
constexpr int exit_ok = 0;
constexpr int exit_usage = 2;          // unknown option, missing or out-of-range value
constexpr int exit_no_gl = 3;          // no offscreen GL context could be made
constexpr int exit_output_failed = 4;  // the movie or a frame file could not be created or written
constexpr int exit_brush_failed = 5;   // the brush image could not be loaded
constexpr int exit_empty_picture = 6;  // nothing to paint: a model with no faces, or every frame black
constexpr int exit_model_failed = 10;  // the model could not be opened (the window program's status too)

enum class OutputKind {
    movie,       // OUT ends in ".avi" (an AVI movie) or ".mp4" (H.264 in MP4)
    png_frames,  // OUT holds one frame-number conversion and ends in ".png"
};

// Whether a painterly frame's strokes are planned while the GL still draws
// the frame before (the pictures are the same either way): by default when
// the process may run on enough cores for it to pay.  No option sets it.
enum class FrameOverlap { by_cores, off, on };

// Which painter draws the strokes (--painter): by default the CPU painter
// when the GL is a software rasteriser, GL's own otherwise.
enum class PainterOption { by_renderer, cpu, gl };

struct RenderOptions {
    std::string model_path;   // MODEL.obj, relative to the working folder
    std::string brush_path;   // --brush IMAGE; empty: the style's brush (none in the default style: plain squares)
    std::string output_path;  // -o
    OutputKind output_kind = OutputKind::movie;

    bool painterly = false;  // --painterly; otherwise the plain view
    // The painting style: --style NAME, then --style-file F over it, then
    // every style key's own option (--strokes N, --layers N, --steady,
    // --no-steady, --background '#f2ead8', ...) over both, in whatever order
    // the line gives them.  --brush NAME chooses a brush of the library
    // (brush_path stays empty), --brush IMAGE an image file (brush "image").
    StyleSettings style;
    // --translate; when absent the load decides it (1.25 x extent), and its
    // range (0 to 2 x extent) can only be checked once the model is read.
    bool has_translate = false;
    float translate_z = 0.0f;
    float speed[3] = {0.0f, 0.0f, 0.0f};   // --speed X Y Z, degrees per frame
    float angles[3] = {0.0f, 0.0f, 0.0f};  // --angles X Y Z, the pose of frame 0, degrees
    int fps = 0;                           // --fps, "AVI Framerate: "
    int frame_count = 0;                   // --frames N, or --fps x --seconds
    int width = 0;                         // --frame-size W H, the drawing area in pixels
    int height = 0;
    bool quiet = false;  // --quiet
    PainterOption painter = PainterOption::by_renderer;  // --painter cpu|gl
    FrameOverlap overlap = FrameOverlap::by_cores;
};

// Defaults: the panel's initial values, frame count 15 x 5, drawing area 500 x 600.
RenderOptions default_render_options();

enum class ParseOutcome { run, help, error };

struct ParsedOptions {
    ParseOutcome outcome = ParseOutcome::error;
    RenderOptions options;  // filled when outcome is run
    std::string error;      // one line, no line feed, when outcome is error
};

// Parses argv[1..argc-1].  Every value must lie in its control's limits;
// whole-number options take whole numbers only; an option that takes a
// value may be given once.  An unknown style name, or a style file that
// cannot be read or holds a fault, is an error.
ParsedOptions parse_render_options(int argc, const char* const* argv);

// Checks a --translate value against the loaded model's extent e (0 to 2 e);
// empty when it fits, else the error line.
std::string check_translate(const RenderOptions& options, float extent);

// The translation of the frames: --translate, or 1.25 x extent as a load sets it.
float translate_for(const RenderOptions& options, float extent);

// The --help text, several lines ending in a line feed.
const char* render_usage();

#include "render_tool/render_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include "control_limits/control_limits.h"
#include "render_tool/frame_names.h"
#include "style/named_styles.h"
#include "style/style_fields.h"
#include "style/style_file.h"

namespace {

// Beyond the panel: how many frames and how large a picture one run may ask
// for.  The drawing area's bound keeps every image of a frame (a dozen
// bytes per pixel) within a few gigabytes.
constexpr int max_frame_count = 1000000;
constexpr int max_frame_side = 8192;

std::string format_float(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// How the text of a number reads.
enum class NumberText {
    number,
    out_of_range,  // a number, too large in size for its type
    not_a_number,
};

// Reads `text` whole with `convert` (strtof or strtol).  Spaces are no part
// of a number, in front (which strto* would skip) or behind; "inf" and "nan"
// are not numbers; a float too small to tell from 0 is taken as the nearest
// one there is.
template <typename T, typename Convert>
NumberText read_number(const char* text, Convert convert, T* out) {
    if (*text == '\0' || std::isspace(static_cast<unsigned char>(*text))) return NumberText::not_a_number;
    char* end = nullptr;
    errno = 0;
    const T value = convert(text, &end);
    if (end == text || *end != '\0') return NumberText::not_a_number;
    const bool overflow = errno == ERANGE && (std::numeric_limits<T>::is_integer || std::isinf(value));
    if (overflow) return NumberText::out_of_range;
    if (!std::isfinite(static_cast<double>(value))) return NumberText::not_a_number;
    *out = value;
    return NumberText::number;
}

struct Parser {
    int argc;
    const char* const* argv;
    int next = 1;
    std::string error;

    bool fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }

    // The value after option `name`, or an error when there is none.
    bool take(const char* name, const char** value) {
        if (next >= argc) return fail(std::string(name) + ": a value is missing");
        *value = argv[next++];
        return true;
    }

    // The number after option `name`: false with the error line when there
    // is none, when it is no number (`refusal` ends that line) and when it
    // is out of its type's range (`range` gives that line's end, the text
    // as given in front of it).
    template <typename T, typename Convert>
    bool take_number(const char* name, const char* refusal, Convert convert, const std::string& range, T* out) {
        const char* text;
        if (!take(name, &text)) return false;
        switch (read_number(text, convert, out)) {
            case NumberText::number:
                return true;
            case NumberText::out_of_range:
                return fail(std::string(name) + ": " + text + range);
            case NumberText::not_a_number:
                break;
        }
        return fail(std::string(name) + ": \"" + text + "\" " + refusal);
    }

    bool take_float(const char* name, const std::string& range, float* out) {
        return take_number(name, "is not a number", [](const char* t, char** e) { return std::strtof(t, e); }, range,
                           out);
    }

    // A number of any size a 32-bit float holds (a pose, a distance whose
    // limits follow the model).
    bool take_float(const char* name, float* out) {
        return take_float(name, " is out of range (a number of at most " +
                                    format_float(std::numeric_limits<float>::max()) + " in size)",
                          out);
    }

    bool take_limited(const char* name, const ControlLimits& limits, float* out) {
        const std::string range = " is outside " + format_float(limits.low) + " to " + format_float(limits.high);
        float value;
        if (!take_float(name, range, &value)) return false;
        if (value < limits.low || value > limits.high) return fail(std::string(name) + ": " + format_float(value) + range);
        *out = value;
        return true;
    }

    bool take_whole_limited(const char* name, long low, long high, int* out) {
        const std::string range = " is outside " + std::to_string(low) + " to " + std::to_string(high);
        long value;
        if (!take_number(name, "is not a whole number", [](const char* t, char** e) { return std::strtol(t, e, 10); },
                         range, &value))
            return false;
        if (value < low || value > high) return fail(std::string(name) + ": " + std::to_string(value) + range);
        *out = static_cast<int>(value);
        return true;
    }

    bool take_whole_limited(const char* name, const ControlLimits& limits, int* out) {
        return take_whole_limited(name, static_cast<long>(limits.low), static_cast<long>(limits.high), out);
    }
};

bool is(const char* arg, const char* name) { return std::strcmp(arg, name) == 0; }

// ---- The style: --style, --style-file and one option per style key ---------

// What the line says of the style, applied once all of it is read: the
// named style, then the style file over it, then each key's option.
struct StyleArguments {
    const NamedStyle* named = nullptr;  // --style; null: the default style
    std::string file;                   // --style-file; empty: none
    StyleSettings values;               // the keys' options
    bool given[style_field_count] = {};
};

// A style key's option, "--layers" or (for a flag) "--no-steady": its field,
// whether it turns a flag off, or null.  "--brush" is the brush option's.
const StyleField* style_option_field(const char* arg, bool* negated) {
    if (std::strncmp(arg, "--", 2) != 0) return nullptr;
    const char* key = arg + 2;
    *negated = std::strncmp(key, "no-", 3) == 0;
    const StyleField* field = find_style_field(*negated ? key + 3 : key);
    if (!field || std::strcmp(field->key, "brush") == 0) return nullptr;
    if (*negated && field->kind != StyleValueKind::flag) return nullptr;
    return field;
}

// The value of a style key's option after it on the line, into `values`.
bool take_style_value(Parser& p, const char* arg, const StyleField& field, bool negated, StyleSettings& values) {
    const char* text = nullptr;
    switch (field.kind) {
    case StyleValueKind::whole:
        return p.take_whole_limited(arg, static_cast<long>(field.low), static_cast<long>(field.high),
                                    &(values.*field.whole));
    case StyleValueKind::number: {
        const ControlLimits limits{static_cast<float>(field.low), static_cast<float>(field.high), 0.0f, 0.0f};
        return p.take_limited(arg, limits, &(values.*field.number));
    }
    case StyleValueKind::flag:
        values.*field.flag = !negated;
        return true;
    case StyleValueKind::choice: {
        if (!p.take(arg, &text)) return false;
        const int k = find_choice(field, text);
        if (k < 0) return p.fail(std::string(arg) + ": \"" + text + "\" is not one of " + choice_keys(field));
        field.set_choice(values, k);
        return true;
    }
    case StyleValueKind::colour:
        if (!p.take(arg, &text)) return false;
        if (!parse_colour(text, values.*field.colour))
            return p.fail(std::string(arg) + ": \"" + text + "\" is not a colour #rrggbb");
        return true;
    }
    return false;
}

// Takes the style option `arg` (and its value) when it is one; false when it
// is not a style option.
bool take_style_option(Parser& p, const char* arg, StyleArguments& style) {
    const char* text = nullptr;
    if (is(arg, "--style")) {
        if (p.take(arg, &text)) {
            style.named = find_named_style(text);
            if (!style.named) p.fail(std::string("--style: \"") + text + "\" is not one of " + named_style_keys());
        }
        return true;
    }
    if (is(arg, "--style-file")) {
        if (p.take(arg, &text)) {
            style.file = text;
            if (style.file.empty()) p.fail("--style-file: the file name is empty");
        }
        return true;
    }
    bool negated = false;
    const StyleField* field = style_option_field(arg, &negated);
    if (!field) return false;
    if (take_style_value(p, arg, *field, negated, style.values)) style.given[field - style_fields] = true;
    return true;
}

// The run's style from the line's style arguments and its --brush: empty,
// or the error line.
std::string resolve_style(const StyleArguments& arguments, RenderOptions& o) {
    StyleSettings style = arguments.named ? arguments.named->settings : StyleSettings();
    std::string error;
    if (!arguments.file.empty() && !read_style_file(arguments.file, style, error)) return error;
    for (int k = 0; k < style_field_count; ++k)
        if (arguments.given[k]) copy_field_value(arguments.values, style, style_fields[k]);
    // --brush: a brush of the library by its name, else an image file.
    if (!o.brush_path.empty()) {
        const int k = find_choice(*find_style_field("brush"), o.brush_path);
        if (k > 0) {
            style.brush = static_cast<BrushShape>(k);
            o.brush_path.clear();
        } else {
            style.brush = BrushShape::image;
        }
    }
    o.style = style;
    return std::string();
}

// The options that take a value: each may be given once, since a second
// value would silently replace the first.
bool takes_a_value(const char* arg) {
    static const char* const names[] = {"-o",        "--brush",      "--strokes", "--stroke-size", "--growth",
                                        "--jitter",  "--threshold",  "--translate", "--speed",     "--angles",
                                        "--fps",     "--seconds",    "--frames",  "--frame-size", "--painter"};
    for (const char* name : names)
        if (is(arg, name)) return true;
    if (is(arg, "--style") || is(arg, "--style-file")) return true;
    bool negated = false;
    const StyleField* field = style_option_field(arg, &negated);
    return field && field->kind != StyleValueKind::flag;
}

bool ends_with(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

RenderOptions default_render_options() {
    RenderOptions o;
    o.speed[0] = rotation_speed_x_limits.initial;
    o.speed[1] = rotation_speed_y_limits.initial;
    o.speed[2] = rotation_speed_z_limits.initial;
    o.fps = static_cast<int>(avi_framerate_limits.initial);
    o.frame_count = o.fps * static_cast<int>(avi_length_limits.initial);
    o.width = initial_window_width - docked_panel_width;
    o.height = initial_window_height;
    return o;
}

ParsedOptions parse_render_options(int argc, const char* const* argv) {
    ParsedOptions result;
    RenderOptions o = default_render_options();
    Parser p{argc, argv, 1, std::string()};
    int seconds = static_cast<int>(avi_length_limits.initial);
    bool has_seconds = false, has_frames = false, has_output = false;
    StyleArguments style;
    std::set<std::string> given;

    while (p.error.empty() && p.next < argc) {
        const char* arg = argv[p.next++];
        const char* text = nullptr;
        if (takes_a_value(arg) && !given.insert(arg).second) {
            p.fail(std::string(arg) + ": given more than once");
        } else if (is(arg, "--help") || is(arg, "-h")) {
            result.outcome = ParseOutcome::help;
            return result;
        } else if (is(arg, "-o")) {
            if (p.take("-o", &text)) {
                o.output_path = text;
                has_output = true;
            }
        } else if (is(arg, "--brush")) {
            if (p.take(arg, &text)) {
                o.brush_path = text;
                if (o.brush_path.empty()) p.fail("--brush: the file name is empty");
            }
        } else if (is(arg, "--painterly")) {
            o.painterly = true;
        } else if (is(arg, "--quiet")) {
            o.quiet = true;
        } else if (is(arg, "--painter")) {
            if (p.take(arg, &text)) {
                if (is(text, "cpu"))
                    o.painter = PainterOption::cpu;
                else if (is(text, "gl"))
                    o.painter = PainterOption::gl;
                else
                    p.fail(std::string("--painter: \"") + text + "\" is neither cpu nor gl");
            }
        } else if (take_style_option(p, arg, style)) {
            // --strokes, --stroke-size, --growth, --jitter, --orient,
            // --threshold and the style section's keys among them.
        } else if (is(arg, "--translate")) {
            // Its limits follow the model's extent: checked after the load.
            if (p.take_float(arg, &o.translate_z)) o.has_translate = true;
        } else if (is(arg, "--speed")) {
            p.take_limited("--speed X", rotation_speed_x_limits, &o.speed[0]) &&
                p.take_limited("--speed Y", rotation_speed_y_limits, &o.speed[1]) &&
                p.take_limited("--speed Z", rotation_speed_z_limits, &o.speed[2]);
        } else if (is(arg, "--angles")) {
            p.take_float("--angles X", &o.angles[0]) && p.take_float("--angles Y", &o.angles[1]) &&
                p.take_float("--angles Z", &o.angles[2]);
        } else if (is(arg, "--fps")) {
            p.take_whole_limited(arg, avi_framerate_limits, &o.fps);
        } else if (is(arg, "--seconds")) {
            if (p.take_whole_limited(arg, avi_length_limits, &seconds)) has_seconds = true;
        } else if (is(arg, "--frames")) {
            if (p.take_whole_limited(arg, 1, max_frame_count, &o.frame_count)) has_frames = true;
        } else if (is(arg, "--frame-size")) {
            p.take_whole_limited("--frame-size W", 1, max_frame_side, &o.width) &&
                p.take_whole_limited("--frame-size H", 1, max_frame_side, &o.height);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            p.fail(std::string("unknown option ") + arg);
        } else if (!o.model_path.empty()) {
            p.fail(std::string("one model only: \"") + arg + "\" follows \"" + o.model_path + "\"");
        } else {
            o.model_path = arg;
        }
    }

    if (p.error.empty() && o.model_path.empty()) p.fail("no model given (MODEL.obj)");
    if (p.error.empty() && !has_output) p.fail("no output given (-o OUT.avi, -o OUT.mp4 or -o PATTERN%04d.png)");
    if (p.error.empty() && has_seconds && has_frames) p.fail("--seconds and --frames exclude each other");
    if (p.error.empty()) {
        if (ends_with(o.output_path, ".avi") || ends_with(o.output_path, ".mp4")) {
            o.output_kind = OutputKind::movie;
        } else {
            FrameNamePattern pattern;
            std::string why;
            if (!parse_frame_name_pattern(o.output_path, pattern, why))
                p.fail("-o " + o.output_path + ": " + why);
            else if (!ends_with(o.output_path, ".png"))
                p.fail("-o " + o.output_path + ": frame files are PNG images and their name must end in .png");
            else
                o.output_kind = OutputKind::png_frames;
        }
    }
    if (p.error.empty() && has_seconds) o.frame_count = o.fps * seconds;
    if (p.error.empty()) {
        const std::string style_error = resolve_style(style, o);
        if (!style_error.empty()) p.fail(style_error);
    }

    if (!p.error.empty()) {
        result.outcome = ParseOutcome::error;
        result.error = p.error;
        return result;
    }
    result.outcome = ParseOutcome::run;
    result.options = o;
    return result;
}

std::string check_translate(const RenderOptions& options, float extent) {
    if (!options.has_translate) return std::string();
    const float low = translate_z_per_extent.low * extent;
    const float high = translate_z_per_extent.high * extent;
    if (options.translate_z >= low && options.translate_z <= high) return std::string();
    return "--translate: " + format_float(options.translate_z) + " is outside " + format_float(low) + " to " +
           format_float(high) + " (0 to 2 x the model's extent " + format_float(extent) + ")";
}

float translate_for(const RenderOptions& options, float extent) {
    return options.has_translate ? options.translate_z : translate_z_per_extent.initial * extent;
}

namespace {

// One line of the style keys' options: "  --layers N          Layers, 1 to 4 (1)".
std::string style_option_line(const StyleField& field, const StyleSettings& defaults) {
    std::string option = std::string("--") + field.key;
    std::string what = field.label;
    switch (field.kind) {
    case StyleValueKind::whole:
        option += " N";
        what += ", " + std::to_string(static_cast<long>(field.low)) + " to " +
                std::to_string(static_cast<long>(field.high)) + " (" + std::to_string(defaults.*field.whole) + ")";
        break;
    case StyleValueKind::number:
        option += " X";
        what += ", " + format_float(static_cast<float>(field.low)) + " to " +
                format_float(static_cast<float>(field.high)) + " (" + format_float(defaults.*field.number) + ")";
        break;
    case StyleValueKind::flag:
        what += std::string(": on; --no-") + field.key + ": off (" + (defaults.*field.flag ? "on" : "off") + ")";
        break;
    case StyleValueKind::choice:
        option += " NAME";
        what += ": " + choice_keys(field) + " (" + field.names[field.get_choice(defaults)].key + ")";
        break;
    case StyleValueKind::colour:
        option += " '#RRGGBB'";
        what += " (" + colour_text(defaults.*field.colour) + ")";
        break;
    }
    if (option.size() < 22) option.resize(22, ' ');
    return "  " + option + " " + what + "\n";
}

// A list of names, "a, b, c", in lines of at most 80 columns indented to
// the descriptions' column, each ended by `last` and a line feed.
std::string wrapped_names(const std::string& names, const char* last) {
    const std::string indent(25, ' ');
    std::string text, line = indent;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(", ", start);
        end = end == std::string::npos ? names.size() : end + 1;
        const std::string name = names.substr(start, end - start);
        if (line.size() > indent.size() && line.size() + 1 + name.size() > 80) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + name;
        start = end + (end < names.size() ? 1 : 0);
    }
    return text + line + last + "\n";
}

// The style's part of --help: the named styles, the brushes, and every key
// of the style section (the stroke rows' keys are among the options above).
std::string style_usage() {
    const StyleField& brush = *find_style_field("brush");
    std::string brushes;
    for (int k = 1; k < brush.name_count; ++k) brushes += std::string(k > 1 ? ", " : "") + brush.names[k].key;
    std::string text =
        "\n"
        "Painting style: --style, then --style-file over it, then the options of single\n"
        "keys over both, in any order on the line.  Each option is also a style-file key.\n"
        "  --style NAME           a named style (specification):\n" +
        wrapped_names(named_style_keys(), "") +
        "  --style-file FILE      a style file (TOML) of any of the keys below and above\n"
        "  --brush NAME|IMAGE     a brush of the library, or a brush image file (default:\n"
        "                         none, strokes are plain squares):\n" +
        wrapped_names(brushes, "");
    const StyleSettings defaults;
    for (const StyleField& field : style_fields) {
        const std::string key = field.key;
        if (key == "strokes" || key == "stroke-size" || key == "growth" || key == "jitter" || key == "orient" ||
            key == "threshold" || key == "brush")
            continue;
        text += style_option_line(field, defaults);
    }
    return text;
}

const char* plain_usage() {
    return "usage: brushlume-render MODEL.obj [options] -o OUT\n"
           "Paints MODEL.obj turning, frame by frame, with no display; OUT ending in .avi\n"
           "writes an AVI movie, in .mp4 an H.264 movie, OUT holding %d or %04d (and ending\n"
           "in .png) one PNG per frame.  Each option is given at most once.\n"
           "\n"
           "  --painterly         paint with strokes (default: the plain view)\n"
           "  --orient            turn the strokes along the picture's edges (--no-orient: not)\n"
           "  --strokes N         number of strokes, 50 to 20000 (1250)\n"
           "  --stroke-size S     base stroke size, a fraction of the model's extent, 0 to 1 (0.15)\n"
           "  --growth G          stroke growth with brightness, 0 to 2 (0.5)\n"
           "  --jitter J          XY jitter in model units, 0 to 10 (0.02)\n"
           "  --threshold T       gradient threshold of the edges, 0 to 255 (5)\n"
           "  --translate Z       distance from the eye, 0 to 2 x extent (1.25 x extent)\n"
           "  --speed X Y Z       rotation in degrees per frame, each -10 to 10 (0.2 1 0)\n"
           "  --angles X Y Z      pose of frame 0 in degrees (0 0 0)\n"
           "  --fps F             movie frame rate, 1 to 30 (15)\n"
           "  --seconds S         length, 1 to 30 seconds: F x S frames (5)\n"
           "  --frames N          or exactly N frames, 1 to 1000000\n"
           "  --frame-size W H    drawing area in pixels, 1 to 8192 each (500 600)\n"
           "  --painter cpu|gl    who paints the strokes: our CPU painter or the GL (cpu\n"
           "                      when the GL is a software rasteriser, else gl)\n"
           "  --quiet             no progress line and no closing line, only errors\n"
           "\n"
           "SIGTERM, SIGHUP and SIGINT (Ctrl+C) stop it after the frame being written,\n"
           "with the movie finished.\n";
}

const char* usage_end() {
    return "\n"
           "Exit status: 0 done (or stopped by SIGTERM or SIGHUP), 2 bad usage, value or\n"
           "style, 3 no offscreen GL, 4 output not created or written, 5 brush not loaded,\n"
           "6 nothing to paint (no faces, or every frame black), 10 model not opened,\n"
           "130 stopped by SIGINT.\n";
}

}  // namespace

const char* render_usage() {
    static const std::string usage = std::string(plain_usage()) + style_usage() + usage_end();
    return usage.c_str();
}

// brushlume-style-measure: how each painting style looks and runs, by the
// measures its tuning aims at, from frames that brushlume-render's own
// turntable paints offscreen (no display needed).
//
//   steady:  pixels that differ between two frames of a still model;
//   turning: the mean absolute difference of consecutive frames turning 1
//            degree a frame about Y, each blurred by a Gaussian of 4 pixels,
//            over the plain view's (so brush grain moving with the model
//            counts little, strokes that change or pop fully);
//   detail:  on a ball of thin dark lines, the share of the plain view's line
//            pixels that stay dark in the painting, and the share of its
//            other pixels wrongly dark;
//   marks:   the mean absolute Laplacian of the luminance inside the
//            silhouette, the painting's over the plain view's;
//   speed:   milliseconds a frame at two picture sizes, and over the
//            "Specification" style at 20000 strokes at each size; with
//            --repeat N each the median of N timings.
//
// With --gallery DIR it writes, for every style, the ball, the kiosk and the
// lines ball as small PNG files into DIR (which must exist).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_file/png_frame.h"
#include "render_tool/render_options.h"
#include "render_tool/turntable.h"
#include "painterly/gaussian_blur.h"
#include "style/named_styles.h"
#include "style/style_file.h"
#include "tools/detail_models.h"
#include "tools/exported_models.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // bottom row first
};

struct Model {
    const char* name;
    std::string path;
    float angles[3];
    float translate = 0.0f;  // "Translate (Z)"; 0: as a load sets it
};

std::string scratch_folder() {
    std::string pattern = (fs::temp_directory_path() / "brushlume-style-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
}

Picture decode_png(const std::string& path) {
    Picture p;
    if (!read_png_frame(path, &p.width, &p.height, p.rgb)) p = Picture();
    return p;
}

// The painter of every run's strokes, a style's as the program's own look's
// (--painter).
PainterOption run_painter = PainterOption::by_renderer;

RenderOptions options_for(const StyleSettings& style, const Model& model, int width, int height, bool painterly) {
    RenderOptions o = default_render_options();
    o.painter = run_painter;
    o.model_path = model.path;
    o.painterly = painterly;
    o.style = style;
    o.width = width;
    o.height = height;
    o.has_translate = model.translate > 0.0f;
    o.translate_z = model.translate;
    for (int k = 0; k < 3; ++k) {
        o.angles[k] = model.angles[k];
        o.speed[k] = 0.0f;
    }
    o.quiet = true;
    return o;
}

// Frames of `o` as PNG files in `folder`, decoded; empty when the run failed.
std::vector<Picture> render(RenderOptions o, const std::string& folder, const std::string& brush) {
    if (o.style.brush == BrushShape::image) o.brush_path = brush;
    o.output_kind = OutputKind::png_frames;
    o.output_path = folder + "/frame%04d.png";
    std::srand(1);
    const TurntableResult r = render_turntable(o, nullptr);
    std::vector<Picture> frames;
    if (r.status != exit_ok) {
        std::fprintf(stderr, "brushlume-style-measure: %s\n", r.error.c_str());
        return frames;
    }
    for (int k = 0; k < o.frame_count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%04d.png", k);
        frames.push_back(decode_png(folder + name));
        fs::remove(folder + name);
    }
    return frames;
}

// Milliseconds a frame of `o` written to an AVI movie, after one frame.
double frame_ms(RenderOptions o, const std::string& folder, const std::string& brush, int frames) {
    if (o.style.brush == BrushShape::image) o.brush_path = brush;
    o.output_kind = OutputKind::movie;
    o.output_path = folder + "/timing.avi";
    o.speed[1] = 1.0f;
    double best = 1e30;
    for (int round = 0; round < 2; ++round) {
        o.frame_count = frames;
        std::srand(1);
        const TurntableResult r = render_turntable(o, nullptr);
        if (r.status != exit_ok) return -1.0;
        best = std::min(best, 1000.0 * r.frame_seconds / frames);
    }
    fs::remove(o.output_path);
    return best;
}

float luminance(const Picture& p, size_t i) {
    return 0.30f * p.rgb[3 * i] + 0.59f * p.rgb[3 * i + 1] + 0.11f * p.rgb[3 * i + 2];
}

size_t differing_pixels(const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

// Mean absolute difference of consecutive frames, per channel and pixel,
// each frame blurred by a Gaussian of 4 pixels first.
double blurred_change(const std::vector<Picture>& frames) {
    std::vector<std::vector<float>> blurred;
    for (const Picture& p : frames) {
        std::vector<float> f(p.rgb.begin(), p.rgb.end());
        gaussian_blur(f, p.width, p.height, 3, 4.0f);
        blurred.push_back(std::move(f));
    }
    double sum = 0.0;
    size_t count = 0;
    for (size_t k = 1; k < blurred.size(); ++k) {
        for (size_t i = 0; i < blurred[k].size(); ++i) sum += std::fabs(blurred[k][i] - blurred[k - 1][i]);
        count += blurred[k].size();
    }
    return count ? sum / count : 0.0;
}

// The plain view's frames with its black background (every pixel exactly
// black) in `background` instead, so that the silhouette weighs as it does
// in a painting on that ground.
std::vector<Picture> on_background(std::vector<Picture> frames, const std::array<float, 3>& background) {
    uint8_t ground[3];
    for (int k = 0; k < 3; ++k) ground[k] = static_cast<uint8_t>(std::lround(255.0f * background[k]));
    for (Picture& p : frames)
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
            if (p.rgb[i] == 0 && p.rgb[i + 1] == 0 && p.rgb[i + 2] == 0)
                for (int k = 0; k < 3; ++k) p.rgb[i + k] = ground[k];
    return frames;
}

// Mean absolute 4-neighbour Laplacian of the luminance over the pixels where
// `plain` shows the model (not black), away from the picture's border.
double laplacian_inside(const Picture& p, const Picture& plain) {
    double sum = 0.0;
    size_t n = 0;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x) {
            const size_t i = static_cast<size_t>(y) * p.width + x;
            if (luminance(plain, i) <= 0.0f) continue;
            const float l = 4 * luminance(p, i) - luminance(p, i - 1) - luminance(p, i + 1) -
                            luminance(p, i - p.width) - luminance(p, i + p.width);
            sum += std::fabs(l);
            ++n;
        }
    return n ? sum / n : 0.0;
}

struct Detail {
    double kept = 0.0;         // share of line pixels dark in the painting
    double wrongly_dark = 0.0; // share of the model's other pixels dark in it
};

// Line pixels: the plain lines ball darker than the plain blank ball by more
// than `contrast`; dark in the painting: darker than the blank ball by half
// that.
Detail detail_kept(const Picture& painting, const Picture& lines, const Picture& blank, Picture* map = nullptr) {
    const float contrast = 60.0f;
    if (map) {
        *map = blank;
        std::fill(map->rgb.begin(), map->rgb.end(), 0);
    }
    size_t line_pixels = 0, kept = 0, other = 0, dark = 0;
    for (size_t i = 0; i < static_cast<size_t>(blank.width) * blank.height; ++i) {
        const float ground = luminance(blank, i);
        if (ground <= 0.0f) continue;
        const bool is_dark = luminance(painting, i) < ground - 0.5f * contrast;
        const bool on_line = luminance(lines, i) < ground - contrast;
        if (on_line) {
            ++line_pixels;
            kept += is_dark;
        } else {
            ++other;
            dark += is_dark;
        }
        // Green: a line kept; blue: a line lost; red: wrongly dark.
        if (map) map->rgb[3 * i + (on_line ? (is_dark ? 1 : 2) : 0)] = on_line || is_dark ? 255 : 60;
    }
    Detail d;
    d.kept = line_pixels ? double(kept) / line_pixels : 0.0;
    d.wrongly_dark = other ? double(dark) / other : 0.0;
    return d;
}

void write_png(const Picture& p, const std::string& path) {
    std::string error;
    if (!write_png_frame(path, p.width, p.height, p.rgb.data(), false, error))
        std::fprintf(stderr, "brushlume-style-measure: %s: %s\n", path.c_str(), error.c_str());
}

struct Options {
    std::string assets = "assets";
    std::string gallery;
    std::vector<std::string> styles;
    std::vector<std::string> overrides;  // style-file lines laid over every style measured, in turn
    int width = 500, height = 600;
    int large_width = 1920, large_height = 1080;
    int gallery_width = 250, gallery_height = 300;
    int turn_frames = 12;
    int timing_frames = 6;
    int timing_repeats = 1;  // --repeat: timings taken, the median shown
    bool timing = true;
    bool measures = true;  // false: the gallery alone
    PainterOption painter = PainterOption::by_renderer;  // of every run's strokes
    std::string turn_pictures;  // the first two turning frames and their blurred difference, x 8
    std::string detail_pictures;  // where the lines were kept, lost and wrongly dark
};

bool parse(int argc, char** argv, Options& o) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--assets" && k + 1 < argc) {
            o.assets = argv[++k];
        } else if (a == "--gallery" && k + 1 < argc) {
            o.gallery = argv[++k];
        } else if (a == "--style" && k + 1 < argc) {
            o.styles.push_back(argv[++k]);
        } else if (a == "--frame-size" && k + 2 < argc) {
            o.width = std::atoi(argv[++k]);
            o.height = std::atoi(argv[++k]);
        } else if (a == "--gallery-size" && k + 2 < argc) {
            o.gallery_width = std::atoi(argv[++k]);
            o.gallery_height = std::atoi(argv[++k]);
        } else if (a == "--set" && k + 1 < argc) {
            o.overrides.push_back(argv[++k]);
        } else if (a == "--detail-pictures" && k + 1 < argc) {
            o.detail_pictures = argv[++k];
        } else if (a == "--turn-pictures" && k + 1 < argc) {
            o.turn_pictures = argv[++k];
        } else if (a == "--painter" && k + 1 < argc) {
            const std::string name = argv[++k];
            o.painter = name == "cpu" ? PainterOption::cpu : name == "gl" ? PainterOption::gl : PainterOption::by_renderer;
        } else if (a == "--repeat" && k + 1 < argc) {
            o.timing_repeats = std::max(1, std::atoi(argv[++k]));
        } else if (a == "--gallery-only") {
            o.measures = false;
        } else if (a == "--no-timing") {
            o.timing = false;
        } else {
            std::fprintf(stderr,
                         "usage: brushlume-style-measure [--assets DIR] [--style KEY]... [--frame-size W H] "
                         "[--set 'key = value']... [--painter cpu|gl] [--no-timing] [--repeat N] [--gallery DIR] "
                         "[--gallery-size W H] [--gallery-only] [--turn-pictures DIR] [--detail-pictures DIR]\n");
            return false;
        }
    }
    return true;
}

// The median of --repeat timings of frame_ms (the upper middle one of an
// even count); -1 when a run failed.
double median_frame_ms(const RenderOptions& o, const std::string& folder, const std::string& brush,
                       const Options& options) {
    std::vector<double> ms;
    for (int k = 0; k < options.timing_repeats; ++k) {
        const double t = frame_ms(o, folder, brush, options.timing_frames);
        if (t < 0.0) return -1.0;
        ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// `a`, `b` and their difference, each blurred by 4 pixels, times 8, as
// PREFIX-0.png, PREFIX-1.png and PREFIX-change.png.
void write_turn_pictures(const Picture& a, const Picture& b, const std::string& prefix) {
    write_png(a, prefix + "-0.png");
    write_png(b, prefix + "-1.png");
    std::vector<float> fa(a.rgb.begin(), a.rgb.end()), fb(b.rgb.begin(), b.rgb.end());
    gaussian_blur(fa, a.width, a.height, 3, 4.0f);
    gaussian_blur(fb, b.width, b.height, 3, 4.0f);
    Picture d = a;
    for (size_t i = 0; i < fa.size(); ++i)
        d.rgb[i] = static_cast<uint8_t>(std::min(255.0f, 8.0f * std::fabs(fa[i] - fb[i])));
    write_png(d, prefix + "-change.png");
}

// The gallery's pictures of `style`, one per model, "MODEL-KEY.png".
void write_gallery(const StyleSettings& style, const char* key, const std::vector<const Model*>& models,
                   const Options& options, const std::string& folder, const std::string& brush) {
    if (options.gallery.empty()) return;
    for (const Model* m : models) {
        RenderOptions g = options_for(style, *m, options.gallery_width, options.gallery_height, true);
        g.frame_count = 1;
        const std::vector<Picture> frame = render(g, folder, brush);
        if (!frame.empty()) write_png(frame[0], options.gallery + "/" + m->name + "-" + key + ".png");
    }
}

// Lays every --set over `style` in turn; false, with the error shown, at
// the first that does not read.
bool apply_overrides(const Options& options, StyleSettings& style) {
    for (const std::string& line : options.overrides) {
        std::string error;
        if (!read_style_text(line, "--set", style, error)) {
            std::fprintf(stderr, "brushlume-style-measure: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

struct MeasuredStyle {
    const NamedStyle* named;
    StyleSettings style;  // its settings with every --set laid over them
};

// The named styles --style chose (all without it), in the table's order;
// false, with the error shown, when a --set does not read.
bool selected_styles(const Options& options, std::vector<MeasuredStyle>& out) {
    for (int s = 0; s < named_style_count; ++s) {
        const NamedStyle& named = named_styles()[s];
        if (!options.styles.empty() &&
            std::find(options.styles.begin(), options.styles.end(), named.key) == options.styles.end())
            continue;
        MeasuredStyle m{&named, named.settings};
        if (!apply_overrides(options, m.style)) return false;
        out.push_back(m);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    run_painter = options.painter;
    const std::string folder = scratch_folder();
    if (folder.empty()) return 1;
    for (const std::vector<GeneratedFile>& files : {exported_models(), detail_models()}) {
        const std::string failed = write_generated_files(folder, files);
        if (!failed.empty()) {
            std::fprintf(stderr, "brushlume-style-measure: cannot write %s into %s\n", failed.c_str(), folder.c_str());
            return 1;
        }
    }
    const std::string assets = fs::absolute(options.assets).string();
    const std::string brush = assets + "/brush1.tga";
    const Model ball{"ball", assets + "/beachball.obj", {20.0f, 30.0f, 0.0f}};
    // Nearer than a load sets it (1.25 x its extent of 2200 mm, which counts
    // from the origin), so that it fills the picture as the ball does.
    const Model kiosk{"kiosk", folder + "/kiosk_mm.obj", {15.0f, -30.0f, 0.0f}, 1700.0f};
    const Model lines{"lines", folder + "/lines_ball.obj", {20.0f, 30.0f, 0.0f}};
    const Model blank{"blank", folder + "/blank_ball.obj", {20.0f, 30.0f, 0.0f}};
    const int w = options.width, h = options.height;

    std::vector<MeasuredStyle> styles;
    if (!selected_styles(options, styles)) return 2;
    if (!options.measures) {
        for (const MeasuredStyle& m : styles) write_gallery(m.style, m.named->key, {&ball, &kiosk, &lines}, options, folder, brush);
        fs::remove_all(folder);
        return 0;
    }
    // The plain views the paintings are measured against.
    RenderOptions plain_turn = options_for(StyleSettings(), ball, w, h, false);
    plain_turn.speed[1] = 1.0f;
    plain_turn.frame_count = options.turn_frames;
    const std::vector<Picture> plain_turning = render(plain_turn, folder, brush);
    const double plain_change = blurred_change(plain_turning);
    RenderOptions still = options_for(StyleSettings(), ball, w, h, false);
    still.frame_count = 1;
    const Picture plain_ball = render(still, folder, brush).at(0);
    still.model_path = lines.path;
    const Picture plain_lines = render(still, folder, brush).at(0);
    still.model_path = blank.path;
    const Picture plain_blank = render(still, folder, brush).at(0);
    const double plain_marks = laplacian_inside(plain_ball, plain_ball);
    std::printf("# plain view %d x %d: turning change %.3f, marks %.2f\n", w, h, plain_change, plain_marks);

    double specification_ms = 0.0, specification_large_ms = 0.0;
    const int lw = options.large_width, lh = options.large_height;
    if (options.timing) {
        StyleSettings most = StyleSettings();
        most.strokes = 20000;
        specification_ms = median_frame_ms(options_for(most, ball, w, h, true), folder, brush, options);
        specification_large_ms = median_frame_ms(options_for(most, ball, lw, lh, true), folder, brush, options);
        std::printf("# specification at 20000 strokes: %.1f ms a frame at %d x %d, %.1f ms at %d x %d\n",
                    specification_ms, w, h, specification_large_ms, lw, lh);
    }
    std::printf("| style | still: pixels changed | turning: over plain | over plain on its background | lines kept | "
                "wrongly dark | marks over plain | ms at %dx%d | ms at %dx%d | over specification at 20000 | "
                "the same at %dx%d |\n",
                w, h, lw, lh, lw, lh);
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const MeasuredStyle& measured : styles) {
        const NamedStyle& named = *measured.named;
        const StyleSettings& style = measured.style;
        RenderOptions o = options_for(style, ball, w, h, true);
        o.frame_count = 3;
        const std::vector<Picture> still_frames = render(o, folder, brush);
        if (still_frames.size() < 3) return 1;
        const size_t still_changed = differing_pixels(still_frames[1], still_frames[2]);
        o.frame_count = options.turn_frames;
        o.speed[1] = 1.0f;
        const std::vector<Picture> turning = render(o, folder, brush);
        const double change = blurred_change(turning) / plain_change;
        const double change_on_ground =
            blurred_change(turning) / blurred_change(on_background(plain_turning, style.background));
        if (!options.turn_pictures.empty() && turning.size() >= 2)
            write_turn_pictures(turning[0], turning[1], options.turn_pictures + "/" + named.key);
        RenderOptions d = options_for(style, lines, w, h, true);
        d.frame_count = 1;
        Picture map;
        const Detail detail = detail_kept(render(d, folder, brush).at(0), plain_lines, plain_blank, &map);
        if (!options.detail_pictures.empty()) write_png(map, options.detail_pictures + "/" + named.key + "-detail.png");
        const double marks = laplacian_inside(still_frames[0], plain_ball) / plain_marks;
        double small_ms = 0.0, large_ms = 0.0;
        if (options.timing) {
            small_ms = median_frame_ms(options_for(style, ball, w, h, true), folder, brush, options);
            large_ms = median_frame_ms(options_for(style, ball, lw, lh, true), folder, brush, options);
        }
        std::printf("| %s | %zu | %.2f | %.2f | %.0f%% | %.1f%% | %.2f | %.1f | %.1f | %.2f | %.2f |\n", named.label,
                    still_changed, change, change_on_ground, 100.0 * detail.kept, 100.0 * detail.wrongly_dark, marks, small_ms, large_ms,
                    specification_ms > 0 ? small_ms / specification_ms : 0.0,
                    specification_large_ms > 0 ? large_ms / specification_large_ms : 0.0);
        std::fflush(stdout);
        write_gallery(style, named.key, {&ball, &kiosk, &lines}, options, folder, brush);
    }
    fs::remove_all(folder);
    return 0;
}

/*
 * Turns planned strokes into textured, coloured quad vertices in eye space. Each stroke is first
 * laid out as corners in window coordinates, either a strip along a traced path or a turned
 * square, and the corners are then carried to the stroke's eye depth. The layer builder runs this
 * over fixed blocks of strokes in parallel and joins the blocks' vertices in stroke order.
 */
#include "painterly/stroke_quads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/long_stroke.h"
#include "painterly/stroke_attributes.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// Strokes come in blocks this long, each made on one thread.
constexpr size_t block_strokes = 256;

}  // namespace

void add_stroke_quads(const LayerStroke& stroke, const StrokeShaping& shaping, const LayerReference& reference,
                      const ProjectionState& projection, float strength, std::vector<StrokeVertex>& out) {
    // Brush images are square: the mark lies within, along s.
    const double width = stroke.length;
    std::vector<StripCorner> corners;
    // Corners stay empty when long strokes are off or the strip comes back with none; either way
    // the square below is made instead.
    if (shaping.max_length > 0.0) {
        StrokePathLimits limits;
        // At least a pixel a step, so that the tiniest strokes cost no more
        // than a pixel's walk of their length.
        limits.step = std::max(0.5 * width, 1.0);
        limits.max_length = shaping.max_length;
        limits.curvature = shaping.curvature;
        limits.gradient_threshold = shaping.gradient_threshold;
        limits.colour_threshold = shaping.colour_threshold;
        const std::vector<WindowPoint> path =
            trace_stroke_path(reference, {stroke.x, stroke.y}, stroke.trace_rgb, limits, stroke.heading);
        stroke_strip(path, width, corners);
    }
    if (corners.empty()) {
        const double ca = std::cos(stroke.angle * pi / 180.0), sa = std::sin(stroke.angle * pi / 180.0);
        const double h = 0.5 * width;
        // Offsets before turning, in the order of the texture corner tables. With length 10 and
        // angle 90, (5, -5) lands at (x + 5, y + 5).
        const double cs[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int k = 0; k < 4; ++k)
            corners.push_back({stroke.x + ca * cs[k][0] - sa * cs[k][1], stroke.y + sa * cs[k][0] + ca * cs[k][1],
                               stroke_tex_s[k], stroke_tex_t[k]});
    }
    for (const StripCorner& corner : corners) {
        double ex, ey;
        eye_of_window(projection, corner.x, corner.y, stroke.eye_z, &ex, &ey);
        StrokeVertex v;
        v.s = corner.s;
        v.t = corner.t;
        v.r = stroke.rgba[0];
        v.g = stroke.rgba[1];
        v.b = stroke.rgba[2];
        v.a = stroke.rgba[3] * strength;
        v.x = static_cast<float>(ex);
        v.y = static_cast<float>(ey);
        v.z = stroke.eye_z;
        out.push_back(v);
    }
}

size_t build_layer_quads(const PlannedLayer& layer, const ProjectionState& projection, const float* strengths,
                         std::vector<StrokeVertex>& out) {
    const size_t n = layer.strokes.size();
    // Rounded up, so 257 strokes make 2 blocks and 0 strokes make none.
    const size_t blocks = (n + block_strokes - 1) / block_strokes;
    std::vector<std::vector<StrokeVertex>> made(blocks);
    std::vector<size_t> counts(blocks, 0);
    // Each block writes only its own entries of made and counts, so the threads need no lock.
    parallel_for(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t b = begin; b < end; ++b)
            for (size_t k = b * block_strokes; k < std::min(n, (b + 1) * block_strokes); ++k) {
                const float strength = strengths ? strengths[k] : 1.0f;
                // Written as a negation so that a NaN strength is skipped too.
                if (!(strength > 0.0f)) continue;
                add_stroke_quads(layer.strokes[k], layer.shaping, layer.reference, projection, strength, made[b]);
                // Strokes are counted apart from vertices, because a strip's vertex count can
                // differ from a square's 4.
                ++counts[b];
            }
    });
    out.clear();
    size_t total = 0, strokes = 0;
    for (size_t b = 0; b < blocks; ++b) total += made[b].size();
    out.reserve(total);
    // Joining in block order keeps the layer's stroke order, whichever thread finished first.
    for (size_t b = 0; b < blocks; ++b) {
        out.insert(out.end(), made[b].begin(), made[b].end());
        strokes += counts[b];
    }
    return strokes;
}

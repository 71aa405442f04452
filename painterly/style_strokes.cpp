// A style's strokes are worked out in window pixels -- where the picture
// decides their colour, direction and path -- and each corner is then put
// back on the plane through its anchor that faces the viewer, at the
// anchor's eye depth, so that GL draws them in depth as the program's own
// strokes are drawn.
#include "painterly/style_strokes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/canvas_picture.h"
#include "painterly/layer_reference.h"
#include "painterly/steady_random.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_colour.h"
#include "painterly/stroke_orientation.h"
#include "painterly/stroke_quads.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A stroke's reference blur: a quarter of its side (half its radius, as the
// paper blurs).
constexpr double blur_per_side = 0.25;
// The blur of the direction field: the stroke's side, so directions reach
// across flat parts between edges, and at least a few pixels, below which a
// stroke's direction cannot be seen.
constexpr double direction_blur_per_side = 1.0;
constexpr double least_direction_blur = 4.0;
// The cosines between a surface's normal and the line of sight below which
// its strokes do not show, and above which they show whole.
constexpr double facing_none = 0.15;
constexpr double facing_full = 0.6;
// The spread of a stroke's drawing-order offset, in stroke sides.
constexpr double order_spread = 4.0;
// Strokes come in blocks this long, each worked out on one thread.
constexpr size_t block_strokes = 256;

bool same_colour(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

struct LayerContext {
    int layer = 0;
    const StyleFrame* frame = nullptr;
    const StyleLayer* input = nullptr;
    const LayerReference* reference = nullptr;
    double side_scale = 1.0;  // layer_size^layer
    bool hides = false;       // strokes whose anchor lies behind the model's surface are left out
};

void eye_of(const double m[16], const Vector3& a, double eye[3]) {
    const double x = a.x, y = a.y, z = a.z;
    eye[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    eye[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    eye[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

float lit_brightness(const FrameImages& images, int px, int py) {
    const uint8_t* lit = images.lit_image.data() + 4 * (static_cast<size_t>(py) * images.width + px);
    return static_cast<float>((lit[0] + lit[1] + lit[2]) / 765.0);
}

// The lit picture's brightness between pixels, for strokes that change
// smoothly as they move.
float lit_brightness_between(const FrameImages& images, double wx, double wy) {
    const double x = std::min(std::max(wx - 0.5, 0.0), images.width - 1.0);
    const double y = std::min(std::max(wy - 0.5, 0.0), images.height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, images.width - 1), y1 = std::min(y0 + 1, images.height - 1);
    const double fx = x - x0, fy = y - y0;
    return static_cast<float>((1 - fy) * ((1 - fx) * lit_brightness(images, x0, y0) + fx * lit_brightness(images, x1, y0)) +
                              fy * ((1 - fx) * lit_brightness(images, x0, y1) + fx * lit_brightness(images, x1, y1)));
}

// How much of a stroke shows by the depth of the model's surface at its
// pixel: all of it within `tolerance` eye units behind that surface, none
// from twice that, and in between a fade, so that strokes coming round the
// silhouette appear gradually.
float depth_visibility(const StyleFrame& frame, int px, int py, double eye_z, double tolerance) {
    const FrameImages& images = *frame.images;
    if (images.depth.empty()) return 1.0f;
    const float d = images.depth[static_cast<size_t>(py) * images.width + px];
    if (!(d < 1.0f)) return 1.0f;
    const double surface = eye_z_of_window(frame.projection, d);
    const double behind = surface - eye_z;
    if (!(tolerance > 0.0)) return behind > 0.0 ? 0.0f : 1.0f;
    return static_cast<float>(std::min(1.0, std::max(0.0, 2.0 - behind / tolerance)));
}

// How much of a stroke shows by how squarely its surface faces the eye:
// none edge-on, all from facing_full on, so that strokes leave and enter at
// the silhouette gradually.  Either side of the surface counts, as the mesh
// is drawn from both.  A normal of no length counts as facing.
float facing_visibility(const StyleFrame& frame, const Vector3& normal, const double eye[3]) {
    const double* m = frame.projection.modelview;
    const double nx = m[0] * normal.x + m[4] * normal.y + m[8] * normal.z;
    const double ny = m[1] * normal.x + m[5] * normal.y + m[9] * normal.z;
    const double nz = m[2] * normal.x + m[6] * normal.y + m[10] * normal.z;
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double el = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    if (!(nl > 0.0) || !(el > 0.0)) return 1.0f;
    const double facing = std::fabs(nx * eye[0] + ny * eye[1] + nz * eye[2]) / (nl * el);
    const double t = std::min(1.0, std::max(0.0, (facing - facing_none) / (facing_full - facing_none)));
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

// The values of one stroke that are random: steady ones from its index, or
// derived from the two rand values drawn for it.
struct StrokeRandom {
    const StyleSettings* style;
    int layer;
    const PlannedStroke* stroke;
    float unit(SteadyValue which) const {
        if (style->steady)
            return steady_unit(static_cast<uint32_t>(style->seed), static_cast<uint32_t>(layer),
                               static_cast<uint32_t>(stroke->anchor), which);
        return drawn_unit(stroke->random_x, stroke->random_y, which);
    }
};

void add_stroke(const LayerContext& c, const PlannedStroke& p, std::vector<LayerStroke>& out) {
    const StyleFrame& frame = *c.frame;
    const StyleSettings& style = *frame.style;
    const FrameImages& images = *frame.images;
    const StrokeOrder& order = *c.input->order;
    const double wx = order.window_x[static_cast<size_t>(p.anchor)];
    const double wy = order.window_y[static_cast<size_t>(p.anchor)];
    double eye[3];
    eye_of(frame.projection.modelview, (*c.input->anchors)[static_cast<size_t>(p.anchor)], eye);
    double per_x, per_y;
    eye_units_per_pixel(frame.projection, eye[2], &per_x, &per_y);
    const double per_pixel = 0.5 * (std::fabs(per_x) + std::fabs(per_y));
    if (!(per_pixel > 0.0) || !std::isfinite(per_pixel)) return;

    // Side before growth, in pixels, and the offset's unit in pixels.
    const bool in_pixels = style.size_unit == SizeUnit::pixels;
    const double side = in_pixels ? style.stroke_pixels * c.side_scale
                                  : style.stroke_size * static_cast<double>(frame.extent) * c.side_scale / per_pixel;
    float visible = 1.0f;
    if (c.hides) {
        visible = depth_visibility(frame, p.px, p.py, eye[2], 0.5 * side * per_pixel);
        if (c.input->normals) visible *= facing_visibility(frame, (*c.input->normals)[static_cast<size_t>(p.anchor)], eye);
    }
    if (!(visible > 0.0f)) return;

    const StrokeRandom random{&style, c.layer, &p};
    const float brightness = style.steady ? lit_brightness_between(images, wx, wy) : lit_brightness(images, p.px, p.py);
    const double grow = 1.0 + static_cast<double>(style.growth) * brightness;

    float rgb[3];
    if (!style.steady && c.layer == 0 && !images.smoothed_image.empty()) {
        const uint8_t* s = images.smoothed_image.data() + 4 * (static_cast<size_t>(p.py) * images.width + p.px);
        for (int k = 0; k < 3; ++k) rgb[k] = s[k];
    } else if (!style.steady) {
        reference_colour(*c.reference, p.px + 0.5, p.py + 0.5, rgb);
    } else if (c.reference->scale == 1 && !(c.reference->sigma >= 0.5f)) {
        // A picture left sharp is taken at its pixels: between them it would
        // blur a thin line by the half pixel the layer keeps.
        reference_colour(*c.reference, std::floor(wx) + 0.5, std::floor(wy) + 0.5, rgb);
    } else {
        reference_colour(*c.reference, wx, wy, rgb);
    }
    const StrokeColour jittered =
        jitter_colour({rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f}, style.hue_jitter, style.saturation_jitter,
                      style.value_jitter, random.unit(SteadyValue::hue), random.unit(SteadyValue::saturation),
                      random.unit(SteadyValue::value));
    const float alpha =
        stroke_opacity(style.opacity_min, style.opacity_max, random.unit(SteadyValue::opacity)) * visible;

    // The offset from the anchor before growth and turning, in pixels.
    double jx, jy;
    if (style.steady) {
        jx = style.jitter * (random.unit(SteadyValue::jitter_x) - 0.5);
        jy = style.jitter * (random.unit(SteadyValue::jitter_y) - 0.5);
    } else {
        jx = jitter_offset(style.jitter, p.random_x);
        jy = jitter_offset(style.jitter, p.random_y);
    }
    if (in_pixels) {
        jx *= side;
        jy *= side;
    } else {
        jx /= per_pixel;
        jy /= per_pixel;
    }

    // The stroke's own heading: which way round it lies along a line, and
    // which end of a long stroke the brush starts from.
    const double heading = 360.0 * random.unit(SteadyValue::angle);
    double angle = 0.0;
    if (style.orient) {
        if (style.steady) {
            // An edge's direction and its opposite are the same line: the
            // stroke takes the one nearer its heading.
            angle = reference_edge_angle(*c.reference, wx, wy, style.threshold);
            if (std::cos((angle - heading) * pi / 180.0) < 0.0) angle += 180.0;
        } else if (frame.field) {
            angle = stroke_angle_fast(*frame.field, p.px, p.py);
        }
    }
    const double ca = std::cos(angle * pi / 180.0), sa = std::sin(angle * pi / 180.0);

    LayerStroke stroke;
    stroke.x = static_cast<float>(wx + grow * (ca * jx - sa * jy));
    stroke.y = static_cast<float>(wy + grow * (sa * jx + ca * jy));
    stroke.eye_z = static_cast<float>(eye[2]);
    stroke.length = static_cast<float>(side * grow);
    stroke.angle = static_cast<float>(angle);
    stroke.heading = static_cast<float>(heading);
    for (int k = 0; k < 3; ++k) stroke.trace_rgb[k] = rgb[k];
    stroke.rgba[0] = jittered.red;
    stroke.rgba[1] = jittered.green;
    stroke.rgba[2] = jittered.blue;
    stroke.rgba[3] = alpha;
    stroke.order = static_cast<float>(-eye[2] + order_spread * side * per_pixel * (random.unit(SteadyValue::order) - 0.5));
    out.push_back(stroke);
}

void plan_layer(const LayerContext& c, const std::vector<PlannedStroke>& candidates, PlannedLayer& layer) {
    const size_t blocks = (candidates.size() + block_strokes - 1) / block_strokes;
    std::vector<std::vector<LayerStroke>> out(blocks);
    parallel_for(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t b = begin; b < end; ++b) {
            const size_t last = std::min(candidates.size(), (b + 1) * block_strokes);
            for (size_t k = b * block_strokes; k < last; ++k) add_stroke(c, candidates[k], out[b]);
        }
    });
    layer.strokes.clear();
    for (const std::vector<LayerStroke>& block : out) layer.strokes.insert(layer.strokes.end(), block.begin(), block.end());
    // Strokes in their drawing order; equal keys keep the order of depth.
    std::stable_sort(layer.strokes.begin(), layer.strokes.end(),
                     [](const LayerStroke& a, const LayerStroke& b) { return a.order > b.order; });
}

std::vector<uint8_t> coverage_of(const FrameImages& images) {
    const size_t n = static_cast<size_t>(images.width) * static_cast<size_t>(images.height);
    std::vector<uint8_t> coverage(n, 0);
    if (images.depth.size() == n) {
        for (size_t i = 0; i < n; ++i) coverage[i] = images.depth[i] < 1.0f ? 1 : 0;
    } else {
        // Without depth, the lit picture shows the model: its ambient light
        // leaves no pixel of it black.
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* lit = images.lit_image.data() + 4 * i;
            coverage[i] = (lit[0] | lit[1] | lit[2]) != 0 ? 1 : 0;
        }
    }
    return coverage;
}

void lay_canvas(const StyleFrame& frame, const LayerReference& coarse, PaintPlan& plan) {
    const StyleSettings& style = *frame.style;
    plan.canvas.clear();
    plan.canvas_height.clear();
    if (style.canvas == CanvasKind::none && !(style.underpainting > 0.0f)) return;
    const bool grain = style.canvas != CanvasKind::none;
    make_canvas_picture(style.background, grain ? frame.grain : nullptr, grain ? frame.grain_width : 0,
                        grain ? frame.grain_height : 0, plan.width, plan.height, plan.canvas, plan.canvas_height);
    if (!grain) plan.canvas_height.clear();
    lay_underpainting(coarse, style.underpainting, plan.width, plan.height, plan.canvas);
}

}  // namespace

bool paints_own_look(const StyleSettings& style) {
    const StyleSettings own;
    return style.size_unit == own.size_unit && style.layers == own.layers && style.stroke_length == own.stroke_length &&
           style.steady == own.steady && style.spread_by_area == own.spread_by_area &&
           style.hue_jitter == own.hue_jitter && style.saturation_jitter == own.saturation_jitter &&
           style.value_jitter == own.value_jitter && style.opacity_min == own.opacity_min &&
           style.opacity_max == own.opacity_max && same_colour(style.background, own.background) &&
           style.canvas == own.canvas && style.underpainting == own.underpainting && style.relief == own.relief;
}

StrokeControls own_stroke_controls(const StyleSettings& style) {
    StrokeControls c;
    c.orient = style.orient;
    c.gradient_threshold = style.threshold;
    c.jitter = style.jitter;
    c.base_size = style.stroke_size;
    c.growth = style.growth;
    return c;
}

StyleSettings own_look_style(const StrokeControls& controls) {
    StyleSettings style;
    style.orient = controls.orient;
    style.threshold = controls.gradient_threshold;
    style.jitter = controls.jitter;
    style.stroke_size = controls.base_size;
    style.growth = controls.growth;
    return style;
}

double layer_side_pixels(const StyleFrame& frame, int layer) {
    const StyleSettings& style = *frame.style;
    const double scale = std::pow(static_cast<double>(style.layer_size), layer);
    if (style.size_unit == SizeUnit::pixels) return style.stroke_pixels * scale;
    double per_x, per_y;
    eye_units_per_pixel(frame.projection, frame.model_eye_z, &per_x, &per_y);
    const double per_pixel = 0.5 * (std::fabs(per_x) + std::fabs(per_y));
    if (!(per_pixel > 0.0) || !std::isfinite(per_pixel)) return 0.0;
    return style.stroke_size * static_cast<double>(frame.extent) * scale / per_pixel;
}

void plan_style_layers(const StyleFrame& frame, const std::vector<StyleLayer>& layers, PaintPlan& plan) {
    const StyleSettings& style = *frame.style;
    const FrameImages& images = *frame.images;
    plan.own_look = false;
    plan.projection = frame.projection;
    plan.width = images.width;
    plan.height = images.height;
    plan.background = style.background;
    plan.layer_threshold = style.layer_threshold;
    plan.relief = style.relief;
    plan.layers.assign(layers.size(), PlannedLayer());
    const std::vector<uint8_t> coverage = coverage_of(images);

    // The random values first, layer after layer in drawing order.
    std::vector<std::vector<PlannedStroke>> candidates(layers.size());
    for (size_t k = 0; k < layers.size(); ++k)
        candidates[k] = plan_strokes(*layers[k].order, images, draws_random(style));

    for (size_t k = 0; k < layers.size(); ++k) {
        PlannedLayer& layer = plan.layers[k];
        const double side = layer_side_pixels(frame, static_cast<int>(k));
        make_layer_reference(images, coverage, static_cast<float>(blur_per_side * side), layer.reference);
        if ((style.orient && style.steady) || style.stroke_length > 0.0f)
            add_reference_tensor(layer.reference,
                                 static_cast<float>(std::max(direction_blur_per_side * side, least_direction_blur)));
        LayerContext c;
        c.layer = static_cast<int>(k);
        c.frame = &frame;
        c.input = &layers[k];
        c.reference = &layer.reference;
        c.side_scale = std::pow(static_cast<double>(style.layer_size), static_cast<double>(k));
        // A finer layer paints over the coarser ones, whatever their depth,
        // so it must leave out strokes the model hides; a steady style's
        // coarse layer does too, so that strokes on the far side do not
        // show through and slide the other way.
        c.hides = k > 0 || style.steady;
        layer.selective = k > 0;
        layer.shaping.max_length = style.stroke_length * c.side_scale;
        layer.shaping.curvature = style.curvature;
        layer.shaping.gradient_threshold = style.threshold;
        layer.shaping.colour_threshold = style.layer_threshold;
        plan_layer(c, candidates[k], layer);
        if (k == 0) lay_canvas(frame, layer.reference, plan);
        // A finer layer's quads wait for the canvas below it; its reference
        // is kept for them and for the test of that canvas.
        if (!layer.selective) {
            build_layer_quads(layer, frame.projection, nullptr, layer.vertices);
            layer.reference = LayerReference();
        }
    }
}

int planned_stroke_count(const PaintPlan& plan) {
    size_t n = 0;
    for (const PlannedLayer& layer : plan.layers)
        n += layer.strokes.empty() ? layer.vertices.size() / 4 : layer.strokes.size();
    return static_cast<int>(n);
}

// The painterly frame: reference pictures, the order of the anchors by
// window depth, and the strokes, computed on the CPU and submitted as vertex
// arrays in drawing order.
#include "painterly_gl/paint_frame.h"

#include <algorithm>

#include "brushes/canvas_images.h"
#include "model/mesh_model.h"
#include "painterly/edge_field.h"
#include "painterly/smoothing.h"
#include "painterly/stroke_orientation.h"
#include "painterly/style_strokes.h"
#include "painterly_gl/model_seeding.h"
#include "painterly_gl/paint_layers.h"
#include "painterly_gl/stroke_submission.h"

namespace {

// The program's own look: one batch of the anchors that land on the
// picture, with the look's own random values, colours, sizes and angles.
int plan_own_look(const MeshModel& model, float angle_x, float angle_y, float angle_z, const StyleSettings& style,
                  FrameCapture& capture, PaintPlan& plan) {
    const StrokeControls controls = own_stroke_controls(style);
    FrameImages& images = capture.images;
    finish_frame_images(controls, images);
    OrientationField field;
    if (controls.orient) build_orientation_field(images, field);

    // An empty drawing area has no pixel a stroke could land on.
    StrokeOrder order;
    if (images.width > 0 && images.height > 0) order_strokes(model, capture.projection, order);

    // The random values are drawn in drawing order first, so that the
    // attributes and corners can then be computed in any order.
    const std::vector<PlannedStroke> planned = plan_strokes(order, images);
    const std::vector<float> angles = planned_stroke_angles(controls.orient ? &field : nullptr, planned);
    StrokeFrameTransform transform;
    make_stroke_frame_transform(capture.projection.modelview, angle_x, angle_y, angle_z, transform);
    plan = PaintPlan();
    plan.width = images.width;
    plan.height = images.height;
    plan.layers.resize(1);
    build_stroke_batch(images, controls, model.extent(), model.anchors, transform, planned, angles.data(),
                       plan.layers[0].vertices);
    return static_cast<int>(planned.size());
}

// The generated grounds, made once each.
const GreyImage& canvas_grain(CanvasKind kind) {
    static const GreyImage canvas = make_canvas_image(CanvasKind::canvas);
    static const GreyImage paper = make_canvas_image(CanvasKind::paper);
    return kind == CanvasKind::paper ? paper : canvas;
}

int style_layer_count(const StyleSettings& style) { return style.layers < 1 ? 1 : style.layers; }

// Points `layer` at the anchors (and their normals) of the style's layer k
// and returns how many of them the layer paints; a layer whose anchors are
// not placed has none.
int32_t set_layer_anchors(const MeshModel& model, const StyleSettings& style, int k, StyleLayer& layer) {
    if (k == 0 && coarse_layer_is_model_anchors(style)) {
        layer.anchors = &model.anchors;
        return std::max<int32_t>(0, std::min<int32_t>(model.anchor_count, static_cast<int32_t>(model.anchors.size())));
    }
    static const std::vector<Vector3> none;
    const bool placed = static_cast<size_t>(k) < model.layer_anchors.size() &&
                        model.layer_normals.size() == model.layer_anchors.size();
    layer.anchors = placed ? &model.layer_anchors[static_cast<size_t>(k)] : &none;
    layer.normals = placed ? &model.layer_normals[static_cast<size_t>(k)] : nullptr;
    return static_cast<int32_t>(layer.anchors->size());
}

double eye_z_of_centre(const ProjectionState& projection, const Vector3& centre) {
    const double* m = projection.modelview;
    return m[2] * centre.x + m[6] * centre.y + m[10] * centre.z + m[14];
}

}  // namespace

void capture_frame(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, const StyleSettings& style,
                   FrameCapture& capture) {
    const bool own_look = paints_own_look(style);
    if (!own_look) place_layer_anchors(model, style);
    capture_frame_images(model, area, draw_mesh, capture.images, !own_look);
    capture.projection = read_projection_state();
    capture.area = area;
}

int plan_frame_strokes(const MeshModel& model, float angle_x, float angle_y, float angle_z,
                       const StyleSettings& style, FrameCapture& capture, PaintPlan& plan) {
    if (paints_own_look(style)) {
        const int planned = plan_own_look(model, angle_x, angle_y, angle_z, style, capture, plan);
        plan.x = capture.area.x;
        plan.y = capture.area.y;
        release_frame_images(capture.images);
        return planned;
    }
    FrameImages& images = capture.images;
    OrientationField field;
    if (!style.steady) {
        smooth_color_image(images);
        if (style.orient) {
            build_edge_field(images, style.threshold);
            build_orientation_field(images, field);
        }
    }

    const int layer_count = style_layer_count(style);
    std::vector<StrokeOrder> orders(static_cast<size_t>(layer_count));
    std::vector<StyleLayer> layers(static_cast<size_t>(layer_count));
    const bool any_pixel = images.width > 0 && images.height > 0;
    for (int k = 0; k < layer_count; ++k) {
        StyleLayer& layer = layers[static_cast<size_t>(k)];
        StrokeOrder& order = orders[static_cast<size_t>(k)];
        layer.order = &order;
        const int32_t count = set_layer_anchors(model, style, k, layer);
        if (!any_pixel) continue;
        // Steady strokes draw no random value, and the strokes are put in
        // their drawing order afterwards: their anchors need no sort by depth.
        project_points(*layer.anchors, count, capture.projection, order);
        if (draws_random(style))
            sort_strokes_fast(order.stroke_depth.data(), order.stroke_order.data(),
                              static_cast<int32_t>(order.stroke_order.size()));
    }

    StyleFrame frame;
    frame.style = &style;
    frame.images = &images;
    frame.field = style.orient && !style.steady ? &field : nullptr;
    frame.projection = capture.projection;
    frame.extent = model.extent();
    frame.model_eye_z = eye_z_of_centre(capture.projection, model.box.centre);
    if (style.canvas != CanvasKind::none) {
        const GreyImage& grain = canvas_grain(style.canvas);
        frame.grain = grain.grey.data();
        frame.grain_width = grain.width;
        frame.grain_height = grain.height;
    }
    plan_style_layers(frame, layers, plan);
    plan.x = capture.area.x;
    plan.y = capture.area.y;
    release_frame_images(images);
    return planned_stroke_count(plan);
}

int draw_frame_strokes(unsigned brush_texture, const PaintPlan& plan, StrokePainter* painter) {
    if (!plan.own_look) return draw_style_plan(brush_texture, plan);
    static const std::vector<StrokeVertex> none;
    const std::vector<StrokeVertex>& batch = plan.layers.empty() ? none : plan.layers[0].vertices;
    if (painter && painter->painter == Painter::cpu) {
        draw_strokes_on_cpu(painter->cpu, brush_texture, batch);
        return static_cast<int>(batch.size() / 4);
    }
    bind_brush(brush_texture);
    submit_stroke_batch(batch);
    return static_cast<int>(batch.size() / 4);
}

int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StyleSettings& style, const DrawingArea& area, MeshDrawer draw_mesh,
                StrokePainter* painter) {
    FrameCapture capture;
    capture_frame(model, area, draw_mesh, style, capture);
    PaintPlan plan;
    plan_frame_strokes(model, angle_x, angle_y, angle_z, style, capture, plan);
    return draw_frame_strokes(brush_texture, plan, painter);
}

int64_t style_frame_rand_draws(MeshModel& model, const StyleSettings& style, const ProjectionState& projection,
                               int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    StrokeOrder order;
    if (paints_own_look(style)) {
        project_anchors(model, projection, order);
        return frame_rand_draws(order, width, height);
    }
    if (!draws_random(style)) return 0;
    place_layer_anchors(model, style);
    int64_t draws = 0;
    for (int k = 0; k < style_layer_count(style); ++k) {
        StyleLayer layer;
        const int32_t count = set_layer_anchors(model, style, k, layer);
        // Which anchors land on the picture does not depend on their order.
        project_points(*layer.anchors, count, projection, order);
        draws += frame_rand_draws(order, width, height);
    }
    return draws;
}

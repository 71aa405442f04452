// The strokes of a painting style, layer by layer, from the frame's pictures
// and the anchors of each layer in drawing order: where each stroke lies,
// its size (a fraction of the model's extent or pixels of the picture), its
// colour and colour jitter, opacity, offset and direction, and its path
// when strokes are long.  No GL.
#pragma once

#include <vector>

#include "math/vector3.h"
#include "painterly/frame_images.h"
#include "painterly/paint_plan.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_order.h"
#include "painterly/window_eye.h"
#include "style/style_settings.h"

struct OrientationField;

// Whether a style paints the program's own look: every setting of the
// "Style" section that changes what is painted is at its default (the brush
// chooses only the texture).  Then the frame is painted as it always was.
bool paints_own_look(const StyleSettings& style);

// The stroke controls of the panel's own rows that a style sets.
StrokeControls own_stroke_controls(const StyleSettings& style);
// The program's own look ("Specification") with these stroke controls.
StyleSettings own_look_style(const StrokeControls& controls);

// Whether a style's strokes take their random values from rand: not steady.
// Such a style draws two values for every anchor of every layer that lands
// on a pixel of the picture, in drawing order, layer after layer, whether
// its stroke is then drawn or not.
inline bool draws_random(const StyleSettings& style) { return !style.steady; }

// Whether a style's coarsest layer is the model's own anchors
// (MeshModel::seed_strokes), as the program's look has it, rather than
// anchors placed from the seed (painterly/layer_seeding.h).
inline bool coarse_layer_is_model_anchors(const StyleSettings& style) { return !style.steady && !style.spread_by_area; }

// What the strokes of one frame share.
struct StyleFrame {
    const StyleSettings* style = nullptr;
    // lit_image, color_image and depth; smoothed_image when not steady; the
    // edge field when oriented and not steady.
    const FrameImages* images = nullptr;
    const OrientationField* field = nullptr;  // when oriented and not steady, else null
    ProjectionState projection{};             // the frame's, anchors in model coordinates
    float extent = 0.0f;                      // the model's, model units
    double model_eye_z = -1.0;                // eye z of the model's centre
    // The canvas's grain (one byte a texel, bottom row first), or none.
    const uint8_t* grain = nullptr;
    int grain_width = 0, grain_height = 0;
};

// One layer's anchors (model coordinates), their surface normals (or null:
// none known) and their order (every anchor projected, farthest first).
struct StyleLayer {
    const std::vector<Vector3>* anchors = nullptr;
    const std::vector<Vector3>* normals = nullptr;
    const StrokeOrder* order = nullptr;
};

// A layer's nominal stroke side in window pixels, before growth: layer 0's
// "Stroke Size (px)", or "Base Stroke Size" x extent seen at the model's
// centre; each finer layer layer_size times the one before.
double layer_side_pixels(const StyleFrame& frame, int layer);

// Fills plan.layers (one per entry of `layers`), plan.background, the canvas
// (painterly/canvas_picture.h: the grain when the style has a canvas, the
// underpainting over it), plan.layer_threshold and plan.relief for the
// frame; plan.own_look false.  Draws the rand values of a non-steady style
// here, in drawing order.
void plan_style_layers(const StyleFrame& frame, const std::vector<StyleLayer>& layers, PaintPlan& plan);

// Strokes of one frame as a single vertex batch.  A stroke's own transform
// (translate to the anchor, undo the model's three rotations, scale by the
// growth, turn by the orientation) is applied here on the CPU, so that all
// strokes can be submitted in eye space with one draw.  No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_order.h"

struct OrientationField;

// Set up once per frame from the modelview matrix (column-major, as GL
// returns it; its last row must be 0 0 0 1) and the model's angles.
struct StrokeFrameTransform {
    double modelview[16];
    // Linear part of the modelview times Rz(-angle_z) Ry(-angle_y) Rx(-angle_x),
    // row-major: the identity up to rounding for the frame loop's modelview.
    double linear[9];
};

void make_stroke_frame_transform(const double modelview[16], float angle_x, float angle_y, float angle_z,
                                 StrokeFrameTransform& transform);

// Interleaved for glTexCoordPointer / glColorPointer / glVertexPointer.
struct StrokeVertex {
    float s, t;        // texture coordinate
    float r, g, b, a;  // the stroke's colour, alpha 1
    float x, y, z;     // eye space
};

// One stroke of a frame that is drawn: its anchor, its pixel and the two
// rand values drawn for it (x first).
struct PlannedStroke {
    int32_t anchor = 0;
    int px = 0, py = 0;
    int random_x = 0, random_y = 0;
};

// The anchors of `order` whose window position lands on a pixel of a width
// x height picture (as stroke_pixel decides), in the order's order, each
// with its pixel; the random values are left 0.  These are the strokes a
// frame draws, and the ones that take random values.
std::vector<PlannedStroke> in_view_strokes(const StrokeOrder& order, int width, int height);

// The in_view_strokes of `order` on `images`, each with the two values of
// the process-wide rand drawn for it here, x first: two per drawn stroke, in
// drawing order, none for a skipped anchor.  Without draw_random, no value
// is drawn and both stay 0.
std::vector<PlannedStroke> plan_strokes(const StrokeOrder& order, const FrameImages& images, bool draw_random = true);

// How many values of rand plan_strokes draws for `order` on a width x
// height picture: twice its in_view_strokes.  The order need not be sorted.
int64_t frame_rand_draws(const StrokeOrder& order, int width, int height);

// The angle of every planned stroke from `field` (degrees), or 0 for all
// when `field` is null (strokes not oriented).
std::vector<float> planned_stroke_angles(const OrientationField* field, const std::vector<PlannedStroke>& planned);

// The batch of the planned strokes, four vertices each in their order: the
// attributes from images and controls, the corners turned by angles[k]
// (degrees, one per stroke).  Shared among threads; the same vertices as
// write_stroke_vertices stroke by stroke.
void build_stroke_batch(const FrameImages& images, const StrokeControls& controls, float extent,
                        const std::vector<Vector3>& anchors, const StrokeFrameTransform& transform,
                        const std::vector<PlannedStroke>& planned, const float* angles,
                        std::vector<StrokeVertex>& batch);

// Writes the stroke's four corners, in the order of stroke_corners, to
// out[0..3]; `angle` in degrees, counter-clockwise (0 when not oriented).
void write_stroke_vertices(const StrokeFrameTransform& transform, const Vector3& anchor,
                           const StrokeAttributes& stroke, float angle, StrokeVertex out[4]);

// The painterly frame: the model painted as depth-sorted brush strokes, one
// per stroke anchor (MeshModel::seed_strokes) that falls inside the picture.
// Stage by stage: frame_images.h (reference pictures and edge field),
// stroke_order.h, stroke_orientation.h, stroke_attributes.h, stroke_batch.h;
// painterly_options.h switches to the literal algorithms and takes timings.
#pragma once

#include <cstdint>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/painterly_options.h"
#include "painterly/stroke_batch.h"

class MeshModel;
struct OrientationField;

// Paints one frame into the back buffer.  Expects the main window current
// and the modelview holding T(0, 0, -t) Rx(angle_x) Ry(angle_y) Rz(angle_z)
// with exactly these angles (degrees).  Leaves the modelview as it found it,
// GL_LIGHTING off, GL_TEXTURE_2D on with the brush bound when brush_texture
// is not 0 (off otherwise), and the current colour of the last stroke.
// Consumes two rand values per drawn stroke, in drawing order.
void render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z);

// The matrices and viewport of one frame, read once and used for every
// projection of it.
struct ProjectionState {
    double modelview[16];
    double projection[16];
    int viewport[4];
};

// GL: the current modelview, projection and viewport.
ProjectionState read_projection_state();

struct StrokeOrder {
    // The anchors whose projection succeeds, farthest first (ties as the
    // exchange sort leaves them), and the window depth of each, rounded to
    // float.  An anchor that gluProject cannot place is left out.
    std::vector<int32_t> stroke_order;
    std::vector<float> stroke_depth;
    // Window position of every anchor, by anchor index; NaN when it failed.
    std::vector<double> window_x;
    std::vector<double> window_y;
};

// Projects every anchor of `model` and sorts them (the exchange sort with
// painterly_options.literal_sort, else its O(n log n) equivalent).
void order_strokes(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);

// The anchors of order whose window position lands on a pixel of images (as
// stroke_pixel decides), in drawing order, each with the two rand values
// drawn for it here, x first: the values the literal path consumes.
std::vector<PlannedStroke> plan_strokes(const StrokeOrder& order, const FrameImages& images);

// The literal drawing of one stroke: projects anchor `anchor` again, and when
// it lands inside the picture draws it as its own immediate-mode quad between
// a matrix push and pop, reading the stroke controls itself; returns whether
// it was drawn (two rand values consumed).  The angle comes from
// stroke_angle_at, or from `field` when one is given.
bool draw_stroke(const MeshModel& model, int32_t anchor, const FrameImages& images,
                 const ProjectionState& projection, float angle_x, float angle_y, float angle_z,
                 const OrientationField* field = nullptr);

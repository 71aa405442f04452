// A frame's matrices and viewport, and the way between window pixels and
// eye space at a given depth that stroke sizes in pixels and strokes laid
// along a path in the picture need.  Matrices are column-major, as GL returns
// them.  No GL.
#pragma once

// The matrices and viewport of one frame, read once and used for every
// projection of it.
struct ProjectionState {
    double modelview[16];
    double projection[16];
    int viewport[4];  // x, y, width, height
};

// Eye-space z (negative in front of the eye) of window depth `window_z`
// (0 near .. 1 far) under the projection; for projections whose last row is
// (0, 0, p32, p33), as glFrustum's and glOrtho's are.
double eye_z_of_window(const ProjectionState& view, double window_z);

// Eye-space x and y of window position (wx, wy) on the plane z = eye_z; for
// projections without shear between x and y (p01 = p10 = 0, last row as
// above).
void eye_of_window(const ProjectionState& view, double wx, double wy, double eye_z, double* eye_x, double* eye_y);

// Eye units per window pixel along x and y on the plane z = eye_z.
void eye_units_per_pixel(const ProjectionState& view, double eye_z, double* per_x, double* per_y);

/*
 * Inverts the projection for a depth already known, straight from its matrix entries and without a
 * general matrix inverse. A window depth first gives eye z; that z, or one found another way, is
 * then an input for a position or a pixel size on its plane.
 */
#include "painterly/window_eye.h"

namespace {

// Column-major element (row, column).
double at(const double m[16], int row, int column) { return m[column * 4 + row]; }

// The clip w of a point at eye depth z.
double clip_w(const ProjectionState& view, double eye_z) {
    return at(view.projection, 3, 2) * eye_z + at(view.projection, 3, 3);
}

}  // namespace

// With p22 = -2, p23 = -3, p32 = -1, p33 = 0 (near 1, far 3), window depth 0 gives ndc -1 and z =
// -3 / 3 = -1; depth 1 gives -3 / 1 = -3.
double eye_z_of_window(const ProjectionState& view, double window_z) {
    const double* p = view.projection;
    const double ndc = 2.0 * window_z - 1.0;
    // ndc (p32 z + p33) = p22 z + p23, solved for z.
    return (at(p, 2, 3) - ndc * at(p, 3, 3)) / (ndc * at(p, 3, 2) - at(p, 2, 2));
}

void eye_of_window(const ProjectionState& view, double wx, double wy, double eye_z, double* eye_x, double* eye_y) {
    const double* p = view.projection;
    // Multiplying ndc by w undoes the perspective divide, leaving a linear equation in eye x or y.
    const double w = clip_w(view, eye_z);
    const double ndc_x = 2.0 * (wx - view.viewport[0]) / view.viewport[2] - 1.0;
    const double ndc_y = 2.0 * (wy - view.viewport[1]) / view.viewport[3] - 1.0;
    *eye_x = (ndc_x * w - at(p, 0, 2) * eye_z - at(p, 0, 3)) / at(p, 0, 0);
    *eye_y = (ndc_y * w - at(p, 1, 2) * eye_z - at(p, 1, 3)) / at(p, 1, 1);
}

void eye_units_per_pixel(const ProjectionState& view, double eye_z, double* per_x, double* per_y) {
    // Under glFrustum w is -eye_z, so a pixel covers more at a distance; under glOrtho w is 1 at
    // every depth.
    const double w = clip_w(view, eye_z);
    *per_x = 2.0 * w / (view.viewport[2] * at(view.projection, 0, 0));
    *per_y = 2.0 * w / (view.viewport[3] * at(view.projection, 1, 1));
}

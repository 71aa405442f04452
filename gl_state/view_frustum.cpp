/*
 * Fits the clipping distances round the model's sphere, then derives the window's sides from the
 * near distance.
 */
#include "gl_state/view_frustum.h"

#include <algorithm>
#include <cmath>

ViewFrustum view_frustum(int width, int height, float distance, float radius) {
    ViewFrustum f;
    double near_distance = default_near_distance, far_distance = default_far_distance;
    if (radius >= 0.0f && std::isfinite(radius) && std::isfinite(distance)) {
        const double d = distance, r = radius;
        const double far_wanted = (d + r) * 1.01;
        if (far_wanted > 0.0 && std::isfinite(far_wanted)) {
            far_distance = far_wanted;
            // At distance 10 and radius 2, far is 12.12 and near 7.92. At distance 1 the sphere
            // reaches behind the eye, so near becomes 3.03 / 1000.
            near_distance = std::max((d - r) * 0.99, far_distance / max_far_near_ratio);
        }
    }
    const double aspect = width > 0 && height > 0 ? static_cast<double>(width) / height : 1.0;
    f.near_distance = near_distance;
    f.far_distance = far_distance;
    f.top = near_distance;
    f.bottom = -near_distance;
    f.right = near_distance * aspect;
    f.left = -f.right;
    return f;
}

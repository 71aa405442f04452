// The view volume of the drawing area, as numbers: the window's reshape and
// frame loop and the command-line renderer all hand these to glFrustum
// (gl_state/fixed_gl_state.h).  No GL.
//
// The field of view is fixed: the frustum's half-height is its near
// distance (90 degrees from bottom to top), and its half-width is that times
// the drawing area's width over its height, so a sphere shows round in any
// window.  Only the clipping distances move, with the model: they hold the
// sphere of the model's radius about its centre, wherever "Translate (Z)"
// puts it, so that nothing of a model in front of the eye is cut away,
// whatever its units.
#pragma once

struct ViewFrustum {
    double left = -1.0, right = 1.0;
    double bottom = -1.0, top = 1.0;
    double near_distance = 1.0, far_distance = 100.0;
};

// The largest ratio of the far to the near distance: it bounds the depth
// buffer's loss of precision at the far end, where a model brought very
// close to the eye (its sphere reaching into the eye's neighbourhood) would
// otherwise ask for a near distance near 0.
constexpr double max_far_near_ratio = 1000.0;

// The clipping distances of a view without a model (or with one that gives
// no usable distance): 1 and 100.
constexpr double default_near_distance = 1.0;
constexpr double default_far_distance = 100.0;

// The frustum for a drawing area of width x height pixels looking at a model
// whose vertices lie within `radius` of its centre, which stands `distance`
// in front of the eye.  A radius below 0 means no model: the default
// clipping distances.  The clipping distances keep a margin of 1% of the
// sphere's nearest and farthest distance, and near >= far /
// max_far_near_ratio.  Without a width or height the frustum is square.
ViewFrustum view_frustum(int width, int height, float distance, float radius);

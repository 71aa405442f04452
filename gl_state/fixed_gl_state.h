// The GL state that every frame relies on and nothing changes later (apart
// from lighting, which the painterly frame turns off and the plain view on).
#pragma once

#include "math/vector3.h"

// Depth test; alpha blending; lighting with light 0 a white point light at
// the eye, global ambient (0.4, 0.4, 0.4, 1).  Call with the modelview matrix
// at identity: the light's position is given in eye coordinates.
void set_fixed_gl_state();

// The model's part of a frame up to its drawing: the current colour white,
// the modelview pushed, then T(0, 0, -translate_z) Rx(angle_x) Ry(angle_y)
// Rz(angle_z) T(-centre), angles in degrees: the model turns about `centre`
// (the centre of its box, model/coordinate_bounds.h), which stands
// translate_z in front of the eye.  A centre at the origin adds nothing to
// the transform.  The caller draws, then pops the modelview.
void push_model_transform(float translate_z, float angle_x, float angle_y, float angle_z, const Vector3& centre);

// The viewport (0, 0, width, height) over the drawing area and the
// projection of view_frustum (gl_state/view_frustum.h) for a model of `radius`
// about its centre at `distance` ("Translate (Z)"), or for no model (radius
// below 0); leaves the modelview matrix selected, at identity.  The
// window's reshape and frames and the command-line renderer all set their
// view here.
void set_view_projection(int width, int height, float distance = 0.0f, float radius = -1.0f);

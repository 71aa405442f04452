// The GL state that every frame relies on and nothing changes later (apart
// from lighting, which the painterly frame turns off and the plain view on).
#pragma once

// Depth test; alpha blending; lighting with light 0 a white point light at
// the eye, global ambient (0.4, 0.4, 0.4, 1).  Call with the modelview matrix
// at identity: the light's position is given in eye coordinates.
void set_fixed_gl_state();

// The model's part of a frame up to its drawing: the current colour white,
// the modelview pushed, then T(0, 0, -translate_z) Rx(angle_x) Ry(angle_y)
// Rz(angle_z), angles in degrees.  The caller draws, then pops the modelview.
void push_model_transform(float translate_z, float angle_x, float angle_y, float angle_z);

// The viewport (0, 0, width, height) over the drawing area and the
// projection stretched to it (the square frustum left -1, right 1, bottom -1,
// top 1, near 1, far 100); leaves the modelview matrix selected, at identity.
// The window's reshape and the command-line renderer both set their view here.
void set_view_projection(int width, int height);

// The GL state that every frame relies on and nothing changes later (apart
// from lighting, which the painterly frame turns off and the plain view on).
#pragma once

// Depth test; alpha blending; lighting with light 0 a white point light at
// the eye, global ambient (0.4, 0.4, 0.4, 1).  Call with the modelview matrix
// at identity: the light's position is given in eye coordinates.
void set_fixed_gl_state();

// The viewport (0, 0, width, height) over the drawing area and the
// projection stretched to it (the square frustum left -1, right 1, bottom -1,
// top 1, near 1, far 100); leaves the modelview matrix selected, at identity.
// The window's reshape and the command-line renderer both set their view here.
void set_view_projection(int width, int height);

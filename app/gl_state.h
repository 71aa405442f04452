// The GL state that every frame relies on and nothing changes later (apart
// from lighting, which the painterly frame turns off and the plain view on).
#pragma once

// Depth test; alpha blending; lighting with light 0 a white point light at
// the eye, global ambient (0.4, 0.4, 0.4, 1).  Call with the modelview matrix
// at identity: the light's position is given in eye coordinates.
void set_fixed_gl_state();

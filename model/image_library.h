// The image library (DevIL with ILU and ILUT) as the program sets it up.
#pragma once

// ilInit, iluInit, then ilutRenderer(ILUT_OPENGL), so that image loads
// (load_image_texture, model/image_texture.h) give textures of the current GL
// context.  Call once, with that context current.  The OpenGL set-up changes
// the context's state as a side effect: both pixel-store row alignments
// become 1 and GL_TEXTURE_2D is enabled.
void init_image_library();

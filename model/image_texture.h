// Image files made into GL textures by the image library, for the brush and
// for a model's texture.
#pragma once

#include <string>

// Creates a GL texture from the image file at path with DevIL's
// ilutGLLoadImage, once image_file_acceptable (model/image_check.h) has
// passed the file for the current context's largest texture; its GL name,
// or 0 when the file cannot be read, is refused or does not decode.  Needs
// the image library initialised for OpenGL and a current GL context.
unsigned load_image_texture(const std::string& path);

#include "model/image_texture.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "model/disk_files.h"
#include "model/image_check.h"
#include "model/pixel_transfer.h"

unsigned load_image_texture(const std::string& path) {
    std::string bytes;
    int max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (!read_whole_file(path, bytes) || !image_file_acceptable(path, bytes.data(), bytes.size(), max_side))
        return 0;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const unsigned texture = ilutGLLoadImage(name.data());
    // A failed load leaves its errors queued; the next image load should
    // not find them.
    while (ilGetError() != IL_NO_ERROR) {
    }
    return texture;
}

namespace {

// A new texture of one level, left bound: `filter` both ways, `wrap` on
// both axes, `internal_format` as glTexImage2D takes it.
GLuint new_texture(int width, int height, int channels, const uint8_t* texels, GLint filter, GLint wrap,
                   GLint internal_format) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    begin_pixel_transfer(1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    end_pixel_transfer();
    return name;
}

}  // namespace

unsigned make_image_texture(int width, int height, int channels, const uint8_t* texels) {
    // The image library's texture takes the channel count for its format.
    return new_texture(width, height, channels, texels, GL_LINEAR, GL_REPEAT, channels);
}

std::array<uint8_t, 3> color_texel(const float rgb[3]) {
    std::array<uint8_t, 3> texel{};
    for (int k = 0; k < 3; ++k) {
        const float c = rgb[k] < 0.0f ? 0.0f : rgb[k] > 1.0f ? 1.0f : rgb[k];
        texel[static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(c * 255.0f));
    }
    return texel;
}

unsigned make_nearest_texture(int width, int height, int channels, const uint8_t* texels) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const GLint format = channels == 4 ? GL_RGBA : GL_RGB;
    const GLuint name = new_texture(width, height, channels, texels, GL_NEAREST, GL_CLAMP_TO_EDGE, format);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return name;
}

unsigned make_color_texture(const uint8_t rgb[3]) { return make_nearest_texture(1, 1, 3, rgb); }

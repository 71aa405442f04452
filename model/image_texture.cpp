#include "model/image_texture.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>
#include <GL/gl.h>

#include <vector>

#include "model/disk_files.h"
#include "model/image_check.h"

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

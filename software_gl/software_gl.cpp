/*
 * Substring tests on the renderer name and plain arithmetic on the arguments; only
 * current_gl_renderer asks GL, so it needs a current context to give a name.
 */
#include "software_gl/software_gl.h"

#include <GL/gl.h>

bool is_software_rasteriser(const std::string& renderer) { return renderer.find("llvmpipe") != std::string::npos; }

bool cpu_painter_by_default(const std::string& renderer) {
    return is_software_rasteriser(renderer) || renderer.find("softpipe") != std::string::npos;
}

std::string current_gl_renderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // A std::string must not be built from a null pointer.
    return name ? reinterpret_cast<const char*>(name) : "";
}

int offscreen_surface_width(int width, bool software) {
    if (!software) return width;
    constexpr long column = 64;
    long columns = (static_cast<long>(width) + column - 1) / column;
    // Width 500 rounds up to 8 columns, made 9, giving 576.
    if (columns % 2 == 0) ++columns;
    const long padded = columns * column;
    // A padded width beyond int's range falls back to the unpadded one.
    return padded > 0x7fffffffL ? width : static_cast<int>(padded);
}

bool overlap_frames(int cores, bool software) {
    constexpr int overlap_cores = 8;
    return software && cores >= overlap_cores;
}

#define GL_GLEXT_PROTOTYPES
#include "model/pixel_transfer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

void set_store(GLenum alignment, GLenum row_length, GLenum image_height, GLenum skip_rows, GLenum skip_pixels,
               GLenum skip_images, GLenum swap_bytes, GLenum lsb_first, int row_alignment) {
    glPixelStorei(alignment, row_alignment);
    glPixelStorei(row_length, 0);
    glPixelStorei(image_height, 0);
    glPixelStorei(skip_rows, 0);
    glPixelStorei(skip_pixels, 0);
    glPixelStorei(skip_images, 0);
    glPixelStorei(swap_bytes, GL_FALSE);
    glPixelStorei(lsb_first, GL_FALSE);
}

}  // namespace

void begin_pixel_transfer(int row_alignment) {
    assert(row_alignment == 1 || row_alignment == 2 || row_alignment == 4 || row_alignment == 8);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    set_store(GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
              GL_PACK_SKIP_IMAGES, GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST, row_alignment);
    set_store(GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_ROWS,
              GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_IMAGES, GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, row_alignment);
}

void end_pixel_transfer() { glPopClientAttrib(); }

void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb, bool blue_first) {
    const size_t row_bytes = (3 * static_cast<size_t>(width) + row_alignment - 1) / row_alignment * row_alignment;
    // GL skips the filler bytes at the end of each row: they are zeroed when
    // the buffer is made and stay so, as nothing writes them afterwards
    // (the encoders only read them), so that two runs write the same bytes.
    if (rgb.size() != row_bytes * static_cast<size_t>(height)) rgb.assign(row_bytes * static_cast<size_t>(height), 0);
    if (rgb.empty()) return;
    begin_pixel_transfer(row_alignment);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, blue_first ? GL_BGR : GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    end_pixel_transfer();
}

void read_back_rgba(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    out.assign(4 * static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0), 0);
    if (out.empty()) return;
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);  // RGBA rows: no gaps at any alignment up to 4
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    end_pixel_transfer();
}

// Rows drawn by one glDrawPixels: Mesa's software rasteriser works on a
// whole call's pixels at once, in buffers several times their size
// (measured: 92 MB more resident memory for one call of a 1920 x 1080
// picture); bands keep those buffers small and give the same pixels.
constexpr int write_band_rows = 64;

void write_rgba_pixels(int x, int y, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT);
    begin_pixel_transfer(4);
    GLint unpack_buffer = 0;
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack_buffer);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    const GLenum off[] = {GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_LIGHTING, GL_ALPHA_TEST, GL_FOG, GL_STENCIL_TEST,
                          GL_SCISSOR_TEST, GL_DITHER, GL_COLOR_LOGIC_OP};
    for (const GLenum cap : off) glDisable(cap);
    glPixelZoom(1.0f, 1.0f);
    const size_t row_bytes = 4 * static_cast<size_t>(width);
    for (int row = 0; row < height; row += write_band_rows) {
        const int rows = std::min(write_band_rows, height - row);
        glWindowPos2i(x, y + row);
        glDrawPixels(width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba + row_bytes * static_cast<size_t>(row));
    }
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpack_buffer));
    end_pixel_transfer();
    glPopAttrib();
}

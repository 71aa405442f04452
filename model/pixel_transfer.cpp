#define GL_GLEXT_PROTOTYPES
#include "model/pixel_transfer.h"

#include <GL/gl.h>
#include <GL/glext.h>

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

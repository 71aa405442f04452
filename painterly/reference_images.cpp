// The two reference pictures of a painterly frame, drawn into the back buffer
// and read back: the model lit without its texture (brightness) and lit with
// it (colour).  Lighting is on for both and switched off only afterwards, for
// the strokes that follow.
#include <GL/gl.h>

#include <cstddef>

#include "app/app_state.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "model/split_draw.h"
#include "painterly/frame_images.h"

namespace {

void read_back(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    out.assign(4 * static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (out.empty()) return;
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);  // RGBA rows: no gaps at any alignment up to 4
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    end_pixel_transfer();
}

}  // namespace

void capture_reference_images(MeshModel& mesh, FrameImages& images) {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    mesh.set_textured(false);
    draw_after_clear(mesh);
    glFlush();

    int x, y, width, height;
    get_viewport_area(&x, &y, &width, &height);
    images.width = width > 0 ? width : 0;
    images.height = height > 0 ? height : 0;
    read_back(x, y, images.width, images.height, images.lit_image);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mesh.set_textured(true);
    draw_after_clear(mesh);
    glFlush();
    glDisable(GL_LIGHTING);
    read_back(x, y, images.width, images.height, images.color_image);
}

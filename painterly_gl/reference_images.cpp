// The two reference pictures of a painterly frame, drawn into the back buffer
// and read back: the model lit without its texture (brightness) and lit with
// it (colour).  Lighting is on for both and switched off only afterwards, for
// the strokes that follow.
#include "painterly_gl/reference_images.h"

#include <GL/gl.h>

#include <cstddef>

#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "painterly/edge_field.h"
#include "painterly/smoothing.h"

namespace {

// The drawing area's depth, or nothing when the mesh left none: a depth
// buffer still all cleared (1) under a picture that shows the model.
void read_depth_back(int x, int y, int width, int height, const std::vector<uint8_t>& lit, std::vector<float>& out) {
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1.0f);
    if (out.empty()) return;
    begin_pixel_transfer(4);
    glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
    end_pixel_transfer();
    bool any_depth = false, any_model = false;
    for (size_t i = 0; i < out.size() && !any_depth; ++i) any_depth = out[i] < 1.0f;
    for (size_t i = 0; i < out.size() && !any_model; ++i) any_model = (lit[4 * i] | lit[4 * i + 1] | lit[4 * i + 2]) != 0;
    if (!any_depth && any_model) out.clear();
}

void draw_with(MeshDrawer draw_mesh, MeshModel& model) {
    if (draw_mesh)
        draw_mesh(model);
    else
        model.draw();
}

}  // namespace

void capture_reference_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameImages& images,
                              bool read_depth) {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    model.set_textured(false);
    draw_with(draw_mesh, model);
    glFlush();

    images.width = area.width > 0 ? area.width : 0;
    images.height = area.height > 0 ? area.height : 0;
    read_back_rgba(area.x, area.y, images.width, images.height, images.lit_image);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.set_textured(true);
    draw_with(draw_mesh, model);
    glFlush();
    glDisable(GL_LIGHTING);
    read_back_rgba(area.x, area.y, images.width, images.height, images.color_image);
    if (read_depth)
        read_depth_back(area.x, area.y, images.width, images.height, images.lit_image, images.depth);
    else
        images.depth.clear();
}

void capture_frame_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameImages& images,
                          bool read_depth) {
    capture_reference_images(model, area, draw_mesh, images, read_depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void finish_frame_images(const StrokeControls& controls, FrameImages& images) {
    smooth_color_image(images);
    if (controls.orient) build_edge_field(images, controls.gradient_threshold);
}

void make_frame_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh,
                       const StrokeControls& controls, FrameImages& images) {
    capture_frame_images(model, area, draw_mesh, images);
    finish_frame_images(controls, images);
}

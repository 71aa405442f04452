/*
 * Gives the GL tests a window in the program's state, things to paint, and the painted pixels to
 * check. open_gl_window must come first, since making textures, setting the modelview and reading
 * back all need its GL context. A test then sets the modelview, paints, and calls read_area before
 * anything else is drawn. The stroke controls pass through the global app, which all tests share.
 */
#include "tests/painterly_gl/gl_fixture.h"

#define ILUT_USE_OPENGL
#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include <string>

#include "app/render_painterly.h"
#include "app_state/app_state.h"
#include "model/image_texture.h"
#include "model/pixel_transfer.h"
#include "tests/support/gl_window.h"

namespace {

void ignore_control(int) {}

// Room beside the drawing area, where the panel would be: an odd width, so
// that reading the area is not reading the whole window.
constexpr int room_beside = 45;

}  // namespace

void open_gl_window() {
    open_test_window(gl_area + room_beside, gl_area);
    set_program_gl_state(gl_area, gl_area);
}

DrawingArea test_area() {
    DrawingArea area;
    area.width = gl_area;
    area.height = gl_area;
    return area;
}

StrokeControls initial_stroke_controls() {
    // Built once and never changed: the control handles point into it.
    static Panel* initial = nullptr;
    if (!initial) {
        initial = new Panel;
        // Must be set before the read below, which takes no panel and goes through these handles.
        app.controls = build_panel_controls(*initial, ignore_control, ignore_control);
    }
    return read_stroke_controls();
}

void set_frame_modelview(float distance, float ax, float ay, float az) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies the last call first: a point is turned about z, y, then x, and only then pushed
    // back, so the model's origin stays at this distance in every pose.
    glTranslatef(0.0f, 0.0f, -distance);
    glRotatef(ax, 1.0f, 0.0f, 0.0f);
    glRotatef(ay, 0.0f, 1.0f, 0.0f);
    glRotatef(az, 0.0f, 0.0f, 1.0f);
}

std::vector<uint8_t> read_area() {
    std::vector<uint8_t> pixels(4 * static_cast<size_t>(gl_area) * gl_area);
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);
    glReadPixels(0, 0, gl_area, gl_area, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    end_pixel_transfer();
    return pixels;
}

unsigned make_texture(int width, int height, const std::vector<uint8_t>& rgba) {
    return make_nearest_texture(width, height, 4, rgba.data());
}

std::unique_ptr<MeshModel> make_quad_model(float x0, float y0, float x1, float y1, float z) {
    auto m = std::make_unique<MeshModel>();
    m->vertices = {Vector3(x0, y0, z), Vector3(x1, y0, z), Vector3(x1, y1, z), Vector3(x0, y1, z)};
    // Drawing sends t = tex_offset_v - v.
    m->tex_coords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}};
    m->normals = {Vector3(0.0f, 0.0f, 1.0f)};
    m->vertex_indices = {0, 1, 2, 3};
    m->tex_coord_indices = {0, 1, 2, 3};
    m->normal_indices = {0, 0, 0, 0};
    // 0 marks a quad, so all four index slots of the face are corners.
    m->is_triangle = {0};
    m->vertex_count = 4;
    m->tex_coord_count = 4;
    m->normal_count = 1;
    m->face_count = 1;
    // Needs the vertices and counts set above.
    m->compute_bounds();
    return m;
}

std::unique_ptr<MeshModel> load_sample_ball() {
    auto m = std::make_unique<MeshModel>();
    m->load_obj(BRUSHLUME_ASSETS_DIR, "beachball.obj");
    return m;
}

unsigned load_sample_brush() {
    std::string path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    return ilutGLLoadImage(path.data());
}

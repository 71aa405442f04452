// Sending the mesh to GL.  The texture state comes first, for each run of
// faces of one material: bound and enabled when the material has a texture
// and the model asks for it, otherwise disabled with the colour at white, so
// an untextured model draws white under the caller's lighting; a model that
// is not a closed surface has both sides of its faces lit, the back with its
// normal reversed, so that it shows shaded from either side, the front told
// by the winding most of its faces have about their normals.
//
// draw sends the model's flattened arrays (model/mesh_arrays.h): the same
// primitives, in the same order, with the same values as immediate mode,
// hence the same pixels, in about half the time on large meshes.
#define GL_GLEXT_PROTOTYPES
#include "model/mesh_draw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "model/mesh_model.h"

unsigned material_texture(const MeshModel& m, int32_t material) {
    return material < 0 ? m.texture : m.materials[static_cast<size_t>(material)].texture;
}

namespace {

// Faces that show vertex colours: those without a texture, of a model that
// has vertex colours and is drawn textured.  The colour material then
// tracks ambient and diffuse at 0.8 c (MeshArrays::colors) under a quarter
// of the global ambient, so the light gives 0.4 * 0.2 c + 0.8 c (N.L): the
// default material's shading times c, as a texture of colour c would.
void set_vertex_color_state(const MeshModel& m, int32_t material) {
    if (m.textured && material_texture(m, material) == 0) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisable(GL_COLOR_MATERIAL);
        glDisableClientState(GL_COLOR_ARRAY);
    }
}

// The global ambient for vertex colours, and the lighting state drawing
// with them changes, saved; restored by end_vertex_colors.
void begin_vertex_colors() {
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    GLfloat ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (int i = 0; i < 3; ++i) ambient[i] *= 0.25f;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void end_vertex_colors() { glPopAttrib(); }

}  // namespace

void set_material_texture_state(const MeshModel& m, int32_t material) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m.closed ? GL_FALSE : GL_TRUE);
    // Nothing is culled: the winding only tells which side is lit.
    glFrontFace(m.wound_clockwise ? GL_CW : GL_CCW);
    const unsigned texture = material_texture(m, material);
    if (texture != 0 && m.textured) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void set_mesh_texture_state(const MeshModel& m) { set_material_texture_state(m, -1); }

void send_mesh_corners(const MeshArrays& a, CornerRange range, const MaterialState& material_state) {
    if (range.begin >= range.end) return;
    // The caller's client arrays and buffer binding come back afterwards.
    GLint array_buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = 8 * sizeof(float);
    glTexCoordPointer(2, GL_FLOAT, stride, a.corners.data());
    glNormalPointer(GL_FLOAT, stride, a.corners.data() + 2);
    glVertexPointer(3, GL_FLOAT, stride, a.corners.data() + 5);
    // Enabled run by run, by the material state.
    if (!a.colors.empty()) glColorPointer(3, GL_FLOAT, 0, a.colors.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    bool first_run = true;
    int32_t material = -1;
    for (const DrawRun& run : a.runs) {
        const size_t first = std::max<size_t>(run.first, range.begin);
        const size_t end = std::min<size_t>(run.first + run.count, range.end);
        if (first >= end) continue;
        if (material_state && (first_run || run.material != material)) material_state(run.material);
        first_run = false;
        material = run.material;
        glDrawArrays(run.quads ? GL_QUADS : GL_TRIANGLES, static_cast<GLint>(first),
                     static_cast<GLsizei>(end - first));
    }
    glPopClientAttrib();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
}

void leave_last_corner_current(const MeshArrays& a) {
    // Drawing from arrays leaves the current normal and texture coordinate
    // undefined; immediate mode leaves the last corner's.
    if (!a.has_last) return;
    glNormal3f(a.last_normal[0], a.last_normal[1], a.last_normal[2]);
    glTexCoord2f(a.last_tex[0], a.last_tex[1]);
}

void draw_mesh_arrays(const MeshModel& m, const MeshArrays& a) {
    GLint two_sided = GL_FALSE, front_face = GL_CCW;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &two_sided);
    glGetIntegerv(GL_FRONT_FACE, &front_face);
    const bool colors = !a.colors.empty();
    if (colors) begin_vertex_colors();
    if (a.runs.empty()) set_mesh_texture_state(m);
    send_mesh_corners(a, {0, a.corners.size() / 8}, [&m, colors](int32_t material) {
        set_material_texture_state(m, material);
        if (colors) set_vertex_color_state(m, material);
    });
    leave_last_corner_current(a);
    if (colors) end_vertex_colors();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, two_sided);
    glFrontFace(static_cast<GLenum>(front_face));
}

void MeshModel::draw() {
    if (!mesh_arrays_current(*this, draw_arrays)) build_mesh_arrays(*this, draw_arrays);
    draw_mesh_arrays(*this, draw_arrays);
}

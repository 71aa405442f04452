// Drawing, read back from GL in process: the texture state, the texture
// coordinate forms, faces in file order, depth, and the fast path against
// immediate mode.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "model/obj_reader.h"
#include "oracles/immediate_mesh.h"
#include "tests/model/draw_fixtures.h"
#include "tests/model/gl_context.h"
#include "tests/model/text_model.h"
#include "tools/mesh_generator.h"

namespace {


// A width x 1 texture of the given RGB texels, sampled without filtering.
unsigned make_texture(const std::vector<uint8_t>& rgb) {
    // The texel count comes from the bytes: six bytes make a texture 2 wide and 1 high.
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    begin_pixel_transfer(1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<int>(rgb.size() / 3), 1, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 rgb.data());
    end_pixel_transfer();
    // Only level 0 is uploaded. GL's default minifying filter wants mipmaps and would treat the
    // texture as incomplete, so it must be replaced. Nearest sampling also keeps neighbouring
    // texels from mixing, which lets tests compare exact colours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Left unbound, so a binding a test finds after drawing was made by the draw.
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Two texels side by side: u = 0.25 is the centre of the red one and u = 0.75 the centre of the
// blue one.
const std::vector<uint8_t> red_blue = {255, 0, 0, 0, 0, 255};

// Plain state: no lighting, no blending, identity matrices.
void reset_state() {
    // With both matrices identity, positions from -1 to 1 span the whole view. The modelview
    // matrix is left selected. The current colour and the client arrays are not reset, so a test
    // that changes or depends on them has to handle them itself.
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Drops alpha. The middle of a 32-wide picture, (16, 16), starts at byte 4 * (16 * 32 + 16) =
// 2112.
std::vector<uint8_t> pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = 4 * static_cast<size_t>(y * width + x);
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// The target is a member, so it is constructed before SetUp runs and already exists when
// reset_state clears the buffers.
class Draw : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
    Offscreen target{32, 32};
};

// ---- nearer faces hide farther ones, whatever their order in the file

struct DepthCase {
    const char* name;
    bool near_first;
    bool as_triangles;
};

// Draw is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base. The other parameterised fixtures built on Draw do the same.
class DrawDepth : public Draw, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DrawDepth, NearerFaceWins) {
    // Near square at z = -2 showing the red texel, far one at z = -4 the
    // blue one; both cover the middle of the view.
    const std::string items =
        "v -1 -1 -2\nv 1 -1 -2\nv 1 1 -2\nv -1 1 -2\nv -1 -1 -4\nv 1 -1 -4\nv 1 1 -4\nv -1 1 -4\n"
        "vt 0.25 0.5\nvt 0.75 0.5\nvn 0 0 1\n";
    // As triangles, each square is cut along the diagonal from its first to its third corner, so
    // both forms cover the same area.
    const std::string near_faces = GetParam().as_triangles ? "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n"
                                                           : "f 1/1/1 2/1/1 3/1/1 4/1/1\n";
    const std::string far_faces = GetParam().as_triangles ? "f 5/2/1 6/2/1 7/2/1\nf 5/2/1 7/2/1 8/2/1\n"
                                                          : "f 5/2/1 6/2/1 7/2/1 8/2/1\n";
    MeshModel m;
    read_into(m, items + (GetParam().near_first ? near_faces + far_faces : far_faces + near_faces));
    m.texture = make_texture(red_blue);
    // glFrustum multiplies the current matrix, so it relies on the identity reset_state left. The
    // view is as wide as the distance on each side: at z = -2 the near square reaches to 1/2 of
    // it, pixels 8 to 24, and at z = -4 the far one to 1/4, pixels 12 to 20. Pixel 16 lies in
    // both.
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    // reset_state turned the depth test off. Without it the face drawn last would win, and the
    // near_first cases would show blue.
    glEnable(GL_DEPTH_TEST);
    // The texel is multiplied by the current colour under GL's default texture environment, so
    // white lets it through unchanged.
    glColor4f(1, 1, 1, 1);
    m.set_textured(true);
    m.draw();
    const std::vector<uint8_t> rgba = target.read_rgba();
    EXPECT_EQ(pixel(rgba, 32, 16, 16), (std::vector<uint8_t>{255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Model, DrawDepth,
                         ::testing::Values(DepthCase{"near_first_quads", true, false},
                                           DepthCase{"far_first_quads", false, false},
                                           DepthCase{"near_first_triangles", true, true},
                                           DepthCase{"far_first_triangles", false, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& p) { return std::string(p.param.name); });

// ---- the texture state

struct TextureStateCase {
    const char* name;
    // Whether the mesh is given a texture name; the next field is what set_textured receives.
    // Texturing needs both.
    bool has_texture;
    bool textured;
    std::vector<uint8_t> expected;  // middle pixel, lighting off, colour red before the draw
    bool texture_enabled_after;
};

class DrawTextureState : public Draw, public ::testing::WithParamInterface<TextureStateCase> {};

// With a texture and texturing on, the draw enables and binds the texture and keeps the caller's
// colour. In the other cases it disables texturing and sets white, which the red set beforehand
// makes visible. The texture coordinate t comes out as 0 - 0.5, which GL's default repeat wraps
// back into the texture.
TEST_P(DrawTextureState, WhiteUnlessTexturedWithATexture) {
    const TextureStateCase& c = GetParam();
    MeshModel m;
    read_into(m, "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0.25 0.5\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n");
    if (c.has_texture) m.texture = make_texture(red_blue);
    glColor4f(1, 0, 0, 1);
    m.set_textured(c.textured);
    m.draw();
    EXPECT_EQ(pixel(target.read_rgba(), 32, 16, 16), c.expected);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texture_enabled_after ? GL_TRUE : GL_FALSE);
    // The state left behind is checked as well as the pixel, because whatever is drawn next
    // inherits it.
    if (!c.texture_enabled_after) {
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
    } else {
        int bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), m.texture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, DrawTextureState,
    ::testing::Values(TextureStateCase{"no_texture_but_textured", false, true, {255, 255, 255}, false},
                      TextureStateCase{"texture_not_textured", true, false, {255, 255, 255}, false},
                      TextureStateCase{"neither", false, false, {255, 255, 255}, false},
                      // The caller's colour (red) modulates the red texel.
                      TextureStateCase{"textured", true, true, {255, 0, 0}, true}),
    [](const ::testing::TestParamInfo<TextureStateCase>& p) { return std::string(p.param.name); });

// The two draws share one context, so the second has to undo the texturing the first one enabled,
// even though neither has a face to draw.
TEST_F(Draw, NoFacesStillSetsTextureState) {
    MeshModel m;
    read_into(m, "v 0 0 0\n");
    m.texture = make_texture(red_blue);
    m.set_textured(true);
    m.draw();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    m.set_textured(false);
    glColor4f(0, 1, 0, 1);
    m.draw();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Green was already 1 before the draw; the red channel, which was 0, is the one that shows
    // white was set.
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(pixel(target.read_rgba(), 32, 16, 16), (std::vector<uint8_t>{0, 0, 0}));
}

// ---- what reaches GL per corner, seen through feedback mode

struct FeedbackVertex {
    float x, y, s, t;
};
using Polygon = std::vector<FeedbackVertex>;

// Draws the mesh in GL's feedback mode, which returns the transformed and clipped polygons as
// floats and rasterises nothing, so the target keeps its pixels. Callers keep their positions
// inside the view, since clipping could add or remove corners.
std::vector<Polygon> feedback(MeshModel& m) {
    static std::vector<float> buffer(1 << 16);
    // GL requires the buffer to be set before feedback mode is entered, and it writes there until
    // the mode is left, so the buffer must stay in place throughout the draw.
    glFeedbackBuffer(static_cast<int>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    m.draw();
    // Leaving feedback mode returns how many floats were written, or a negative number if they did
    // not fit. A negative number skips the loop and gives an empty list.
    const int n = glRenderMode(GL_RENDER);
    std::vector<Polygon> polygons;
    // Per vertex: window x, y, z, RGBA, texture s, t, r, q.
    for (int i = 0; i < n;) {
        EXPECT_EQ(buffer[static_cast<size_t>(i)], static_cast<float>(GL_POLYGON_TOKEN));
        // EXPECT_EQ does not end the function, so the break stops it from reading the following
        // values as a polygon.
        if (buffer[static_cast<size_t>(i)] != static_cast<float>(GL_POLYGON_TOKEN)) break;
        const int count = static_cast<int>(buffer[static_cast<size_t>(i) + 1]);
        Polygon p;
        for (int k = 0; k < count; ++k) {
            // The token and the corner count come first, then 11 floats a corner. Positions 0 to 2
            // are x, y, z, 3 to 6 the colour, and 7 and 8 are s and t.
            const float* v = &buffer[static_cast<size_t>(i + 2 + 11 * k)];
            p.push_back({v[0], v[1], v[7], v[8]});
        }
        polygons.push_back(p);
        // A triangle takes 2 + 11 * 3 = 35 floats, a quad left whole 46.
        i += 2 + 11 * count;
    }
    return polygons;
}

struct TexCoordCase {
    const char* name;
    // u and v are written to the file, the offsets are set on the mesh, and s and t below are what
    // GL must receive.
    float u, v, offset_u, offset_v;
    bool quad, textured;
    float s, t;
};

class DrawTexCoords : public Draw, public ::testing::WithParamInterface<TexCoordCase> {};

// With u = v = 0.25 and offsets 0.5 and 0.25, s is 0.5 + 0.25 = 0.75 and t is 0.25 - 0.25 = 0.
// These values are exact in binary and in the six decimals std::to_string writes, so the floats
// can be compared for equality.
TEST_P(DrawTexCoords, SentAsOffsetPlusUAndOffsetMinusV) {
    const TexCoordCase& c = GetParam();
    MeshModel m;
    read_into(m, "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nvt " + std::to_string(c.u) + " " +
                     std::to_string(c.v) + "\nvn 0 0 1\n" +
                     (c.quad ? "f 1/1/1 2/1/1 3/1/1 4/1/1\n" : "f 1/1/1 2/1/1 3/1/1\n"));
    m.tex_offset_u = c.offset_u;
    m.tex_offset_v = c.offset_v;
    m.texture = make_texture(red_blue);
    m.set_textured(c.textured);
    const std::vector<Polygon> polygons = feedback(m);
    // Without a polygon the loops below would check nothing and still pass.
    ASSERT_FALSE(polygons.empty());
    for (const Polygon& p : polygons) {
        for (const FeedbackVertex& v : p) {
            EXPECT_EQ(v.s, c.s);
            EXPECT_EQ(v.t, c.t);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Model, DrawTexCoords,
    ::testing::Values(TexCoordCase{"no_offset_triangle", 0.25f, 0.25f, 0, 0, false, true, 0.25f, -0.25f},
                      TexCoordCase{"no_offset_quad", 0.25f, 0.25f, 0, 0, true, true, 0.25f, -0.25f},
                      TexCoordCase{"offset_triangle", 0.25f, 0.25f, 0.5f, 0.25f, false, true, 0.75f, 0.0f},
                      TexCoordCase{"offset_quad", 0.25f, 0.25f, 0.5f, 0.25f, true, true, 0.75f, 0.0f},
                      // Sent also when texturing is off.
                      TexCoordCase{"untextured", 0.25f, 0.25f, 0.5f, 0.25f, true, false, 0.75f, 0.0f}),
    [](const ::testing::TestParamInfo<TexCoordCase>& p) { return std::string(p.param.name); });

// The face names positions only and the file has no vt or vn line at all.
TEST_F(Draw, MissingTextureCoordinateDrawsAsZero) {
    MeshModel m;
    read_into(m, "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nf 1 2 3\n");
    m.set_textured(false);
    for (const Polygon& p : feedback(m)) {
        for (const FeedbackVertex& v : p) {
            EXPECT_EQ(v.s, 0.0f);
            EXPECT_EQ(v.t, 0.0f);
        }
    }
}

// Faces come out one after the other in file order, each a triangle or a
// quad (which GL may split; its pieces then use its own corners only).
TEST_F(Draw, MixedTrianglesAndQuadsInFileOrder) {
    // Four faces side by side, corner positions all distinct; the face's
    // number is its texture coordinate u.
    std::string obj;
    for (int face = 0; face < 4; ++face) {
        // The centres are about -0.6, -0.2, 0.2 and 0.6 and each face reaches 0.1 to either side.
        // The faces therefore never touch, and all of them stay inside the view, where clipping
        // leaves their corners alone.
        const float x = -0.6f + 0.4f * static_cast<float>(face);
        for (const char* corner : {"-0.1 -0.2", "0.1 -0.2", "0.1 0.2", "-0.1 0.2"}) {
            float dx, dy;
            std::sscanf(corner, "%f %f", &dx, &dy);
            obj += "v " + std::to_string(x + dx) + " " + std::to_string(dy) + " 0\n";
        }
    }
    obj += "vt 0 0\nvt 1 0\nvt 2 0\nvt 3 0\nvn 0 0 1\n";
    obj += "f 1/1/1 2/1/1 3/1/1\nf 5/2/1 6/2/1 7/2/1 8/2/1\nf 9/3/1 10/3/1 11/3/1 12/3/1\nf 13/4/1 14/4/1 15/4/1\n";
    MeshModel m;
    read_into(m, obj);
    m.set_textured(false);
    const std::vector<Polygon> polygons = feedback(m);
    // The outer two faces name only three of their four vertices, so they are triangles.
    const std::vector<int> corners = {3, 4, 4, 3};
    size_t next = 0;
    for (int face = 0; face < 4; ++face) {
        std::set<std::pair<float, float>> seen;
        // Takes every piece that carries this face's number. A face out of its turn stops the loop
        // at once, which leaves too few corners in the set.
        while (next < polygons.size() && polygons[next][0].s == static_cast<float>(face)) {
            for (const FeedbackVertex& v : polygons[next]) {
                EXPECT_EQ(v.s, static_cast<float>(face));
                // The set removes repeats: a quad split into two triangles reports six corners but
                // only four distinct positions.
                seen.insert({v.x, v.y});
            }
            ++next;
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(corners[static_cast<size_t>(face)])) << "face " << face;
    }
    // Anything left over was drawn out of order or belongs to no face.
    EXPECT_EQ(next, polygons.size());
}

// ---- the arrays path against immediate mode, byte for byte

struct SamenessCase {
    const char* name;
    std::string obj;
    float offset_u, offset_v;
};

// Not built on Draw: it has a larger target of its own, and the test body sets the state itself.
class DrawArraysSameness : public ::testing::TestWithParam<SamenessCase> {
protected:
    Offscreen target{96, 96};
};

// Renders one picture from a cleared start, so that two calls with the same arguments differ only
// in the drawing path. The size 96 is written out here and must match the fixture's target.
std::vector<uint8_t> frame(MeshModel& m, bool immediate, bool textured, float angle) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The push and pop keep the turns from adding up from one frame to the next.
    glPushMatrix();
    glTranslatef(0, 0, -2.5f);
    glRotatef(angle, 1, 0, 0);
    glRotatef(angle * 1.7f, 0, 1, 0);
    glRotatef(angle * 0.3f, 0, 0, 1);
    // A textured draw keeps the caller's colour, so both paths must start from the same one.
    glColor4f(1, 1, 1, 1);
    m.set_textured(textured);
    if (immediate)
        draw_immediate(m);
    else
        m.draw();
    glPopMatrix();
    glFinish();
    std::vector<uint8_t> pixels(96 * 96 * 4);
    begin_pixel_transfer(4);
    glReadPixels(0, 0, 96, 96, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    end_pixel_transfer();
    return pixels;
}

// Each case compares eight pairs of pictures: textured and untextured, at four angles. The
// immediate mode picture is the reference, and the plain state is set first so that app_state
// starts from a known point.
TEST_P(DrawArraysSameness, ByteIdenticalToImmediateMode) {
    reset_state();
    app_state();
    MeshModel m;
    read_into(m, GetParam().obj);
    m.tex_offset_u = GetParam().offset_u;
    m.tex_offset_v = GetParam().offset_v;
    m.texture = make_square_texture(checker_rgb(32), 32);
    for (bool textured : {true, false}) {
        for (float angle : {0.0f, 37.0f, 101.5f, 250.0f}) {
            const std::vector<uint8_t> reference = frame(m, true, textured, angle);
            const std::vector<uint8_t> fast = frame(m, false, textured, angle);
            // Two blank pictures would be equal too, so the reference must hold some colour. Alpha
            // is left out of the sum because a cleared background can have it set.
            size_t lit = 0;
            for (size_t i = 0; i < reference.size(); i += 4) lit += reference[i] | reference[i + 1] | reference[i + 2];
            ASSERT_GT(lit, 0u) << "nothing drawn";
            ASSERT_TRUE(reference == fast) << "textured " << textured << " angle " << angle;
        }
    }
    // A failed ASSERT returns before this line, but the fixtures built on Draw reset the state
    // again in SetUp.
    reset_state();
}

// Offsets such as 0.3 and 0.6 have no exact binary form, so these cases also show a difference in
// how the two paths round the texture coordinates.
INSTANTIATE_TEST_SUITE_P(Model, DrawArraysSameness,
                         ::testing::Values(SamenessCase{"sphere", sphere_obj(48, 24, ""), 0.0f, 0.0f},
                                           SamenessCase{"sphere_with_offsets", sphere_obj(7, 5, ""), 0.3f, 0.6f},
                                           SamenessCase{"random_mixed", random_mesh(1, 400), 0.0f, 0.0f},
                                           SamenessCase{"random_mixed_offsets", random_mesh(2, 120), -0.5f, 2.0f}),
                         [](const ::testing::TestParamInfo<SamenessCase>& p) { return std::string(p.param.name); });

// After glDrawArrays, GL leaves the current normal and texture coordinate undefined where their
// arrays were enabled, while immediate mode leaves those of the last corner. That corner is 1/1/1,
// giving normal (0, 0, 1), s = 0.1 and t = -0.2. The corner before it differs in both, so stopping
// one short would show.
TEST_F(Draw, ArraysLeaveTheStateImmediateModeLeaves) {
    MeshModel m;
    read_into(m, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.1 0.2\nvt 0.3 0.4\nvn 0 0 1\nvn 0 1 0\n"
                 "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 2/1/1 3/2/2 1/1/1\n");
    m.set_textured(false);
    float immediate_normal[3], immediate_tex[4], normal[3], tex[4];
    draw_immediate(m);
    glGetFloatv(GL_CURRENT_NORMAL, immediate_normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, immediate_tex);
    // Values no corner has, so that what immediate mode left cannot pass for the work of the
    // arrays path.
    glNormal3f(5, 5, 5);
    glTexCoord2f(5, 5);
    // The caller's own client state comes back as it was.
    glEnableClientState(GL_COLOR_ARRAY);
    m.draw();
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tex);
    EXPECT_EQ(std::vector<float>(normal, normal + 3), std::vector<float>(immediate_normal, immediate_normal + 3));
    EXPECT_EQ(std::vector<float>(tex, tex + 4), std::vector<float>(immediate_tex, immediate_tex + 4));
    EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_TRUE);
    // The arrays for positions, normals and texture coordinates were off before the draw and must
    // be off again.
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    // reset_state does not touch client arrays, so this one has to be switched off here or it
    // would stay on for later tests.
    glDisableClientState(GL_COLOR_ARRAY);
}

// A caller's bound buffer object must not be taken for the arrays' memory.
TEST_F(Draw, ArraysIgnoreABoundBufferObject) {
    // While a buffer object is bound to GL_ARRAY_BUFFER, GL takes array pointers as offsets into
    // that buffer instead of addresses in memory.
    MeshModel m;
    read_into(m, "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    unsigned buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Only 16 bytes, where the quad's four records of 8 floats take 128, so the buffer could not
    // supply the square.
    const float junk[4] = {9, 9, 9, 9};
    glBufferData(GL_ARRAY_BUFFER, sizeof junk, junk, GL_STATIC_DRAW);
    m.set_textured(false);
    m.draw();
    int bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    // The caller's binding has to be in place again after the draw.
    EXPECT_EQ(static_cast<unsigned>(bound), buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    // The square fills the view and there is no texture, so the middle is white if the mesh's own
    // corners were drawn.
    EXPECT_EQ(pixel(target.read_rgba(), 32, 16, 16), (std::vector<uint8_t>{255, 255, 255}));
}

// Changed offsets or a replaced array show in the next draw.
TEST_F(Draw, ChangedMeshIsRebuilt) {
    // Each feedback call draws the same mesh again, so a value from before a change would mean old
    // arrays were reused.
    MeshModel m;
    read_into(m, "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nvt 0.25 0.25\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    m.set_textured(false);
    ASSERT_EQ(feedback(m).at(0).at(0).s, 0.25f);
    m.tex_offset_u = 0.5f;
    EXPECT_EQ(feedback(m).at(0).at(0).s, 0.75f);
    // The shift is made in a copy that then replaces the mesh's array: the number of vertices
    // stays 3 while the storage and contents change.
    std::vector<Vector3> moved = m.vertices;
    for (Vector3& v : moved) v.x += 0.25f;
    // Taken before the replacement, so the arrays are current for the old positions when the new
    // ones arrive. The shift of 0.25 keeps the triangle within the view, at most x = 0.75, so its
    // first corner moves right without being clipped.
    const float before = feedback(m).at(0).at(0).x;
    m.vertices = std::move(moved);
    EXPECT_GT(feedback(m).at(0).at(0).x, before);
}

}  // namespace

// Drawing split across threads: the merge by depth and the cut into parts on
// plain buffers, then the real thing in the test window's own framebuffer,
// under the program's GL state, against immediate mode byte for byte; and
// every case where it must draw in one pass.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/parallel_for.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "oracles/immediate_mesh.h"
#include "software_gl/depth_merge.h"
#include "software_gl/face_parts.h"
#include "software_gl/split_draw.h"
#include "tests/model/draw_fixtures.h"
#include "tests/model/gl_context.h"
#include "tests/model/text_model.h"
#include "tests/support/gl_window.h"
#include "tools/mesh_generator.h"

namespace {

// ---- merging by depth

TEST(DepthMerge, NearestPartWinsTheEarliestOnATie) {
    // Four pixels, three parts; each part's colour bytes say which part it is.
    const uint32_t depth0[] = {10, 50, 7, ~0u};
    const uint32_t depth1[] = {20, 40, 7, ~0u};
    const uint32_t depth2[] = {30, 40, 9, ~0u};
    std::vector<uint8_t> color[3];
    for (uint8_t k = 0; k < 3; ++k) color[k].assign(16, static_cast<uint8_t>(k + 1));
    const uint8_t* colors[] = {color[0].data(), color[1].data(), color[2].data()};
    const uint32_t* depths[] = {depth0, depth1, depth2};
    std::vector<uint8_t> out(16, 0);
    merge_by_depth(colors, depths, 3, 4, out.data());
    // nearest first, a tie of the two nearest, a tie of the first two,
    // nothing drawn anywhere (all cleared: the first part's clear colour)
    const uint8_t expected_part[] = {1, 2, 1, 1};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(out[4 * i + c], expected_part[i]) << "pixel " << i;
}

// ---- cutting the faces into parts

TEST(FaceParts, CoverEveryFaceOnceInOrderInAboutEqualShares) {
    for (int32_t faces : {0, 1, 7, 35, 100800}) {
        for (size_t parts : {1u, 2u, 3u, 7u, 8u, 16u}) {
            const std::vector<FaceRange> ranges = face_parts(faces, parts);
            ASSERT_EQ(ranges.size(), parts);
            int32_t next = 0;
            for (const FaceRange& r : ranges) {
                EXPECT_EQ(r.first, next) << faces << " faces, " << parts << " parts";
                EXPECT_LE(r.first, r.end);
                const int32_t size = r.end - r.first;
                EXPECT_GE(size, faces / static_cast<int32_t>(parts));
                EXPECT_LE(size, faces / static_cast<int32_t>(parts) + 1);
                next = r.end;
            }
            EXPECT_EQ(next, faces);
        }
    }
}

// ---- drawing, in the window's framebuffer

// A drawing area that does not start at the window's corner, of a width
// that is not a multiple of 4.
constexpr int window_w = 160, window_h = 120;
constexpr int area_x = 6, area_y = 4, area_w = 117, area_h = 96;

const std::string& large_sphere() {
    static const std::string obj = sphere_obj(400, 252, "");  // 100800 faces
    return obj;
}

// The parts need two kept threads at least.
bool can_split() { return kept_thread_count() >= 2; }

class SplitDraw : public ::testing::Test {
protected:
    void SetUp() override {
        open_test_window(window_w, window_h);
        set_program_gl_state(window_w, window_h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        glClearColor(0.0f, 0.2f, 1.0f, 1.0f);  // bytes 0, 51, 255
        glViewport(area_x, area_y, area_w, area_h);
        // A square frustum over the area, whatever the window's shape, so
        // that the sphere fills most of it.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    // What a test changed of the program's state goes back.
    void TearDown() override {
        const GLfloat default_diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, default_diffuse);
        glDisable(GL_FOG);
        glDisable(GL_POLYGON_STIPPLE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        open_test_window(window_w, window_h);
        set_program_gl_state(window_w, window_h);
    }

    // One cleared frame of m at the given pose, drawn by draw, read back
    // from the drawing area.
    std::vector<uint8_t> frame(MeshModel& m, float angle, const std::function<void(MeshModel&)>& draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glTranslatef(0, 0, -1.5f);
        glRotatef(angle, 1, 0, 0);
        glRotatef(angle * 1.7f, 0, 1, 0);
        glColor4f(1, 1, 1, 1);
        draw(m);
        glPopMatrix();
        std::vector<uint8_t> pixels(4 * area_w * area_h);
        begin_pixel_transfer(4);
        glReadPixels(area_x, area_y, area_w, area_h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        end_pixel_transfer();
        return pixels;
    }
};

const auto immediate = [](MeshModel& m) { draw_immediate(m); };

size_t differing_pixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

void expect_sphere_in_area(const std::vector<uint8_t>& picture) {
    size_t background = 0;
    for (size_t i = 0; i < picture.size(); i += 4)
        background += picture[i] == 0 && picture[i + 1] == 51 && picture[i + 2] == 255;
    ASSERT_LT(background, picture.size() / 4 / 2) << "the sphere should fill most of the area";
    ASSERT_GT(background, 0u) << "the sphere should not cover the corners";
}

struct TextureCase {
    const char* name;
    std::function<unsigned()> make;
};

class SplitDrawTextures : public SplitDraw, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(SplitDrawTextures, LargeMeshSplitsWithImmediateModesPixels) {
    MeshModel m;
    read_into(m, large_sphere());
    ASSERT_GE(m.face_count, split_draw_min_faces);
    m.texture = GetParam().make();
    ASSERT_NE(m.texture, 0u);
    // Unlit and textured is left out: llvmpipe itself does not draw it the
    // same twice (a pixel or two in ten thousand differ by one between two
    // immediate-mode draws in a row), and the program never draws so.
    for (bool lit : {true, false}) {
        for (bool textured : {true, false}) {
            if (!lit && textured) continue;
            for (float angle : {0.0f, 41.0f, 133.5f}) {
                SCOPED_TRACE(::testing::Message() << "lit " << lit << " textured " << textured << " angle " << angle);
                if (lit)
                    glEnable(GL_LIGHTING);
                else
                    glDisable(GL_LIGHTING);
                m.set_textured(textured);
                const std::vector<uint8_t> reference = frame(m, angle, immediate);
                bool split = false;
                const std::vector<uint8_t> drawn = frame(m, angle, [&split](MeshModel& mm) { split = draw_after_clear(mm); });
                EXPECT_EQ(split, can_split());
                expect_sphere_in_area(reference);
                EXPECT_EQ(differing_pixels(reference, drawn), 0u);
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            }
        }
    }
}

// Filtering rounds by how GL stores the texels, so the copy must be stored
// as the original: a texture of our own, and one loaded by the image
// library as the program loads a model's.
INSTANTIATE_TEST_SUITE_P(
    SplitDraw, SplitDrawTextures,
    ::testing::Values(TextureCase{"rgb_checker", [] { return make_square_texture(checker_rgb(32), 32); }},
                      TextureCase{"image_library_tga",
                                  [] { return load_image_texture(BRUSHLUME_ASSETS_DIR "/beachball.tga"); }}),
    [](const ::testing::TestParamInfo<TextureCase>& p) { return std::string(p.param.name); });

// A texture made under a given name, as GL may hand out a deleted
// texture's name again for the next one made.
unsigned texture_named(unsigned name, const std::vector<uint8_t>& rgb, int size) {
    glBindTexture(GL_TEXTURE_2D, name);
    begin_pixel_transfer(1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    end_pixel_transfer();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// A texture copy known by the texture's name alone would draw the old
// model's texels on a reloaded one whose texture took the same name.
TEST_F(SplitDraw, TextureCopyOfAReloadedModelWhoseTextureTookTheSameName) {
    if (!can_split()) GTEST_SKIP() << "no kept threads to draw parts on";
    unsigned name = 0;
    {
        MeshModel a;
        read_into(a, large_sphere());
        a.texture = make_square_texture(checker_rgb(32), 32);
        name = a.texture;
        a.set_textured(true);
        const std::vector<uint8_t> reference = frame(a, 20.0f, immediate);
        EXPECT_EQ(differing_pixels(reference, frame(a, 20.0f, [](MeshModel& mm) { draw_after_clear(mm); })), 0u);
    }
    ASSERT_EQ(glIsTexture(name), GL_FALSE);
    MeshModel b;
    read_into(b, large_sphere());
    std::vector<uint8_t> inverted = checker_rgb(32);
    for (uint8_t& c : inverted) c = static_cast<uint8_t>(255 - c);
    b.texture = texture_named(name, inverted, 32);
    b.set_textured(true);
    const std::vector<uint8_t> reference = frame(b, 20.0f, immediate);
    bool split = false;
    const std::vector<uint8_t> drawn = frame(b, 20.0f, [&split](MeshModel& mm) { split = draw_after_clear(mm); });
    EXPECT_TRUE(split);
    EXPECT_EQ(differing_pixels(reference, drawn), 0u);
}

TEST_F(SplitDraw, LeavesTheStateDrawLeaves) {
    MeshModel m;
    read_into(m, large_sphere());
    m.texture = make_square_texture(checker_rgb(8), 8);
    for (bool textured : {true, false}) {
        m.set_textured(textured);
        struct After {
            GLint texture;
            bool texturing, depth, blend, lighting;
            GLfloat color[4], normal[3], tex[4];
        } after[2];
        int k = 0;
        for (const auto& draw : {std::function<void(MeshModel&)>([](MeshModel& mm) { mm.draw(); }),
                                 std::function<void(MeshModel&)>([](MeshModel& mm) { draw_after_clear(mm); })}) {
            glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
            frame(m, 20.0f, draw);
            After& a = after[k++];
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &a.texture);
            a.texturing = glIsEnabled(GL_TEXTURE_2D);
            a.depth = glIsEnabled(GL_DEPTH_TEST);
            a.blend = glIsEnabled(GL_BLEND);
            a.lighting = glIsEnabled(GL_LIGHTING);
            glGetFloatv(GL_CURRENT_COLOR, a.color);
            glGetFloatv(GL_CURRENT_NORMAL, a.normal);
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, a.tex);
        }
        EXPECT_EQ(after[0].texture, after[1].texture);
        EXPECT_EQ(after[0].texturing, after[1].texturing);
        EXPECT_TRUE(after[1].depth && after[1].blend && after[1].lighting);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(after[0].color[c], after[1].color[c]) << "textured " << textured;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(after[0].normal[c], after[1].normal[c]);
        for (int c = 0; c < 2; ++c) EXPECT_EQ(after[0].tex[c], after[1].tex[c]);
    }
}

// A large mesh in several materials: runs of faces with the model's own
// texture, two materials' textures (one of them a colour) and one without,
// each part starting wherever its faces fall among them.  Drawn in parts with
// immediate mode's pixels, and leaving the state a draw in one pass leaves.
TEST_F(SplitDraw, ALargeMeshOfSeveralMaterialsSplitsWithImmediateModesPixels) {
    MeshModel m;
    read_into(m, large_sphere());
    m.texture = make_square_texture(checker_rgb(16), 16);
    std::vector<uint8_t> inverted = checker_rgb(32);
    for (uint8_t& c : inverted) c = static_cast<uint8_t>(255 - c);
    const uint8_t orange[3] = {250, 130, 20};
    m.materials.resize(3);
    m.materials[0].texture = make_square_texture(inverted, 32);
    m.materials[0].tex_offset_u = 0.25f;
    m.materials[1].texture = make_color_texture(orange);
    m.face_materials.resize(static_cast<size_t>(m.face_count));
    for (int32_t f = 0; f < m.face_count; ++f) m.face_materials[static_cast<size_t>(f)] = (f / 1777) % 4 - 1;
    for (bool textured : {true, false}) {
        SCOPED_TRACE(textured ? "textured" : "untextured");
        m.set_textured(textured);
        for (float angle : {0.0f, 41.0f, 133.5f}) {
            const std::vector<uint8_t> reference = frame(m, angle, immediate);
            GLint immediate_texture = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &immediate_texture);
            const bool immediate_texturing = glIsEnabled(GL_TEXTURE_2D);
            GLfloat immediate_color[4];
            glGetFloatv(GL_CURRENT_COLOR, immediate_color);

            glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
            bool split = false;
            const std::vector<uint8_t> drawn = frame(m, angle, [&split](MeshModel& mm) { split = draw_after_clear(mm); });
            EXPECT_EQ(split, can_split());
            expect_sphere_in_area(reference);
            EXPECT_EQ(differing_pixels(reference, drawn), 0u) << angle;
            GLint texture = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
            EXPECT_EQ(texture, immediate_texture);
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), immediate_texturing);
            GLfloat color[4];
            glGetFloatv(GL_CURRENT_COLOR, color);
            for (int c = 0; c < 4; ++c) EXPECT_EQ(color[c], immediate_color[c]);
        }
    }
}

// Where merging parts would not give one pass's pixels, or the caller's
// state is not the one the parts set up, it draws as draw does.
struct NoSplitCase {
    const char* name;
    std::function<void()> set_up;  // run before the model is read
    bool small_mesh;
    bool translucent_texture;
};

class SplitDrawRefuses : public SplitDraw, public ::testing::WithParamInterface<NoSplitCase> {};

TEST_P(SplitDrawRefuses, DrawsInOnePass) {
    const NoSplitCase& c = GetParam();
    MeshModel m;
    read_into(m, c.small_mesh ? sphere_obj(24, 12, "") : large_sphere());
    const std::vector<uint8_t> rgb = checker_rgb(16);
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], static_cast<uint8_t>(c.translucent_texture ? 128 : 255)});
    m.texture = make_square_texture(rgba, 16, 4);
    m.set_textured(true);
    if (c.set_up) c.set_up();
    const std::vector<uint8_t> reference = frame(m, 30.0f, [](MeshModel& mm) { mm.draw(); });
    bool split = true;
    const std::vector<uint8_t> drawn = frame(m, 30.0f, [&split](MeshModel& mm) { split = draw_after_clear(mm); });
    EXPECT_FALSE(split);
    EXPECT_EQ(differing_pixels(reference, drawn), 0u);
}

const GLubyte half_stipple[128] = {0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA};

INSTANTIATE_TEST_SUITE_P(
    SplitDraw, SplitDrawRefuses,
    ::testing::Values(NoSplitCase{"small_mesh", nullptr, true, false},
                      NoSplitCase{"translucent_texture", nullptr, false, true},
                      NoSplitCase{"fog", [] { glEnable(GL_FOG); }, false, false},
                      NoSplitCase{"depth_test_off", [] { glDisable(GL_DEPTH_TEST); }, false, false},
                      NoSplitCase{"translucent_material",
                                  [] {
                                      const GLfloat half[] = {0.8f, 0.8f, 0.8f, 0.5f};
                                      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, half);
                                  },
                                  false, false},
                      // Neither refused nor copied before the parts set up
                      // the program's own state.
                      NoSplitCase{"polygon_stipple",
                                  [] {
                                      glPolygonStipple(half_stipple);
                                      glEnable(GL_POLYGON_STIPPLE);
                                  },
                                  false, false},
                      NoSplitCase{"texture_combine",
                                  [] {
                                      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                                      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
                                  },
                                  false, false},
                      NoSplitCase{"light_moved",
                                  [] {
                                      glMatrixMode(GL_MODELVIEW);
                                      glPushMatrix();
                                      glLoadIdentity();
                                      const GLfloat above[] = {0.0f, 3.0f, 0.0f, 1.0f};
                                      glLightfv(GL_LIGHT0, GL_POSITION, above);
                                      glPopMatrix();
                                  },
                                  false, false}),
    [](const ::testing::TestParamInfo<NoSplitCase>& p) { return std::string(p.param.name); });

TEST_F(SplitDraw, RefusesAFramebufferObject) {
    MeshModel m;
    read_into(m, large_sphere());
    Offscreen target(area_w, area_h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_FALSE(draw_after_clear(m));
}

}  // namespace

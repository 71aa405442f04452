// Drawing split across threads: the merge by depth and the cut at faces on
// plain buffers, then the real thing in the test window's own framebuffer
// against immediate mode, byte for byte, and every case where it must not
// split.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/depth_merge.h"
#include "model/image_texture.h"
#include "reference/immediate_mesh.h"
#include "model/mesh_model.h"
#include "model/split_draw.h"
#include "tests/model/draw_fixtures.h"
#include "tests/model/text_model.h"
#include "tests/model/gl_context.h"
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

// ---- cutting the corners at faces

TEST(SplitAtFaces, CoversEveryCornerInOrderCutOnlyBetweenFaces) {
    MeshModel m;
    // 3 triangles, 5 quads, 2 triangles: runs of 9, 20 and 6 corners.
    std::string obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    for (int k = 0; k < 3; ++k) obj += "f 1 2 3\n";
    for (int k = 0; k < 5; ++k) obj += "f 1 2 3 4\n";
    for (int k = 0; k < 2; ++k) obj += "f 1 2 3\n";
    read_into(m, obj);
    build_mesh_arrays(m, m.draw_arrays);
    const size_t total = m.draw_arrays.corners.size() / 8;
    ASSERT_EQ(total, 35u);
    // Corners where a face starts, and the end.
    const std::vector<size_t> face_starts = {0, 3, 6, 9, 13, 17, 21, 25, 29, 32, 35};
    for (size_t parts : {1u, 2u, 3u, 4u, 7u, 10u, 16u}) {
        const std::vector<CornerRange> ranges = split_at_faces(m.draw_arrays, parts);
        ASSERT_EQ(ranges.size(), parts);
        size_t next = 0;
        for (const CornerRange& r : ranges) {
            EXPECT_EQ(r.begin, next) << parts << " parts";
            EXPECT_LE(r.begin, r.end);
            EXPECT_NE(std::find(face_starts.begin(), face_starts.end(), r.end), face_starts.end())
                << parts << " parts: cut inside a face at " << r.end;
            // About equal shares: at most a face more than the fair one.
            EXPECT_LE(r.end - r.begin, total / parts + 4) << parts << " parts";
            next = r.end;
        }
        EXPECT_EQ(next, total);
    }
}

// ---- drawing, in the window's framebuffer

// A drawing area that does not start at the window's corner.
constexpr int area_x = 6, area_y = 4, area_w = 120, area_h = 96;

const std::string& large_sphere() {
    static const std::string obj = sphere_obj(400, 252, "");  // 100800 faces
    return obj;
}

class SplitDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_gl_context();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        glClearColor(0.0f, 0.2f, 1.0f, 1.0f);  // bytes 0, 51, 255
        app_state();
        glViewport(area_x, area_y, area_w, area_h);
    }
    void TearDown() override {
        const GLfloat default_diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, default_diffuse);
        glDisable(GL_FOG);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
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
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(area_x, area_y, area_w, area_h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

const auto immediate = [](MeshModel& m) { draw_immediate(m); };
const auto after_clear = [](MeshModel& m) { draw_after_clear(m); };

size_t differing_pixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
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
    const bool can_split = std::thread::hardware_concurrency() >= 2;
    for (bool textured : {true, false}) {
        for (float angle : {0.0f, 41.0f, 133.5f}) {
            m.set_textured(textured);
            const std::vector<uint8_t> reference = frame(m, angle, immediate);
            const std::vector<uint8_t> split = frame(m, angle, after_clear);
            EXPECT_EQ(last_draw_was_split(), can_split);
            size_t background = 0;
            for (size_t i = 0; i < reference.size(); i += 4) background += reference[i] == 0 && reference[i + 1] == 51 && reference[i + 2] == 255;
            ASSERT_LT(background, reference.size() / 4 / 2) << "the sphere should fill most of the area";
            ASSERT_GT(background, 0u) << "the sphere should not cover the corners";
            EXPECT_EQ(differing_pixels(reference, split), 0u) << "textured " << textured << " angle " << angle;
        }
    }
}

// Filtering rounds by how GL stores the texels, so the copy must be stored
// as the original: a texture of our own, and one loaded by the image
// library as the program loads a model's.
INSTANTIATE_TEST_SUITE_P(
    Model, SplitDrawTextures,
    ::testing::Values(TextureCase{"rgb_checker", [] { return make_square_texture(checker_rgb(32), 32); }},
                      TextureCase{"image_library_tga",
                                  [] { return load_image_texture(BRUSHLUME_ASSETS_DIR "/beachball.tga"); }}),
    [](const ::testing::TestParamInfo<TextureCase>& p) { return std::string(p.param.name); });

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
                                 std::function<void(MeshModel&)>(after_clear)}) {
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

// Where merging parts would not give one pass's pixels, or the copy would
// not carry the state, it draws as draw does.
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
    if (c.translucent_texture) {
        const std::vector<uint8_t> rgb = checker_rgb(16);
        std::vector<uint8_t> rgba;
        for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 128});
        m.texture = make_square_texture(rgba, 16, 4);
    }
    m.set_textured(true);
    if (c.set_up) c.set_up();
    const std::vector<uint8_t> reference = frame(m, 30.0f, [](MeshModel& mm) { mm.draw(); });
    const std::vector<uint8_t> drawn = frame(m, 30.0f, after_clear);
    EXPECT_FALSE(last_draw_was_split());
    EXPECT_EQ(differing_pixels(reference, drawn), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Model, SplitDrawRefuses,
    ::testing::Values(NoSplitCase{"small_mesh", nullptr, true, false},
                      NoSplitCase{"translucent_texture", nullptr, false, true},
                      NoSplitCase{"fog", [] { glEnable(GL_FOG); }, false, false},
                      NoSplitCase{"depth_test_off", [] { glDisable(GL_DEPTH_TEST); }, false, false},
                      NoSplitCase{"translucent_material",
                                  [] {
                                      const GLfloat half[] = {0.8f, 0.8f, 0.8f, 0.5f};
                                      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, half);
                                  },
                                  false, false}),
    [](const ::testing::TestParamInfo<NoSplitCase>& p) { return std::string(p.param.name); });

TEST_F(SplitDraw, RefusesAFramebufferObject) {
    MeshModel m;
    read_into(m, large_sphere());
    Offscreen target(area_w, area_h);
    glViewport(0, 0, area_w, area_h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_after_clear(m);
    EXPECT_FALSE(last_draw_was_split());
}

}  // namespace

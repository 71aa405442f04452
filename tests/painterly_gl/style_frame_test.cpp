// A painting style's frame in the program's GL state: what it leaves of that
// state for the frames and views after it, and a still model's frames equal
// and drawing no random value.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_state/fixed_gl_state.h"
#include "painterly_gl/brush_texture.h"
#include "painterly_gl/paint_frame.h"
#include "style/named_styles.h"
#include "tests/painterly_gl/gl_fixture.h"
#include "tools/exported_models.h"

namespace {

struct GlState {
    GLboolean depth_test, blend, lighting;
    GLint blend_src, blend_dst, env_mode, depth_func;
    GLfloat clear[4];
    GLdouble modelview[16];
};

GlState read_state() {
    GlState s{};
    s.depth_test = glIsEnabled(GL_DEPTH_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.lighting = glIsEnabled(GL_LIGHTING);
    glGetIntegerv(GL_BLEND_SRC, &s.blend_src);
    glGetIntegerv(GL_BLEND_DST, &s.blend_dst);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.env_mode);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depth_func);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear);
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview);
    return s;
}

class StyleFrame : public ::testing::Test {
protected:
    void SetUp() override { open_gl_window(); }
};

// The kiosk a modelling tool exported (millimetres, off the origin, several
// materials), loaded from a folder of its own made for the test.
std::unique_ptr<MeshModel> load_exported_kiosk(std::string& folder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brushlume-kiosk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return nullptr;
    folder = pattern;
    if (!write_generated_files(folder, exported_models()).empty()) return nullptr;
    auto m = std::make_unique<MeshModel>();
    m->load_obj(folder.c_str(), "kiosk_mm.obj");
    return m;
}

// The sample ball and the exported kiosk, the kiosk's folder removed again.
std::vector<std::unique_ptr<MeshModel>> ball_and_kiosk() {
    std::string folder;
    std::vector<std::unique_ptr<MeshModel>> models;
    models.push_back(load_sample_ball());
    models.push_back(load_exported_kiosk(folder));
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return models;
}

TEST_F(StyleFrame, EveryStyleLeavesTheProgramsStateForTheFramesAfterItWithEitherPainter) {
    std::vector<std::unique_ptr<MeshModel>> models = ball_and_kiosk();
    ASSERT_TRUE(models[1]);
    for (int s = 1; s < named_style_count; ++s) {
        const NamedStyle& named = named_styles()[s];
        const unsigned brush = make_brush_texture(named.settings.brush);
        for (std::unique_ptr<MeshModel>& model : models)
          for (const Painter which : {Painter::gl, Painter::cpu}) {
            SCOPED_TRACE(std::string(named.key) + (model == models[0] ? " ball" : " kiosk") +
                         (which == Painter::gl ? " GL" : " CPU"));
            StrokePainter painter;
            painter.painter = which;
            model->seed_strokes(1250);
            // The view and pose of the frame loop, the model 1.25 extents
            // before the eye, as a load sets it.
            const float distance = 1.25f * model->extent();
            set_view_projection(gl_area, gl_area, distance, model->box.radius);
            push_model_transform(distance, 20, 30, 0, model->box.centre);
            const GlState before = read_state();
            while (glGetError() != GL_NO_ERROR) {
            }
            const int drawn = paint_frame(*model, brush, 20, 30, 0, named.settings, test_area(), nullptr, &painter);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_GT(drawn, 100);
            const GlState after = read_state();
            EXPECT_EQ(after.depth_test, before.depth_test);
            EXPECT_EQ(after.blend, before.blend);
            EXPECT_EQ(after.lighting, GL_FALSE) << "the frame leaves lighting off, as the program's own";
            EXPECT_EQ(after.blend_src, before.blend_src);
            EXPECT_EQ(after.blend_dst, before.blend_dst);
            EXPECT_EQ(after.env_mode, before.env_mode);
            EXPECT_EQ(after.depth_func, before.depth_func);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(after.clear[k], before.clear[k]);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(after.modelview[k], before.modelview[k]);
            glPopMatrix();
        }
        glDeleteTextures(1, &brush);
    }
    open_gl_window();
}

// Every style's frame of the ball and the kiosk by the CPU painter against
// GL's: the same strokes, byte differences of a few levels from the
// rasteriser's own interpolation, carried a little further by the layers
// chosen from each picture and by the relief lit from each.
TEST_F(StyleFrame, EveryStyleOnTheCpuIsWithinAFewLevelsOfGl) {
    std::vector<std::unique_ptr<MeshModel>> models = ball_and_kiosk();
    ASSERT_TRUE(models[1]);
    for (int s = 1; s < named_style_count; ++s) {
        const NamedStyle& named = named_styles()[s];
        const unsigned brush = make_brush_texture(named.settings.brush);
        for (std::unique_ptr<MeshModel>& model : models) {
            SCOPED_TRACE(std::string(named.key) + (model == models[0] ? " ball" : " kiosk"));
            model->seed_strokes(1250);
            std::vector<uint8_t> pictures[2];
            for (const Painter which : {Painter::gl, Painter::cpu}) {
                StrokePainter painter;
                painter.painter = which;
                const float distance = 1.25f * model->extent();
                set_view_projection(gl_area, gl_area, distance, model->box.radius);
                push_model_transform(distance, 20, 30, 0, model->box.centre);
                std::srand(9);
                paint_frame(*model, brush, 20, 30, 0, named.settings, test_area(), nullptr, &painter);
                glPopMatrix();
                pictures[which == Painter::gl ? 0 : 1] = read_area();
            }
            size_t histogram[256] = {}, bytes = 0;
            for (size_t i = 0; i < pictures[0].size(); ++i) {
                if (i % 4 == 3) continue;
                ++histogram[std::abs(pictures[0][i] - pictures[1][i])];
                ++bytes;
            }
            size_t within = 0, beyond_8 = 0, worst = 0;
            for (size_t d = 0; d < 256; ++d) {
                if (d <= 3) within += histogram[d];
                if (d > 8) beyond_8 += histogram[d];
                if (histogram[d]) worst = d;
            }
            // Measured: 99.955% or more within 3 levels; beyond 8, at most
            // 4 bytes of 49152 (a stroke of a finer layer faded in a little
            // more on one picture), 21 levels at worst.
            EXPECT_GE(static_cast<double>(within) / bytes, 0.999);
            EXPECT_LE(beyond_8, bytes / 2000);
            EXPECT_LE(worst, 32u);
            EXPECT_LT(histogram[0], bytes) << "no stroke painted";
        }
        glDeleteTextures(1, &brush);
    }
    open_gl_window();
}

TEST_F(StyleFrame, AStillModelGivesTheSameFrameAndDrawsNoRandomValue) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    StyleSettings style = find_named_style("impressionist")->settings;
    const unsigned brush = make_brush_texture(style.brush);
    std::srand(5);
    const int next = std::rand();
    std::srand(5);
    std::vector<uint8_t> frames[2];
    for (std::vector<uint8_t>& frame : frames) {
        set_frame_modelview(2.5f, 10, 40, 0);
        paint_frame(*ball, brush, 10, 40, 0, style, test_area());
        frame = read_area();
    }
    EXPECT_EQ(std::rand(), next);
    EXPECT_EQ(frames[0], frames[1]);
    // Not steady: the same frame twice differs by its random values.
    style.steady = false;
    for (std::vector<uint8_t>& frame : frames) {
        set_frame_modelview(2.5f, 10, 40, 0);
        paint_frame(*ball, brush, 10, 40, 0, style, test_area());
        frame = read_area();
    }
    EXPECT_NE(frames[0], frames[1]);
    glDeleteTextures(1, &brush);
}

}  // namespace

namespace {

// A drawing area of no pixels, and a model of no faces: nothing is painted,
// nothing fails.
TEST_F(StyleFrame, NothingToPaintPaintsNothing) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    const StyleSettings& style = find_named_style("detailed")->settings;
    set_frame_modelview(2.5f, 0, 0, 0);
    DrawingArea none = test_area();
    none.width = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(paint_frame(*ball, 0, 0, 0, 0, style, none), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    auto empty = make_quad_model(-1, -1, 1, 1, 0);
    empty->face_count = 0;
    empty->vertex_indices.clear();
    empty->is_triangle.clear();
    empty->seed_strokes(100);
    EXPECT_EQ(paint_frame(*empty, 0, 0, 0, 0, style, test_area()), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

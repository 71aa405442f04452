// A model in several materials, loaded from real files and drawn: each face
// in its material's texture, or colour, or the model's own texture; each
// image loaded once; arrays byte for byte as immediate mode.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "oracles/immediate_mesh.h"
#include "tests/model/draw_fixtures.h"
#include "tests/model/gl_context.h"
#include "tests/model/temp_folder.h"
#include "tools/tga_image.h"

namespace {

// Seven unit squares in a row along x, facing +z, one per material case.
std::string squares_obj() {
    // All squares share four texture corners and one normal, so only the vertices and the material
    // differ from square to square.
    std::string obj = "mtllib m.mtl\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n";
    for (int i = 0; i < 7; ++i) {
        // Square 0 spans x from -3.5 to -2.5 and square 6 from 2.5 to 3.5, which together fill the
        // width that picture() projects.
        const double x0 = -3.5 + i, x1 = x0 + 1;
        obj += "v " + std::to_string(x0) + " -0.5 0\nv " + std::to_string(x1) + " -0.5 0\nv " + std::to_string(x1) +
               " 0.5 0\nv " + std::to_string(x0) + " 0.5 0\n";
    }
    // A null writes no usemtl line, so square 0 comes before any material is named; "undefined"
    // has no newmtl in the library.
    const char* uses[7] = {nullptr, "red", "green", "blue", "undefined", "red_again", "bare"};
    for (int i = 0; i < 7; ++i) {
        if (uses[i]) obj += std::string("usemtl ") + uses[i] + "\n";
        // OBJ indices count from 1, four vertices to a square: square 2 uses vertices 9 to 12.
        const int v = 4 * i + 1;
        obj += "f " + std::to_string(v) + "/1/1 " + std::to_string(v + 1) + "/2/1 " + std::to_string(v + 2) + "/3/1 " +
               std::to_string(v + 3) + "/4/1\n";
    }
    return obj;
}

// The order matters: the tests index model.materials by it, from 0 for red to 4 for bare. Red must
// stay the first entry with an image, since squares 0 and 4 are expected to show it.
const char* const library =
    "newmtl red\nKd 0.8 0.8 0.8\nmap_Kd red.tga\n"
    "newmtl green\nKd 0 0 1\nmap_Kd -o 0 0 green.tga\n"  // the image wins over the colour
    "newmtl blue\nKd 0 0 1\n"
    "newmtl red_again\nmap_Kd red.tga\n"
    "newmtl bare\nNs 10\n";

// Every one of the 4 x 4 pixels has the same colour, so neither texture coordinates nor filtering
// can change what a face shows.
std::string solid_tga(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16; ++i) rgb.insert(rgb.end(), {r, g, b});
    return encode_tga(4, 4, 3, rgb.data());
}

class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        // The load below makes textures, so a context has to be current before it. A failed ASSERT
        // in here keeps the test body from running.
        ensure_gl_context();
        ASSERT_FALSE(folder.path.empty());
        ASSERT_TRUE(write_file(folder.path + "/m.obj", squares_obj()));
        ASSERT_TRUE(write_file(folder.path + "/m.mtl", library));
        ASSERT_TRUE(write_file(folder.path + "/red.tga", solid_tga(255, 0, 0)));
        ASSERT_TRUE(write_file(folder.path + "/green.tga", solid_tga(0, 255, 0)));
        std::vector<std::string> report;
        ASSERT_TRUE(model.read_obj_file(folder.path.c_str(), "m.obj", report));
        // One face per square, in file order, so face i is square i.
        ASSERT_EQ(model.face_count, 7);
    }
    // The squares seen straight on, each on its own 16 pixels, unlit or
    // under the program's light.
    std::vector<uint8_t> picture(bool textured, bool lit, bool immediate) {
        // The state is set afresh on each call, because an earlier picture may have left other
        // matrices or switches behind.
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Seven units by one on a target of 112 x 16 give each unit square 16 x 16 pixels.
        glOrtho(-3.5, 3.5, -0.5, 0.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (lit) {
            app_state();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // This replaces the projection after app_state(), with the near plane showing the same
            // 7 x 1 window as the unlit case.
            glFrustum(-3.5, 3.5, -0.5, 0.5, 1, 10);
            glMatrixMode(GL_MODELVIEW);
            // At distance 1.01 the squares lie just beyond the near plane at 1 and are not
            // clipped. They shrink by about one percent, the outer edge from 3.5 to 3.47, so each
            // centre pixel still falls in its own square.
            glTranslatef(0, 0, -1.01f);
            glEnable(GL_LIGHTING);
        } else {
            glDisable(GL_LIGHTING);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        model.set_textured(textured);
        if (immediate)
            draw_immediate(model);
        else
            model.draw();
        glFinish();
        std::vector<uint8_t> rgba = target.read_rgba();
        // The switches go off, but the texture binding stays as the draw left it; the last
        // Materials test reads it after a call.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        return rgba;
    }
    // The colour at the middle of square i.
    std::vector<uint8_t> square(const std::vector<uint8_t>& rgba, int i) {
        // Row 8, column 16 * i + 8, four bytes a pixel: for square 3 that is 4 * (896 + 56) =
        // 3808. Alpha is dropped.
        const size_t at = 4 * (static_cast<size_t>(8) * target.width + 16 * static_cast<size_t>(i) + 8);
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    // Members are destroyed in reverse order, so the folder outlasts the model read from it.
    TempFolder folder;
    MeshModel model;
    Offscreen target{112, 16};
};

using Rgb = std::vector<uint8_t>;

TEST_F(Materials, EachFaceShowsItsMaterialsTextureOrColour) {
    // Unlit, so the texture's bytes reach the target unshaded and can be compared exactly.
    const std::vector<uint8_t> shown = picture(true, false, false);
    EXPECT_EQ(square(shown, 0), (Rgb{255, 0, 0})) << "before any usemtl: the library's first image";
    EXPECT_EQ(square(shown, 1), (Rgb{255, 0, 0})) << "its image";
    EXPECT_EQ(square(shown, 2), (Rgb{0, 255, 0})) << "its image, not its colour";
    EXPECT_EQ(square(shown, 3), (Rgb{0, 0, 255})) << "its colour";
    EXPECT_EQ(square(shown, 4), (Rgb{255, 0, 0})) << "an undefined name: the library's first image";
    EXPECT_EQ(square(shown, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(square(shown, 6), (Rgb{255, 255, 255})) << "neither image nor colour: white";
}

TEST_F(Materials, EachImageIsLoadedOnceAndEveryTextureDeletedOnce) {
    ASSERT_EQ(model.materials.size(), 5u);
    EXPECT_NE(model.texture, 0u);
    EXPECT_EQ(model.materials[0].texture, model.texture) << "red.tga once";
    EXPECT_EQ(model.materials[3].texture, model.texture);
    EXPECT_NE(model.materials[1].texture, model.texture);
    // Blue has no image, yet it gets a texture name of its own: a plain colour is held as a
    // texture too. Only bare, with neither, has 0.
    EXPECT_NE(model.materials[2].texture, 0u);
    EXPECT_EQ(model.materials[4].texture, 0u);
    const std::set<unsigned> names = {model.texture, model.materials[1].texture, model.materials[2].texture};
    EXPECT_EQ(names.size(), 3u);
    // Declared outside the block so that the names can still be asked about once their model is
    // destroyed.
    std::set<unsigned> others;
    {
        MeshModel other;
        std::vector<std::string> report;
        ASSERT_TRUE(other.read_obj_file(folder.path.c_str(), "m.obj", report));
        others = {other.texture, other.materials[1].texture, other.materials[2].texture};
        ASSERT_EQ(others.size(), 3u);
        for (unsigned name : others) EXPECT_EQ(glIsTexture(name), GL_TRUE);
    }
    for (unsigned name : others) EXPECT_EQ(glIsTexture(name), GL_FALSE) << "deleted with its model";
    // A name deleted twice could have been one GL had given out again.
    for (unsigned name : names) EXPECT_EQ(glIsTexture(name), GL_TRUE) << "the first model's stay";
}

// The brightness picture is the shading alone: untextured, every material
// the same grey; the colour picture multiplies each material's texture or
// colour into that same shading.
TEST_F(Materials, TheLitPictureIgnoresMaterialsAndTheColourPictureTintsTheShading) {
    const std::vector<uint8_t> grey = picture(false, true, false);
    const Rgb middle = square(grey, 3);
    // Without this floor an all-black picture would pass the equalities below.
    ASSERT_GT(middle[0], 60);
    EXPECT_EQ(middle[0], middle[1]);
    EXPECT_EQ(middle[1], middle[2]);
    const std::vector<uint8_t> colour = picture(true, true, false);
    const Rgb blue = square(colour, 3);
    // Shading times (0, 0, 1) keeps only the blue channel: a grey of 200 would give 0, 0, 200. The
    // same square is read in both pictures, so the light on it is the same.
    EXPECT_EQ(blue, (Rgb{0, 0, middle[2]})) << "a colour tints like a texture of that colour";
    const Rgb green = square(colour, 2);
    EXPECT_EQ(green[0], 0);
    EXPECT_GT(green[1], 60);
}

TEST_F(Materials, ArraysDrawEveryMaterialAsImmediateModeDoes) {
    // Whole pictures are compared, 112 * 16 * 4 = 7168 bytes each, in all four combinations.
    for (bool textured : {true, false})
        for (bool lit : {true, false})
            EXPECT_EQ(picture(textured, lit, false), picture(textured, lit, true)) << textured << " " << lit;
    // And leave the state immediate mode leaves: the last face's material.
    picture(true, false, true);
    GLint immediate_binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &immediate_binding);
    // Drawn directly and not through picture(), which would switch GL_TEXTURE_2D off itself and
    // hide what the last check looks at.
    model.set_textured(true);
    model.draw();
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(binding, immediate_binding);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << "the bare material draws untextured";
}

// The sample ball names one textured material and no usemtl; named by a
// usemtl before its faces, or with its materials taken away, it draws the
// same pixels.
TEST(OneMaterial, TheSampleBallDrawsAsWithItsTextureAlone) {
    ensure_gl_context();
    TempFolder folder;
    std::string ball;
    for (const char* name : {"beachball.obj", "beachball.mtl", "beachball.tga"}) {
        std::string bytes;
        FILE* f = std::fopen((std::string(BRUSHLUME_ASSETS_DIR) + "/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char chunk[4096];
        // Binary mode and a loop until fread returns 0 copy the file unchanged, whatever its
        // length.
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
        if (std::string(name) == "beachball.obj") ball = bytes;
        ASSERT_TRUE(write_file(folder.path + "/" + name, bytes));
    }
    // The match starts at the newline, so first_face + 1 is where the first face line begins. The
    // usemtl line goes in there, after all that precedes the faces.
    const size_t first_face = ball.find("\nf ");
    ASSERT_NE(first_face, std::string::npos);
    ASSERT_TRUE(write_file(folder.path + "/named.obj",
                           ball.substr(0, first_face + 1) + "usemtl beachball\n" + ball.substr(first_face + 1)));
    MeshModel plain, named, bare;
    std::vector<std::string> report;
    ASSERT_TRUE(plain.read_obj_file(folder.path.c_str(), "beachball.obj", report));
    ASSERT_TRUE(named.read_obj_file(folder.path.c_str(), "named.obj", report));
    ASSERT_TRUE(bare.read_obj_file(folder.path.c_str(), "beachball.obj", report));
    // Only the material list goes; the model's own texture stays and is what its faces must fall
    // back on.
    bare.materials.clear();
    // These two checks make sure the models really differ: no usemtl leaves the per-face list
    // empty, while a usemtl gives one entry for each of the 288 faces.
    ASSERT_TRUE(plain.face_materials.empty());
    ASSERT_EQ(named.face_materials.size(), 288u);
    Offscreen target(96, 96);
    app_state();
    for (float angle : {0.0f, 70.0f, 200.0f}) {
        std::vector<std::vector<uint8_t>> pictures;
        for (MeshModel* m : {&plain, &named, &bare}) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The push and pop give each model the same starting matrix; otherwise the shifts and
            // turns would pile up from one to the next.
            glPushMatrix();
            glTranslatef(0, 0, -2.5f);
            glRotatef(angle, 0.3f, 1, 0);
            glColor4f(1, 1, 1, 1);
            glEnable(GL_LIGHTING);
            m->set_textured(true);
            m->draw();
            glPopMatrix();
            pictures.push_back(target.read_rgba());
        }
        // The plain model is the reference for both others at each angle.
        EXPECT_EQ(pictures[0], pictures[1]) << angle;
        EXPECT_EQ(pictures[0], pictures[2]) << angle;
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// A generated brush's texture is the texture the image library makes of the
// brush's file: same size, internal format, filters, wrap, levels and texels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "model/image_texture.h"
#include "painterly_gl/brush_texture.h"
#include "style/style_names.h"
#include "tests/painterly_gl/gl_fixture.h"

namespace {

struct TextureState {
    GLint width = 0, height = 0, internal_format = 0, next_level_width = 0;
    GLint min_filter = 0, mag_filter = 0, wrap_s = 0, wrap_t = 0;
    std::vector<uint8_t> texels;
    GLint bound = 0;  // the binding the maker left
};

// Reads the current binding first, because the glBindTexture below replaces what the maker left.
// Call it straight after the maker; it leaves the given texture bound.
TextureState state_of(unsigned texture) {
    TextureState s;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &s.internal_format);
    // GL reports width 0 for a level that was never defined, so this shows whether mipmaps were
    // built.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &s.next_level_width);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.mag_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrap_t);
    s.texels.resize(static_cast<size_t>(s.width) * s.height * 4);
    // With a pack alignment of 8, rows of odd width would be padded beyond the 4 * width bytes
    // counted above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.texels.data());
    return s;
}

TEST(BrushTexture, MadeAsTheImageLibraryMakesItFromTheBrushFile) {
    open_gl_window();
    // The same k indexes brush_names and becomes the BrushShape, so table and enum must keep one
    // order. Index 0 stays out of the comparison.
    for (int k = 1; k < brush_shape_count; ++k) {
        const BrushShape shape = static_cast<BrushShape>(k);
        SCOPED_TRACE(brush_names[k].key);
        const unsigned from_file =
            load_image_texture(std::string(BRUSHLUME_ASSETS_DIR) + "/brushes/" + brush_names[k].key + ".tga");
        // Name 0 is GL's default texture, so comparing its state would say nothing about the
        // brush; the test stops here instead.
        ASSERT_NE(from_file, 0u);
        const TextureState file = state_of(from_file);
        const unsigned made = make_brush_texture(shape);
        ASSERT_NE(made, 0u);
        // Here library holds the state of the generated texture, and file that of the loaded one.
        const TextureState library = state_of(made);
        EXPECT_EQ(static_cast<unsigned>(file.bound), from_file);
        EXPECT_EQ(static_cast<unsigned>(library.bound), made);
        EXPECT_EQ(library.width, file.width);
        EXPECT_EQ(library.height, file.height);
        EXPECT_EQ(library.internal_format, file.internal_format);
        EXPECT_EQ(library.next_level_width, file.next_level_width);
        EXPECT_EQ(library.min_filter, file.min_filter);
        EXPECT_EQ(library.mag_filter, file.mag_filter);
        EXPECT_EQ(library.wrap_s, file.wrap_s);
        EXPECT_EQ(library.wrap_t, file.wrap_t);
        EXPECT_EQ(library.texels, file.texels);
        glDeleteTextures(1, &from_file);
        // This texture is still bound from state_of, and deleting a bound texture returns the
        // binding to 0.
        glDeleteTextures(1, &made);
    }
    // For the image shape the maker returns 0 and must leave the binding as it found it.
    GLint before = 0, after = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    EXPECT_EQ(make_brush_texture(BrushShape::image), 0u);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(after, before);
}

}  // namespace

/*
 * Makes the inputs of a drawing test: OBJ text from a seed, texel bytes, a GL texture of such
 * bytes, and the fixed-function state to draw under. The first two touch no GL;
 * make_square_texture and app_state need a current context. checker_rgb gives three bytes a texel,
 * which fits make_square_texture at the same size and its default of 3 components.
 */
#include "tests/model/draw_fixtures.h"

#include <GL/gl.h>

#include <cstdio>
#include <random>

#include "model/pixel_transfer.h"

std::string random_mesh(unsigned seed, int faces) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::string obj;
    const int items = faces + 3;
    char line[128];
    for (int i = 0; i < items; ++i) {
        std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\nvt %.4f %.4f\nvn %.3f %.3f %.3f\n", unit(random),
                      unit(random), unit(random), unit(random) * 2, unit(random) * 2, unit(random), unit(random),
                      unit(random));
        obj += line;
    }
    for (int f = 0; f < faces; ++f) {
        obj += "f";
        const int corners = random() % 3 == 0 ? 3 : 4;
        // Needs faces >= 2, or the modulo is by zero. The highest base is items - 4, so a quad
        // ends within the list: 10 faces give 13 items, base 1 to 9, last corner at most 12.
        const int base = 1 + static_cast<int>(random() % static_cast<unsigned>(items - 4));
        for (int k = 0; k < corners; ++k) {
            const int v = base + k;
            const int t = random() % 5 == 0 ? 1 + static_cast<int>(random() % items) : v;
            std::snprintf(line, sizeof line, " %d/%d/%d", v, t, random() % 7 == 0 ? 1 : v);
            obj += line;
        }
        obj += "\n";
    }
    return obj;
}

std::vector<uint8_t> checker_rgb(int size) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares of 4 texels: x = 5, y = 2 gives 1 + 0, odd, so red 20, green 40, blue 16.
            // Green and blue wrap from 32 on.
            const bool on = (x / 4 + y / 4) % 2 == 0;
            rgb.insert(rgb.end(), {static_cast<uint8_t>(on ? 250 : 20), static_cast<uint8_t>(x * 8),
                                   static_cast<uint8_t>(y * 8)});
        }
    return rgb;
}

unsigned make_square_texture(const std::vector<uint8_t>& texels, int size, int components) {
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLenum format = components == 4 ? GL_RGBA : GL_RGB;
    begin_pixel_transfer(1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size, size, 0, format, GL_UNSIGNED_BYTE, texels.data());
    end_pixel_transfer();
    // GL's default minification wants mipmaps; with level 0 alone the texture would be incomplete
    // and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

void app_state() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat at_eye[] = {0, 0, 0, 1};
    // GL transforms the position by the modelview matrix of this moment, so the identity must be
    // loaded before.
    glLightfv(GL_LIGHT0, GL_POSITION, at_eye);
}


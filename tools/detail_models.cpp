/*
 * Builds two textured balls in memory from the same sphere and image size, one with a grid of
 * lines and one plain. Both images come from ball_texture, which asks on_line about each texel
 * only when lines are wanted.
 */
#include "tools/detail_models.h"

#include <cstdint>

#include "tools/mesh_generator.h"
#include "tools/tga_image.h"

namespace {

constexpr int texture_width = 1024, texture_height = 512, line_texels = 5;
constexpr uint8_t ground[3] = {232, 214, 178};
constexpr uint8_t ink[3] = {24, 22, 30};

// Meridians every 1/24 of u and parallels every 1/12 of v, each centred on
// its line.
bool on_line(int x, int y) {
    // The period is 1024 / 24 = 42 texels in integer division. Adding 2, half the line width,
    // centres the line: x from 40 to 44 gives 0 to 4, which is ink, and 45 gives 5, which is not.
    const int mx = (x + line_texels / 2) % (texture_width / 24);
    const int my = (y + line_texels / 2) % (texture_height / 12);
    return mx < line_texels || my < line_texels;
}

std::string ball_texture(bool lines) {
    std::vector<uint8_t> rgb;
    rgb.reserve(3 * texture_width * texture_height);
    for (int y = 0; y < texture_height; ++y)
        for (int x = 0; x < texture_width; ++x) {
            const uint8_t* c = lines && on_line(x, y) ? ink : ground;
            rgb.insert(rgb.end(), c, c + 3);
        }
    return encode_tga(texture_width, texture_height, 3, rgb.data());
}

std::string material(const std::string& texture) {
    return "newmtl ball\nKd 1 1 1\nmap_Kd " + texture + "\n";
}

}  // namespace

std::vector<GeneratedFile> detail_models() {
    return {{"lines_ball.obj", sphere_obj(48, 24, "lines_ball.mtl")},
            {"lines_ball.mtl", material("lines.tga")},
            {"lines.tga", ball_texture(true)},
            {"blank_ball.obj", sphere_obj(48, 24, "blank_ball.mtl")},
            {"blank_ball.mtl", material("blank.tga")},
            {"blank.tga", ball_texture(false)}};
}

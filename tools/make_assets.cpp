// Writes the sample assets into the folder given as the only argument:
// beachball.obj (a sphere of radius 1: quads on the bands, triangle fans at
// the poles), beachball.mtl (its texture through "map_Kd -o 0 0"),
// beachball.tga (six coloured gores, white caps), brush1.tga (a white dab
// whose shape, soft-edged with bristle streaks, is in alpha), the generated
// brush library in brushes/ and the grounds under the paint in canvas/, each
// named by its style-file name.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "brushes/brush_images.h"
#include "brushes/canvas_images.h"
#include "style/style_names.h"
#include "tools/mesh_generator.h"
#include "tools/tga_image.h"

namespace {

// Gores by u, caps by v: the texture reads the same either way up.
std::string beachball_texture() {
    const int width = 256, height = 128;
    const uint8_t gores[6][3] = {{220, 30, 40}, {250, 200, 20}, {30, 90, 210},
                                 {40, 170, 70}, {245, 130, 20}, {150, 60, 180}};
    std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / height;
        const bool cap = v < 0.1 || v > 0.9;
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = gores[x * 6 / width];
            uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
            for (int i = 0; i < 3; ++i) p[i] = cap ? 245 : c[i];
        }
    }
    return encode_tga(width, height, 3, rgb.data());
}

// A fixed pseudo-random sequence, so the brush is the same on every run.
uint32_t next_random(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string brush_texture() {
    const int size = 64;
    // Bristles run along y: one strength per column, smoothed a little.
    std::vector<double> bristle(size);
    uint32_t seed = 12345;
    for (double& b : bristle) b = 0.55 + 0.45 * (next_random(seed) % 1000) / 999.0;
    std::vector<double> smooth(size);
    for (int x = 0; x < size; ++x)
        smooth[x] = (bristle[(x + size - 1) % size] + 2 * bristle[x] + bristle[(x + 1) % size]) / 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - size / 2.0) / (size / 2.0);
            const double dy = (y + 0.5 - size / 2.0) / (size / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            // Solid to r = 0.55, fading smoothly to nothing at r = 0.95.
            double edge = (0.95 - r) / 0.4;
            edge = edge < 0 ? 0 : edge > 1 ? 1 : edge;
            edge = edge * edge * (3 - 2 * edge);
            const double alpha = edge * smooth[x];
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return encode_tga(size, size, 4, rgba.data());
}

// The brushes "Brush" offers, as 32-bit TGA files.
bool write_brush_library(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int k = 0; k < brush_shape_count; ++k) {
        const RgbaImage image = make_brush_image(static_cast<BrushShape>(k));
        if (image.width == 0) continue;  // an image file, not a generated brush
        if (!write_file(folder + "/" + brush_names[k].key + ".tga",
                        encode_tga(image.width, image.height, 4, image.rgba.data())))
            return false;
    }
    return true;
}

// The grounds as 24-bit grey TGA files.
bool write_grounds(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int k = 0; k < canvas_kind_count; ++k) {
        const GreyImage image = make_canvas_image(static_cast<CanvasKind>(k));
        if (image.width == 0) continue;  // no ground
        std::vector<uint8_t> rgb;
        rgb.reserve(image.grey.size() * 3);
        for (uint8_t g : image.grey) rgb.insert(rgb.end(), {g, g, g});
        const std::string path = folder + "/" + canvas_names[k].key + ".tga";
        if (!write_file(path, encode_tga(image.width, image.height, 3, rgb.data()))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = write_file(folder + "/beachball.obj", sphere_obj(24, 12, "beachball.mtl")) &&
                    write_file(folder + "/beachball.mtl",
                               "# beach ball\nnewmtl beachball\nKd 1 1 1\nmap_Kd -o 0 0 beachball.tga\n") &&
                    write_file(folder + "/beachball.tga", beachball_texture()) &&
                    write_file(folder + "/brush1.tga", brush_texture()) &&
                    write_brush_library(folder + "/brushes") && write_grounds(folder + "/canvas");
    if (!ok) {
        std::fprintf(stderr, "make_assets: could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

/*
 * Builds OBJ, MTL and TGA files as strings and writes them to disk in a separate step. The kiosk's
 * faces name vertices, texture coordinates and normals by their 1-based place in the text, so the
 * order in which kiosk_obj appends those lines must not change.
 */
#include "tools/exported_models.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/mesh_generator.h"
#include "tools/shape_generator.h"
#include "tools/tga_image.h"

namespace {

// The format must take three doubles and yield fewer than 160 characters: snprintf returns the
// full length even when it cuts the text, and n is the length copied.
std::string line(const char* format, double a, double b, double c) {
    char text[160];
    const int n = std::snprintf(text, sizeof text, format, a, b, c);
    return std::string(text, static_cast<size_t>(n));
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// width x height texels of `a` crossed by lines of `b` every `step` texels
// (bricks, when offset every other row).
std::string pattern_tga(int width, int height, const uint8_t a[3], const uint8_t b[3], int step, bool bricks) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With step 8, upright joints fall at x = 0, 16, 32 and 48 in the first course and at
            // 8, 24, 40 and 56 in the second.
            const int shifted = bricks && (y / step) % 2 ? x + step : x;
            const bool joint = y % step == 0 || (bricks && shifted % (2 * step) == 0);
            const uint8_t* c = joint ? b : a;
            rgb.insert(rgb.end(), c, c + 3);
        }
    return encode_tga(width, height, 3, rgb.data());
}

std::string kiosk_obj() {
    const double x0 = 600, y0 = 0, z0 = -400, sx = 1200, sy = 800, sz = 600;
    std::string obj = "# Exported model, units: millimetres\nmtllib kiosk_mm.mtl\no Kiosk\n";
    // Bits 1, 2 and 4 of i select the far side in x, y and z. Faces use i + 1, so vertex 6 (i = 5)
    // is (1800, 0, 200).
    for (int i = 0; i < 8; ++i)
        obj += line("v %.4f %.4f %.4f\n", x0 + (i & 1 ? sx : 0), y0 + (i & 2 ? sy : 0), z0 + (i & 4 ? sz : 0));
    // The star on the front (z = z0 + sz + 1), about the front's centre.
    const double cx = x0 + sx / 2, cy = y0 + sy / 2, cz = z0 + sz + 1, pi = 3.14159265358979323846;
    for (int k = 0; k < 12; ++k) {
        // Tips at radius 300 alternate with notches at 120, the first tip being (1200, 700, 201).
        const double r = k % 2 ? 120 : 300, a = pi / 2 + 2 * pi * k / 12;
        obj += line("v %.4f %.4f %.4f\n", cx + r * std::cos(a), cy + r * std::sin(a), cz);
    }
    obj += "vt 0 0\nvt 2 0\nvt 2 1\nvt 0 1\nvt 0.5 0.5\n";
    obj += "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\n";
    // Callers list the corners counterclockwise as seen from outside, which agrees with normal n.
    const auto quad = [](int a, int b, int c, int d, int n) {
        return "f " + std::to_string(a) + "/1/" + std::to_string(n) + " " + std::to_string(b) + "/2/" +
               std::to_string(n) + " " + std::to_string(c) + "/3/" + std::to_string(n) + " " + std::to_string(d) +
               "/4/" + std::to_string(n) + "\n";
    };
    obj += "g floor\n" + quad(1, 2, 6, 5, 5);
    obj += "g walls\nusemtl Walls\ns 1\n" + quad(1, 3, 4, 2, 1) + quad(5, 6, 8, 7, 2) + quad(1, 5, 7, 3, 3) +
           quad(2, 4, 8, 6, 4);
    obj += "g roof\nusemtl Roof\n" + quad(3, 7, 8, 4, 6);
    obj += "g sign\nusemtl Sign\nf";
    // The star's vertices follow the eight box corners, hence 9 to 20. A triangle fan from the
    // first one would spill outside the outline at the notches.
    for (int k = 0; k < 12; ++k) obj += " " + std::to_string(9 + k) + "/5/2";
    obj += "\n";
    return crlf(obj);
}

}  // namespace

std::vector<GeneratedFile> exported_models() {
    const uint8_t brick[3] = {170, 60, 40}, mortar[3] = {215, 205, 190};
    const uint8_t moss[3] = {40, 120, 60}, ridge[3] = {20, 60, 30};
    return {
        {"kiosk_mm.obj", kiosk_obj()},
        {"kiosk_mm.mtl", crlf("# 3 materials\nnewmtl Walls\nKa 1 1 1\nKd 0.8 0.8 0.8\nmap_Kd walls.tga\n\n"
                              "newmtl Roof\nKd 0.5 0.5 0.5\nmap_Kd roof.tga\n\n"
                              "newmtl Sign\nKd 0.95 0.8 0.1\nillum 2\n")},
        {"walls.tga", pattern_tga(64, 64, brick, mortar, 8, true)},
        {"roof.tga", pattern_tga(32, 32, moss, ridge, 4, false)},
        {"ball_mm.obj", "# units: millimetres\n" + moved_obj(sphere_obj(48, 24, ""), 250, 0, 250, 0)},
    };
}

// Stops at the first failure, leaving the files already written in place.
std::string write_generated_files(const std::string& folder, const std::vector<GeneratedFile>& files) {
    for (const GeneratedFile& f : files)
        if (!write_file(folder + "/" + f.name, f.bytes)) return f.name;
    return std::string();
}

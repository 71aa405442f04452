/*
 * Packs pixels behind an 18-byte TGA header in memory, and writes any byte string to a file as it
 * is.
 */
#include "tools/tga_image.h"

#include <cstdio>

std::string encode_tga(int width, int height, int channels, const uint8_t* rgba) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true-colour
    // Sizes are stored in two bytes, low byte first, so each must be at most 65535: a width of 300
    // becomes 44, 1.
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = static_cast<char>(8 * channels);
    out[17] = channels == 4 ? 8 : 0;  // alpha bits; origin bottom left
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.reserve(out.size() + pixels * static_cast<size_t>(channels));
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * static_cast<size_t>(channels);
        out += static_cast<char>(p[2]);
        out += static_cast<char>(p[1]);
        out += static_cast<char>(p[0]);
        if (channels == 4) out += static_cast<char>(p[3]);
    }
    return out;
}

bool write_file(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens after a failed write too.
    return std::fclose(file) == 0 && ok;
}

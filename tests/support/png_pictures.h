// PNG files read back in tests through the image library (initialised by
// the caller): the pixels as GL reads them, bottom row first.
#pragma once

#include <IL/il.h>

#include <cstdint>
#include <string>
#include <vector>

// The file's pixels as `channels` bytes each (3: red, green, blue; 4 with
// alpha), bottom row first, and its size; empty when it cannot be read.
inline std::vector<uint8_t> decode_png_file(const std::string& path, int channels, int* width, int* height) {
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    std::vector<uint8_t> pixels;
    *width = *height = 0;
    if (ilLoad(IL_PNG, path.c_str())) {
        *width = ilGetInteger(IL_IMAGE_WIDTH);
        *height = ilGetInteger(IL_IMAGE_HEIGHT);
        pixels.resize(static_cast<size_t>(channels) * *width * *height);
        ilCopyPixels(0, 0, 0, *width, *height, 1, channels == 4 ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE, pixels.data());
    }
    ilDisable(IL_ORIGIN_SET);
    ilDeleteImages(1, &image);
    return pixels;
}

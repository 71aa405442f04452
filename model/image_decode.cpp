#include "model/image_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <new>

bool decode_with_stb(const char* data, size_t size, DecodedImage& image) {
    image = DecodedImage();
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data), static_cast<int>(size), &width,
                                            &height, &channels, 0);
    if (!pixels) return false;
    bool copied = true;
    try {
        image.samples.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) *
                                                  static_cast<size_t>(channels));
    } catch (const std::bad_alloc&) {
        copied = false;
    }
    stbi_image_free(pixels);
    if (!copied) {
        image = DecodedImage();
        return false;
    }
    image.width = width;
    image.height = height;
    image.channels = channels;
    return true;
}

bool indices_within_palette(const uint8_t* indices, size_t count, size_t colours) {
    if (colours >= 256) return true;
    for (size_t i = 0; i < count; ++i)
        if (indices[i] >= colours) return false;
    return true;
}

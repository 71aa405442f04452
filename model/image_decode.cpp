/*
 * Turns image bytes into samples in memory and checks colour indices against a palette. The three
 * functions share no state and report failure by returning false; the PNM one rewrites a binary
 * file as another PNM, leaving decoding to the caller.
 */
#include "model/image_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <new>

#include "model/image_check.h"

bool decode_with_stb(const char* data, size_t size, DecodedImage& image) {
    image = DecodedImage();
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data), static_cast<int>(size), &width,
                                            &height, &channels, 0);
    if (!pixels) return false;
    // A failed allocation is only noted here, so that stb's buffer is freed on both paths.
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

bool pnm_with_one_byte_samples(const char* data, size_t size, std::string& one_byte) {
    PnmHeader h;
    if (!read_pnm_header(data, size, h) || (h.kind != 5 && h.kind != 6) || h.largest <= 255) return false;
    const uint64_t samples = h.width * h.height * (h.kind == 6 ? 3 : 1);
    // Halving rounds down: 7 bytes left hold 3 samples.
    if ((size - h.samples_at) / 2 < samples) return false;
    std::string out = "P" + std::to_string(h.kind) + "\n" + std::to_string(h.width) + " " + std::to_string(h.height) +
                      "\n255\n";
    const size_t header_bytes = out.size();
    out.resize(header_bytes + static_cast<size_t>(samples));
    const char* high = data + h.samples_at;
    for (size_t i = 0; i < static_cast<size_t>(samples); ++i) out[header_bytes + i] = high[2 * i];
    one_byte.swap(out);
    return true;
}

bool indices_within_palette(const uint8_t* indices, size_t count, size_t colours) {
    // A byte index is at most 255, so 256 colours cover every value without a scan.
    if (colours >= 256) return true;
    for (size_t i = 0; i < count; ++i)
        if (indices[i] >= colours) return false;
    return true;
}

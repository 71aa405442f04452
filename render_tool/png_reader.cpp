/*
 * Reads PNG files in two ways: a look at the first 25 bytes for the stated size, and a full load
 * and decode into bottom-first rows of blue, green, red. Neither keeps state between calls, and
 * the decode checks the size itself against the one its caller expects. On a refusal both leave a
 * phrase in why and their output arguments untouched.
 */
#include "render_tool/png_reader.h"

#include <stb/stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "movie/frame_layout.h"

namespace {

const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The whole file, checked to be a PNG of 8-bit samples.
bool read_png_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    bytes.clear();
    uint8_t block[1 << 16];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        why = "it cannot be read";
        return false;
    }
    if (bytes.size() < sizeof png_signature || std::memcmp(bytes.data(), png_signature, sizeof png_signature) != 0) {
        why = "it is not a PNG image";
        return false;
    }
    // The length is tested first because stb_image takes it as an int.
    if (bytes.size() > 0x7FFFFFFF || stbi_is_16_bit_from_memory(bytes.data(), static_cast<int>(bytes.size()))) {
        why = "it is not a PNG image of 8-bit samples";
        return false;
    }
    return true;
}

}  // namespace

bool png_frame_size(const std::string& path, int& width, int& height, std::string& why) {
    // The signature, then the IHDR chunk: its length, type, width, height
    // (big-endian) and bit depth.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    // 8 signature bytes, 4 of chunk length, 4 of type, 4 of width, 4 of height and 1 of bit depth:
    // hence the offsets 12, 16, 20 and 24 below.
    uint8_t head[25];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < sizeof png_signature || std::memcmp(head, png_signature, sizeof png_signature) != 0) {
        why = "it is not a PNG image";
        return false;
    }
    const auto big_endian = [&head](size_t at) {
        // Each byte is widened before its shift, as a promoted int would overflow at 24 bits from
        // 0x80 up. 00 00 01 F4 gives 500.
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    // The count comes first, so that no unread byte of head is looked at. The bounds keep both
    // sizes positive as int.
    if (got < sizeof head || std::memcmp(head + 12, "IHDR", 4) != 0 || big_endian(16) == 0 ||
        big_endian(16) > 0x7FFFFFFF || big_endian(20) == 0 || big_endian(20) > 0x7FFFFFFF) {
        why = "its PNG header cannot be read";
        return false;
    }
    if (head[24] > 8) {
        why = "it is not a PNG image of 8-bit samples";
        return false;
    }
    width = static_cast<int>(big_endian(16));
    height = static_cast<int>(big_endian(20));
    return true;
}

bool read_png_frame(const std::string& path, int width, int height, std::vector<uint8_t>& frame, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!read_png_file(path, bytes, why)) return false;
    int got_width = 0, got_height = 0, channels = 0;
    // The final 3 asks for red, green, blue whatever the file holds. The buffer belongs to
    // stb_image and is freed on both ways out below.
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &got_width, &got_height,
                                         &channels, 3);
    if (rgb == nullptr) {
        why = "it cannot be decoded";
        return false;
    }
    // The copy below indexes by the expected size, so another size must stop here.
    if (got_width != width || got_height != height) {
        stbi_image_free(rgb);
        why = "it is " + std::to_string(got_width) + " x " + std::to_string(got_height) + ", not " +
              std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    // PNG rows run top first; the movie's bottom first.
    const size_t row_bytes = static_cast<size_t>(frame_row_bytes(width, 24));
    // The zeros stay as the padding: at width 3, 9 bytes of pixels in a row of 12.
    frame.assign(row_bytes * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const stbi_uc* in = rgb + 3 * static_cast<size_t>(width) * static_cast<size_t>(height - 1 - y);
        uint8_t* out = frame.data() + row_bytes * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    stbi_image_free(rgb);
    return true;
}

#include "model/image_check.h"

#include <cctype>
#include <cstdint>

namespace {

uint32_t byte_at(const char* data, size_t i) { return static_cast<unsigned char>(data[i]); }
uint32_t le16(const char* d, size_t i) { return byte_at(d, i) | byte_at(d, i + 1) << 8; }
uint32_t be16(const char* d, size_t i) { return byte_at(d, i) << 8 | byte_at(d, i + 1); }
uint32_t be32(const char* d, size_t i) { return be16(d, i) << 16 | be16(d, i + 2); }

bool size_fits(uint32_t width, uint32_t height, int max_side) {
    const uint32_t side = max_side > 0 ? static_cast<uint32_t>(max_side) : 0;
    return width >= 1 && height >= 1 && width <= side && height <= side &&
           static_cast<uint64_t>(width) * height <= static_cast<uint64_t>(max_image_pixels);
}

std::string lower_extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// TGA: an 18-byte header, an id field, a colour map, then the pixels, raw or
// as run-length packets.
bool tga_acceptable(const char* d, size_t size, int max_side) {
    if (size < 18) return false;
    const uint32_t id_length = byte_at(d, 0);
    const uint32_t map_type = byte_at(d, 1);
    const uint32_t image_type = byte_at(d, 2);
    const uint32_t map_length = le16(d, 5);
    const uint32_t map_entry_bits = byte_at(d, 7);
    const uint32_t width = le16(d, 12), height = le16(d, 14);
    const uint32_t pixel_bits = byte_at(d, 16);
    if (!size_fits(width, height, max_side)) return false;
    if (image_type != 1 && image_type != 2 && image_type != 3 && image_type != 9 && image_type != 10 &&
        image_type != 11)
        return false;
    const uint64_t pixel_bytes = (pixel_bits + 7) / 8;
    if (pixel_bytes == 0) return false;
    uint64_t at = 18 + id_length + (map_type == 1 ? map_length * uint64_t((map_entry_bits + 7) / 8) : 0);
    const uint64_t pixels = uint64_t(width) * height;
    if (image_type < 9) return at + pixels * pixel_bytes <= size;
    for (uint64_t done = 0; done < pixels;) {
        if (at >= size) return false;
        const uint32_t packet = byte_at(d, static_cast<size_t>(at++));
        const uint64_t count = (packet & 0x7F) + 1;
        at += (packet & 0x80) ? pixel_bytes : count * pixel_bytes;
        if (at > size) return false;
        done += count;
    }
    return true;
}

bool png_acceptable(const char* d, size_t size, int max_side) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (size < 24) return false;
    for (size_t i = 0; i < 8; ++i)
        if (d[i] != signature[i]) return false;
    if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
    if (!size_fits(be32(d, 16), be32(d, 20), max_side)) return false;
    // Every chunk whole, up to the end chunk: DevIL feeds libpng zeros past
    // the end of a file, on which it can spin for minutes.
    for (uint64_t at = 8; at + 12 <= size;) {
        const uint64_t length = be32(d, static_cast<size_t>(at));
        const size_t type = static_cast<size_t>(at + 4);
        at += 12 + length;
        if (at > size) return false;
        if (d[type] == 'I' && d[type + 1] == 'E' && d[type + 2] == 'N' && d[type + 3] == 'D') return true;
    }
    return false;
}

// JPEG: markers from the start of image to the first frame header, which
// holds the size.
bool jpeg_acceptable(const char* d, size_t size, int max_side) {
    if (size < 4 || byte_at(d, 0) != 0xFF || byte_at(d, 1) != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (byte_at(d, at) != 0xFF) return false;
        const uint32_t marker = byte_at(d, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = be16(d, at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 2 + length > size) return false;
            return size_fits(be16(d, at + 7), be16(d, at + 5), max_side);
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return false;  // picture data before any size
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool image_file_acceptable(const std::string& file_name, const char* data, size_t size, int max_side) {
    const std::string ext = lower_extension(file_name);
    if (ext == "tga" || ext == "vda" || ext == "icb" || ext == "vst") return tga_acceptable(data, size, max_side);
    if (ext == "png") return png_acceptable(data, size, max_side);
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif") return jpeg_acceptable(data, size, max_side);
    return true;
}

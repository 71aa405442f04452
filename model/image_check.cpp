#include "model/image_check.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

uint32_t byte_at(const char* data, size_t i) { return static_cast<unsigned char>(data[i]); }
uint32_t le16(const char* d, size_t i) { return byte_at(d, i) | byte_at(d, i + 1) << 8; }
uint32_t le32(const char* d, size_t i) { return le16(d, i) | le16(d, i + 2) << 16; }
uint32_t be16(const char* d, size_t i) { return byte_at(d, i) << 8 | byte_at(d, i + 1); }
uint32_t be32(const char* d, size_t i) { return be16(d, i) << 16 | be16(d, i + 2); }

// Sides and pixel count of one picture (of each slice of a volume: `slices`
// of them, themselves held to a side).
bool size_fits(uint64_t width, uint64_t height, int max_side, uint64_t slices = 1) {
    const uint64_t side = max_side > 0 ? static_cast<uint64_t>(max_side) : 0;
    return width >= 1 && height >= 1 && slices >= 1 && width <= side && height <= side && slices <= side &&
           width * height * slices <= static_cast<uint64_t>(max_image_pixels);
}

std::string lower_extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// ---- TGA: an 18-byte header, an id field, a colour map, then the pixels,
// raw or as run-length packets.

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

// ---- PNG: the signature, the header chunk with the size, then chunks up
// to the end chunk.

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

// ---- JPEG: markers from the start of image to the first frame header,
// which holds the size.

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

// ---- BMP: a 14-byte file header ("BM", the offset of the pixels), an info
// header (12 bytes in OS/2's form, 40 or more in Windows'), colour masks, a
// palette, then rows padded to 4 bytes, bottom row first (top row first for
// a negative height), raw or run-length coded.

// Run-length coded pixels, 8 or 4 bits each: pairs (count, value) and
// escapes (0, 0) end of row, (0, 1) end of picture, (0, 2, dx, dy) a move,
// (0, n, n pixels padded to 2 bytes).  Every pixel must land in the picture,
// and the end of picture come before the file's end.
bool bmp_runs_fit(const char* d, size_t size, uint64_t at, uint64_t width, uint64_t height, bool four_bits) {
    uint64_t x = 0, y = 0;
    while (at + 2 <= size) {
        const uint32_t count = byte_at(d, static_cast<size_t>(at));
        const uint32_t value = byte_at(d, static_cast<size_t>(at + 1));
        at += 2;
        if (count > 0) {
            if (y >= height || x + count > width) return false;
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 2 > size) return false;
            x += byte_at(d, static_cast<size_t>(at));
            y += byte_at(d, static_cast<size_t>(at + 1));
            at += 2;
            if (x > width || y > height) return false;
        } else {
            if (y >= height || x + value > width) return false;
            uint64_t bytes = four_bits ? (value + 1) / 2 : value;
            at += bytes + (bytes & 1);
            if (at > size) return false;
            x += value;
        }
    }
    return false;
}

// Raw pixels of 1, 4 or 8 bits, rows padded to 4 bytes: every one names an
// entry of the palette (a file may hold fewer than its bits could name),
// since both decoders read the colour of any index from their palette.
bool bmp_indices_fit(const char* d, uint64_t at, uint64_t width, uint64_t height, uint32_t bits, uint64_t entries) {
    if (entries >= (1u << bits)) return true;
    const uint64_t row_bytes = (width * bits + 31) / 32 * 4;
    for (uint64_t y = 0; y < height; ++y, at += row_bytes) {
        for (uint64_t x = 0; x < width; ++x) {
            const uint32_t byte = byte_at(d, static_cast<size_t>(at + x * bits / 8));
            const uint32_t shift = 8 - bits - static_cast<uint32_t>(x * bits % 8);
            if (((byte >> shift) & ((1u << bits) - 1)) >= entries) return false;
        }
    }
    return true;
}

bool bmp_acceptable(const char* d, size_t size, int max_side) {
    if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint64_t offset = le32(d, 10);
    const uint32_t info_bytes = le32(d, 14);
    int64_t width, height;
    uint32_t bits, compression = 0, colours = 0, entry_bytes = 4;
    if (info_bytes == 12) {
        width = le16(d, 18);
        height = le16(d, 20);
        bits = le16(d, 24);
        entry_bytes = 3;
    } else if (info_bytes == 40 || info_bytes == 56 || info_bytes == 108 || info_bytes == 124) {
        if (size < 14 + 40) return false;
        width = static_cast<int32_t>(le32(d, 18));
        height = static_cast<int32_t>(le32(d, 22));
        bits = le16(d, 28);
        compression = le32(d, 30);
        colours = le32(d, 46);
    } else {
        return false;
    }
    if (height < 0) height = -height;  // rows top down
    if (width <= 0 || !size_fits(static_cast<uint64_t>(width), static_cast<uint64_t>(height), max_side)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    uint64_t palette = 0;
    if (bits <= 8) {
        if (colours > (1u << bits)) return false;
        palette = colours ? colours : (1u << bits);
    }
    // The masks of a 40-byte header follow it; longer headers hold them.
    const uint64_t masks = (info_bytes == 40 && compression == 3) ? 12 : 0;
    const uint64_t palette_end = 14 + info_bytes + masks + palette * entry_bytes;
    if (palette_end > size || offset < palette_end || offset > size) return false;
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    switch (compression) {
    case 0:  // raw
    case 3:  // raw, with colour masks
        if (compression == 3 && bits != 16 && bits != 32) return false;
        if (offset + (w * bits + 31) / 32 * 4 * h > size) return false;
        return bits > 8 || bmp_indices_fit(d, offset, w, h, bits, palette);
    // Runs are DevIL's alone, which reads only the 40-byte header.
    case 1:
        return info_bytes == 40 && bits == 8 && bmp_runs_fit(d, size, offset, w, h, false);
    case 2:
        return info_bytes == 40 && bits == 4 && bmp_runs_fit(d, size, offset, w, h, true);
    default:
        return false;
    }
}

// ---- DDS: "DDS ", a 124-byte header (size, depth, mipmap count, pixel
// format, cube faces), then every level of every face: DXT blocks of 4 x 4
// pixels, or raw pixels of 1 to 4 bytes.

bool dds_acceptable(const char* d, size_t size, int max_side) {
    if (size < 128 || std::memcmp(d, "DDS ", 4) != 0 || le32(d, 4) != 124 || le32(d, 76) != 32) return false;
    const uint32_t flags = le32(d, 8);
    const uint64_t height = le32(d, 12), width = le32(d, 16);
    const uint64_t pitch_or_linear_size = le32(d, 20);
    const uint64_t depth = le32(d, 24);
    const uint32_t mipmaps = le32(d, 28);
    const uint32_t format_flags = le32(d, 80);
    const uint32_t caps2 = le32(d, 112);
    const uint64_t slices = depth > 1 ? depth : 1;
    if (!size_fits(width, height, max_side, slices)) return false;
    const bool cube = (caps2 & 0x200) != 0, volume = (caps2 & 0x200000) != 0;
    if (cube && volume) return false;
    // The library reads this many bytes at once for compressed data.
    if (pitch_or_linear_size > size - 128) return false;
    uint64_t block_bytes = 0, pixel_bytes = 0;
    if (format_flags & 0x4) {  // a four-character code
        if (std::memcmp(d + 84, "DXT1", 4) == 0)
            block_bytes = 8;
        else if (std::memcmp(d + 84, "DXT2", 4) == 0 || std::memcmp(d + 84, "DXT3", 4) == 0 ||
                 std::memcmp(d + 84, "DXT4", 4) == 0 || std::memcmp(d + 84, "DXT5", 4) == 0)
            block_bytes = 16;
        else
            return false;
    } else {
        const uint32_t bits = le32(d, 88);
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
        pixel_bytes = bits / 8;
    }
    const uint64_t faces = cube ? 6 : 1;
    const uint64_t levels = (flags & 0x20000) && mipmaps > 1 ? mipmaps : 1;
    // No more levels than halvings down to 1 x 1 x 1: each is an image the
    // library allocates, whatever its size.
    uint64_t largest = width > height ? width : height;
    if (slices > largest) largest = slices;
    uint64_t chain = 1;
    for (; largest > 1; largest /= 2) ++chain;
    if (levels > chain) return false;
    uint64_t needed = 128;
    for (uint64_t level = 0; level < levels; ++level) {
        const unsigned shift = level < 63 ? static_cast<unsigned>(level) : 63;
        const uint64_t w = width >> shift ? width >> shift : 1;
        const uint64_t h = height >> shift ? height >> shift : 1;
        const uint64_t s = slices >> shift ? slices >> shift : 1;
        const uint64_t bytes = block_bytes ? (w + 3) / 4 * ((h + 3) / 4) * block_bytes : w * h * pixel_bytes;
        needed += bytes * s * faces;
        // Each level takes at least 1 byte, so this ends within size steps.
        if (needed > size) return false;
    }
    return true;
}

// ---- SGI: a 512-byte header (magic 474, run-length or raw, 1 or 2 bytes a
// sample, width, height, channels), then raw channel planes, or tables of
// where each row of each channel starts and how long it is, and the rows
// as runs.

// One row of runs: a count (of 1 or 2 bytes, like the samples), bit 7 set for
// that many samples copied, clear for one sample repeated; 0 ends the row.
// The runs must stay in the row and within `length` bytes.
bool sgi_row_fits(const char* d, uint64_t at, uint64_t length, uint64_t width, uint64_t sample_bytes) {
    const uint64_t end = at + length;
    for (uint64_t x = 0; x < width;) {
        if (at + sample_bytes > end) return false;
        const uint32_t count = byte_at(d, static_cast<size_t>(at + sample_bytes - 1));
        at += sample_bytes;
        const uint32_t n = count & 0x7F;
        if (n == 0) return true;
        if (x + n > width) return false;
        x += n;
        at += (count & 0x80) ? n * sample_bytes : sample_bytes;
        if (at > end) return false;
    }
    return true;
}

bool sgi_acceptable(const char* d, size_t size, int max_side) {
    if (size < 512 || be16(d, 0) != 474) return false;
    const uint32_t storage = byte_at(d, 2), sample_bytes = byte_at(d, 3), dimension = be16(d, 4);
    const uint64_t width = be16(d, 6), height = be16(d, 8), channels = be16(d, 10);
    if (storage > 1 || (sample_bytes != 1 && sample_bytes != 2) || dimension < 1 || dimension > 3) return false;
    if (!size_fits(width, height, max_side) || channels < 1 || channels > 4) return false;
    const uint64_t rows = height * channels;
    if (storage == 0) return 512 + rows * width * sample_bytes <= size;
    if (512 + 8 * rows > size) return false;
    for (uint64_t r = 0; r < rows; ++r) {
        const uint64_t start = be32(d, static_cast<size_t>(512 + 4 * r));
        const uint64_t length = be32(d, static_cast<size_t>(512 + 4 * (rows + r)));
        if (start < 512 + 8 * rows || start + length > size) return false;
        if (!sgi_row_fits(d, start, length, width, sample_bytes)) return false;
    }
    return true;
}

// ---- PNM: "P1" to "P6", then width, height and (but for bitmaps) the
// largest sample value, as decimal numbers between white space and "#"
// comments, one white-space byte, then the samples: in text (P1 to P3) or
// binary (P4 bits, P5 grey, P6 RGB, 2 bytes a sample above 255).

bool pnm_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// DevIL reads a PNM in text a line at a time into 180 bytes: a longer line
// (a carriage return counts) is cut, a number at the cut is taken for two,
// and the numbers too many are written past its picture.  Netpbm's own
// tools write lines of at most 70.
constexpr size_t pnm_text_line_bytes = 180;

bool pnm_lines_fit(const char* d, size_t size) {
    size_t line = 0;
    for (size_t at = 0; at < size; ++at) {
        if (d[at] == '\n') {
            line = 0;
        } else if (++line > pnm_text_line_bytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool read_pnm_header(const char* d, size_t size, PnmHeader& header) {
    if (size < 3 || d[0] != 'P' || d[1] < '1' || d[1] > '6') return false;
    const int kind = d[1] - '0';
    const int field_count = (kind == 1 || kind == 4) ? 2 : 3;
    uint64_t fields[3] = {0, 0, 1};
    size_t at = 2;
    for (int f = 0; f < field_count; ++f) {
        for (;;) {
            while (at < size && pnm_space(d[at])) ++at;
            if (at >= size || d[at] != '#') break;
            while (at < size && d[at] != '\n' && d[at] != '\r') ++at;
        }
        if (at >= size || !std::isdigit(static_cast<unsigned char>(d[at]))) return false;
        fields[f] = 0;
        for (; at < size && std::isdigit(static_cast<unsigned char>(d[at])); ++at) {
            fields[f] = fields[f] * 10 + static_cast<uint64_t>(d[at] - '0');
            if (fields[f] > 0xFFFFFFFFu) return false;
        }
    }
    if (at >= size || !pnm_space(d[at])) return false;
    header.kind = kind;
    header.width = fields[0];
    header.height = fields[1];
    header.largest = fields[2];
    header.samples_at = at + 1;
    return true;
}

namespace {

bool pnm_acceptable(const char* d, size_t size, int max_side) {
    PnmHeader h;
    if (!read_pnm_header(d, size, h)) return false;
    if (!size_fits(h.width, h.height, max_side) || h.largest < 1 || h.largest > 65535) return false;
    // Samples of two bytes in text: DevIL's reader gives them a picture of
    // one byte a sample and leaves half of it unwritten.
    if (h.kind <= 3 && (h.largest > 255 || !pnm_lines_fit(d, size))) return false;
    const uint64_t data = size - h.samples_at;
    const uint64_t samples = h.width * h.height * (h.kind == 3 || h.kind == 6 ? 3 : 1);
    switch (h.kind) {
    case 1:  // "0" and "1", separators optional
        return data >= samples;
    case 2:
    case 3:  // numbers between separators
        return data >= 2 * samples - 1;
    case 4:
        return data >= (h.width + 7) / 8 * h.height;
    default:
        return data >= samples * (h.largest > 255 ? 2 : 1);
    }
}

// ---- PCX: a 128-byte header (the picture's corners, bits a pixel, planes,
// bytes a plane's row), then every row's planes as runs: a byte of the form
// 11nnnnnn repeats the next byte n times, any other byte stands for itself.
// 256-colour pictures end with a palette: the byte 12 and 768 bytes.

bool pcx_acceptable(const char* d, size_t size, int max_side) {
    if (size < 128 || byte_at(d, 0) != 10 || byte_at(d, 2) != 1) return false;
    const uint32_t bits = byte_at(d, 3), planes = byte_at(d, 65);
    const uint32_t x0 = le16(d, 4), y0 = le16(d, 6), x1 = le16(d, 8), y1 = le16(d, 10);
    const uint64_t row_bytes = le16(d, 66);
    if (x1 < x0 || y1 < y0) return false;
    const uint64_t width = uint64_t(x1) - x0 + 1, height = uint64_t(y1) - y0 + 1;
    if (!size_fits(width, height, max_side)) return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    if (planes != 1 && planes != 3 && planes != 4) return false;
    // A plane's row is the picture's row rounded up to an even byte count.
    if (row_bytes != (width * bits + 15) / 16 * 2) return false;
    uint64_t end = size;
    if (bits == 8 && planes == 1) {
        if (size < 128 + 769 || byte_at(d, size - 769) != 12) return false;
        end = size - 769;
    }
    const uint64_t needed = row_bytes * planes * height;
    uint64_t done = 0;
    for (uint64_t at = 128; done < needed;) {
        if (at >= end) return false;
        const uint32_t b = byte_at(d, static_cast<size_t>(at++));
        if ((b & 0xC0) == 0xC0) {
            if (at >= end) return false;
            ++at;
            done += b & 0x3F;
        } else {
            ++done;
        }
    }
    return true;
}

using FormatCheck = bool (*)(const char* data, size_t size, int max_side);

struct Format {
    const char* extension;
    FormatCheck acceptable;
};

// The extensions DevIL decodes by name, each with the one decoder it takes
// for it; other names it would guess from the content.
const Format formats[] = {
    {"tga", tga_acceptable},  {"vda", tga_acceptable},  {"icb", tga_acceptable},  {"vst", tga_acceptable},
    {"png", png_acceptable},  {"jpg", jpeg_acceptable}, {"jpeg", jpeg_acceptable}, {"jpe", jpeg_acceptable},
    {"jfif", jpeg_acceptable}, {"jif", jpeg_acceptable}, {"bmp", bmp_acceptable},  {"dib", bmp_acceptable},
    {"dds", dds_acceptable},  {"sgi", sgi_acceptable},  {"bw", sgi_acceptable},   {"rgb", sgi_acceptable},
    {"rgba", sgi_acceptable}, {"pbm", pnm_acceptable},  {"pgm", pnm_acceptable},  {"ppm", pnm_acceptable},
    {"pnm", pnm_acceptable},  {"pcx", pcx_acceptable},
};

}  // namespace

bool image_file_acceptable(const std::string& file_name, const char* data, size_t size, int max_side) {
    const std::string ext = lower_extension(file_name);
    for (const Format& f : formats)
        if (ext == f.extension) return f.acceptable(data, size, max_side);
    return false;
}

ImageDecoder image_decoder_for(const std::string& file_name, const char* data, size_t size) {
    const std::string ext = lower_extension(file_name);
    for (const Format& f : formats) {
        if (ext != f.extension) continue;
        if (f.acceptable == bmp_acceptable && size >= 18 && le32(data, 14) != 12 && le32(data, 14) != 40)
            return ImageDecoder::stb_image;
    }
    return ImageDecoder::image_library;
}

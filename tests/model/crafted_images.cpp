/*
 * Builds image files byte by byte in TGA, BMP, DDS, SGI, PNM, PCX, PNG and JPEG form and gathers
 * them in one table with the expected outcome of loading. Builders with a `keep` argument write
 * through Bytes, which stops at that length, so a header can claim gigabytes while the string
 * stays tiny. Pixels and palettes come from fixed formulas, so equal arguments give equal files.
 * Helpers then cut a finished file or overwrite one field, and the table stores functions, so
 * bytes are made only when a case is run.
 */
#include "tests/model/crafted_images.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bytes up to a cap: loops over a claimed size stop as soon as it is reached.
struct Bytes {
    size_t keep;
    std::string out;
    bool full() const { return out.size() >= keep; }
    // Bytes past the cap are dropped silently, so a wider value can be cut in its middle: with
    // keep 5, two le32 calls leave 5 bytes. Masking here lets the wider writers pass shifted
    // values as they are.
    void u8(uint32_t v) {
        if (!full()) out += static_cast<char>(v & 0xFF);
    }
    void le16(uint32_t v) { u8(v), u8(v >> 8); }
    void le32(uint32_t v) { le16(v), le16(v >> 16); }
    void be16(uint32_t v) { u8(v >> 8), u8(v); }
    void be32(uint32_t v) { be16(v >> 16), be16(v); }
    void text(const char* s) {
        while (*s) u8(static_cast<unsigned char>(*s++));
    }
    void zeros(size_t n) {
        for (size_t i = 0; i < n && !full(); ++i) u8(0);
    }
};

// Neighbouring pixels, rows and channels get different values, so a shifted row or swapped channel
// is visible: sample(1, 2, 0) is 7 + 26 = 33. Callers reduce the result to the range they need.
uint32_t sample(uint64_t x, uint64_t y, uint64_t c) { return static_cast<uint32_t>(x * 7 + y * 13 + c * 61); }

}  // namespace

// Gives the 18 header bytes alone; callers append the pixels. The 9 zeros cover the empty colour
// map's description and the picture's origin. Sizes are stored in 16 bits, so 65535 is the largest
// that survives.
std::string tga_header(uint32_t width, uint32_t height, int image_type, int bits) {
    Bytes b{whole_file, {}};
    b.u8(0), b.u8(0), b.u8(static_cast<uint32_t>(image_type));
    b.zeros(9);
    b.le16(width), b.le16(height);
    b.u8(static_cast<uint32_t>(bits)), b.u8(0);
    return b.out;
}

// Red is 7 x entry + 148, green 7 x entry + 74 and blue 7 x entry, modulo 256, so entry 1 is (155,
// 81, 7). The BMP, PNG and TGA builders share it, whatever order their format stores the channels
// in.
std::array<uint8_t, 3> crafted_palette_rgb(uint32_t entry) {
    return {static_cast<uint8_t>(sample(entry, 2, 2)), static_cast<uint8_t>(sample(entry, 1, 1)),
            static_cast<uint8_t>(sample(entry, 0, 0))};
}

std::string bmp_file(uint32_t width, uint32_t height, int bits, size_t keep, uint32_t info_bytes) {
    Bytes b{keep, {}};
    const uint64_t palette = bits <= 8 ? (1u << bits) : 0;
    // The pixels start after the 14-byte file header, the info header and 4 bytes per palette
    // entry: 14 + 40 + 4 x 256 = 1078 for 8 bits with a 40-byte info header.
    const uint64_t offset = 14 + info_bytes + 4 * palette;
    // Rows are padded to whole 4-byte units: 37 pixels of 4 bits are 148 bits, which take 20
    // bytes. The 64-bit arithmetic keeps claimed sizes of 65536 square from wrapping here.
    const uint64_t row_bytes = (uint64_t(width) * bits + 31) / 32 * 4;
    // The longer headers hold the colour masks; 32 bits then carry alpha.
    const bool masks = info_bytes >= 56 && bits == 32;
    b.text("BM");
    // The field keeps only the low 32 bits: 65536 square at 32 bits is 2^34 bytes of pixels, which
    // add nothing, so just the offset is stored.
    b.le32(static_cast<uint32_t>(offset + row_bytes * height));
    b.le32(0);
    b.le32(static_cast<uint32_t>(offset));
    b.le32(info_bytes);
    b.le32(width);
    b.le32(height);
    b.le16(1);
    b.le16(static_cast<uint32_t>(bits));
    // This field begins at byte 30, where bmp_runs_file and one table entry overwrite it to claim
    // run-length coding. The value 3 says that the colour masks below apply.
    b.le32(masks ? 3 : 0);  // raw
    b.le32(static_cast<uint32_t>(row_bytes * height));
    b.le32(2835), b.le32(2835);
    // The first of these, at byte 46, counts the palette's colours, and 0 means the full 2^bits. A
    // table entry sets it to 2 so that the pixels use indices beyond the declared palette.
    b.le32(0), b.le32(0);
    if (info_bytes >= 56) {
        if (masks) {
            b.le32(0x00FF0000), b.le32(0x0000FF00), b.le32(0x000000FF), b.le32(0xFF000000);
        } else {
            b.zeros(16);
        }
        // The 40 basic bytes and 16 of masks make 56; the rest of a longer header is zero, 68
        // bytes for a 124-byte one.
        b.zeros(info_bytes - 56);
    }
    for (uint64_t i = 0; i < palette; ++i) {
        const std::array<uint8_t, 3> rgb = crafted_palette_rgb(static_cast<uint32_t>(i));
        b.u8(rgb[2]), b.u8(rgb[1]), b.u8(rgb[0]), b.u8(0);
    }
    // Both loops test the cap; otherwise the outer one would still step through 65535 claimed rows
    // after the string is full. Padding bytes at the end of a row get sample values too, not
    // zeros.
    for (uint64_t y = 0; y < height && !b.full(); ++y)
        for (uint64_t i = 0; i < row_bytes && !b.full(); ++i) b.u8(sample(i, y, 0));
    return b.out;
}

// Writes only the first `rows_written` rows as runs and then ends the picture, which leaves the
// remaining rows of the claimed height without data.
std::string bmp_runs_file(uint32_t width, uint32_t height, bool four_bits, uint32_t rows_written, size_t keep) {
    const int bits = four_bits ? 4 : 8;
    // Keeps bmp_file's headers and full palette and none of its pixels: 54 + 64 = 118 bytes for 4
    // bits, 1078 for 8. This relies on the default info header being 40 bytes long.
    std::string out = bmp_file(width, height, bits, 54 + 4 * (size_t{1} << bits));
    out[30] = four_bits ? 2 : 1;  // run-length coded
    // The runs get what `keep` leaves after the headers. A smaller `keep` gives them no bytes, but
    // the headers and palette stay whole.
    Bytes b{keep == whole_file ? whole_file : keep - std::min(keep, out.size()), {}};
    for (uint64_t y = 0; y < rows_written && y < height && !b.full(); ++y) {
        for (uint64_t x = 0; x < width && !b.full();) {
            // A run's length is one byte, so a row of 300 pixels becomes runs of 255 and 45, each
            // coloured by the sample at its first pixel.
            const uint64_t n = std::min<uint64_t>(255, width - x);
            b.u8(static_cast<uint32_t>(n));
            const uint32_t index = sample(x, y, 0) & (four_bits ? 0x0F : 0xFF);
            // In 4-bit runs the two halves of the byte colour alternate pixels, so the index is
            // repeated to keep the run in one colour.
            b.u8(four_bits ? index << 4 | index : index);
            x += n;
        }
        // The pair 0, 0 ends a row; the pair 0, 1 after the loop ends the whole picture.
        b.u8(0), b.u8(0);
    }
    b.u8(0), b.u8(1);
    return out + b.out;
}

std::string bmp_rle8_file(uint32_t width, uint32_t height, size_t keep) {
    return bmp_runs_file(width, height, false, height, keep);
}

std::string dds_file(uint32_t width, uint32_t height, const char* fourcc, uint32_t levels, size_t keep) {
    Bytes b{keep, {}};
    // A null or empty `fourcc` selects plain 32-bit pixels; anything else selects 4 x 4 blocks.
    const bool blocks = fourcc && *fourcc;
    const uint64_t block_bytes = blocks && std::strcmp(fourcc, "DXT1") == 0 ? 8 : 16;
    // Sides are rounded up to whole blocks: 64 x 16 in DXT5 is 16 x 4 blocks of 16 bytes, 1024 in
    // all. This is the first level's size only, as the header field wants.
    const uint64_t first = blocks ? (uint64_t(width) + 3) / 4 * ((uint64_t(height) + 3) / 4) * block_bytes
                                  : uint64_t(width) * height * 4;
    b.text("DDS ");
    b.le32(124);
    // caps, height, width, pixel format, and the linear size or the pitch;
    // the mipmap count with more than one level.
    b.le32(0x1007 | (blocks ? 0x80000 : 0x8) | (levels > 1 ? 0x20000 : 0));
    b.le32(height);
    b.le32(width);
    b.le32(static_cast<uint32_t>(blocks ? first : uint64_t(width) * 4));
    b.le32(0);  // depth
    b.le32(levels);
    b.zeros(44);
    b.le32(32);  // pixel format
    if (blocks) {
        b.le32(0x4);
        b.text(fourcc);
        // Bit count and four masks, unused with a block code, but the pixel format must still fill
        // its 32 bytes for the fields after it to fall in place.
        b.zeros(20);
    } else {
        b.le32(0x41);  // RGB with alpha
        b.le32(0);
        b.le32(32);
        b.le32(0x00FF0000), b.le32(0x0000FF00), b.le32(0x000000FF), b.le32(0xFF000000);
    }
    b.le32(0x1000 | (levels > 1 ? 0x400008 : 0));  // texture, and mipmapped
    b.zeros(16);
    for (uint32_t level = 0; level < levels && !b.full(); ++level) {
        // Each level halves both sides but never below 1: 64 x 16 with 7 levels ends in 2 x 1 and
        // 1 x 1. In block formats even the 1 x 1 level takes a whole block.
        const uint64_t w = std::max<uint64_t>(1, width >> level), h = std::max<uint64_t>(1, height >> level);
        const uint64_t bytes = blocks ? (w + 3) / 4 * ((h + 3) / 4) * block_bytes : w * h * 4;
        for (uint64_t i = 0; i < bytes && !b.full(); ++i) b.u8(sample(i, level, 0));
    }
    return b.out;
}

std::string sgi_file(uint32_t width, uint32_t height, uint32_t channels, bool runs, size_t keep) {
    Bytes b{keep, {}};
    b.be16(474);
    b.u8(runs ? 1 : 0);
    b.u8(1);
    b.be16(channels > 1 ? 3 : 2);
    b.be16(width), b.be16(height), b.be16(channels);
    b.be32(0), b.be32(255);
    b.zeros(4);
    b.text("crafted");
    // The name field is 80 bytes, 7 of them used by the text. With the 404 zeros further down the
    // header comes to exactly 512 bytes, on which the row offsets rely.
    b.zeros(80 - 7);
    b.be32(0);  // ordinary colour map
    b.zeros(404);
    // Channels are stored one after another, not interleaved, so a row number here runs through
    // the whole first channel before the second begins.
    const uint64_t rows = uint64_t(height) * channels;
    if (!runs) {
        for (uint64_t r = 0; r < rows && !b.full(); ++r)
            for (uint64_t x = 0; x < width && !b.full(); ++x) b.u8(sample(x, r, 0));
        return b.out;
    }
    // Each row: copies of up to 127 samples, then the 0 that ends it.
    const uint64_t row_bytes = width + (width + 126) / 127 + 1;
    // Row data follows the header and two tables of 4 bytes per row, the offsets and the lengths:
    // 20 x 10 with 3 channels has 30 rows, so data starts at 512 + 240 = 752. Rows have equal
    // coded length, 20 + 1 + 1 = 22 bytes here, so the offsets are plain multiples; a change to
    // the coding loop must change row_bytes too.
    const uint64_t data = 512 + 8 * rows;
    for (uint64_t r = 0; r < rows && !b.full(); ++r) b.be32(static_cast<uint32_t>(data + r * row_bytes));
    for (uint64_t r = 0; r < rows && !b.full(); ++r) b.be32(static_cast<uint32_t>(row_bytes));
    for (uint64_t r = 0; r < rows && !b.full(); ++r) {
        for (uint64_t x = 0; x < width && !b.full();) {
            const uint64_t n = std::min<uint64_t>(127, width - x);
            // The high bit marks a copy of the samples that follow, and the low 7 bits hold the
            // count, hence the limit of 127.
            b.u8(static_cast<uint32_t>(0x80 | n));
            for (uint64_t i = 0; i < n; ++i) b.u8(sample(x + i, r, 0));
            x += n;
        }
        b.u8(0);
    }
    return b.out;
}

std::string pnm_file(int kind, uint32_t width, uint32_t height, uint32_t largest, size_t keep) {
    Bytes b{keep, {}};
    b.text(("P" + std::to_string(kind) + "\n# crafted\n" + std::to_string(width) + " " + std::to_string(height)).c_str());
    // The two bitmap kinds, 1 and 4, have no largest value in their header.
    if (kind != 1 && kind != 4) b.text((" " + std::to_string(largest)).c_str());
    b.u8('\n');
    const uint64_t channels = (kind == 3 || kind == 6) ? 3 : 1;
    for (uint64_t y = 0; y < height && !b.full(); ++y) {
        if (kind == 4) {
            // Kind 4 packs 8 pixels into a byte and starts every row on a new byte, so 37 pixels
            // take 5.
            for (uint64_t i = 0; i < (uint64_t(width) + 7) / 8 && !b.full(); ++i) b.u8(sample(i, y, 0));
            continue;
        }
        for (uint64_t x = 0; x < width && !b.full(); ++x)
            for (uint64_t c = 0; c < channels; ++c) {
                // The remainder keeps samples within 0 to `largest`, as the header promises.
                const uint32_t v = kind == 1 || kind == 4 ? sample(x, y, c) & 1 : sample(x, y, c) % (largest + 1);
                if (kind <= 3) {
                    // The newline comes only after the last channel of a row's last pixel, so one
                    // text line holds one row.
                    b.text((std::to_string(v) + (x + 1 == width && c + 1 == channels ? "\n" : " ")).c_str());
                } else if (largest > 255) {
                    // Samples above 8 bits take two bytes, high byte first, and this depends on
                    // the declared largest value, not on the sample itself.
                    b.be16(v);
                } else {
                    b.u8(v);
                }
            }
    }
    return b.out;
}

std::string pcx_file(uint32_t width, uint32_t height, int planes, size_t keep) {
    Bytes b{keep, {}};
    // A plane's row is rounded up to an even number of bytes: 37 pixels take 38.
    const uint64_t row_bytes = (uint64_t(width) * 8 + 15) / 16 * 2;
    b.u8(10), b.u8(5), b.u8(1), b.u8(8);
    // The header stores the first and last pixel's coordinates instead of a size, so a width of 0
    // would wrap and claim 65536 pixels.
    b.le16(0), b.le16(0), b.le16(width - 1), b.le16(height - 1);
    b.le16(72), b.le16(72);
    b.zeros(48 + 1);
    b.u8(static_cast<uint32_t>(planes));
    b.le16(static_cast<uint32_t>(row_bytes));
    b.le16(1);
    // Fills the header up to its fixed 128 bytes, where the pixel data must begin.
    b.zeros(58);
    // Each plane's row as pairs (a run of 1, the byte), so every value is
    // allowed, even those that look like run counts.
    for (uint64_t y = 0; y < height && !b.full(); ++y)
        for (int p = 0; p < planes; ++p)
            for (uint64_t x = 0; x < row_bytes && !b.full(); ++x) {
                b.u8(0xC1);
                b.u8(sample(x, y, static_cast<uint64_t>(p)));
            }
    if (planes == 1) {
        // With a single plane the 256 colours follow the pixels: the marker 12 and then 768 bytes,
        // which must be the last of the file because readers look for them from its end.
        b.u8(12);
        for (int i = 0; i < 256; ++i) b.u8(sample(static_cast<uint64_t>(i), 0, 0)), b.u8(sample(0, i, 0)), b.u8(i);
    }
    return b.out;
}

std::string pnm_text_on_one_line(int kind, uint32_t width, uint32_t height, uint32_t largest) {
    std::string out = "P" + std::to_string(kind) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n" +
                      std::to_string(largest) + "\n";
    const uint64_t samples = uint64_t(width) * height * (kind == 3 ? 3 : 1);
    // Subtracting from `largest` makes the text long: the first samples are 255 and 248, or 65535
    // and 65528. A 16 x 16 colour picture puts 768 of them on one line.
    for (uint64_t i = 0; i < samples; ++i)
        out += std::to_string(largest - sample(i, 0, 0) % (largest + 1)) + (i + 1 == samples ? "\n" : " ");
    return out;
}

std::string pnm_text_line(size_t bytes, bool crlf) {
    // `bytes` counts the line without its newline but with the carriage return, which therefore
    // takes one byte from the visible text.
    const size_t visible = crlf ? bytes - 1 : bytes;
    std::string line;
    size_t samples = 0;
    // A further sample adds 4 characters, so asking for 6 leaves at least a space and a digit to
    // fill. For 181 bytes the loop stops at 179, after 45 samples, and one space and the 2
    // complete the line.
    for (; line.size() + 6 <= visible; ++samples) line += samples ? " 255" : "255";
    line += std::string(visible - line.size() - 1, ' ') + "2";
    // The header's width is the loop's samples plus the final 2, in a picture one row high.
    return "P2\n" + std::to_string(samples + 1) + " 1\n255\n" + line + (crlf ? "\r\n" : "\n");
}

namespace {

// The CRC-32 that PNG uses, bit by bit, starting from all ones and inverted at the end. Reading
// the bytes as unsigned keeps values above 127 from being sign-extended into the upper bits.
uint32_t crc32_of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void append_be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void append_png_chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers the type and the data.
    append_be32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    append_be32(out, crc32_of(typed));
}

// The zlib stream of `raw` in stored (uncompressed) deflate blocks.
std::string zlib_stored(const std::string& raw) {
    std::string out("\x78\x01", 2);
    size_t at = 0;
    // Testing at the end makes empty input still produce one block, which the format needs as its
    // final one.
    do {
        // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The
        // byte before the length is 1 only on the last block, and the length is repeated with its
        // bits inverted as a check.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF), out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF), out += static_cast<char>((~n >> 8) & 0xFF);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes; reducing at every step keeps both sums far
    // from overflow.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    append_be32(out, b << 16 | a);
    return out;
}

}  // namespace

std::string png_paletted(uint32_t width, uint32_t height, uint32_t colours, uint32_t alphas, bool index_beyond) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    append_be32(header, width);
    append_be32(header, height);
    // The explicit length matters: without it the string would end at the first zero byte.
    header += std::string("\x08\x03\0\0\0", 5);  // 8 bits, indexed
    append_png_chunk(out, "IHDR", header);
    std::string palette, alpha;
    for (uint32_t i = 0; i < colours; ++i)
        for (uint8_t c : crafted_palette_rgb(i)) palette += static_cast<char>(c);
    // Alpha falls by 40 per entry: 255, 215, 175. `alphas` may exceed `colours`, which gives
    // entries an alpha but no colour.
    for (uint32_t i = 0; i < alphas; ++i) alpha += static_cast<char>(255 - i * 40);
    // PNG requires this order: palette, then alpha, then pixels.
    append_png_chunk(out, "PLTE", palette);
    if (alphas > 0) append_png_chunk(out, "tRNS", alpha);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) raw += static_cast<char>((x + y) % colours);
    }
    // Only the last pixel changes, to the first index past the palette. With 3 colours and 5
    // alphas, index 3 has an alpha value and no colour.
    if (index_beyond) raw.back() = static_cast<char>(colours);
    append_png_chunk(out, "IDAT", zlib_stored(raw));
    append_png_chunk(out, "IEND", "");
    return out;
}

std::string tga_colour_mapped(uint32_t width, uint32_t height, uint32_t colours, bool index_beyond) {
    Bytes b{whole_file, {}};
    b.u8(0), b.u8(1), b.u8(1);            // no id, a colour map, colour-mapped pixels
    b.le16(0), b.le16(colours), b.u8(24);  // the map: first entry, length, bits
    // The origin comes first, then the size. The bytes up to here and the two after make the same
    // 18-byte header as in tga_header.
    b.le16(0), b.le16(0), b.le16(width), b.le16(height);
    b.u8(8), b.u8(0);
    for (uint32_t i = 0; i < colours; ++i) {
        const std::array<uint8_t, 3> rgb = crafted_palette_rgb(i);
        b.u8(rgb[2]), b.u8(rgb[1]), b.u8(rgb[0]);
    }
    // Indices are single bytes and cycle through the map, so `colours` must be from 1 to 256.
    for (uint64_t i = 0; i < uint64_t(width) * height; ++i) b.u8(static_cast<uint32_t>(i % colours));
    if (index_beyond) b.out.back() = static_cast<char>(colours);
    return b.out;
}

std::string png_header(uint32_t width, uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // The four zeros at the end stand where the checksum belongs, and the IDAT chunk holds two
    // letters instead of a zlib stream, so the result claims a size but carries no picture.
    s += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    s += std::string("\0\0\0\x02IDATxx\0\0\0\0", 14);
    s += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return s;
}

std::string jpeg_header(uint16_t width, uint16_t height) {
    // A start marker, a 4-byte application segment, and a frame header with its length of 11 and 8
    // bits per sample. The height comes before the width, and no scan data follows.
    std::string s("\xFF\xD8\xFF\xE0\0\x04xx\xFF\xC0\0\x0B\x08", 13);
    s += static_cast<char>(height >> 8);
    s += static_cast<char>(height & 0xFF);
    s += static_cast<char>(width >> 8);
    s += static_cast<char>(width & 0xFF);
    s += std::string("\x01\x01\x11\x00", 4);
    return s;
}

namespace {

// An uncompressed 24-bit TGA claiming width x height, with the pixels of
// `pixels_of` x 1 rows.
std::string tga_claiming(uint32_t width, uint32_t height, size_t pixels_of = 4) {
    return tga_header(width, height) + std::string(3 * pixels_of, '\x55');
}

std::string tga(uint32_t width, uint32_t height) { return tga_claiming(width, height, size_t(width) * height); }

// Where the cut falls depends on the format: jpeg_header's 21 bytes become 14, ending inside the
// height, while the one-plane 20 x 10 PCX goes from 1297 to 864 and loses part of its palette.
std::string cut(const std::string& s) { return s.substr(0, s.size() * 2 / 3); }

// Overwrites four bytes of its own copy in place, so other offsets stay valid; the string must
// reach at least to `at` + 4.
std::string with_le32(std::string s, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
    return s;
}

}  // namespace

// Built on the first call and kept for the program's life, so the reference stays valid. An entry
// holds a case name, a file name whose extension tells the format, the function that makes the
// bytes, and whether loading should succeed.
const std::vector<CraftedImage>& hostile_image_files() {
    static const std::vector<CraftedImage> files = {
        // Headers claiming pictures of gigabytes crashed, aborted or froze
        // the program inside the image library; zero sizes and cut data
        // went to it too.
        {"tga_65535_square_in_30_bytes_took_16_seconds", "b.tga", [] { return tga_claiming(65535, 65535); }, false},
        {"tga_zero", "b.tga", [] { return tga_claiming(0, 4); }, false},
        {"tga_cut", "b.tga", [] { return cut(tga(20, 10)); }, false},
        {"png_huge", "b.png", [] { return png_header(65535, 65535); }, false},
        {"png_zero", "b.png", [] { return png_header(0, 4); }, false},
        {"png_cut", "b.png", [] { return cut(png_header(20, 10)); }, false},
        {"jpeg_huge", "b.jpg", [] { return jpeg_header(65000, 65000); }, false},
        {"jpeg_zero", "b.jpg", [] { return jpeg_header(20, 0); }, false},
        {"jpeg_cut", "b.jpg", [] { return cut(jpeg_header(20, 10)); }, false},
        {"bmp_65536_square_in_100_bytes_crashed", "b.bmp", [] { return bmp_file(65536, 65536, 32, 100); }, false},
        {"bmp_65535_square_froze_for_30_seconds", "b.bmp", [] { return bmp_file(65535, 65535, 24, 4096); }, false},
        {"bmp_zero", "b.bmp", [] { return bmp_file(0, 10); }, false},
        {"bmp_cut", "b.bmp", [] { return cut(bmp_file(20, 10)); }, false},
        {"dds_65536_square_in_200_bytes_aborted", "b.dds", [] { return dds_file(65536, 65536, "DXT1", 1, 200); },
         false},
        {"dds_zero", "b.dds", [] { return dds_file(0, 16); }, false},
        {"dds_cut", "b.dds", [] { return cut(dds_file(64, 16, "DXT5", 7)); }, false},
        {"sgi_65535_square_froze_for_72_seconds", "b.sgi", [] { return sgi_file(65535, 65535, 3, true, 1000); },
         false},
        {"sgi_zero", "b.sgi", [] { return sgi_file(20, 0, 3, false); }, false},
        {"sgi_cut", "b.sgi", [] { return cut(sgi_file(20, 10, 3, true)); }, false},
        {"pnm_huge", "b.ppm", [] { return pnm_file(6, 65535, 65535, 255, 100); }, false},
        {"pnm_zero", "b.pgm", [] { return pnm_file(5, 0, 10); }, false},
        {"pnm_cut", "b.ppm", [] { return cut(pnm_file(6, 20, 10)); }, false},
        {"pcx_huge", "b.pcx", [] { return pcx_file(65535, 65535, 3, 300); }, false},
        {"pcx_cut", "b.pcx", [] { return cut(pcx_file(20, 10)); }, false},
        {"pcx_palette_cut", "b.pcx", [] { return cut(pcx_file(20, 10, 1)); }, false},
        {"guessed_from_content", "brush", [] { return bmp_file(65536, 65536, 32, 100); }, false},
        {"unchecked_format", "b.gif", [] { return std::string("GIF89a\xff\xff\xff\xff", 10); }, false},

        // Found by probing with valgrind: the image library wrote past its
        // heap block (text PNM on long lines), read past its buffers (16-bit
        // PNM at the upload, colour indices beyond the palette, those of a
        // PNG's alpha for more colours than its palette among them) or read
        // pixels it never wrote (text PNM of 16-bit samples, BMP runs ending
        // early); valid BMP headers were refused.
        {"pnm_text_on_one_line_overflowed_the_heap", "b.ppm", [] { return pnm_text_on_one_line(3, 16, 16, 255); },
         false},
        {"pnm_text_16_bit_on_one_line_aborted", "b.ppm", [] { return pnm_text_on_one_line(3, 16, 16, 65535); },
         false},
        {"pnm_text_16_bit_left_half_unwritten", "b.ppm", [] { return pnm_file(3, 5, 3, 999); }, false},
        {"pnm_text_line_of_180_bytes", "b.pgm", [] { return pnm_text_line(180, true); }, true},
        {"pnm_text_line_of_181_bytes", "b.pgm", [] { return pnm_text_line(181, false); }, false},
        {"pnm_16_bit_crashed_the_upload", "b.ppm", [] { return pnm_file(6, 37, 23, 65535); }, true},
        {"pnm_grey_16_bit_crashed_the_upload", "b.pgm", [] { return pnm_file(5, 37, 23, 1023); }, true},
        {"png_alpha_for_more_colours_than_the_palette_read_past_it", "b.png",
         [] { return png_paletted(9, 5, 3, 5, true); }, false},
        {"png_alpha_for_more_colours_than_the_palette_unused", "b.png", [] { return png_paletted(9, 5, 3, 5); }, true},
        {"png_index_beyond_the_palette_read_past_it", "b.png", [] { return png_paletted(9, 5, 3, 0, true); }, false},
        {"tga_index_beyond_the_colour_map_read_past_it", "b.tga", [] { return tga_colour_mapped(9, 5, 3, true); },
         false},
        {"bmp_index_beyond_the_palette_read_past_it", "b.bmp",
         [] { return with_le32(bmp_file(9, 5, 8), 46, 2); }, false},
        {"bmp_runs_ending_the_picture_early_left_it_unwritten", "b.bmp",
         [] { return bmp_runs_file(300, 7, false, 2); }, true},
        {"bmp_4_bit_runs_ending_the_picture_early_left_it_unwritten", "b.bmp",
         [] { return bmp_runs_file(37, 5, true, 1); }, true},
        {"bmp_v4_header_refused", "b.bmp", [] { return bmp_file(37, 23, 24, whole_file, 108); }, true},
        {"bmp_v5_header_of_imagemagick_refused", "b.bmp", [] { return bmp_file(37, 23, 32, whole_file, 124); },
         true},
        {"bmp_v5_palette_refused", "b.bmp", [] { return bmp_file(37, 23, 4, whole_file, 124); }, true},
        {"bmp_runs_under_a_v5_header", "b.bmp",
         [] { return with_le32(bmp_file(9, 5, 8, whole_file, 124), 30, 1); }, false},

        // Taken, in every format.
        {"tga", "b.TGA", [] { return tga(20, 10); }, true},
        {"tga_colour_mapped", "b.tga", [] { return tga_colour_mapped(9, 5, 3); }, true},
        {"png_paletted_with_alpha", "b.png", [] { return png_paletted(9, 5, 3, 2); }, true},
        {"bmp", "b.bmp", [] { return bmp_file(20, 10, 8); }, true},
        {"bmp_runs", "b.dib", [] { return bmp_rle8_file(20, 10); }, true},
        {"dds", "b.dds", [] { return dds_file(20, 10); }, true},
        {"sgi", "b.rgb", [] { return sgi_file(20, 10, 3, true); }, true},
        {"pnm", "b.pnm", [] { return pnm_file(6, 20, 10); }, true},
        {"pnm_text", "b.pgm", [] { return pnm_file(2, 20, 10); }, true},
        {"pcx", "b.pcx", [] { return pcx_file(20, 10); }, true},
    };
    return files;
}

// Returns copies of the entries whose expected outcome equals `loading`, in table order, so a test
// can run the accepted and the refused files apart.
std::vector<CraftedImage> hostile_image_files(bool loading) {
    std::vector<CraftedImage> some;
    for (const CraftedImage& c : hostile_image_files())
        if (c.loads == loading) some.push_back(c);
    return some;
}

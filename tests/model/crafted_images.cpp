#include "tests/model/crafted_images.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes up to a cap: loops over a claimed size stop as soon as it is reached.
struct Bytes {
    size_t keep;
    std::string out;
    bool full() const { return out.size() >= keep; }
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

uint32_t sample(uint64_t x, uint64_t y, uint64_t c) { return static_cast<uint32_t>(x * 7 + y * 13 + c * 61); }

}  // namespace

std::string tga_header(uint32_t width, uint32_t height, int image_type, int bits) {
    Bytes b{whole_file, {}};
    b.u8(0), b.u8(0), b.u8(static_cast<uint32_t>(image_type));
    b.zeros(9);
    b.le16(width), b.le16(height);
    b.u8(static_cast<uint32_t>(bits)), b.u8(0);
    return b.out;
}

std::string bmp_file(uint32_t width, uint32_t height, int bits, size_t keep) {
    Bytes b{keep, {}};
    const uint64_t palette = bits <= 8 ? (1u << bits) : 0;
    const uint64_t offset = 54 + 4 * palette;
    const uint64_t row_bytes = (uint64_t(width) * bits + 31) / 32 * 4;
    b.text("BM");
    b.le32(static_cast<uint32_t>(offset + row_bytes * height));
    b.le32(0);
    b.le32(static_cast<uint32_t>(offset));
    b.le32(40);
    b.le32(width);
    b.le32(height);
    b.le16(1);
    b.le16(static_cast<uint32_t>(bits));
    b.le32(0);  // raw
    b.le32(static_cast<uint32_t>(row_bytes * height));
    b.le32(2835), b.le32(2835);
    b.le32(0), b.le32(0);
    for (uint64_t i = 0; i < palette; ++i) b.le32(sample(i, 0, 0) | sample(i, 1, 1) << 8 | sample(i, 2, 2) << 16);
    for (uint64_t y = 0; y < height && !b.full(); ++y)
        for (uint64_t i = 0; i < row_bytes && !b.full(); ++i) b.u8(sample(i, y, 0));
    return b.out;
}

std::string bmp_rle8_file(uint32_t width, uint32_t height, size_t keep) {
    std::string out = bmp_file(width, height, 8, 54 + 1024);
    out[30] = 1;  // run-length coded, 8 bits
    Bytes b{keep == whole_file ? whole_file : keep - std::min(keep, out.size()), {}};
    for (uint64_t y = 0; y < height && !b.full(); ++y) {
        for (uint64_t x = 0; x < width && !b.full();) {
            const uint64_t n = std::min<uint64_t>(255, width - x);
            b.u8(static_cast<uint32_t>(n));
            b.u8(sample(x, y, 0));
            x += n;
        }
        b.u8(0), b.u8(0);
    }
    b.u8(0), b.u8(1);
    return out + b.out;
}

std::string dds_file(uint32_t width, uint32_t height, const char* fourcc, uint32_t levels, size_t keep) {
    Bytes b{keep, {}};
    const bool blocks = fourcc && *fourcc;
    const uint64_t block_bytes = blocks && std::strcmp(fourcc, "DXT1") == 0 ? 8 : 16;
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
    b.zeros(80 - 7);
    b.be32(0);  // ordinary colour map
    b.zeros(404);
    const uint64_t rows = uint64_t(height) * channels;
    if (!runs) {
        for (uint64_t r = 0; r < rows && !b.full(); ++r)
            for (uint64_t x = 0; x < width && !b.full(); ++x) b.u8(sample(x, r, 0));
        return b.out;
    }
    // Each row: copies of up to 127 samples, then the 0 that ends it.
    const uint64_t row_bytes = width + (width + 126) / 127 + 1;
    const uint64_t data = 512 + 8 * rows;
    for (uint64_t r = 0; r < rows && !b.full(); ++r) b.be32(static_cast<uint32_t>(data + r * row_bytes));
    for (uint64_t r = 0; r < rows && !b.full(); ++r) b.be32(static_cast<uint32_t>(row_bytes));
    for (uint64_t r = 0; r < rows && !b.full(); ++r) {
        for (uint64_t x = 0; x < width && !b.full();) {
            const uint64_t n = std::min<uint64_t>(127, width - x);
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
    if (kind != 1 && kind != 4) b.text((" " + std::to_string(largest)).c_str());
    b.u8('\n');
    const uint64_t channels = (kind == 3 || kind == 6) ? 3 : 1;
    for (uint64_t y = 0; y < height && !b.full(); ++y) {
        if (kind == 4) {
            for (uint64_t i = 0; i < (uint64_t(width) + 7) / 8 && !b.full(); ++i) b.u8(sample(i, y, 0));
            continue;
        }
        for (uint64_t x = 0; x < width && !b.full(); ++x)
            for (uint64_t c = 0; c < channels; ++c) {
                const uint32_t v = kind == 1 || kind == 4 ? sample(x, y, c) & 1 : sample(x, y, c) % (largest + 1);
                if (kind <= 3) {
                    b.text((std::to_string(v) + (x + 1 == width && c + 1 == channels ? "\n" : " ")).c_str());
                } else if (largest > 255) {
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
    const uint64_t row_bytes = (uint64_t(width) * 8 + 15) / 16 * 2;
    b.u8(10), b.u8(5), b.u8(1), b.u8(8);
    b.le16(0), b.le16(0), b.le16(width - 1), b.le16(height - 1);
    b.le16(72), b.le16(72);
    b.zeros(48 + 1);
    b.u8(static_cast<uint32_t>(planes));
    b.le16(static_cast<uint32_t>(row_bytes));
    b.le16(1);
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
        b.u8(12);
        for (int i = 0; i < 256; ++i) b.u8(sample(static_cast<uint64_t>(i), 0, 0)), b.u8(sample(0, i, 0)), b.u8(i);
    }
    return b.out;
}

std::string png_header(uint32_t width, uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    s += std::string("\0\0\0\x02IDATxx\0\0\0\0", 14);
    s += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return s;
}

std::string jpeg_header(uint16_t width, uint16_t height) {
    std::string s("\xFF\xD8\xFF\xE0\0\x04xx\xFF\xC0\0\x0B\x08", 13);
    s += static_cast<char>(height >> 8);
    s += static_cast<char>(height & 0xFF);
    s += static_cast<char>(width >> 8);
    s += static_cast<char>(width & 0xFF);
    s += std::string("\x01\x01\x11\x00", 4);
    return s;
}

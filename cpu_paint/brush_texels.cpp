/*
 * Rearranges a brush's texels into per-channel tables, so that a bilinear sample finds its four
 * neighbours in one entry. make_brush_tables checks the size, lets is_white_brush decide whether
 * the colour channels are needed, and fills each table through quad_of.
 */
#include "cpu_paint/brush_texels.h"

#include <cstddef>

namespace {

// The quadruple of `channel` around texel (x, y), wrapped at the far edges.
uint32_t quad_of(const BrushTexels& t, int x, int y, int channel) {
    // At width 1 the neighbour is the texel itself.
    const int x1 = x + 1 == t.width ? 0 : x + 1;
    const int y1 = y + 1 == t.height ? 0 : y + 1;
    const auto at = [&](int tx, int ty) {
        return static_cast<uint32_t>(t.rgba[4 * (static_cast<size_t>(ty) * t.width + tx) + channel]);
    };
    return at(x, y) | at(x1, y) << 8 | at(x, y1) << 16 | at(x1, y1) << 24;
}

}  // namespace

bool is_white_brush(const BrushTexels& texels) {
    for (size_t i = 0; i + 3 < texels.rgba.size(); i += 4)
        if (texels.rgba[i] != 255 || texels.rgba[i + 1] != 255 || texels.rgba[i + 2] != 255) return false;
    return true;
}

BrushTables make_brush_tables(const BrushTexels& texels) {
    BrushTables tables;
    // This check comes first because quad_of indexes rgba without bounds checks.
    if (texels.width < 1 || texels.height < 1 ||
        texels.rgba.size() != 4 * static_cast<size_t>(texels.width) * static_cast<size_t>(texels.height))
        return tables;
    tables.width = texels.width;
    tables.height = texels.height;
    tables.white = is_white_brush(texels);
    while ((1 << tables.row_shift) < texels.width) ++tables.row_shift;
    // Rows are padded to the power of two: width 100 gives row_shift 7, so 128 entries a row, the
    // last 28 left 0.
    const size_t count = static_cast<size_t>(texels.height) << tables.row_shift;
    std::vector<uint32_t>* channels[4] = {&tables.red, &tables.green, &tables.blue, &tables.alpha};
    // A white brush starts at channel 3, alpha, and leaves the colour tables empty.
    for (int c = tables.white ? 3 : 0; c < 4; ++c) {
        std::vector<uint32_t>& table = *channels[c];
        table.assign(count, 0);
        for (int y = 0; y < texels.height; ++y)
            for (int x = 0; x < texels.width; ++x) table[(static_cast<size_t>(y) << tables.row_shift) + x] = quad_of(texels, x, y, c);
    }
    return tables;
}

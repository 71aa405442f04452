/*
 * Turns a batch of stroke quads into pixels in three passes: the quads are projected and set up,
 * then sorted by counting into lists per screen tile, then the tiles are painted by runs that draw
 * tile numbers from a shared atomic counter. A run copies a tile out of the picture, paints it
 * with the span kernels and writes it back. While tiles are painted the quads, lists and brush are
 * read and not changed, and tiles do not overlap, so no locks are needed. The passes must keep
 * this order, since the lists come from the quads' bounds.
 */
#include "cpu_paint/stroke_painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/parallel_for.h"
#include "cpu_paint/span_kernel.h"

namespace {

uint8_t colour_byte(float c) {
    const float clamped = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

void setup_batch_quad(const StrokeVertex* v, const double projection[16], const int viewport[4], int width,
                      int height, bool white, QuadSetup& out) {
    WindowCorner corners[4];
    // The opacity still comes from the first vertex when the stroke is white; only red, green and
    // blue are replaced.
    const uint8_t rgba[4] = {white ? uint8_t{255} : colour_byte(v[0].r), white ? uint8_t{255} : colour_byte(v[0].g),
                             white ? uint8_t{255} : colour_byte(v[0].b), colour_byte(v[0].a)};
    for (int k = 0; k < 4; ++k) {
        if (!project_corner(projection, viewport, v[k].x, v[k].y, v[k].z, corners[k])) {
            // One corner that fails to project drops the whole quad. The entry must be overwritten
            // because work.quads is reused, and the setup of an earlier frame would otherwise be
            // listed and painted again.
            out = QuadSetup();
            return;
        }
        corners[k].s = v[k].s;
        corners[k].t = v[k].t;
    }
    setup_quad(corners, rgba, width, height, out);
}

// A tile's pixels while it is painted, rows tile_row_pixels long, aligned
// for whole-vector loads.
struct TileBuffer {
    alignas(64) TilePixel colour[tile_row_pixels * tile_row_pixels];
    // Front to back, this holds no depth but the share of each pixel that the strokes so far leave
    // uncovered, starting at 1.
    alignas(64) float depth[tile_row_pixels * tile_row_pixels];
};

// Front to back: the light gathered in each channel.
struct LightBuffer {
    // In byte units, 0 to 255, because finish_front_tile adds the canvas byte to it without
    // rescaling.
    alignas(64) float red[tile_row_pixels * tile_row_pixels];
    alignas(64) float green[tile_row_pixels * tile_row_pixels];
    alignas(64) float blue[tile_row_pixels * tile_row_pixels];
};

// The tile's light over its canvas, rounded: what front-to-back compositing
// ends with.
void finish_front_tile(const LightBuffer& light, TileBuffer& tile, const TileRows& g) {
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int i = y * tile_row_pixels + x;
            const TilePixel old = tile.colour[i];
            const float left = tile.depth[i];
            const float channels[3] = {light.red[i], light.green[i], light.blue[i]};
            uint32_t out = old & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // Adding a half before truncating rounds to nearest: light 100 with a share of
                // 0.25 left over canvas 200 gives 150.5, stored as 150. The cap at 255 keeps a
                // channel from spilling into the next one's bits.
                const float v = channels[c] + left * static_cast<float>((old >> (8 * c)) & 255) + 0.5f;
                out |= static_cast<uint32_t>(v >= 255.0f ? 255 : static_cast<int>(v)) << (8 * c);
            }
            tile.colour[i] = out;
        }
}

// Whether every pixel of the tile is covered past change.
bool tile_closed(const TileBuffer& tile, const TileRows& g) {
    // Stops at the first open pixel, so the look is cheap while much is uncovered. The padding of
    // an edge tile is left out, as it too starts at 1 and could keep the tile open.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (tile.depth[y * tile_row_pixels + x] > front_cutoff) return false;
    return true;
}

void load_tile(const StrokePicture& picture, const TileRows& g, float depth, TileBuffer& tile) {
    for (int y = 0; y < g.height; ++y) {
        const uint8_t* p = &picture.rgba[4 * (static_cast<size_t>(g.y0 + y) * picture.width + g.x0)];
        TilePixel* row = tile.colour + y * tile_row_pixels;
        for (int x = 0; x < g.width; ++x, p += 4)
            row[x] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        // Fills the full row, past g.width in an edge tile, so that whole-vector reads of a
        // painted row find a set depth there.
        std::fill(tile.depth + y * tile_row_pixels, tile.depth + (y + 1) * tile_row_pixels, depth);
    }
}

void store_tile(const TileBuffer& tile, const TileRows& g, bool keep_depth, StrokePicture& picture) {
    for (int y = 0; y < g.height; ++y) {
        const size_t first = static_cast<size_t>(g.y0 + y) * picture.width + g.x0;
        uint8_t* p = &picture.rgba[4 * first];
        const TilePixel* row = tile.colour + y * tile_row_pixels;
        for (int x = 0; x < g.width; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(row[x]);
            p[1] = static_cast<uint8_t>(row[x] >> 8);
            p[2] = static_cast<uint8_t>(row[x] >> 16);
            p[3] = static_cast<uint8_t>(row[x] >> 24);
        }
        // Needs picture.depth already sized to one float per pixel, which paint_stroke_batch does
        // before any tile is stored.
        if (keep_depth)
            std::copy(tile.depth + y * tile_row_pixels, tile.depth + y * tile_row_pixels + g.width,
                      picture.depth.begin() + static_cast<std::ptrdiff_t>(first));
    }
}

int tile_side_of(const PaintSettings& settings) {
    const int side = settings.tile_side;
    // The upper bound keeps a tile within TileBuffer's rows. A side of 40 is no multiple of 16 and
    // becomes 64.
    return side >= 16 && side <= tile_row_pixels && side % 16 == 0 ? side : 64;
}

// Lists every quad in the tiles its bounds touch, in drawing order, and the
// tiles from the most crowded down.
void bin_quads(int tiles_x, int tiles_y, int side, PaintWork& work) {
    const size_t tile_count = static_cast<size_t>(tiles_x) * static_cast<size_t>(tiles_y);
    work.bin_start.assign(tile_count + 1, 0);
    // Both passes below go through this one walk, so the counts and the entries written cannot
    // disagree. The end bounds are exclusive: with side 64, rows 60 to 128 touch tile rows 0 and
    // 1, as 127 / 64 is 1.
    const auto each_tile = [&](const QuadSetup& q, auto&& visit) {
        if (q.part_count == 0) return;
        for (int ty = q.row_begin / side; ty <= (q.row_end - 1) / side; ++ty)
            for (int tx = q.col_begin / side; tx <= (q.col_end - 1) / side; ++tx)
                visit(static_cast<size_t>(ty) * tiles_x + tx);
    };
    // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3 are
    // held as 0, 2, 0, 3 and become 0, 2, 2, 5, where tile 2 owns entries 2 to 4.
    for (const QuadSetup& q : work.quads) each_tile(q, [&](size_t tile) { ++work.bin_start[tile + 1]; });
    for (size_t t = 0; t < tile_count; ++t) work.bin_start[t + 1] += work.bin_start[t];
    work.bin_quads.resize(work.bin_start[tile_count]);
    std::vector<uint32_t> next(work.bin_start.begin(), work.bin_start.end() - 1);
    // Taking the quads in ascending order is what keeps each tile's list in drawing order, on
    // which blending depends.
    for (size_t k = 0; k < work.quads.size(); ++k)
        each_tile(work.quads[k], [&](size_t tile) { work.bin_quads[next[tile]++] = static_cast<uint32_t>(k); });
    work.tile_order.resize(tile_count);
    for (size_t t = 0; t < tile_count; ++t) work.tile_order[t] = static_cast<uint32_t>(t);
    const auto load = [&work](uint32_t t) { return work.bin_start[t + 1] - work.bin_start[t]; };
    // Crowded tiles go first so that a long one is not left to a single thread at the end. The
    // order affects time, not the picture.
    std::stable_sort(work.tile_order.begin(), work.tile_order.end(),
                     [&](uint32_t a, uint32_t b) { return load(a) > load(b); });
}

}  // namespace

void clear_stroke_picture(int width, int height, StrokePicture& picture) {
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.rgba.assign(4 * pixels, 0);
    for (size_t i = 0; i < pixels; ++i) picture.rgba[4 * i + 3] = 255;
    // Depths of an earlier picture would not match the new one.
    picture.depth.clear();
}

void paint_stroke_batch(const StrokeVertex* batch, size_t vertex_count, const double projection[16],
                        const int viewport[4], const BrushTables* brush, const PaintSettings& settings,
                        PaintWork& work, StrokePicture& picture) {
    const int width = std::max(viewport[2], 0), height = std::max(viewport[3], 0);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (picture.width != width || picture.height != height || picture.rgba.size() != 4 * pixels)
        clear_stroke_picture(width, height, picture);
    // Comes before the early return, so that a picture of no area ends with an empty depth as
    // well.
    if (settings.keep_depth) picture.depth.assign(pixels, 1.0f);
    if (pixels == 0) return;
    if (brush && (brush->width < 1 || brush->height < 1)) brush = nullptr;
    if (brush && settings.white_strokes && !brush->white) {
        // Assigned in place: after the first frame, no allocation.
        work.alpha_brush.width = brush->width;
        work.alpha_brush.height = brush->height;
        work.alpha_brush.row_shift = brush->row_shift;
        work.alpha_brush.white = true;
        work.alpha_brush.alpha = brush->alpha;
        brush = &work.alpha_brush;
    }

    const size_t quad_count = vertex_count / 4;
    work.quads.resize(quad_count);
    // Each k writes its own entry of work.quads, so ranges can be set up on several threads at
    // once.
    const auto setup = [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            setup_batch_quad(batch + 4 * k, projection, viewport, width, height, settings.white_strokes,
                             work.quads[k]);
    };
    if (settings.one_thread)
        setup(0, quad_count);
    else
        parallel_for(quad_count, 2048, setup);

    const int side = tile_side_of(settings);
    // Rounded up, so a partial tile covers the remainder: a width of 100 with side 64 gives 2
    // tiles, the second 36 pixels wide.
    const int tiles_x = (width + side - 1) / side, tiles_y = (height + side - 1) / side;
    bin_quads(tiles_x, tiles_y, side, work);

    std::atomic<size_t> next_tile{0};
    // The range passed in is ignored: a run takes tiles until the counter passes the last one, so
    // a run with light tiles simply takes more of them.
    const auto paint_tiles = [&](size_t, size_t) {
        // One buffer per run, reused tile after tile.
        std::unique_ptr<TileBuffer> tile(new TileBuffer);
        std::unique_ptr<LightBuffer> light(settings.front_to_back ? new LightBuffer : nullptr);
        for (;;) {
            const size_t k = next_tile.fetch_add(1);
            if (k >= work.tile_order.size()) return;
            const uint32_t t = work.tile_order[k];
            TileRows rows;
            rows.colour = tile->colour;
            rows.depth = tile->depth;
            rows.x0 = static_cast<int>(t % tiles_x) * side;
            rows.y0 = static_cast<int>(t / tiles_x) * side;
            rows.width = std::min(side, width - rows.x0);
            rows.height = std::min(side, height - rows.y0);
            rows.write_depth = settings.depth_test;
            // Front to back needs 1 here as the uncovered share, whatever the depth test setting.
            load_tile(picture, rows, settings.depth_test || light ? 1.0f : no_depth_test_depth, *tile);
            const auto paint_quad = [&](uint32_t i) {
                const QuadSetup& quad = work.quads[work.bin_quads[i]];
                if (settings.path == SpanPath::scalar)
                    paint_quad_scalar(quad, rows, brush);
                else
                    paint_quad_simd(quad, rows, brush);
            };
            if (light) {
                rows.red = light->red;
                rows.green = light->green;
                rows.blue = light->blue;
                std::fill(std::begin(light->red), std::end(light->red), 0.0f);
                std::fill(std::begin(light->green), std::end(light->green), 0.0f);
                std::fill(std::begin(light->blue), std::end(light->blue), 0.0f);
                // Nearest first; every 16 strokes, a look whether any pixel is still open.
                for (uint32_t i = work.bin_start[t + 1], n = 0; i > work.bin_start[t]; --i, ++n) {
                    // The looks come after 15 strokes, then after 31. Counting i down from the end
                    // and painting i - 1 keeps the unsigned index from passing below 0.
                    if (n % 16 == 15 && tile_closed(*tile, rows)) break;
                    paint_quad(i - 1);
                }
                // Also needed after an early break, since until here the gathered light is not in
                // the tile's colours.
                finish_front_tile(*light, *tile, rows);
            } else {
                for (uint32_t i = work.bin_start[t]; i < work.bin_start[t + 1]; ++i) paint_quad(i);
            }
            // Front to back, the depth array holds shares, so it must not reach picture.depth,
            // which then stays at 1.
            store_tile(*tile, rows, settings.keep_depth && settings.depth_test && !light, picture);
        }
    };
    const size_t runs = settings.one_thread ? 1 : kept_thread_count() + 1;
    parallel_for(runs, 1, paint_tiles);
}

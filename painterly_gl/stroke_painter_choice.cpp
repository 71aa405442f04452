/*
 * Runs the CPU stroke painter within a GL frame. Brush texels, projection and viewport are fetched
 * from GL, the strokes are painted into the state's picture, and that picture is written at the
 * viewport's origin. Both drawing functions end by setting the brush and current colour as GL
 * drawing would. The state carries the brush tables from frame to frame, keyed by texture name.
 */
#include "painterly_gl/stroke_painter_choice.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>


#include "model/pixel_transfer.h"
#include "painterly_gl/stroke_submission.h"

namespace {

void read_brush(CpuStrokeState& state, unsigned brush_texture) {
    // Set before the early returns, so texture 0 or one that cannot be read is not tried again
    // every frame; the painter is then given a null brush.
    state.brush_read = true;
    state.brush_texture = brush_texture;
    state.brush = BrushTables();
    state.brush_usable = false;
    if (brush_texture == 0) return;
    BrushTexels texels;
    if (!read_texture_texels(brush_texture, texels)) return;
    state.brush = make_brush_tables(texels);
    state.brush_usable = state.brush.width > 0;
}

// The brush's tables (read again for a new texture), the current
// projection and viewport.
void begin_cpu_frame(CpuStrokeState& state, unsigned brush_texture, double projection[16], GLint viewport[4]) {
    // Successive frames with textures 5, 5 and 7 read texels twice, at the first and third.
    if (!state.brush_read || state.brush_texture != brush_texture) read_brush(state, brush_texture);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
}

// The GL state after the strokes, as GL's own leave it: the brush bound and
// the current colour of the last stroke drawn.
void end_cpu_frame(unsigned brush_texture, const StrokeVertex* last) {
    bind_brush(brush_texture);
    // With no stroke drawn the current colour is left alone, as GL would leave it.
    if (last) glColor4f(last->r, last->g, last->b, last->a);
}

}  // namespace

// Reads level 0 and then restores the caller's binding. A level without size gives false and an
// empty `out`.
bool read_texture_texels(unsigned texture, BrushTexels& out) {
    out = BrushTexels();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width > 0 && height > 0) {
        out.width = width;
        out.height = height;
        // Four bytes a texel: a 64 x 32 brush takes 8192 bytes.
        out.rgba.resize(4 * static_cast<size_t>(width) * static_cast<size_t>(height));
        begin_pixel_transfer(1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        end_pixel_transfer();
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return out.width > 0;
}

// Needed when a texture's contents change under the same name, which the name comparison cannot
// notice. The old tables stay until the next frame replaces them.
void forget_brush(CpuStrokeState& state) { state.brush_read = false; }

void draw_strokes_on_cpu(CpuStrokeState& state, unsigned brush_texture, const std::vector<StrokeVertex>& batch) {
    double projection[16];
    GLint viewport[4];
    begin_cpu_frame(state, brush_texture, projection, viewport);
    clear_stroke_picture(viewport[2], viewport[3], state.picture);
    paint_stroke_batch(batch.data(), batch.size(), projection, viewport, state.brush_usable ? &state.brush : nullptr,
                       state.settings, state.work, state.picture);
    // An empty picture skips only the write; the GL state below is still set.
    if (state.picture.width > 0 && state.picture.height > 0) draw_stroke_picture(state.picture, viewport);
    end_cpu_frame(brush_texture, batch.empty() ? nullptr : &batch.back());
}

int draw_style_plan_on_cpu(CpuStrokeState& state, unsigned brush_texture, const PaintPlan& plan) {
    double projection[16];
    GLint viewport[4];
    begin_cpu_frame(state, brush_texture, projection, viewport);
    const int drawn = paint_style_plan(plan, projection, viewport, state.brush_usable ? &state.brush : nullptr,
                                       state.settings, state.style_work, state.picture);
    if (state.picture.width > 0 && state.picture.height > 0) draw_stroke_picture(state.picture, viewport);
    // The last stroke of the last layer that drew one.
    const StrokeVertex* last = nullptr;
    // Has to follow paint_style_plan, whose work holds the chosen quads of selective layers. Later
    // layers replace earlier ones and empty ones are passed over: with 8, 4 and 0 vertices, `last`
    // is the second layer's fourth.
    for (size_t k = 0; k < plan.layers.size(); ++k) {
        const std::vector<StrokeVertex>& quads =
            plan.layers[k].selective ? state.style_work.chosen[k] : plan.layers[k].vertices;
        if (!quads.empty()) last = &quads.back();
    }
    end_cpu_frame(brush_texture, last);
    return drawn;
}

void draw_stroke_picture(const StrokePicture& picture, const int viewport[4]) {
    write_rgba_pixels(viewport[0], viewport[1], picture.width, picture.height, picture.rgba.data());
}

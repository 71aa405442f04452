/*
 * Paints the layers in order, then lights the result when the plan has relief. The quads submitted
 * for each layer are kept, so the relief pass repeats the same selection instead of choosing again
 * from a changed picture. The back buffer is the working picture throughout: it is read to choose
 * strokes, overwritten by heights and finally by the lit colours.
 */
#include "painterly_gl/paint_layers.h"

#include <GL/gl.h>

#include <vector>

#include "model/pixel_transfer.h"
#include "painterly/layer_error.h"
#include "painterly/paint_relief.h"
#include "painterly_gl/stroke_submission.h"

namespace {

// The previous clear colour is put back because the reference pictures are cleared with whatever
// colour is current.
void clear_to(const std::array<float, 3>& colour) {
    GLfloat kept[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, kept);
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(kept[0], kept[1], kept[2], kept[3]);
}

// The strokes again, white, each fragment's alpha the brush's times the
// stroke's: composited over a black picture, the red channel is the paint's
// height.
void draw_heights(const std::vector<std::vector<StrokeVertex>>& layers) {
    glPushAttrib(GL_TEXTURE_BIT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Colour comes from the vertex alone; modulating by the texture would let the brush's own
    // colours alter the height.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    std::vector<StrokeVertex> white;
    for (size_t k = 0; k < layers.size(); ++k) {
        // Works on a copy, since the planned colours must stay as they are; each vertex keeps its
        // alpha, which scales the height.
        white = layers[k];
        for (StrokeVertex& v : white) v.r = v.g = v.b = 1.0f;
        submit_stroke_batch(white);
    }
    glPopAttrib();
}

}  // namespace

int draw_style_plan(unsigned brush_texture, const PaintPlan& plan) {
    clear_to(plan.background);
    if (!plan.canvas.empty()) write_rgba_pixels(plan.x, plan.y, plan.width, plan.height, plan.canvas.data());
    // Comes before the attribute push, so the pop at the end brings back the texturing switch as
    // bind_brush left it.
    bind_brush(brush_texture);
    // Each stroke over all before it, in the plan's order.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    std::vector<std::vector<StrokeVertex>> drawn(plan.layers.size());
    std::vector<uint8_t> canvas;
    size_t strokes = 0;
    for (size_t k = 0; k < plan.layers.size(); ++k) {
        const PlannedLayer& layer = plan.layers[k];
        if (!layer.selective) {
            drawn[k] = layer.vertices;
            strokes += layer.strokes.size();
        } else {
            // Must come after the earlier layers are submitted and before this one is: the error
            // is measured against the painting so far.
            read_back_rgba(plan.x, plan.y, plan.width, plan.height, canvas);
            LayerError error;
            make_layer_error(layer.reference, canvas.data(), plan.width, plan.height, error);
            strokes += select_layer_strokes(layer, error, plan.layer_threshold, plan.projection, drawn[k]);
        }
        submit_stroke_batch(drawn[k]);
    }
    if (plan.relief > 0.0f) {
        std::vector<uint8_t> colour, height;
        // The finished colours have to be saved before the clear, as the heights are drawn into
        // the same buffer.
        read_back_rgba(plan.x, plan.y, plan.width, plan.height, colour);
        clear_to({0.0f, 0.0f, 0.0f});
        if (!plan.canvas_height.empty())
            write_rgba_pixels(plan.x, plan.y, plan.width, plan.height, plan.canvas_height.data());
        draw_heights(drawn);
        read_back_rgba(plan.x, plan.y, plan.width, plan.height, height);
        light_relief(colour.data(), height.data(), plan.width, plan.height, plan.relief);
        write_rgba_pixels(plan.x, plan.y, plan.width, plan.height, colour.data());
    }
    glPopAttrib();
    // Counts the painting pass only; strokes repeated for the relief are not added.
    return static_cast<int>(strokes);
}

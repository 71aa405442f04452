/*
 * Turns a generated brush image into a four-channel GL texture; an image of zero width gives 0.
 */
#include "painterly_gl/brush_texture.h"

#include "brushes/brush_images.h"
#include "model/image_texture.h"

unsigned make_brush_texture(BrushShape shape) {
    const RgbaImage image = make_brush_image(shape);
    if (image.width == 0) return 0;
    return make_image_texture(image.width, image.height, 4, image.rgba.data());
}

// The generated brushes (brushes/brush_images.h) as GL textures, made as the
// image library makes the texture of a brush image file, so that a brush
// paints the same whether it comes from the library or from its file in
// assets/brushes/.
#pragma once

#include "style/style_settings.h"

// A new texture of the current context holding the brush image of `shape`,
// left bound (as make_image_texture, model/image_texture.h); 0, and no
// texture, for BrushShape::image, which names a file.
unsigned make_brush_texture(BrushShape shape);

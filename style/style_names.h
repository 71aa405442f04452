// What the choices of the style record are called: by the style files and
// brushlume-render's options (the key, lower case with hyphens) and on the
// panel (the label).  Each table is indexed by the enum's value.
#pragma once

#include "style/style_settings.h"

struct ChoiceName {
    const char* key;
    const char* label;
};

inline constexpr ChoiceName brush_names[] = {
    {"image", "Image File"},   {"round-bristle", "Round Bristle"}, {"flat-bristle", "Flat Bristle"},
    {"filbert", "Filbert"},    {"dry-brush", "Dry Brush"},         {"palette-knife", "Palette Knife"},
    {"dot", "Dot"},
};
inline constexpr ChoiceName size_unit_names[] = {{"model", "Model Extent"}, {"pixels", "Pixels"}};
inline constexpr ChoiceName canvas_names[] = {{"none", "None"}, {"canvas", "Canvas"}, {"paper", "Paper"}};

inline constexpr int brush_shape_count = sizeof brush_names / sizeof brush_names[0];
inline constexpr int size_unit_count = sizeof size_unit_names / sizeof size_unit_names[0];
inline constexpr int canvas_kind_count = sizeof canvas_names / sizeof canvas_names[0];

static_assert(static_cast<int>(BrushShape::dot) == brush_shape_count - 1, "a name for every brush");
static_assert(static_cast<int>(SizeUnit::pixels) == size_unit_count - 1, "a name for every size unit");
static_assert(static_cast<int>(CanvasKind::paper) == canvas_kind_count - 1, "a name for every canvas");

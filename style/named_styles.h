// The named styles: "Specification" (the record's defaults, the program's
// own look, byte for byte) and the painting styles built on the stroke-based
// rendering literature.  Their values sit in one table (named_styles.cpp),
// to be tuned by eye.  No GL.
#pragma once

#include <string>
#include <string_view>

#include "style/style_settings.h"

struct NamedStyle {
    const char* key;    // brushlume-render's --style name: "watercolour-wash"
    const char* label;  // the panel's "Style" choice: "Watercolour Wash"
    StyleSettings settings;
};

constexpr int named_style_count = 6;

// "Specification" first, then "Impressionist", "Expressionist",
// "Pointillist", "Watercolour Wash", "Detailed".
const NamedStyle* named_styles();

// The style of `key`, or null.
const NamedStyle* find_named_style(std::string_view key);

// The keys of every named style, "specification, impressionist, ...".
std::string named_style_keys();

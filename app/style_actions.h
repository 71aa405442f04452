// What the "Style" section's choice and buttons do: a named style or a
// style file set into the panel (the stroke rows among the controls), and
// the panel's style written to a file.
#pragma once

#include "style/style_settings.h"

// Sets every control of the style's fields to `style`; when that changes
// "Num Strokes", a loaded model is seeded again as the spinner's change
// seeds it.
void apply_style(const StyleSettings& style);

// The named style chosen in "Style", applied.
void choose_style();

// The painter chosen in "Painter" paints the window's strokes from the next
// frame on (set_window_painter).
void choose_painter();

// Reads the file named in "Style Filename: " over the panel's style and
// applies it, with "Style NAME loaded."; a file that cannot be read or holds
// a fault changes nothing and gives its one error line.
void load_style();

// Writes the panel's style, every key, to the file named in "Style
// Filename: ", with "Style NAME saved." or the line that it could not be.
void save_style();

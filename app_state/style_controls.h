// The panel's "Style" section: a collapsing header below the panel's own
// rows, collapsed at start, holding the "Style" choice of the named styles,
// a control for every field of the style record that the panel's rows do
// not already show (style/style_fields.h gives their labels and ranges),
// "Painter" (who paints the window's strokes, not part of a style), and
// "Style Filename: " with "Load Style" and "Save Style".  The record is read
// from and set into these controls and the panel's stroke rows alike.  No GL.
#pragma once

#include "app_state/panel.h"
#include "style/style_fields.h"
#include "style/style_settings.h"

// Handles of the section's controls, and of the control of every field.
struct StyleControls {
    Control* section = nullptr;              // the "Style" header
    Control* style_choice = nullptr;         // "Style": the named styles, "Specification" first
    Control* painter_choice = nullptr;       // "Painter": "GL" (0), "CPU" (1)
    Control* style_filename_text = nullptr;  // "Style Filename: "
    // By field of style_fields: the panel's own rows ("Num Strokes", ...)
    // for the stroke fields, the section's controls for the others.
    Control* fields[style_field_count] = {};
};

// Handles of the panel's stroke rows, which the section does not repeat.
struct StrokeRows {
    Control* num_strokes = nullptr;         // "Num Strokes"
    Control* base_stroke_size = nullptr;    // "Base Stroke Size"
    Control* stroke_growth = nullptr;       // "Stroke Growth"
    Control* xy_jitter = nullptr;           // "XY Jitter"
    Control* orient = nullptr;              // "Orient Along Edges"
    Control* gradient_threshold = nullptr;  // "Gradient Threshold"
};

// Adds the section to the end of `panel`, collapsed, every field at the
// record's default ("Specification"), "Style Filename: " reading
// "style.toml", "Painter" reading "GL".  "Style" calls `dispatch` with
// ids.choose, "Painter" with ids.painter, the buttons with ids.load and
// ids.save.
struct StyleControlIds {
    int choose = -1, painter = -1, load = -1, save = -1;
};
StyleControls build_style_controls(Panel& panel, const StrokeRows& rows, ControlCallback dispatch,
                                   const StyleControlIds& ids);

// The record as the controls read now.
StyleSettings read_style_controls(const StyleControls& controls);

// Sets the control of every field to its value in `style` (held to the
// control's limits), no callback firing.  True when "Num Strokes" changed.
bool set_style_controls(const StyleControls& controls, const StyleSettings& style);

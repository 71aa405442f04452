// The painterly frame as the window paints it: the stroke controls, the
// painting style and the drawing area read from the panel, then paint_frame
// (painterly_gl/paint_frame.h), the mesh drawn as the plain view draws it.
#pragma once

#include "painterly/stroke_attributes.h"
#include "style/style_settings.h"

class MeshModel;

// "Orient Along Edges" (ticked when it reads 1), "Gradient Threshold", "XY
// Jitter", "Base Stroke Size" and "Stroke Growth" as they read now.
StrokeControls read_stroke_controls();

// The painting style the panel shows: its stroke rows ("Num Strokes" and
// those of read_stroke_controls) and its "Style" section.
StyleSettings read_style_settings();

// paint_frame with the panel's style and drawing area; the main window
// current, its viewport that drawing area.  Returns how many strokes it
// drew.
int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z);

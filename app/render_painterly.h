// The painterly frame as the window paints it: the stroke controls and the
// drawing area read from the panel, then paint_frame
// (painterly_gl/paint_frame.h), the mesh drawn as the plain view draws it.
#pragma once

#include "painterly/stroke_attributes.h"
#include "painterly_gl/stroke_painter_choice.h"

class MeshModel;

// "Orient Along Edges" (ticked when it reads 1), "Gradient Threshold", "XY
// Jitter", "Base Stroke Size" and "Stroke Growth" as they read now.
StrokeControls read_stroke_controls();

// paint_frame with the panel's stroke controls and drawing area; the main
// window current, its viewport that drawing area.  Returns how many strokes
// it drew.
int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z);

// Who paints the window's strokes: GL's rasteriser until this chooses the
// CPU painter (painterly_gl/stroke_painter_choice.h).
void set_window_painter(Painter painter);
Painter window_painter();

// After "Load Brush Image" replaced the brush's texture: the CPU painter
// reads the new one at its next frame.
void forget_window_brush();

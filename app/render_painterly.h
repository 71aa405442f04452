// The painterly frame as the window paints it: the stroke controls, the
// painting style and the drawing area read from the panel, then paint_frame
// (painterly_gl/paint_frame.h), the mesh drawn as the plain view draws it.
#pragma once

#include "painterly/stroke_attributes.h"
#include "painterly_gl/stroke_painter_choice.h"
#include "style/style_settings.h"

class MeshModel;

// "Orient Along Edges" (ticked when it reads 1), "Gradient Threshold", "XY
// Jitter", "Base Stroke Size" and "Stroke Growth" as they read now.
StrokeControls read_stroke_controls();

// The style as the panel reads now: its stroke rows and its "Style" section.
StyleSettings read_style_settings();

// The brush texture that paints with `brush`: `image_texture` (the brush of
// "Brush Image Filename: ") for BrushShape::image, else the library's brush,
// made in the main window's context the first time it is asked for and kept.
unsigned frame_brush_texture(BrushShape brush, unsigned image_texture);

// paint_frame with the panel's style, brush ("Brush": the library's, or
// brush_texture for an image file) and drawing area; the main
// window current, its viewport that drawing area.  Returns how many strokes
// it drew.
int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z);

// Who paints the window's strokes, the program's own look and a painting
// style's frame alike: GL's rasteriser until this (or the "Painter" choice,
// which it sets to match) chooses the CPU painter
// (painterly_gl/stroke_painter_choice.h), whose picture is drawn into the
// window once a frame.
void set_window_painter(Painter painter);
Painter window_painter();

// After "Load Brush Image" replaced the brush's texture: the CPU painter
// reads the new one at its next frame.
void forget_window_brush();

// The two reference pictures of a painterly frame (painterly/frame_images.h):
// the model drawn into the back buffer lit without its texture (brightness)
// and lit with it (colour), each read back.
#pragma once

#include "painterly/frame_images.h"
#include "painterly/stroke_attributes.h"

class MeshModel;

// How the frame draws the mesh: as MeshModel::draw does, into a drawing area
// whose colour and depth were just cleared.  Null: MeshModel::draw itself.
using MeshDrawer = void (*)(MeshModel& model);

// GL: draws `model` lit and untextured, then lit and textured, into the back
// buffer under the current modelview, and reads the drawing area `area`
// back into lit_image and color_image; width and height are the area's
// (0 when negative).  With read_depth, the colour picture's depth too, into
// depth -- left empty when the mesh was drawn without depth (a large mesh
// drawn in parts, split_draw/split_draw.h).  Leaves the colour picture in
// the back buffer, GL_LIGHTING disabled and the model's textured flag set.
void capture_reference_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameImages& images,
                              bool read_depth = false);

// GL: capture_reference_images, then the back buffer cleared for the
// strokes, nothing of the reference pictures left in it.
void capture_frame_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameImages& images,
                          bool read_depth = false);

// No GL: smooth_color_image, then, when controls.orient, build_edge_field
// with controls.gradient_threshold.
void finish_frame_images(const StrokeControls& controls, FrameImages& images);

// The images a frame's strokes are made from: capture_frame_images, then
// finish_frame_images.
void make_frame_images(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh,
                       const StrokeControls& controls, FrameImages& images);

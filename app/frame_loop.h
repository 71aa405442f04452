// The frame loop: one frame per display call, and another requested at once.
#pragma once

void on_display();
void on_idle();

class MeshModel;

// The part of a frame of `model` (the loaded model, or the benchmark's) up
// to its drawing: the angles advanced by the rotation speeds, the view for
// the model at the "Translate (Z)" distance (set_window_view), then white,
// the modelview pushed and the model's transform (push_model_transform).
// The caller draws, then pops the modelview.
void begin_model_transform(const MeshModel& model);

// The viewport over the drawing area and the projection for `model` at the
// current "Translate (Z)", or for no model when null (gl_state/fixed_gl_state.h,
// set_view_projection); the modelview selected, at identity.  On every
// reshape and every frame.
void set_window_view(const MeshModel* model);

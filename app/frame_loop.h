// The frame loop: one frame per display call, and another requested at once.
#pragma once

void on_display();
void on_idle();

// The model's part of a frame up to its drawing: white, the modelview
// pushed, the "Translate (Z)" distance, the angles advanced by the rotation
// speeds and applied.  The caller draws, then pops the modelview.
void begin_model_transform();

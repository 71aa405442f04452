// The program's own start-up, short of the event loop, run once in the test
// process: the main window, the docked panel and the fixed GL state.  The
// working folder is a scratch folder, removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app_state/app_state.h"

extern std::string fixture_dir;

void write_file(const std::string& path, const std::string& text);

// Each test starts from the panel's initial values, with handles into the
// window's own panel (other tests in the binary point them elsewhere).
// Buttons and "Num Strokes" call `dispatch`.
void reset_panel(ControlCallback dispatch);

// reset_panel acting through on_control, the angles at 0 and the rotation
// speeds at 0: a model loaded now stands still in its unturned pose.
void reset_still_panel();

// Writes `obj` into the scratch folder as `name` and loads it as "Load OBJ
// Model" does.
void load_model_text(const std::string& name, const std::string& obj);

// Copies the sample ball with its material and texture into the scratch
// folder and loads it as "Load OBJ Model" does.
void load_sample_ball_copy();

// Runs the event loop until the panel has drawn `control`, so that its place
// is known (a new window is mapped and exposed first; a loaded machine may
// take seconds).  At least one frame is drawn: the places of the last frame
// may belong to controls of an earlier test, whose addresses the new ones
// can take.  False after 20 s.
bool wait_for_panel(const Control* control);

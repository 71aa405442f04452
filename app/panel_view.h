// The control panel's window: a GLUT subwindow docked at the right of the
// main window, in which Dear ImGui draws the retained controls of
// app_state/panel.h and turns the user's clicks, drags and typing into user_*
// edits.
#pragma once

struct Control;

// Creates the subwindow of `main_window_id` (whose size is width x height),
// its ImGui context, and the controls.  Leaves the main window current.
// Control callbacks are queued while the panel handles an event and run
// afterwards with the main window current, so actions that create textures
// do so in the main window's GL context.
void create_panel_view(int main_window_id, int width, int height);

// Docks the subwindow for a main window of width x height (main window's
// reshape, before the program's own handler).
void dock_panel_view(int width, int height);

// True while a control that takes text (an edit text, or a spinner being
// typed into) is active: keys then belong to the panel, wherever the pointer is.
bool panel_view_takes_keys();
void panel_view_key(unsigned char key, bool down);
void panel_view_special_key(int key, bool down);

// A mouse button over the panel, at (x, y) in panel pixels from the top
// left: what the panel's own GLUT handler runs (tests drive it directly).
void panel_view_mouse(int button, int state, int x, int y);
// The pointer moved to (x, y) in panel pixels with a button held (a drag).
void panel_view_motion(int x, int y);

// Where `control` was drawn in the panel's last frame, in panel pixels from
// the top left; false when it was not drawn.
bool panel_view_item_area(const Control* control, int* x, int* y, int* width, int* height);

// A click in the picture leaves no panel control active.
void panel_view_release_focus();

// Redraws the panel when the program changed a control since the last draw.
void panel_view_refresh_if_changed();
// Redraws the panel at the next chance (its status area changed).
void panel_view_redraw();

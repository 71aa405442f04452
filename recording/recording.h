// Recording control: the "Record AVI" button, the frame loop's recording
// step and the end of a recording.  The settings are read from the panel's
// controls (app_state/app_state.h) when they are needed; the writer lives on
// app.model (MeshModel::toggle_recording and capture_frame, defined in
// recording.cpp).  One thread, the GLUT loop's.
#pragma once

// The ID_RECORD action: with a model loaded, starts a recording ("STOP
// Recording", frame_counter 0, recording set) or ends the running one
// ("Record AVI", recording cleared).  Without a model it does nothing.
void on_record_button();

// Run by on_display while `recording` is set, after the picture is drawn and
// before the swap: captures the back buffer while frame_counter is below
// framerate x length (in double), else ends the recording.
void recording_step();

// Ends a running recording exactly as "STOP Recording" would, finishing the
// movie on disk; does nothing when none runs.  Called before another model
// is loaded, before quitting and before the fatal exit.
void finish_recording();

// What hovering a spinner of the panel tells: its limits, and that Shift
// makes a drag faster.  Plain text from the control record; no GL.
#pragma once

#include <string>

struct Control;

// "Limits: 50 to 20000" for an integer spinner, "Limits: -10.000 to
// 10.000" for a float one (as the spinner shows its value), "No limits"
// before it has any; then a line on dragging with Shift.
std::string spinner_hint_text(const Control& spinner);

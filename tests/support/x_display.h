// The test run's X server, waited for: a loaded Xvfb may refuse a new
// connection for a moment, and freeglut ends the whole test process when
// its first connection is refused.
#pragma once

// Tries to connect to $DISPLAY until it answers or `seconds` have passed;
// true when it answered.  The trial connection is closed again.
bool wait_for_x_display(double seconds = 20.0);

// A private X server for runs without a display: Xvfb on a display number it
// picks itself (-displayfd), stopped again when the process ends.
#pragma once

// When DISPLAY is unset or empty, starts Xvfb, waits until it accepts
// clients and sets DISPLAY to it; registers stop_virtual_display with atexit.
// True when a display is available afterwards (set before, or started);
// false, with a line on standard error, when Xvfb cannot be started.
bool ensure_display();

// Stops the Xvfb that ensure_display started, if any; safe to call twice.
void stop_virtual_display();

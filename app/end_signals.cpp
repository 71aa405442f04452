#include "app/end_signals.h"

#include <X11/Xlib.h>

#include "recording/recording.h"

namespace {

int (*xlib_io_error_handler)(Display*) = nullptr;

// Xlib calls this once the connection is gone, and ends the process when it
// returns; no X call may be made here.
int on_display_lost(Display* display) {
    finish_recording();
    return xlib_io_error_handler != nullptr ? xlib_io_error_handler(display) : 0;
}

}  // namespace

void finish_recording_when_display_is_lost() {
    xlib_io_error_handler = XSetIOErrorHandler(on_display_lost);
}

/*
 * Polls the X server with trial connections a tenth of a second apart; the deadline is checked
 * after an attempt, so even zero seconds tries once.
 */
#include "tests/support/x_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>

bool wait_for_x_display(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        usleep(100000);
    }
}

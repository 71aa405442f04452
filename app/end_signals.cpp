#include "app/end_signals.h"

#include <X11/Xlib.h>

#include <csignal>

#include "recording/recording.h"

namespace {

volatile std::sig_atomic_t noted_signal = 0;
bool catching = false;
constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

void note_signal(int signal_number) { noted_signal = signal_number; }

int (*xlib_io_error_handler)(Display*) = nullptr;

// Xlib calls this once the connection is gone, and ends the process when it
// returns; no X call may be made here.
int on_display_lost(Display* display) {
    finish_recording();
    return xlib_io_error_handler != nullptr ? xlib_io_error_handler(display) : 0;
}

}  // namespace

void catch_end_signals(bool recording_runs) {
    if (recording_runs == catching) return;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    // Interrupted calls (a write, a wait for the display) carry on.
    action.sa_flags = SA_RESTART;
    action.sa_handler = recording_runs ? note_signal : SIG_DFL;
    for (int s : END_SIGNALS) sigaction(s, &action, nullptr);
    catching = recording_runs;
}

int take_end_signal() {
    const int s = noted_signal;
    noted_signal = 0;
    return s;
}

int exit_status_after(int signal_number) { return signal_number == SIGINT ? 130 : 0; }

void finish_recording_when_display_is_lost() {
    xlib_io_error_handler = XSetIOErrorHandler(on_display_lost);
}

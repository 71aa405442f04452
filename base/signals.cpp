#include "base/signals.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int END_SIGNAL_COUNT = sizeof END_SIGNALS / sizeof END_SIGNALS[0];

// Written by the handler on whichever thread the signal lands on.
std::atomic<int> noted_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

bool catching_now = false;
// What each end signal did before it was caught; `caught` is false for one
// left alone (inherited as ignored).
struct sigaction before[END_SIGNAL_COUNT];
bool caught[END_SIGNAL_COUNT] = {};

void note_signal(int signal_number) { noted_signal.store(signal_number); }

}  // namespace

void catch_end_signals(bool catching) {
    if (catching == catching_now) return;
    catching_now = catching;
    for (int i = 0; i < END_SIGNAL_COUNT; ++i) {
        if (!catching) {
            if (caught[i]) sigaction(END_SIGNALS[i], &before[i], nullptr);
            caught[i] = false;
            continue;
        }
        struct sigaction current;
        if (sigaction(END_SIGNALS[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        sigemptyset(&action.sa_mask);
        // Interrupted calls (a write, a wait for the display) carry on.
        action.sa_flags = SA_RESTART;
        action.sa_handler = note_signal;
        caught[i] = sigaction(END_SIGNALS[i], &action, &before[i]) == 0;
    }
}

int take_end_signal() { return noted_signal.exchange(0); }

int exit_status_after(int signal_number) { return signal_number == SIGINT ? 130 : 0; }

const char* end_signal_name(int signal_number) {
    switch (signal_number) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

void let_file_size_limit_fail_writes() {
    struct sigaction current;
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
}

/*
 * Forks an Xvfb, learns its display number through a pipe and exports it in DISPLAY for X clients
 * started or connected afterwards. server_pid links start and stop: it is set once the fork
 * succeeds, and clearing it turns a repeated stop, such as the one at exit after a failed start,
 * into a no-op.
 */
#include "tools/bench/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

pid_t server_pid = -1;

// Xvfb writes its display number and a line feed to the descriptor given
// with -displayfd once it accepts connections.
bool read_display_number(int fd, std::string& number) {
    // Reads one byte at a time, waiting up to 20 seconds for each. End of input before the line
    // feed counts as failure.
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return false;
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) return false;
        if (c == '\n') return !number.empty();
        number += c;
    }
}

}  // namespace

bool ensure_display() {
    const char* existing = std::getenv("DISPLAY");
    if (existing && *existing) return true;

    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("brushlume-bench: pipe");
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("brushlume-bench: fork");
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd_text = std::to_string(fds[1]);
        // -noreset: no reset, refusing connections, each time the last client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // _exit skips the atexit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // While the parent held this write end, read could not report end of input if Xvfb died early.
    close(fds[1]);
    server_pid = pid;
    std::atexit(stop_virtual_display);
    std::string number;
    const bool ok = read_display_number(fds[0], number);
    close(fds[0]);
    if (!ok) {
        std::fprintf(stderr, "brushlume-bench: DISPLAY is unset and Xvfb could not be started\n");
        stop_virtual_display();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void stop_virtual_display() {
    if (server_pid <= 0) return;
    kill(server_pid, SIGTERM);
    waitpid(server_pid, nullptr, 0);
    server_pid = -1;
}

// The end signals caught while something is written, and put back after:
// an inherited "ignore" stays (nohup), a handler that was there returns, a
// default stays a default; a file-size limit becomes a write error.  Each
// case runs in a child, whose dispositions the test may change at will.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "base/signals.h"

namespace {

// The exit status of `body` run in a forked child, or 128 + the signal
// that ended it.
int in_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void own_handler(int) {}

using Handler = void (*)(int);

Handler disposition(int signal_number) {
    struct sigaction current;
    sigaction(signal_number, nullptr, &current);
    return current.sa_handler;
}

// The handlers set for a recording were put back to SIG_DFL, not to what
// the process inherited: under nohup the program died of SIGHUP after its
// first recording.
TEST(EndSignals, HandlersPutBackToTheDefaultInsteadOfWhatWasInherited) {
    const int status = in_child([] {
        std::signal(SIGHUP, SIG_IGN);
        catch_end_signals(true);
        catch_end_signals(false);
        raise(SIGHUP);
        return disposition(SIGHUP) == SIG_IGN ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "alive, and SIGHUP still ignored";
}

TEST(EndSignals, CaughtWhileWrittenAndPutBackAfter) {
    const struct {
        int signal_number;
        Handler before;
        bool caught;  // noted while catching
    } cases[] = {
        {SIGTERM, SIG_DFL, true}, {SIGINT, SIG_DFL, true}, {SIGHUP, SIG_DFL, true},
        {SIGTERM, own_handler, true}, {SIGINT, own_handler, true},
        {SIGHUP, SIG_IGN, false}, {SIGINT, SIG_IGN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(end_signal_name(c.signal_number));
        const int status = in_child([&] {
            std::signal(c.signal_number, c.before);
            catch_end_signals(true);
            catch_end_signals(true);  // again: nothing changes
            if (take_end_signal() != 0) return 1;
            raise(c.signal_number);
            const int noted = take_end_signal();
            if (noted != (c.caught ? c.signal_number : 0)) return 2;
            if (take_end_signal() != 0) return 3;  // taken once
            catch_end_signals(false);
            if (disposition(c.signal_number) != c.before) return 4;
            return 0;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(EndSignals, ExitStatusesAndNames) {
    EXPECT_EQ(exit_status_after(SIGINT), 130);
    EXPECT_EQ(exit_status_after(SIGTERM), 0);
    EXPECT_EQ(exit_status_after(SIGHUP), 0);
    EXPECT_STREQ(end_signal_name(SIGTERM), "SIGTERM");
    EXPECT_STREQ(end_signal_name(SIGINT), "SIGINT");
    EXPECT_STREQ(end_signal_name(SIGHUP), "SIGHUP");
}

// A write past the file-size limit, in a child that let the limit fail
// writes (or not): its status, 0 when the write failed with EFBIG.
int write_past_a_limit(Handler before, bool let_fail) {
    return in_child([=] {
        std::signal(SIGXFSZ, before);
        if (let_fail) let_file_size_limit_fail_writes();
        const rlimit limit{10, 10};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        std::string name = (std::filesystem::temp_directory_path() / "brushlume-xfsz-XXXXXX").string();
        const int fd = mkstemp(name.data());
        unlink(name.c_str());
        const char bytes[20] = {};
        const ssize_t n = write(fd, bytes, sizeof bytes);  // 10 fit
        const ssize_t m = write(fd, bytes, sizeof bytes);
        return n == 10 && m < 0 && errno == EFBIG ? 0 : 2;
    });
}

TEST(EndSignals, AFileSizeLimitFailsWritesInsteadOfEndingTheProcess) {
    EXPECT_EQ(write_past_a_limit(SIG_DFL, false), 128 + SIGXFSZ) << "without it, the limit ends the process";
    EXPECT_EQ(write_past_a_limit(SIG_DFL, true), 0);
    // A program's own handler is left in place: it is told, and the write fails.
    EXPECT_EQ(write_past_a_limit(own_handler, true), 0);
}

}  // namespace

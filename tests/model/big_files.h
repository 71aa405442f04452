// Files of gigabytes that take no room on disk, and a child process that
// runs under an address-space limit as `ulimit -v` sets one.  No GL.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// Writes `start`, then extends the file with zeros (a hole) to `bytes`.
inline bool write_sparse_file(const std::string& path, const std::string& start, off_t bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()) &&
                    ftruncate(fd, bytes) == 0;
    return close(fd) == 0 && ok;
}

// The address space this process holds now, in bytes.
inline size_t address_space_bytes() {
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// AddressSanitizer reserves terabytes of address space for its shadow
// memory, so a sanitized process cannot run under such a limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limits_work = false;
#else
constexpr bool address_space_limits_work = true;
#endif

// Runs `body` in a forked child whose address space is held to
// `limit_bytes` (none when address_space_limits_work is false); its exit
// status is what body returns.  The child's status as waitpid gives it, or
// -1 when it could not be started.
inline int run_limited_child(size_t limit_bytes, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (address_space_limits_work) {
            const rlimit limit{limit_bytes, limit_bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(98);
        }
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// What a status of run_limited_child means, for a test's message.
inline std::string child_outcome(int status) {
    if (status == -1) return "not started";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

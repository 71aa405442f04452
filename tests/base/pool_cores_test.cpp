// The kept threads count the cores the process may run on, not the
// machine's: under `taskset -c 0,1` a frame shares its work among two
// threads, not one per core of the machine.  Each case runs in a child
// process whose affinity is narrowed before the pool first starts (this
// program starts no pool of its own).
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/parallel_for.h"
#include "base/usable_cores.h"

namespace {

// The first `count` cores of the parent's mask.
bool first_cores(int count, cpu_set_t& out) {
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
    CPU_ZERO(&out);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < count; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &out);
            ++taken;
        }
    return taken == count;
}

// In a child held to `count` cores: 0 when usable_cores() is count and the
// pool keeps count - 1 threads besides the caller, else 1 or 2.
int child_status(int count) {
    cpu_set_t set;
    if (!first_cores(count, set)) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(3);
        if (usable_cores() != count) _exit(1);
        if (kept_thread_count() != static_cast<size_t>(count - 1)) _exit(2);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

TEST(PoolCores, PoolHeldToTheAffinityMask) {
    for (const int count : {1, 2, 3}) {
        if (usable_cores() < count) GTEST_SKIP() << "fewer than " << count << " cores here";
        EXPECT_EQ(child_status(count), 0) << count << " cores (1: usable_cores wrong, 2: pool size wrong)";
    }
}

TEST(PoolCores, UsableCoresIsTheMask) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usable_cores(), CPU_COUNT(&all));
}

}  // namespace

// The program's one pool of threads, started on first use and kept for the
// process: a frame shares out several short passes, and starting threads
// for each would cost about as much as the passes themselves.  No GL.
#pragma once

#include <cstddef>
#include <functional>

// Calls body(begin, end) on contiguous runs that together cover [0, count)
// once, each at least min_run items long, on the calling thread and the
// kept threads (no more threads in all than the cores the process may run
// on, base/usable_cores.h, at most sixteen).
// Each item's result must depend on that item alone; then the results are
// a plain loop's, whatever the number of threads.  Runs alone on the calling
// thread when the loop is short, when no thread could be started, or when
// the pool is busy (another thread's loop, or a loop started inside a run).
void parallel_for(size_t count, size_t min_run, const std::function<void(size_t begin, size_t end)>& body);

// The threads kept for the process besides the caller's; 0 when none could
// be started.  Starts them on the first call.
size_t kept_thread_count();

// For work bound to the thread it runs on (a GL context current there):
// calls item(k) for every k in [0, count), item k always on kept thread k,
// never on the calling thread, and returns when all are done.  False, with
// nothing run, when count is 0 or above kept_thread_count(), or the pool is
// busy as for parallel_for.
bool run_on_kept_threads(size_t count, const std::function<void(size_t k)>& item);

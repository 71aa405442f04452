// Sharing a loop over independent items among threads.  Each item's result
// must depend on that item alone; then the results are the same as a plain
// loop's, whatever the number of threads.  No GL.
#pragma once

#include <cstddef>
#include <functional>

// Calls run(begin, end) on contiguous runs that together cover [0, count)
// once, each at least min_run items long, on the calling thread and up to
// fifteen threads kept for the process (no more than the cores).  Runs alone
// on the calling thread when the loop is short, when no thread could be
// started, or when another loop is being shared at the time.
void parallel_runs(size_t count, size_t min_run, const std::function<void(size_t begin, size_t end)>& run);

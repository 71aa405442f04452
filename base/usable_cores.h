// How many cores this process may run on.  No GL.
#pragma once

// The cores of the process's affinity mask (what `taskset` or a job
// scheduler's cpuset leave it), which std::thread::hardware_concurrency
// does not see; at least 1.
int usable_cores();

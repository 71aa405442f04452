// The process's resident memory, as the kernel counts it.
#pragma once

// The resident set now (/proc/self/statm), in kB; 0 when it cannot be read.
long resident_kb();
// The largest resident set so far (VmHWM of /proc/self/status), in kB; 0
// when it cannot be read.
long peak_resident_kb();

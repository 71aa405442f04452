// Whether a job fits the memory of the machine it runs on.  A frame keeps
// some 64 bytes a pixel (two pbuffers, the reference pictures and the images
// made from them, the CPU painter's canvas, the read-back); a stroke some
// 1600 bytes (its anchor, projection, order, plan and two batches of four
// vertices); the program itself some 128 MiB.  Measured with
// brushlume-bench --large-jobs and at 8192 x 8192 (docs/performance.md).
// No GL.
#pragma once

#include <cstdint>
#include <string>

#include "render_tool/render_options.h"

// About how many bytes a run of `options` takes at its peak.
int64_t job_memory_bytes(const RenderOptions& options);

// The memory the system says it can give without swapping (MemAvailable of
// /proc/meminfo), within the process's address-space limit; -1 when unknown.
int64_t available_memory_bytes();

// Empty when the job fits `available` bytes (or available is -1), else the
// line that refuses it.
std::string check_job_memory(const RenderOptions& options, int64_t available);

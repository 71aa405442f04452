/*
 * Estimates a job's peak memory as a fixed part plus a share per pixel and per painterly stroke,
 * and sets it against what the system can give. An unknown amount is passed along as -1 and lets
 * the job through.
 */
#include "render_tool/job_memory.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t program_bytes = int64_t(128) << 20;
constexpr int64_t bytes_per_pixel = 64;
constexpr int64_t bytes_per_stroke = 1600;

std::string gigabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

// For example, 500 x 600 with 10000 strokes is 134217728 + 19200000 + 16000000 = 169417728 bytes,
// shown as 0.2 GB. The product is widened first, since 8192 x 8192 pixels at 64 bytes already pass
// 32 bits.
int64_t job_memory_bytes(const RenderOptions& options) {
    const int64_t pixels = int64_t(options.width) * options.height;
    const int64_t strokes = options.painterly ? options.style.strokes : 0;
    return program_bytes + bytes_per_pixel * pixels + bytes_per_stroke * strokes;
}

int64_t available_memory_bytes() {
    int64_t available = -1;
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        long long kb = 0;
        while (std::fgets(line, sizeof line, meminfo))
            if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) available = int64_t(kb) * 1024;
        std::fclose(meminfo);
    }
    struct rlimit limit;
    // The limit counts when it is the smaller figure, or when meminfo gave none.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        (available < 0 || int64_t(limit.rlim_cur) < available))
        available = int64_t(limit.rlim_cur);
    return available;
}

std::string check_job_memory(const RenderOptions& options, int64_t available) {
    const int64_t needed = job_memory_bytes(options);
    if (available < 0 || needed <= available) return std::string();
    return "frames of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
           (options.painterly ? " with " + std::to_string(options.style.strokes) + " strokes" : std::string()) +
           " need about " + gigabytes(needed) + " of memory, and " + gigabytes(available) + " is available";
}

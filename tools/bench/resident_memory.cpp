/*
 * Both readings open a /proc text file afresh on each call, so no state is kept between samples.
 */
#include "tools/bench/resident_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

long resident_kb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    // The second statm field counts pages: 500 pages of 4096 bytes give 500 * 4 = 2000 kB.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long peak_resident_kb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long peak = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) std::sscanf(line + 6, "%ld", &peak);
    std::fclose(status);
    return peak;
}

/*
 * Turns steady-clock readings into milliseconds and condenses a stage's samples into one printed
 * median.
 */
#include "tools/bench/stage_samples.h"

#include <algorithm>
#include <cstdio>

double elapsed_ms(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median_ms(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    if (samples.size() % 2 == 1) return samples[mid];
    // Sorted samples 1, 2, 4, 9 have mid 2, giving 0.5 * (2 + 4) = 3.
    return 0.5 * (samples[mid - 1] + samples[mid]);
}

void print_stage(const std::string& stage_name, const std::vector<double>& samples) {
    std::printf("%s %.3f\n", stage_name.c_str(), median_ms(samples));
    // Without the flush, piped output could stay buffered while later stages run.
    std::fflush(stdout);
}

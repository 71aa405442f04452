// Timing samples of the benchmark's stages and the lines it prints.
#pragma once

#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// Milliseconds from `from` to `to`.
double elapsed_ms(BenchClock::time_point from, BenchClock::time_point to);

// The median of `samples` (the mean of the two middle values for an even
// count); 0 for none.  Takes a copy, since it sorts.
double median_ms(std::vector<double> samples);

// Prints "stage_name median_ms" on standard output, three decimals.
void print_stage(const std::string& stage_name, const std::vector<double>& samples);

// Loops shared among the kept threads: every item exactly once, whatever the
// length, also when a run shares a loop of its own or two threads share at
// the same time (one of them then runs alone).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "painterly/parallel_runs.h"

namespace {

// Counts, per item, how often run() covered it.
struct Coverage {
    explicit Coverage(size_t n) : hits(new std::atomic<int>[n]), count(n) {
        for (size_t i = 0; i < n; ++i) hits[i] = 0;
    }
    void cover(size_t begin, size_t end) {
        ASSERT_LE(begin, end);
        ASSERT_LE(end, count);
        for (size_t i = begin; i < end; ++i) hits[i]++;
    }
    size_t wrong() const {
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) n += hits[i] != 1;
        return n;
    }
    std::unique_ptr<std::atomic<int>[]> hits;
    size_t count;
};

TEST(ParallelRuns, EveryItemOnceWhateverTheLength) {
    const struct {
        size_t count, min_run;
    } cases[] = {{0, 1}, {1, 1}, {7, 100}, {100, 1}, {101, 50}, {1000, 3}, {65537, 1024}, {300000, 16384}};
    for (const auto& c : cases) {
        Coverage coverage(c.count);
        std::atomic<int> calls{0};
        parallel_runs(c.count, c.min_run, [&](size_t begin, size_t end) {
            calls++;
            coverage.cover(begin, end);
        });
        EXPECT_EQ(coverage.wrong(), 0u) << c.count << " items";
        EXPECT_LE(static_cast<size_t>(calls.load()), std::max<size_t>(c.count / c.min_run, 1)) << c.count << " items";
    }
}

TEST(ParallelRuns, ARunMayShareALoopOfItsOwn) {
    Coverage outer(64), inner(64 * 1000);
    parallel_runs(64, 1, [&](size_t begin, size_t end) {
        outer.cover(begin, end);
        for (size_t k = begin; k < end; ++k)
            parallel_runs(1000, 10, [&](size_t b, size_t e) { inner.cover(k * 1000 + b, k * 1000 + e); });
    });
    EXPECT_EQ(outer.wrong(), 0u);
    EXPECT_EQ(inner.wrong(), 0u);
}

TEST(ParallelRuns, TwoThreadsSharingAtOnce) {
    for (int round = 0; round < 20; ++round) {
        Coverage ra(10000), rb(10000);
        std::thread other([&] { parallel_runs(10000, 100, [&](size_t s, size_t e) { rb.cover(s, e); }); });
        parallel_runs(10000, 100, [&](size_t s, size_t e) { ra.cover(s, e); });
        other.join();
        ASSERT_EQ(ra.wrong(), 0u) << "round " << round;
        ASSERT_EQ(rb.wrong(), 0u) << "round " << round;
    }
}

}  // namespace

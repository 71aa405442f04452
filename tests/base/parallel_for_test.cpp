// The kept threads: a loop's items each covered exactly once, whatever the
// length, also when a run shares a loop of its own or two threads share at
// the same time (one of them then runs alone); thread-bound items each on
// their own kept thread, never on the caller's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "base/parallel_for.h"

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

TEST(ParallelFor, EveryItemOnceWhateverTheLength) {
    const struct {
        size_t count, min_run;
    } cases[] = {{0, 1}, {1, 1}, {7, 100}, {100, 1}, {101, 50}, {1000, 3}, {65537, 1024}, {300000, 16384}};
    for (const auto& c : cases) {
        Coverage coverage(c.count);
        std::atomic<int> calls{0};
        parallel_for(c.count, c.min_run, [&](size_t begin, size_t end) {
            calls++;
            coverage.cover(begin, end);
        });
        EXPECT_EQ(coverage.wrong(), 0u) << c.count << " items";
        EXPECT_LE(static_cast<size_t>(calls.load()), std::max<size_t>(c.count / c.min_run, 1)) << c.count << " items";
    }
}

TEST(ParallelFor, ARunMayShareALoopOfItsOwn) {
    Coverage outer(64), inner(64 * 1000);
    parallel_for(64, 1, [&](size_t begin, size_t end) {
        outer.cover(begin, end);
        for (size_t k = begin; k < end; ++k)
            parallel_for(1000, 10, [&](size_t b, size_t e) { inner.cover(k * 1000 + b, k * 1000 + e); });
    });
    EXPECT_EQ(outer.wrong(), 0u);
    EXPECT_EQ(inner.wrong(), 0u);
}

TEST(ParallelFor, TwoThreadsSharingAtOnce) {
    for (int round = 0; round < 20; ++round) {
        Coverage ra(10000), rb(10000);
        std::thread other([&] { parallel_for(10000, 100, [&](size_t s, size_t e) { rb.cover(s, e); }); });
        parallel_for(10000, 100, [&](size_t s, size_t e) { ra.cover(s, e); });
        other.join();
        ASSERT_EQ(ra.wrong(), 0u) << "round " << round;
        ASSERT_EQ(rb.wrong(), 0u) << "round " << round;
    }
}

TEST(RunOnKeptThreads, ItemKAlwaysOnTheSameKeptThreadNeverTheCallers) {
    const size_t kept = kept_thread_count();
    if (kept == 0) GTEST_SKIP() << "no thread could be started";
    const size_t count = std::min<size_t>(kept, 6);
    std::vector<std::thread::id> first(count), again(count);
    ASSERT_TRUE(run_on_kept_threads(count, [&](size_t k) { first[k] = std::this_thread::get_id(); }));
    // A loop shared in between must not move the items to other threads.
    Coverage between(100000);
    parallel_for(100000, 10, [&](size_t b, size_t e) { between.cover(b, e); });
    ASSERT_TRUE(run_on_kept_threads(count, [&](size_t k) { again[k] = std::this_thread::get_id(); }));
    EXPECT_EQ(between.wrong(), 0u);
    EXPECT_EQ(first, again);
    const std::set<std::thread::id> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), count);
    EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0u);
}

TEST(RunOnKeptThreads, RefusedWithNothingRunWhenItCannotBeHonoured) {
    const size_t kept = kept_thread_count();
    std::atomic<int> calls{0};
    EXPECT_FALSE(run_on_kept_threads(0, [&](size_t) { calls++; }));
    EXPECT_FALSE(run_on_kept_threads(kept + 1, [&](size_t) { calls++; }));
    if (kept > 0) {
        // From inside an item the pool is busy; a loop shared there runs alone.
        bool inner_refused = false;
        Coverage inner(50000);
        ASSERT_TRUE(run_on_kept_threads(1, [&](size_t) {
            inner_refused = !run_on_kept_threads(1, [&](size_t) { calls++; });
            parallel_for(50000, 10, [&](size_t b, size_t e) { inner.cover(b, e); });
        }));
        EXPECT_TRUE(inner_refused);
        EXPECT_EQ(inner.wrong(), 0u);
    }
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace

/*
 * Holds sort_strokes_fast to the exact order of exchange_sort_strokes, ties included, with the
 * largest depth first. Both sorts rearrange a depth array and an order array in place, so each run
 * needs its own copies of the same input. Small worked cases go through both sorts, random depths
 * and large tie groups compare one with the other, and the last test checks the fast sort without
 * the reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "painterly/stroke_order.h"
#include "oracles/exchange_sort.h"
#include "tests/painterly/float_bits.h"

namespace {

using SortFn = void (*)(float*, int32_t*, int32_t);

// Takes depth by value because the sort rearranges it. The order starts as 0 .. n-1, so the result
// reads as indices into the depths passed in.
std::vector<int32_t> order_of(SortFn sort, std::vector<float> depth) {
    std::vector<int32_t> order(depth.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    sort(depth.data(), order.data(), static_cast<int32_t>(depth.size()));
    return order;
}

struct OrderCase {
    std::vector<float> depth;
    std::vector<int32_t> expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of OrderCase;
// failures then show the depths instead of raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << "depths";
    for (float d : c.depth) *os << " " << d;
}

// The parameter's first half: false for the exchange sort, true for the fast one.
class ExchangeOrder : public ::testing::TestWithParam<std::tuple<bool, OrderCase>> {};

TEST_P(ExchangeOrder, MatchesTheExchangeSortsTies) {
    const auto& [fast, c] = GetParam();
    EXPECT_EQ(order_of(fast ? sort_strokes_fast : exchange_sort_strokes, c.depth), c.expected);
}

// expected lists the starting indices, farthest first. For the first case a stable sort would give
// 2, 0, 1, so these cases also fix how ties fall.
const OrderCase order_cases[] = {
    // Equal depths pass each other when swapped with a third.
    {{1.0f, 1.0f, 2.0f}, {2, 1, 0}},
    {{0.5f, 0.9f, 0.7f}, {1, 2, 0}},
    {{}, {}},
    {{0.3f}, {0}},
    {{0.25f, 0.25f, 0.25f}, {0, 1, 2}},
    {{0.1f, 0.2f, 0.3f, 0.4f}, {3, 2, 1, 0}},
    {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}},
    // 0.0 and -0.0 are equal depths.
    {{0.0f, -0.0f, 1.0f}, {2, 1, 0}},
};

INSTANTIATE_TEST_SUITE_P(BothSorts, ExchangeOrder,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(order_cases)));

// Comparisons with NaN are false, so it is never swapped: it stays in slot 1 while 0.3, 0.2 and
// 0.1 are sorted into slots 0, 2 and 3.
TEST(ExchangeSort, NaNDepthKeepsItsPlace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> depth = {0.1f, nan, 0.3f, 0.2f};
    std::vector<int32_t> order = {0, 1, 2, 3};
    exchange_sort_strokes(depth.data(), order.data(), 4);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3, 0}));
}

// Depth arrays of the kinds a frame produces: few distinct values with many
// ties (0.0 and -0.0 among them), long runs of one value, ascending and
// descending runs, and now and then a NaN.
std::vector<float> random_depths(std::mt19937& random, int count, int pattern) {
    // The order matters: pattern 1 draws from the first two entries, the zeros, and pattern 5 from
    // the first four.
    const float palette[] = {0.0f, -0.0f, 0.5f, 0.25f, 0.9999f, 1.0f, 0.75f, 0.125f};
    std::vector<float> d(static_cast<size_t>(count));
    std::uniform_real_distribution<float> any(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        switch (pattern) {
            case 0: d[i] = palette[random() % 8]; break;
            case 1: d[i] = palette[random() % 2]; break;  // only zeros of either sign
            // The condition is (i == 0 || random() % 16): the first depth is 0.5, and each later
            // one repeats its neighbour 15 times in 16.
            case 2: d[i] = i == 0 || random() % 16 ? (i ? d[i - 1] : 0.5f) : palette[random() % 8]; break;
            // Integer division makes the runs: indices 0 to 6 give 0.0, 7 to 13 give 0.01.
            case 3: d[i] = static_cast<float>(i / 7) / 100.0f; break;            // ascending with runs
            case 4: d[i] = static_cast<float>((count - i) / 5) / 100.0f; break;  // descending with runs
            case 5: d[i] = random() % 3 ? palette[random() % 4] : any(random); break;
            default: d[i] = random() % 40 ? palette[random() % 8] : std::numeric_limits<float>::quiet_NaN();
        }
    }
    return d;
}

TEST(StrokeOrderSameness, FastSortGivesTheExchangeSortsOrderOnRandomDepths) {
    std::mt19937 random(5);
    const int counts[] = {0, 1, 2, 3, 5, 17, 64, 333, 1000};
    // Patterns 0 to 5 have their own case in random_depths; 6 falls to the default, the only one
    // that yields NaN.
    for (int pattern = 0; pattern < 7; ++pattern) {
        for (int count : counts) {
            for (int trial = 0; trial < 3; ++trial) {
                std::vector<float> reference_depth = random_depths(random, count, pattern);
                std::vector<float> fast_depth = reference_depth;
                std::vector<int32_t> reference_order(static_cast<size_t>(count)), fast_order;
                // The orders need not start as 0 .. n-1.
                for (int i = 0; i < count; ++i) reference_order[i] = 3 * i + 1;
                fast_order = reference_order;
                exchange_sort_strokes(reference_depth.data(), reference_order.data(), count);
                sort_strokes_fast(fast_depth.data(), fast_order.data(), count);
                ASSERT_EQ(fast_order, reference_order) << "pattern " << pattern << " count " << count;
                // Compares bits because == would take 0.0 for -0.0 and would fail on a NaN that
                // both sorts left in the same place.
                for (int i = 0; i < count; ++i) ASSERT_EQ(float_bits(fast_depth[i]), float_bits(reference_depth[i]));
            }
        }
    }
}

// One large tie group among a few larger depths, the case that needs the
// order-statistic part of the fast sort.
TEST(StrokeOrderSameness, LargeTieGroups) {
    std::mt19937 random(9);
    const int count = 4000;
    std::vector<float> depth(count);
    // About 3920 of the 4000 depths are 0.5, with some 40 larger and 40 smaller ones mixed in.
    for (float& d : depth) d = random() % 50 ? 0.5f : (random() % 2 ? 0.75f : 0.25f);
    std::vector<float> fast_depth = depth;
    std::vector<int32_t> order(count), fast_order;
    for (int i = 0; i < count; ++i) order[i] = i;
    fast_order = order;
    exchange_sort_strokes(depth.data(), order.data(), count);
    sort_strokes_fast(fast_depth.data(), fast_order.data(), count);
    EXPECT_EQ(fast_order, order);
}

TEST(StrokeOrder, FastSortIsAPermutationFromFarthestToNearest) {
    std::mt19937 random(2);
    // Pattern 5 has ties and zeros of both signs but no NaN, which the is_sorted check below could
    // not order.
    std::vector<float> depth = random_depths(random, 5000, 5);
    const std::vector<float> before = depth;
    std::vector<int32_t> order(depth.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    sort_strokes_fast(depth.data(), order.data(), static_cast<int32_t>(depth.size()));
    EXPECT_TRUE(std::is_sorted(depth.begin(), depth.end(), [](float a, float b) { return a > b; }));
    // Sorted, the indices must be 0 .. n-1, so none is lost or doubled.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int32_t>(i));
    // A permutation alone would not show that each index moved together with its depth, so look
    // each one up in the untouched copy.
    for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(float_bits(depth[i]), float_bits(before[order[i]]));
}

}  // namespace

// Stroke order.  The exchange sort moves equal depths past each other when it
// swaps them with a third, so a stable sort does not reproduce it.  What it
// leaves is characterised, and checked against it by brute force in the
// tests, as follows: the distinct depths come out from largest to smallest,
// and the entries of one depth v in the order of a queue fed by a walk over
// all entries in index order, where an entry of depth v joins the back of the
// queue and each entry of a larger depth turns a non-empty queue by one
// (front to back); smaller depths change nothing.
//
// The turns between two arrivals are counted with a Fenwick tree over the
// positions of the larger depths (depth groups taken largest first), so each
// arrival is one insertion just before the queue's front followed by a turn
// by (count mod size).  The insertion indices are found in one forward pass;
// the final places then follow by assigning, last arrival first, the k-th
// still-free slot, again with a Fenwick tree.
#include "painterly/stroke_order.h"

#include <cassert>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Counts of set positions, 0-based in the interface.
struct Fenwick {
    std::vector<int32_t> tree;  // 1-based
    explicit Fenwick(int32_t n) : tree(static_cast<size_t>(n) + 1, 0) {}
    void add(int32_t pos) {
        for (int32_t i = pos + 1; i < static_cast<int32_t>(tree.size()); i += i & -i) tree[i]++;
    }
    // Number of set positions below `end`.
    int32_t count_below(int32_t end) const {
        int32_t sum = 0;
        for (int32_t i = end; i > 0; i -= i & -i) sum += tree[i];
        return sum;
    }
};

// Slots 0 .. n-1, all free at first; take(k) occupies and returns the k-th
// free one (0-based).
struct FreeSlots {
    std::vector<int32_t> tree;  // 1-based free counts
    int32_t top_bit = 1;
    explicit FreeSlots(int32_t n) : tree(static_cast<size_t>(n) + 1) {
        for (int32_t i = 1; i <= n; ++i) tree[i] = i & -i;
        while (top_bit * 2 <= n) top_bit *= 2;
    }
    int32_t take(int32_t k) {
        int32_t pos = 0;
        const int32_t n = static_cast<int32_t>(tree.size()) - 1;
        for (int32_t step = top_bit; step > 0; step /= 2) {
            if (pos + step <= n && tree[pos + step] <= k) {
                pos += step;
                k -= tree[pos];
            }
        }
        for (int32_t i = pos + 1; i <= n; i += i & -i) tree[i]--;
        return pos;  // 1-based slot pos + 1
    }
};

// Positions 0 .. count-1 of non-NaN depths, in exchange-sort order.
void exchange_order(const float* depth, int32_t count, std::vector<int32_t>& out) {
    struct Entry {
        float depth;
        int32_t position;
    };
    std::vector<Entry> sorted(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) sorted[i] = {depth[i], i};
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.position < b.position);
    });
    std::vector<int32_t> by_depth(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) by_depth[i] = sorted[i].position;

    Fenwick larger(count);
    std::vector<int32_t> insert_at;
    std::vector<int32_t> lineup;
    out.clear();
    out.reserve(static_cast<size_t>(count));
    for (size_t start = 0; start < by_depth.size();) {
        size_t end = start + 1;
        while (end < by_depth.size() && depth[by_depth[end]] == depth[by_depth[start]]) ++end;
        const int32_t group = static_cast<int32_t>(end - start);
        const int32_t* pos = by_depth.data() + start;  // ascending positions

        if (group == 1) {
            out.push_back(pos[0]);
        } else {
            insert_at.resize(static_cast<size_t>(group));
            int32_t front = 0;
            for (int32_t t = 0; t < group; ++t) {
                insert_at[t] = front;
                const int32_t size = t + 1;
                if (size > 1) front += 1;  // the old front moved up behind the new arrival
                const int32_t next_end = t + 1 < group ? pos[t + 1] : count;
                const int32_t turns = larger.count_below(next_end) - larger.count_below(pos[t] + 1);
                front = static_cast<int32_t>((static_cast<int64_t>(front) + turns) % size);
            }
            FreeSlots slots(group);
            lineup.resize(static_cast<size_t>(group));
            for (int32_t t = group - 1; t >= 0; --t) lineup[slots.take(insert_at[t])] = pos[t];
            for (int32_t k = 0; k < group; ++k) out.push_back(lineup[(front + k) % group]);
        }
        for (size_t k = start; k < end; ++k) larger.add(by_depth[k]);
        start = end;
    }
}

}  // namespace

void sort_strokes_fast(float* depth, int32_t* order, int32_t count) {
    assert(count >= 0);
    if (count < 2) return;
    // NaN compares false both ways, so the exchange sort never moves one; the
    // others are sorted among themselves in the slots that remain.
    std::vector<int32_t> slots;
    std::vector<float> compact_depth;
    slots.reserve(static_cast<size_t>(count));
    compact_depth.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (std::isnan(depth[i])) continue;
        slots.push_back(i);
        compact_depth.push_back(depth[i]);
    }
    const int32_t n = static_cast<int32_t>(slots.size());
    std::vector<int32_t> sorted;
    exchange_order(compact_depth.data(), n, sorted);

    std::vector<int32_t> compact_order(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) compact_order[k] = order[slots[k]];
    for (int32_t k = 0; k < n; ++k) {
        depth[slots[k]] = compact_depth[sorted[k]];
        order[slots[k]] = compact_order[sorted[k]];
    }
}

// Seeding timed from the generator's initial state, so that every run, fast
// or by reference, places the same anchors and the two can be compared bit
// for bit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/mesh_model.h"
#include "oracles/face_scan.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/stage_samples.h"

namespace {

double seed_once(MeshModel& mesh, int count, bool reference) {
    // The state rand starts in when a program never seeds it.
    std::srand(1);
    const BenchClock::time_point start = BenchClock::now();
    if (reference)
        seed_strokes_by_scan(mesh, count);
    else
        mesh.seed_strokes(count);
    return elapsed_ms(start, BenchClock::now());
}

// Anchors compared by their bits: -0 against 0 or two NaNs count as they are.
size_t differing_anchors(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    if (a.size() != b.size()) return a.size() > b.size() ? a.size() : b.size();
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(Vector3)) != 0) ++differing;
    return differing;
}

}  // namespace

bool time_seeding(MeshModel& mesh, const BenchOptions& options) {
    std::vector<double> samples;
    for (int run = 0; run < options.runs; ++run) samples.push_back(seed_once(mesh, options.strokes, options.reference));
    print_stage("seed", samples);
    if (!options.check) return true;

    const std::vector<Vector3> chosen = mesh.anchors;
    const double other_ms = seed_once(mesh, options.strokes, !options.reference);
    const size_t differing = differing_anchors(chosen, mesh.anchors);
    std::printf("# check: %s seeding took %.3f ms once\n", options.reference ? "fast" : "reference", other_ms);
    if (differing == 0)
        std::printf("check_anchors identical %zu\n", chosen.size());
    else
        std::printf("check_anchors differ %zu of %zu\n", differing, chosen.size());
    std::fflush(stdout);
    seed_once(mesh, options.strokes, options.reference);
    return differing == 0;
}

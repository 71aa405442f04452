// brushlume-render's large jobs: 100000 strokes at 1920 x 1080 and 1000000
// at 500 x 600, painterly turntables of the sample model written to an AVI
// movie in a temporary folder, as the program runs them, with each painter.  Each job runs in
// a child process of its own, forked before the benchmark has a window or a
// thread, so that its peak memory is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render_tool/render_options.h"
#include "render_tool/turntable.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/resident_memory.h"
#include "tools/bench/stage_samples.h"

namespace {

struct LargeJob {
    int strokes;
    int width, height;
};

constexpr LargeJob large_jobs[] = {{100000, 1920, 1080}, {max_render_strokes, 500, 600}};

// One job in this process, painted by `painter`: the lines of its stage
// and memory; the status.
int run_job(const LargeJob& job, PainterOption painter, const BenchOptions& options, const std::string& folder) {
    RenderOptions o = default_render_options();
    o.painter = painter;
    o.model_path = options.model_path;
    o.brush_path = options.brush_path;
    o.painterly = true;
    o.style.orient = options.orient;
    o.style.strokes = job.strokes;
    o.width = job.width;
    o.height = job.height;
    o.frame_count = options.frames + 1;  // the first, with the seeding before it, untimed
    o.quiet = true;
    o.output_path = folder + "/large.avi";
    std::vector<double> elapsed;
    const BenchClock::time_point start = BenchClock::now();
    double first_frame_ms = 0.0;
    const TurntableProgress progress = [&](int, int, double seconds) {
        if (elapsed.empty()) first_frame_ms = elapsed_ms(start, BenchClock::now());
        elapsed.push_back(seconds);
    };
    const TurntableResult result = render_turntable(o, progress);
    if (result.status != exit_ok) {
        std::fprintf(stderr, "brushlume-bench: large job: %s\n", result.error.c_str());
        return 1;
    }
    std::vector<double> frames;
    for (size_t k = 1; k < elapsed.size(); ++k) frames.push_back(1000.0 * (elapsed[k] - elapsed[k - 1]));
    const std::string name = std::string("large_") + (painter == PainterOption::gl ? "gl_" : "cpu_") +
                             std::to_string(job.strokes) + "_strokes_" + std::to_string(job.width) + "x" +
                             std::to_string(job.height);
    print_stage(name + "_frame", frames);
    std::printf("%s_load_seed_first_frame %.3f\n", name.c_str(), first_frame_ms);
    std::printf("%s_rss_peak_kb %ld\n", name.c_str(), peak_resident_kb());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int run_large_jobs(const BenchOptions& options) {
    std::printf("# large jobs: %s, orientation %s, %d frames each after the first\n", options.model_path.c_str(),
                options.orient ? "on" : "off", options.frames);
    std::fflush(stdout);
    char folder[] = "/tmp/brushlume-bench-large-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "brushlume-bench: cannot make a temporary folder for the large jobs\n");
        return 1;
    }
    int status = 0;
    for (const LargeJob& job : large_jobs)
        for (const PainterOption painter : {PainterOption::cpu, PainterOption::gl}) {
            const pid_t child = fork();
            if (child == 0) _exit(run_job(job, painter, options, folder));
            int child_status = 1;
            if (child < 0 || waitpid(child, &child_status, 0) != child || !WIFEXITED(child_status) ||
                WEXITSTATUS(child_status) != 0)
                status = 1;
        }
    std::filesystem::remove_all(folder);
    return status;
}

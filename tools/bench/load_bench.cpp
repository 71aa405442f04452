// Loading through the product's own reader, timed from opening the file to
// the last bounds update (texture creation included).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/mesh_model.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/stage_samples.h"

namespace {

// Standard output sent to /dev/null and back, so that repeated loads do not
// repeat the loader's report lines.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        std::FILE* sink = std::fopen("/dev/null", "w");
        if (sink) {
            dup2(fileno(sink), STDOUT_FILENO);
            std::fclose(sink);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

void split_path(const std::string& path, std::string& directory, std::string& file_name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory = ".";
        file_name = path;
    } else {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        file_name = path.substr(slash + 1);
    }
}

}  // namespace

std::unique_ptr<MeshModel> time_load(const std::string& path, int runs, const std::string& stage_name) {
    std::string directory, file_name;
    split_path(path, directory, file_name);
    std::vector<double> samples;
    std::unique_ptr<MeshModel> mesh;
    for (int run = 0; run < runs; ++run) {
        mesh.reset();
        mesh = std::make_unique<MeshModel>();
        std::unique_ptr<QuietStdout> quiet;
        if (run > 0) quiet = std::make_unique<QuietStdout>();
        const BenchClock::time_point start = BenchClock::now();
        mesh->load_obj(directory.c_str(), file_name.c_str());
        samples.push_back(elapsed_ms(start, BenchClock::now()));
    }
    print_stage(stage_name, samples);
    return mesh;
}

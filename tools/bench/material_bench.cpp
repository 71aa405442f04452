// The material look-up: a model naming a material per face should load in
// about the time of a model of the same size that names none.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/mesh_model.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/material_models.h"

namespace {

// The flush comes before the stream is tested because text still held in the buffer has not failed
// yet. A file that would not open also gives false, since the stream stays in its failed state
// through the write.
bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int run_material_loads(const BenchOptions& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    // mkdtemp overwrites the six X's in place, so the template has to be a mutable string and
    // `folder` holds the real name afterwards.
    std::string folder = (fs::temp_directory_path(error) / "brushlume-bench-materials-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "brushlume-bench: cannot make a temporary folder for the material run\n");
        return 1;
    }
    const long names = options.material_names;
    const std::string names_obj = material_names_obj(names, "");
    const std::string library_obj = material_names_obj(names, "library.mtl");
    // The chain stops at the first file that cannot be written, and one message then covers all
    // four.
    const bool written = write_text(folder + "/names.obj", names_obj) &&
                         write_text(folder + "/library.obj", library_obj) &&
                         write_text(folder + "/library.mtl", material_names_mtl(names)) &&
                         write_text(folder + "/plain.obj", without_materials(names_obj));
    if (!written) {
        std::fprintf(stderr, "brushlume-bench: cannot write the material models in %s\n", folder.c_str());
        fs::remove_all(folder, error);
        return 1;
    }
    std::printf("# materials: %ld names, %zu bytes (%zu with the library line), %d runs\n", names, names_obj.size(),
                library_obj.size(), options.runs);
    // The returned model is dropped at once, so each of the three is freed before the next is
    // loaded and no two sets of loads overlap in memory.
    time_load(folder + "/names.obj", options.runs, "load_usemtl_names");
    time_load(folder + "/library.obj", options.runs, "load_usemtl_with_library");
    time_load(folder + "/plain.obj", options.runs, "load_without_materials");
    // The overload taking an error code does not throw on a filesystem error, so a folder that
    // cannot be removed does not change the status of a finished run.
    fs::remove_all(folder, error);
    return 0;
}

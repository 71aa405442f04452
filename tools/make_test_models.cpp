// Writes the exported-style test models (tools/exported_models.h) and the
// fine-detail balls (tools/detail_models.h) into the folder given as the
// only argument.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/detail_models.h"
#include "tools/exported_models.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_models FOLDER\n");
        return 2;
    }
    std::vector<GeneratedFile> files = exported_models();
    for (GeneratedFile& file : detail_models()) files.push_back(std::move(file));
    const std::string failed = write_generated_files(argv[1], files);
    if (!failed.empty()) {
        std::fprintf(stderr, "make_test_models: could not write %s into %s\n", failed.c_str(), argv[1]);
        return 1;
    }
    return 0;
}

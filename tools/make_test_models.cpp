// Writes the exported-style test models (tools/exported_models.h) and the
// fine-detail balls (tools/detail_models.h) into the folder given as the
// only argument.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/detail_models.h"
#include "tools/exported_models.h"
#include "tools/tga_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_models FOLDER\n");
        return 2;
    }
    std::vector<GeneratedFile> files = exported_models();
    for (GeneratedFile& file : detail_models()) files.push_back(std::move(file));
    for (const GeneratedFile& file : files) {
        if (!write_file(std::string(argv[1]) + "/" + file.name, file.bytes)) {
            std::fprintf(stderr, "make_test_models: could not write %s into %s\n", file.name.c_str(), argv[1]);
            return 1;
        }
    }
    return 0;
}

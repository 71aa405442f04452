// Writes the hostile image table (tests/model/crafted_images.h) into the
// folder given as the only argument, for the end-to-end tests: each case as
// a file named after it with its file name's extension ("tga_cut.tga"; the
// case without one as its name alone), and "cases.txt", a line per case:
// its file, then "loads" or "refused".
#include <cstdio>
#include <string>

#include "tests/model/crafted_images.h"
#include "tools/tga_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_crafted_images FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string cases;
    for (const CraftedImage& c : hostile_image_files()) {
        const std::string file_name = c.file_name;
        const size_t dot = file_name.rfind('.');
        const std::string name = c.name + (dot == std::string::npos ? std::string() : file_name.substr(dot));
        if (!write_file(folder + "/" + name, c.bytes())) {
            std::fprintf(stderr, "make_crafted_images: could not write %s into %s\n", name.c_str(), argv[1]);
            return 1;
        }
        cases += name + (c.loads ? " loads\n" : " refused\n");
    }
    if (!write_file(folder + "/cases.txt", cases)) {
        std::fprintf(stderr, "make_crafted_images: could not write cases.txt into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// tinyobjloader on the same file, as the yardstick for our reader.  It gets
// its least work: no triangulation (our reader keeps quads too) and no
// default vertex colours.  Its MTL is parsed, its texture is not loaded.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/bench/bench_runs.h"
#include "tools/bench/stage_samples.h"

#ifndef BRUSHLUME_NO_TINYOBJ
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

bool time_tinyobj_load(const std::string& path, int runs) {
    const size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::vector<double> samples;
    size_t vertices = 0, faces = 0;
    for (int run = 0; run < runs; ++run) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        const BenchClock::time_point start = BenchClock::now();
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(),
                                         directory.c_str(), false, false);
        samples.push_back(elapsed_ms(start, BenchClock::now()));
        if (!ok) {
            std::fprintf(stderr, "brushlume-bench: tinyobjloader could not read %s: %s\n", path.c_str(),
                         err.c_str());
            return false;
        }
        vertices = attrib.vertices.size() / 3;
        faces = 0;
        for (const tinyobj::shape_t& shape : shapes) faces += shape.mesh.num_face_vertices.size();
    }
    std::printf("# tinyobj: %zu vertices, %zu faces\n", vertices, faces);
    print_stage("tinyobj_load", samples);
    return true;
}

#else

bool time_tinyobj_load(const std::string&, int) {
    std::fprintf(stderr, "brushlume-bench: built without tinyobjloader (install libtinyobjloader-dev)\n");
    return false;
}

#endif

// libFuzzer harness of the OBJ/MTL reader's in-memory entry point.  The
// input is the OBJ file; what follows a line "@mtl" is served as every
// material library that the OBJ names and the lookup finds (which paths
// exist is decided by a hash of the path, so that the fallbacks are taken
// too).  After each read the record must hold its invariants and name only
// a texture that the lookup found; the bytes also go to the image check.
// Links neither GL nor the image library.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/coordinate_bounds.h"
#include "model/image_check.h"
#include "model/obj_reader.h"
#include "tests/model/record_check.h"

namespace {

uint32_t path_hash(const std::string& path) {
    uint32_t h = 2166136261u;
    for (char c : path) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    static const std::string marker = "\n@mtl\n";
    const size_t cut = input.find(marker);
    const std::string obj = input.substr(0, cut);
    const bool has_mtl = cut != std::string::npos;
    const std::string mtl = has_mtl ? input.substr(cut + marker.size()) : std::string();

    ObjFiles files;
    files.read_file = [&](const std::string& path, std::string& bytes) {
        if (!has_mtl || path_hash(path) % 4 == 0) return FileRead::unreadable;
        if (path_hash(path) % 7 == 0) return FileRead::too_large;
        bytes = mtl;
        return FileRead::read;
    };
    const auto exists = [](const std::string& path) { return path_hash(path) % 3 != 0; };
    files.file_exists = exists;

    // An exact-size copy, so that reading one byte past the OBJ is caught.
    char* exact = static_cast<char*>(std::malloc(obj.size() ? obj.size() : 1));
    if (!obj.empty()) std::memcpy(exact, obj.data(), obj.size());
    const ObjMesh m = read_obj(exact, obj.size(), ".", "dir/m.obj", files);
    std::free(exact);
    if (!record_fault(m).empty()) std::abort();
    if (!m.texture_path.empty() && !exists(m.texture_path)) std::abort();
    for (const ObjMaterial& material : m.materials) {
        if (!material.texture_path.empty() && !exists(material.texture_path)) std::abort();
        for (float c : material.color)
            if (!(c >= 0.0f && c <= 1.0f)) std::abort();
    }
    if (m.report.empty() || m.report[0].rfind("Found vertices: ", 0) != 0) std::abort();
    // One console line each.
    for (const std::string& line : m.report)
        if (line.find('\n') != std::string::npos) std::abort();
    float min_coord = 0.0f, max_coord = 0.0f;
    fold_coordinate_bounds(m.vertices.data(), m.vertices.size(), min_coord, max_coord);
    if (!std::isfinite(max_coord - min_coord)) std::abort();

    for (const char* name : {"t.tga", "t.png", "t.jpg", "t.bmp", "t.dds", "t.sgi", "t.ppm", "t.pcx"})
        image_file_acceptable(name, mtl.data(), mtl.size(), 16384);
    return 0;
}

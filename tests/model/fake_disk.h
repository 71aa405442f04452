// An in-memory stand-in for the reader's outside world (named files), and
// the few helpers every reader test uses.  No GL.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/coordinate_bounds.h"
#include "model/obj_reader.h"

// "a/./b" and "./a" name the same file as "a/b" and "a", as on a real disk.
inline std::string normal_path(const std::string& path) {
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part != ".") out += (out.empty() ? "" : "/") + part;
        start = slash + 1;
    }
    return out;
}

struct FakeDisk {
    std::map<std::string, std::string> files;  // path -> bytes
    std::vector<std::string> too_large;       // paths of files too large to read

    ObjFiles api() {
        ObjFiles f;
        f.read_file = [this](const std::string& path, std::string& bytes) {
            for (const std::string& big : too_large)
                if (normal_path(big) == normal_path(path)) return FileRead::too_large;
            for (const auto& entry : files) {
                if (normal_path(entry.first) == normal_path(path)) {
                    bytes = entry.second;
                    return FileRead::read;
                }
            }
            return FileRead::unreadable;
        };
        f.file_exists = [this](const std::string& path) {
            for (const auto& entry : files)
                if (normal_path(entry.first) == normal_path(path)) return true;
            return false;
        };
        return f;
    }
};

// The report as the console shows it: every line with its line feed.
inline std::string console_of(const ObjMesh& mesh) {
    std::string text;
    for (const std::string& line : mesh.report) text += line + "\n";
    return text;
}

// A mesh read from memory through its own FakeDisk, and its report.
struct Read {
    ObjMesh mesh;
    FakeDisk disk;
    std::string console;
};

inline void read_into(Read& r, const std::string& obj, const std::string& directory = ".",
                      const std::string& file_name = "m.obj") {
    r.mesh = read_obj(obj.data(), obj.size(), directory, file_name, r.disk.api());
    r.console = console_of(r.mesh);
}

// The bounds load_obj gives a mesh: from 0, folded over every vertex.
struct MeshBounds {
    float min_coord = 0.0f;
    float max_coord = 0.0f;
    float extent() const { return max_coord - min_coord; }
};
inline MeshBounds bounds_of(const ObjMesh& mesh) {
    MeshBounds b;
    fold_coordinate_bounds(mesh.vertices.data(), mesh.vertices.size(), b.min_coord, b.max_coord);
    return b;
}

// The three report lines of a file of `bytes` bytes.
inline std::string report(int v, int vt, int vn, int faces, size_t bytes) {
    return "Found vertices: " + std::to_string(v) + " " + std::to_string(vt) + " " + std::to_string(vn) +
           "\nFound faces: " + std::to_string(faces) + "\nFile length: " + std::to_string(bytes) + "\n";
}

// An in-memory stand-in for the reader's outside world: named files, a
// texture loader that records what it was asked for, the console as text;
// and the few helpers every reader test uses.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/mesh_model.h"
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
    std::vector<std::string> textures_loaded;  // paths handed to load_texture, in order
    std::string console;                       // every printed line
    unsigned texture_name = 7;                 // what load_texture returns

    ObjFiles api() {
        ObjFiles f;
        f.read_file = [this](const std::string& path, std::string& bytes) {
            for (const auto& entry : files) {
                if (normal_path(entry.first) == normal_path(path)) {
                    bytes = entry.second;
                    return true;
                }
            }
            return false;
        };
        f.file_exists = [this](const std::string& path) {
            for (const auto& entry : files)
                if (normal_path(entry.first) == normal_path(path)) return true;
            return false;
        };
        f.load_texture = [this](const std::string& path) {
            textures_loaded.push_back(path);
            return texture_name;
        };
        f.print = [this](const std::string& line) { console += line; };
        return f;
    }
};

// A record read from memory through its own FakeDisk.  The texture, if any,
// is a fake name, which must not reach glDeleteTextures.
struct Read {
    MeshModel model;
    FakeDisk disk;
    ~Read() { model.texture = 0; }
};

inline void read_into(Read& r, const std::string& obj, const std::string& directory = ".",
                      const std::string& file_name = "m.obj") {
    read_obj(r.model, obj.data(), obj.size(), directory, file_name, r.disk.api());
}

// Reads obj into m with no files around it, the console dropped.
inline void read_into(MeshModel& m, const std::string& obj) {
    FakeDisk disk;
    read_obj(m, obj.data(), obj.size(), ".", "m.obj", disk.api());
}

// The three report lines of a file of `bytes` bytes.
inline std::string report(int v, int vt, int vn, int faces, size_t bytes) {
    return "Found vertices: " + std::to_string(v) + " " + std::to_string(vt) + " " + std::to_string(vn) +
           "\nFound faces: " + std::to_string(faces) + "\nFile length: " + std::to_string(bytes) + "\n";
}

// The Wavefront OBJ/MTL reader, working on bytes in memory.  It touches
// neither the disk nor GL: the few things it needs from outside (the MTL
// file, whether a texture file exists, creating the texture, the console)
// come through ObjFiles, so tests and the fuzzer drive it with fakes.
//
// Subset read: "v", "vt", "vn", "f" (corners "v", "v/vt", "v//vn",
// "v/vt/vn", negative indices relative to the items read so far, polygons of
// any size as a fan), "mtllib"; of the MTL only the first "map_Kd" with an
// optional "-o u [v [w]]".  Every index stored in the record names an
// existing item; faces that cannot satisfy this are dropped and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class MeshModel;

struct ObjFiles {
    // Reads the whole regular file at path into bytes; false when it cannot.
    std::function<bool(const std::string& path, std::string& bytes)> read_file;
    // True when path names a regular file that can be opened for reading.
    std::function<bool(const std::string& path)> file_exists;
    // Creates the texture from the image at path; its GL name, or 0.
    std::function<unsigned(const std::string& path)> load_texture;
    // Receives each console line, its line feed included.
    std::function<void(const std::string& line)> print;
};

// Fills every mesh, texture and bounds field of model from the OBJ bytes
// (size bytes at data, need not end in a zero), as read from
// "<directory>/<file_name>"; the MTL and texture are looked up through files.
// Prints "Found vertices: %i %i %i", "Found faces: %i", "File length: %i",
// then any "Could not open material library %s" and "Skipped ..." lines.
void read_obj(MeshModel& model, const char* data, size_t size, const std::string& directory,
              const std::string& file_name, const ObjFiles& files);

// What the first "map_Kd" line of an MTL file says.
struct MtlTextureMap {
    bool found = false;        // a "map_Kd" line exists
    bool has_offset = false;   // it carries "-o"
    float offset_u = 0.0f;     // "-o" first value
    float offset_v = 0.0f;     // "-o" second value (0 when absent)
    std::string file_name;     // the texture name, one trailing carriage return removed
};
MtlTextureMap parse_mtl(const char* data, size_t size);

// Item counts of the counting pass, wide enough that no file can wrap them.
struct ObjCounts {
    int64_t file_bytes = 0;
    int64_t vertices = 0;          // "v" lines
    int64_t tex_coords = 0;        // "vt" lines
    int64_t normals = 0;           // "vn" lines
    int64_t faces = 0;             // faces produced (a polygon of n >= 5 corners gives n - 2)
    int64_t face_lines = 0;        // "f" lines: the number the "Found faces" line reports
    int64_t face_lines_short = 0;  // "f" lines of fewer than three corners
    bool needs_default_tex = false;     // some corner has no texture index
    int64_t faces_needing_normal = 0;   // faces with a corner that has no normal index
};
ObjCounts count_obj(const char* data, size_t size);
// True when every array the record needs for these counts, and every
// 4 * face slot, can be indexed with the record's signed 32-bit counts.
bool obj_counts_fit(const ObjCounts& counts);

// The float that (float)atof gives for the text at begin, read up to the
// first blank (space, tab, CR, VT, FF) or end, whichever comes first; faster
// than atof on plain decimals, identical on all input.
float parse_real(const char* begin, const char* end);

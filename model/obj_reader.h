// The Wavefront OBJ/MTL reader, working on bytes in memory.  It touches
// neither the disk nor GL nor the console: the MTL file and whether a texture
// file exists come through ObjFiles, so tests and the fuzzer drive it with
// fakes; what it read comes back as an ObjMesh, which MeshModel::load_obj
// moves into the model, creating the texture and the bounds.
//
// Subset read: "v", "vt", "vn", "f" (corners "v", "v/vt", "v//vn",
// "v/vt/vn", negative indices relative to the items read so far, polygons of
// any size as triangles -- the fan from corner 0 when convex, ear clipping
// when concave, model/polygon_triangulation.h), "mtllib", "usemtl".  Of
// the MTL: its first "map_Kd" with an optional "-o u [v [w]]", for faces
// without a material of their own, and every "newmtl" with its "Kd" and
// first "map_Kd".  Every index stored in the record names an existing item;
// faces that cannot satisfy this are dropped and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "math/vector3.h"

// How a file the reader asked for came back.
enum class FileRead { read, unreadable, too_large };

struct ObjFiles {
    // Reads the whole regular file at path into bytes: `read`; `unreadable`
    // when it is missing, not a regular file or cannot be read; `too_large`
    // when it is larger than a material library may be (model/disk_files.h)
    // or does not fit in memory.
    std::function<FileRead(const std::string& path, std::string& bytes)> read_file;
    // True when path names a regular file that can be opened for reading.
    std::function<bool(const std::string& path)> file_exists;
};

// A material of the libraries a model names ("newmtl"), as far as drawing
// takes it: its diffuse texture, else its diffuse colour.
struct ObjMaterial {
    std::string name;             // "newmtl name"
    bool has_color = false;       // a usable "Kd" statement
    float color[3] = {1, 1, 1};   // "Kd r g b", each held to 0..1
    std::string texture_path;     // its first "map_Kd" image as found on disk; empty: none, or not found
    float tex_offset_u = 0.0f;    // that statement's "-o u v"; 0 without
    float tex_offset_v = 0.0f;
};

// What read_obj makes of an OBJ file, in MeshModel's own layout: each array
// holds exactly its count of items (the index arrays and is_triangle 4 and
// 1 per face), and every stored index of a face's corners names an existing
// item.
struct ObjMesh {
    std::vector<Vector3> vertices;      // "v", file order
    std::vector<TexCoord2> tex_coords;  // "vt", file order, then (0, 0) if a corner lacks one
    std::vector<Vector3> normals;       // "vn", file order, then one per face that lacks one
    // 4 slots per face: slot 4*f + k holds the 0-based index of corner k.
    std::vector<int32_t> vertex_indices;
    std::vector<int32_t> tex_coord_indices;
    std::vector<int32_t> normal_indices;
    std::vector<uint8_t> is_triangle;   // 1: corners 0..2, 0: the quad 0..3
    int32_t vertex_count = 0;
    int32_t tex_coord_count = 0;
    int32_t normal_count = 0;
    int32_t face_count = 0;
    float tex_offset_u = 0.0f;  // "map_Kd -o u v" of the last library that has one; 0 otherwise
    float tex_offset_v = 0.0f;
    // The texture image the last material library names (its first
    // "map_Kd", whatever material holds it), as found on disk; empty when
    // there is none.  Faces without a material of their own take it.
    std::string texture_path;
    // Every material of every library read, in the order read.
    std::vector<ObjMaterial> materials;
    // Empty when the file has no "usemtl" line; otherwise face_count
    // entries: the index into materials of the material that the last
    // "usemtl" before the face names, or -1 when there is none before it or
    // no library defines the name (a name defined twice takes the last).
    std::vector<int32_t> face_materials;
    // The console report, one line each, without line feeds: "Found
    // vertices: %i %i %i", "Found faces: %i", "File length: %i", then any
    // "Could not open material library %s", "Material library %s is too
    // large to load." and "Skipped ..." lines, and "Model %s has no faces."
    // when none is left.  A model too large for the record's counts, or for
    // the memory left, ends its report with "Model %s is too large to load."
    // (then the only line when the counts were too large), and the record is
    // empty.
    std::vector<std::string> report;
};

// Reads the OBJ bytes (size bytes at data, need not end in a zero), as read
// from "<directory>/<file_name>"; the MTL and texture are looked up through
// files.  Never throws: running out of memory makes the model too large.
ObjMesh read_obj(const char* data, size_t size, const std::string& directory, const std::string& file_name,
                 const ObjFiles& files);

// The mesh of "<directory>/<file_name>" when the file is too large to be
// read at all: empty, its report the one line "Model %s is too large to
// load.".
ObjMesh too_large_obj(const std::string& directory, const std::string& file_name);

// What the first "map_Kd" line of an MTL file says.
struct MtlTextureMap {
    bool found = false;        // a "map_Kd" line exists
    bool has_offset = false;   // it carries "-o"
    float offset_u = 0.0f;     // "-o" first value
    float offset_v = 0.0f;     // "-o" second value (0 when absent)
    std::string file_name;     // the texture name, one trailing carriage return removed
};
MtlTextureMap parse_mtl(const char* data, size_t size);

// The materials of an MTL file: each "newmtl" with the statements that
// follow it up to the next (statements before the first belong to none).
struct MtlMaterial {
    std::string name;
    bool has_color = false;      // a "Kd" of one or three finite numbers
    float color[3] = {1, 1, 1};  // held to 0..1
    MtlTextureMap map;           // its first "map_Kd", read as parse_mtl reads one
};
std::vector<MtlMaterial> parse_mtl_materials(const char* data, size_t size);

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
    int64_t material_uses = 0;          // "usemtl" lines
};
ObjCounts count_obj(const char* data, size_t size);
// True when every array the record needs for these counts, and every
// 4 * face slot, can be indexed with the record's signed 32-bit counts.
bool obj_counts_fit(const ObjCounts& counts);

// The float that (float)atof gives for the text at begin, read up to the
// first blank (space, tab, CR, VT, FF) or end, whichever comes first; faster
// than atof on plain decimals, identical on all input.
float parse_real(const char* begin, const char* end);

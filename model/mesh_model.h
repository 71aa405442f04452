// MeshModel: the one record of a loaded model -- its mesh as read from a
// Wavefront OBJ file, the diffuse texture its MTL names, the bounds of its
// coordinates, the painterly stroke anchors placed on it and the movie writer
// of a running recording.
//
// Its operations live with the subsystem that owns them: reading in
// model/obj_reader.cpp (into an ObjMesh, which load_obj moves in here),
// bounds in model/mesh_model.cpp, drawing in model/mesh_draw.cpp, seeding in
// painterly_gl/model_seeding.cpp, recording in recording/recording.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/vector3.h"
#include "model/coordinate_bounds.h"
#include "model/disk_files.h"
#include "model/mesh_arrays.h"

class MovieWriter;
struct ObjMaterial;
struct ObjMesh;

// A material of the model's libraries as drawing takes it.
struct MeshMaterial {
    unsigned texture = 0;       // GL name: its "map_Kd" image, else a 1 x 1 texture of its "Kd" colour; 0: white
    float tex_offset_u = 0.0f;  // its "map_Kd -o u v", used as tex_offset_u and tex_offset_v are
    float tex_offset_v = 0.0f;
};

class MeshModel {
public:
    unsigned texture = 0;        // diffuse texture (GL name), 0 = none
    bool textured = false;       // draw applies the texture only when set
    float tex_offset_u = 0.0f;   // "map_Kd -o u v": added to every u when drawing
    float tex_offset_v = 0.0f;   // every v is subtracted from it when drawing

    std::vector<Vector3> vertices;      // vertex_count positions, file order
    // Empty, or vertex_count colours ("v x y z r g b", red, green, blue in
    // 0..1): drawn on the faces that have no texture, when textured is set.
    std::vector<Vector3> vertex_colors;
    std::vector<TexCoord2> tex_coords;  // tex_coord_count entries
    std::vector<Vector3> normals;       // normal_count entries
    // 4 slots per face: slot 4*f + k holds the 0-based index of corner k.
    // Every stored index names an existing item (the reader drops faces that
    // do not), so drawing and seeding may use them unchecked.
    std::vector<int32_t> vertex_indices;
    std::vector<int32_t> tex_coord_indices;
    std::vector<int32_t> normal_indices;
    std::vector<uint8_t> is_triangle;   // face_count flags: 1 = corners 0..2, 0 = quad 0..3
    // The materials of the model's libraries, in the order read, and, unless
    // empty, face_count entries naming each face's (an index into
    // materials; -1: the face takes texture, tex_offset_u and tex_offset_v
    // above, as every face does when the list is empty).
    std::vector<MeshMaterial> materials;
    std::vector<int32_t> face_materials;

    int32_t vertex_count = 0;
    int32_t tex_coord_count = 0;
    int32_t normal_count = 0;
    int32_t face_count = 0;

    float min_coord = 0.0f;  // smallest of 0 and every vertex coordinate
    float max_coord = 0.0f;  // largest of 0 and every vertex coordinate
    // The per-axis box of the coordinates, its centre (which the frame
    // loop turns the model about) and the radius that the clipping
    // distances keep inside the view.
    ModelBox box;
    // Every edge shared by two faces (model/surface_closure.h): one side
    // lit.  Otherwise both sides are lit while it is drawn, the front of a
    // face told by its winding: counter-clockwise, or clockwise when most of
    // the faces turn that way about their normals.  Set with the mesh
    // (set_mesh); closed for a record without faces.
    bool closed = true;
    bool wound_clockwise = false;

    std::vector<float> face_weights;  // face_count seeding weights; empty before seeding
    std::vector<Vector3> anchors;     // anchor_count stroke anchors, model coordinates
    int32_t anchor_count = 0;
    // A painting style's anchors, layer by layer from the coarsest, placed
    // from the style's seed (painterly_gl/model_seeding.cpp), and the mesh
    // generation and seeding values they were placed for; both empty until a
    // style asks for them.
    std::vector<std::vector<Vector3>> layer_anchors;
    std::vector<std::vector<Vector3>> layer_normals;  // each anchor's triangle's unit normal
    std::vector<uint64_t> layer_anchor_key;

    // The vertices, normals and anchors stand turned from the file's Z up
    // to Y up (model/up_axis.h); false as read.
    bool z_up = false;

    std::unique_ptr<MovieWriter> movie;  // writer of the running recording, or null
    bool is_recording = false;

    // Raised by every load (set_mesh) to a number no other load in the
    // process had: what was derived from one loaded mesh and its texture
    // (a copy in another GL context) is known by it.  0: never loaded.
    uint64_t generation = 0;

    // The mesh flattened for drawing: built by the first draw, and again
    // whenever the mesh arrays above were replaced or resized.  (A large
    // mesh drawn in parts is flattened part by part and never here.)
    MeshArrays draw_arrays;

    MeshModel();
    // Finishes a running movie (its writer is destroyed) and deletes the
    // textures.
    ~MeshModel();
    MeshModel(const MeshModel&) = delete;
    MeshModel& operator=(const MeshModel&) = delete;

    // Reads "<directory>/<file_name>" and its material libraries (read_obj),
    // prints the report lines, moves the mesh in (set_mesh) and creates the
    // textures: the one of faces without a material, and each material's
    // (each image file loaded once); ends the process with status 10 when
    // the OBJ file cannot be opened.  Needs a current GL context for the
    // textures.
    void load_obj(const char* directory, const char* file_name);
    // load_obj for a caller that reports for itself: the report lines (no
    // line feeds) go to `report`, and an OBJ file that cannot be opened
    // returns false, with the record unchanged, instead of ending the process.
    bool read_obj_file(const char* directory, const char* file_name, std::vector<std::string>& report);
    // read_obj_file in two steps, for a caller that lets the record it
    // replaces go between them: the file's bytes, read within
    // max_model_file_bytes (FileRead::unreadable when it cannot be opened;
    // too_large with bytes empty), then the record made from them (empty,
    // with the report's line, for too_large), which frees them before the
    // textures are made.
    static FileRead read_obj_bytes(const char* directory, const char* file_name, std::string& bytes);
    void load_obj_bytes(FileRead got, std::string&& bytes, const char* directory, const char* file_name,
                        std::vector<std::string>& report);
    // Moves a read mesh's arrays, counts, offsets and face materials in
    // (each material with its offsets, texture 0), computes the bounds from
    // 0 and whether the surface is closed, and raises generation; texture and
    // textured stay as they are.
    void set_mesh(ObjMesh&& mesh);
    // The textures of faces without a material (from texture_path, the
    // image ObjMesh::texture_path names) and of each material (`read`, in
    // the order of materials), created in the current GL context.
    void create_material_textures(const std::string& texture_path, const std::vector<ObjMaterial>& read);
    // Folds every finite vertex coordinate into min_coord and max_coord
    // (which start where they are: load_obj sets both to 0 first), and
    // makes box anew from the vertices.
    void compute_bounds();
    // The model's size, in model units: the largest side of its box
    // (box.largest_side), which sets the range of "Translate (Z)" and the
    // strokes' size wherever the model lies.  For a box that holds the
    // origin with its lowest and highest coordinate on one axis (the sample
    // ball, any box centred at the origin) it equals max_coord - min_coord.
    float extent() const;
    void set_textured(bool flag);
    // Sends the mesh to GL with the caller's transform, lighting and colour.
    void draw();

    // Stroke seeding (painterly_gl/model_seeding.cpp, on the rules of
    // painterly/stroke_seeding.h).
    void seed_strokes(int count);
    static float triangle_weight(Vector3 p0, Vector3 p1, Vector3 p2);

    // Recording (recording/recording.cpp).
    bool toggle_recording();
    void capture_frame();
};

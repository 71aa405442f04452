// MeshModel's life: creation, the OBJ load from disk, bounds, and the end
// of a record, which finishes its movie and gives its GL objects back.
#include "model/mesh_model.h"

#include <GL/gl.h>

#include <atomic>
#include <string>
#include <utility>

#include "base/report.h"
#include "model/coordinate_bounds.h"
#include "model/disk_files.h"
#include "model/image_texture.h"
#include "model/obj_reader.h"
#include "movie/movie_writer.h"

MeshModel::MeshModel() = default;

MeshModel::~MeshModel() {
    movie.reset();
    if (texture != 0) glDeleteTextures(1, &texture);
}

void MeshModel::load_obj(const char* directory, const char* file_name) {
    texture = 0;
    ObjMesh mesh;
    {
        const std::string path = std::string(directory) + "/" + file_name;
        std::string bytes;
        if (!read_whole_file(path, bytes)) report_fatal(10, "File %s could not be opened!", path.c_str());
        mesh = read_obj(bytes.data(), bytes.size(), directory, file_name, disk_files());
    }
    for (const std::string& line : mesh.report) report_line("%s", line.c_str());
    const std::string texture_path = std::move(mesh.texture_path);
    set_mesh(std::move(mesh));
    if (!texture_path.empty()) texture = load_image_texture(texture_path);
}

void MeshModel::set_mesh(ObjMesh&& mesh) {
    vertices = std::move(mesh.vertices);
    tex_coords = std::move(mesh.tex_coords);
    normals = std::move(mesh.normals);
    vertex_indices = std::move(mesh.vertex_indices);
    tex_coord_indices = std::move(mesh.tex_coord_indices);
    normal_indices = std::move(mesh.normal_indices);
    is_triangle = std::move(mesh.is_triangle);
    vertex_count = mesh.vertex_count;
    tex_coord_count = mesh.tex_coord_count;
    normal_count = mesh.normal_count;
    face_count = mesh.face_count;
    tex_offset_u = mesh.tex_offset_u;
    tex_offset_v = mesh.tex_offset_v;
    min_coord = max_coord = 0.0f;
    compute_bounds();
    static std::atomic<uint64_t> loads{0};
    generation = ++loads;
}

void MeshModel::compute_bounds() {
    fold_coordinate_bounds(vertices.data(), static_cast<size_t>(vertex_count), min_coord, max_coord);
}

float MeshModel::extent() const { return max_coord - min_coord; }

void MeshModel::set_textured(bool flag) { textured = flag; }

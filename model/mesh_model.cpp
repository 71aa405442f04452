// MeshModel's life: creation, the OBJ load from disk, bounds, and the end
// of a record, which finishes its movie and gives its GL objects back.
#include "model/mesh_model.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/disk_files.h"
#include "model/obj_reader.h"
#include "movie/movie_writer.h"

void (*before_fatal_exit)() = nullptr;

MeshModel::MeshModel() = default;

MeshModel::~MeshModel() {
    movie.reset();
    if (texture != 0) glDeleteTextures(1, &texture);
}

void MeshModel::load_obj(const char* directory, const char* file_name) {
    {
        const std::string path = std::string(directory) + "/" + file_name;
        std::string bytes;
        if (!read_whole_file(path, bytes)) {
            std::fprintf(stderr, "File %s could not be opened!\n", path.c_str());
            if (before_fatal_exit) before_fatal_exit();
            std::exit(10);
        }
        read_obj(*this, bytes.data(), bytes.size(), directory, file_name, disk_files());
    }
    // After the file's bytes are gone, so that both never take memory at once.
    build_mesh_arrays(*this, draw_arrays);
}

void MeshModel::compute_bounds() {
    for (int32_t i = 0; i < vertex_count; ++i) {
        const Vector3& v = vertices[static_cast<size_t>(i)];
        for (float c : {v.x, v.y, v.z}) {
            // An infinite coordinate would make the extent, and with it the
            // view distance and every stroke size, infinite.
            if (!std::isfinite(c)) continue;
            if (min_coord > c) min_coord = c;
            if (max_coord < c) max_coord = c;
        }
    }
}

float MeshModel::extent() const { return max_coord - min_coord; }

void MeshModel::set_textured(bool flag) { textured = flag; }

// MeshModel's life: creation, the OBJ load from disk, bounds, and the end
// of a record, which finishes its movie and gives its GL objects back.
#include "model/mesh_model.h"

#include <GL/gl.h>

#include <array>
#include <atomic>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "base/report.h"
#include "model/coordinate_bounds.h"
#include "model/disk_files.h"
#include "model/image_texture.h"
#include "model/obj_reader.h"
#include "movie/movie_writer.h"

MeshModel::MeshModel() = default;

// The GL context that owns the textures must be current here, as glDeleteTextures acts on the
// current one.
MeshModel::~MeshModel() {
    movie.reset();
    // Materials share textures: each name is deleted once.
    std::set<unsigned> names;
    if (texture != 0) names.insert(texture);
    for (const MeshMaterial& m : materials)
        if (m.texture != 0) names.insert(m.texture);
    for (unsigned name : names) glDeleteTextures(1, &name);
}

void MeshModel::load_obj(const char* directory, const char* file_name) {
    std::vector<std::string> report;
    if (!read_obj_file(directory, file_name, report))
        report_fatal(10, "File %s could not be opened!", (std::string(directory) + "/" + file_name).c_str());
    for (const std::string& line : report) report_line("%s", line.c_str());
}

// False only for an unreadable file, with the model left as it was. A file that is too large still
// returns true, with the mesh and report of too_large_obj in place of its own.
bool MeshModel::read_obj_file(const char* directory, const char* file_name, std::vector<std::string>& report) {
    ObjMesh mesh;
    {
        // The inner block frees the file's bytes before any image is loaded, so the two do not
        // take up memory together.
        const std::string path = std::string(directory) + "/" + file_name;
        std::string bytes;
        const FileRead got = read_whole_file(path, max_model_file_bytes, bytes);
        if (got == FileRead::unreadable) return false;
        mesh = got == FileRead::read ? read_obj(bytes.data(), bytes.size(), directory, file_name, disk_files())
                                     : too_large_obj(directory, file_name);
    }
    texture = 0;
    // Taken before the try, so that lines already gathered survive a failed allocation and the
    // fallback's line follows them.
    report = std::move(mesh.report);
    try {
        const std::string texture_path = std::move(mesh.texture_path);
        // A copy, not a move: set_mesh still reads the offsets from mesh.materials, while the
        // texture paths and colours are needed after it has consumed the mesh.
        const std::vector<ObjMaterial> read_materials = mesh.materials;
        set_mesh(std::move(mesh));
        // Comes after set_mesh, which sizes materials; before it, there would be no matching
        // entries to put the texture names in.
        create_material_textures(texture_path, read_materials);
    } catch (const std::bad_alloc&) {
        // The mesh was read, but no memory is left to draw it with.
        ObjMesh empty = too_large_obj(directory, file_name);
        report.push_back(empty.report.front());
        set_mesh(std::move(empty));
    }
    return true;
}

void MeshModel::create_material_textures(const std::string& texture_path, const std::vector<ObjMaterial>& read) {
    // Each image file and each colour becomes one texture, whatever number
    // of materials name it.
    std::map<std::string, unsigned> images;
    const auto image = [&images](const std::string& path) -> unsigned {
        if (path.empty()) return 0;
        const auto found = images.find(path);
        if (found != images.end()) return found->second;
        // A failed load is remembered as 0 too, so a bad image named by many materials is tried
        // once.
        return images[path] = load_image_texture(path);
    };
    std::map<std::array<uint8_t, 3>, unsigned> colors;
    // Goes through the same cache, so a material naming the model's own image shares its texture.
    texture = image(texture_path);
    for (size_t i = 0; i < read.size() && i < materials.size(); ++i) {
        MeshMaterial& m = materials[i];
        m.texture = image(read[i].texture_path);
        // A material without a texture, or whose image does not load, shows
        // its colour.
        if (m.texture == 0 && read[i].has_color) {
            // Colours are matched by their rounded bytes: 0.5 and 0.501 both become 128 and share
            // a texture.
            const std::array<uint8_t, 3> texel = color_texel(read[i].color);
            const auto found = colors.find(texel);
            m.texture = found != colors.end() ? found->second : (colors[texel] = make_color_texture(texel.data()));
        }
    }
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
    // Only the offsets are filled in here; texture names come from create_material_textures.
    materials.assign(mesh.materials.size(), MeshMaterial());
    for (size_t i = 0; i < materials.size(); ++i) {
        materials[i].tex_offset_u = mesh.materials[i].tex_offset_u;
        materials[i].tex_offset_v = mesh.materials[i].tex_offset_v;
    }
    face_materials = std::move(mesh.face_materials);
    tex_offset_u = mesh.tex_offset_u;
    tex_offset_v = mesh.tex_offset_v;
    // compute_bounds passes these on as they stand, so the previous mesh's range is cleared first.
    min_coord = max_coord = 0.0f;
    compute_bounds();
    static std::atomic<uint64_t> loads{0};
    // The counter is shared by all models, so each set_mesh gets a number no other has had, the
    // first being 1; being atomic, it holds across threads.
    generation = ++loads;
}

// Reads vertex_count entries, not vertices.size(), so the count must not exceed the array. Run it
// again after moving vertices.
void MeshModel::compute_bounds() {
    fold_coordinate_bounds(vertices.data(), static_cast<size_t>(vertex_count), min_coord, max_coord);
    box = model_box(vertices.data(), static_cast<size_t>(vertex_count));
}

// The range as last computed: -1 to 3 gives 4.
float MeshModel::extent() const { return max_coord - min_coord; }

// Needs no rebuild: the flag is read when the texture state is set, and the flattened arrays do
// not depend on it.
void MeshModel::set_textured(bool flag) { textured = flag; }

// The OBJ/MTL reader: a counting pass that sizes every array once, then a
// reading pass that fills them in file order, then one pass over the faces
// that gives corners without a normal their face's normal and drops faces
// whose corners lie at non-finite positions.
//
// Lines end at a line feed or at the end of the bytes.  Values and corners
// are separated by runs of blanks (space, tab, carriage return, vertical tab,
// form feed); a value is read as atof reads it, an index as atoi does.
#include "model/obj_reader.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/name_index.h"
#include "model/polygon_triangulation.h"

namespace {

// Blanks: space, tab, carriage return, vertical tab, form feed.
constexpr std::array<bool, 256> make_blank_table() {
    std::array<bool, 256> table{};
    table[' '] = table['\t'] = table['\r'] = table['\v'] = table['\f'] = true;
    return table;
}
constexpr std::array<bool, 256> blank_table = make_blank_table();

inline bool is_blank(char c) { return blank_table[static_cast<unsigned char>(c)]; }

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

const char* skip_token(const char* p, const char* end) {
    while (p < end && !is_blank(*p)) ++p;
    return p;
}

const char* line_end(const char* p, const char* end) {
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    return lf ? static_cast<const char*>(lf) : end;
}

// The start of the line after the one ending at e (a line feed or end).
const char* next_line(const char* e, const char* end) { return e < end ? e + 1 : end; }

// A UTF-8 byte-order mark is not part of the first line.
const char* skip_bom(const char* data, size_t size) {
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        return data + 3;
    return data;
}

enum class LineKind { other, vertex, tex_coord, normal, face, mtllib, usemtl };

// Recognised by the first bytes, case-sensitively, in the first column.
LineKind classify(const char* p, const char* end) {
    const ptrdiff_t n = end - p;
    if (n >= 2 && p[0] == 'v') {
        if (p[1] == ' ' || p[1] == '\t') return LineKind::vertex;
        if (p[1] == 't') return LineKind::tex_coord;
        if (p[1] == 'n') return LineKind::normal;
        return LineKind::other;
    }
    if (n >= 2 && p[0] == 'f' && (p[1] == ' ' || p[1] == '\t')) return LineKind::face;
    if (n >= 6 && std::memcmp(p, "mtllib", 6) == 0) return LineKind::mtllib;
    if (n >= 6 && std::memcmp(p, "usemtl", 6) == 0 && (n == 6 || is_blank(p[6]))) return LineKind::usemtl;
    return LineKind::other;
}

// Reads count reals from p on; values missing at the line's end are 0.
void read_reals(const char* p, const char* end, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        p = skip_blanks(p, end);
        out[i] = p < end ? parse_real(p, end) : 0.0f;
        p = skip_token(p, end);
    }
}

// Reads x, y, z from p on into items[count] and counts it, while fewer
// than `counted` have been read.
void read_vector(const char* p, const char* end, int64_t counted, std::vector<Vector3>& items, int32_t& count) {
    if (count >= counted) return;
    float xyz[3];
    read_reals(p, end, xyz, 3);
    items[static_cast<size_t>(count++)].set(xyz[0], xyz[1], xyz[2]);
}

// One corner's three fields as written: the vertex, texture-coordinate and
// normal index, each with whether it was written at all.
struct CornerText {
    int64_t v = 0, vt = 0, vn = 0;
    bool has_vt = false, has_vn = false;
};

// Reads one field of a corner as atoi would (sign, digits, stop at anything
// else), widened so that no file can overflow it: values beyond 32 bits stay
// beyond 32 bits and are refused later.  Returns the end of the field, the
// next "/" or blank.  The counting pass needs only whether it was written.
template <bool with_value>
const char* read_field(const char* p, const char* end, int64_t& value, bool& written) {
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    uint64_t v = 0;  // may wrap on long runs of digits, which are then refused
    for (; p < end && is_digit(*p); ++p)
        if (with_value) v = v * 10 + static_cast<uint64_t>(*p - '0');
    if (with_value) {
        const int64_t magnitude = p - digits > 15 ? int64_t{1} << 50 : static_cast<int64_t>(v);
        value = negative ? -magnitude : magnitude;
    }
    while (p < end && *p != '/' && !is_blank(*p)) ++p;
    written = p > start;
    return p;
}

// Reads the corner that starts at p, "v", "v/vt", "v//vn" or "v/vt/vn" (more
// fields are ignored); returns the end of its text, a blank or the line end.
template <bool with_values>
const char* read_corner(const char* p, const char* end, CornerText& c) {
    bool written;
    p = read_field<with_values>(p, end, c.v, written);
    if (p < end && *p == '/') {
        p = read_field<with_values>(p + 1, end, c.vt, c.has_vt);
        if (p < end && *p == '/') p = read_field<with_values>(p + 1, end, c.vn, c.has_vn);
    }
    return skip_token(p, end);
}

int64_t faces_of_polygon(int64_t corners) {
    if (corners < 3) return 0;
    if (corners <= 4) return 1;
    return corners - 2;
}

constexpr int32_t invalid_index = -1;
constexpr int32_t generated_normal = -2;  // filled with the face's normal after reading

// OBJ counts from 1; negative numbers count back from the items read so far.
int32_t resolve_index(int64_t index, int64_t read_so_far, int64_t total) {
    int64_t r;
    if (index > 0)
        r = index - 1;
    else if (index < 0)
        r = read_so_far + index;
    else
        return invalid_index;
    return (r >= 0 && r < total) ? static_cast<int32_t>(r) : invalid_index;
}

struct Corner {
    int32_t v, vt, vn;
};

std::string format_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    return line;
}

std::string join_path(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Where a file named by another one may be: the path as written first,
// then as exporters mean it -- beside the naming file, with Windows
// separators, or by its bare name in either folder.
std::vector<std::string> lookup_paths(const std::string& directory, const std::string& naming_folder,
                                      const std::string& name) {
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    const size_t cut = slashed.rfind('/');
    const std::string bare = cut == std::string::npos ? slashed : slashed.substr(cut + 1);
    std::vector<std::string> paths;
    const std::string* names[] = {&name, &slashed, &bare};
    const std::string* folders[] = {&directory, &naming_folder};
    for (const std::string* n : names) {
        for (const std::string* folder : folders) {
            std::string p = join_path(*folder, *n);
            bool seen = false;
            for (const std::string& q : paths) seen = seen || q == p;
            if (!seen) paths.push_back(std::move(p));
        }
    }
    return paths;
}

// Text of a line after its keyword and the blanks that follow it, with one
// carriage return of a CRLF line end removed.
std::string rest_of_line(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (end > p && end[-1] == '\r') --end;
    return std::string(p, end);
}

// Without the blanks at either end.
std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool is_number_token(const char* p, const char* end) {
    std::string text(p, end);
    char* stop = nullptr;
    std::strtod(text.c_str(), &stop);
    return !text.empty() && stop == text.c_str() + text.size();
}

// Everything but the report, with the memory it held.
void clear_mesh(ObjMesh& m) {
    std::vector<std::string> report = std::move(m.report);
    m = ObjMesh();
    m.report = std::move(report);
}

std::string too_large_line(const std::string& obj_path) {
    return format_line("Model %s is too large to load.", obj_path.c_str());
}

class Reader {
public:
    Reader(ObjMesh& mesh, const std::string& directory, const std::string& obj_path, const ObjFiles& files)
        : mesh_(mesh), directory_(directory), obj_folder_(folder_of(obj_path)), files_(files) {}

    void run(const char* data, size_t size, const std::string& obj_path);

private:
    void read_line(LineKind kind, const char* p, const char* end);
    void read_face(const char* p, const char* end);
    void add_face(const Corner* c, int corner_count);
    void read_material_library(const std::string& name);
    std::string find_texture(const std::string& mtl_path, const std::string& file_name) const;
    void use_material(const char* p, const char* end);
    void cut_concave_polygons();
    void resolve_face_materials();
    void finish_faces();

    ObjMesh& mesh_;
    const std::string& directory_;
    std::string obj_folder_;
    const ObjFiles& files_;
    ObjCounts counts_;
    std::vector<Corner> corners_;  // scratch of one face line
    // Faces of five or more corners that name vertices coming after them,
    // read as fans: their corners and first face, cut again once every
    // position is read.  And the scratch of one cut.
    struct Polygon {
        int32_t first_face;
        size_t first_corner;
        size_t corner_count;
    };
    std::vector<Polygon> polygons_;
    std::vector<Corner> polygon_corners_;
    std::vector<Vector3> polygon_positions_;
    std::vector<int32_t> polygon_triangles_;
    // The names "usemtl" lines give, numbered in the order first used; the
    // faces' entries in face_materials are these numbers until
    // resolve_face_materials turns them into indices of materials.
    NameIndex used_names_;
    int32_t current_use_ = -1;
    int64_t short_faces_ = 0;
    int64_t invalid_faces_ = 0;
    int64_t nonfinite_faces_ = 0;
    bool default_tex_used_ = false;
};

void Reader::run(const char* data, size_t size, const std::string& obj_path) {
    ObjMesh& m = mesh_;
    counts_ = count_obj(data, size);
    if (!obj_counts_fit(counts_)) {
        m.report.push_back(too_large_line(obj_path));
        return;
    }
    m.report.push_back(format_line("Found vertices: %i %i %i", static_cast<int>(counts_.vertices),
                                   static_cast<int>(counts_.tex_coords), static_cast<int>(counts_.normals)));
    // The face lines of the file, whatever a fan or a dropped line makes of
    // them afterwards: the number a user can check against the file.
    m.report.push_back(format_line("Found faces: %i", static_cast<int>(counts_.face_lines)));
    m.report.push_back(format_line("File length: %i", static_cast<int>(counts_.file_bytes)));

    // Whatever runs out of memory -- the arrays, a library's materials, the
    // names, a polygon's corners -- leaves an empty record and the line.
    try {
        m.vertices.assign(static_cast<size_t>(counts_.vertices), Vector3());
        m.tex_coords.assign(static_cast<size_t>(counts_.tex_coords + (counts_.needs_default_tex ? 1 : 0)),
                            TexCoord2());
        m.normals.assign(static_cast<size_t>(counts_.normals + counts_.faces_needing_normal), Vector3());
        m.vertex_indices.assign(static_cast<size_t>(4 * counts_.faces), 0);
        m.tex_coord_indices.assign(static_cast<size_t>(4 * counts_.faces), 0);
        m.normal_indices.assign(static_cast<size_t>(4 * counts_.faces), 0);
        m.is_triangle.assign(static_cast<size_t>(counts_.faces), 0);
        if (counts_.material_uses > 0) m.face_materials.assign(static_cast<size_t>(counts_.faces), -1);

        const char* end = data + size;
        for (const char* p = skip_bom(data, size); p < end;) {
            const char* e = line_end(p, end);
            read_line(classify(p, e), p, e);
            p = next_line(e, end);
        }
        finish_faces();
    } catch (const std::bad_alloc&) {
        clear_mesh(m);
        m.report.push_back(too_large_line(obj_path));
        return;
    }

    if (short_faces_ > 0)
        m.report.push_back(
            format_line("Skipped %i faces with fewer than three corners.", static_cast<int>(short_faces_)));
    if (invalid_faces_ > 0)
        m.report.push_back(format_line("Skipped %i faces with invalid indices.", static_cast<int>(invalid_faces_)));
    if (nonfinite_faces_ > 0)
        m.report.push_back(format_line("Skipped %i faces with non-finite vertex coordinates.",
                                       static_cast<int>(nonfinite_faces_)));
    // Otherwise nothing would tell a user why the picture stays black.
    if (m.face_count == 0) m.report.push_back(format_line("Model %s has no faces.", obj_path.c_str()));
}

void Reader::read_line(LineKind kind, const char* p, const char* end) {
    ObjMesh& m = mesh_;
    switch (kind) {
    case LineKind::vertex:
        read_vector(p + 2, end, counts_.vertices, m.vertices, m.vertex_count);
        break;
    case LineKind::tex_coord:
        if (m.tex_coord_count < counts_.tex_coords) {
            float uv[2];
            read_reals(p + 2, end, uv, 2);
            TexCoord2& t = m.tex_coords[static_cast<size_t>(m.tex_coord_count++)];
            t.u = uv[0];
            t.v = uv[1];
        }
        break;
    case LineKind::normal:
        read_vector(p + 2, end, counts_.normals, m.normals, m.normal_count);
        break;
    case LineKind::face:
        read_face(p + 2, end);
        break;
    case LineKind::mtllib:
        read_material_library(rest_of_line(p + 6, end));
        break;
    case LineKind::usemtl:
        use_material(p + 6, end);
        break;
    case LineKind::other:
        break;
    }
}

void Reader::read_face(const char* p, const char* end) {
    corners_.clear();
    const int64_t default_tex = counts_.tex_coords;
    for (p = skip_blanks(p, end); p < end; p = skip_blanks(p, end)) {
        CornerText c;
        p = read_corner<true>(p, end, c);
        Corner r;
        r.v = resolve_index(c.v, mesh_.vertex_count, counts_.vertices);
        r.vt = c.has_vt ? resolve_index(c.vt, mesh_.tex_coord_count, counts_.tex_coords)
                        : static_cast<int32_t>(default_tex);
        r.vn = c.has_vn ? resolve_index(c.vn, mesh_.normal_count, counts_.normals) : generated_normal;
        corners_.push_back(r);
    }
    const size_t n = corners_.size();
    if (n < 3) {
        ++short_faces_;
    } else if (n <= 4) {
        add_face(corners_.data(), static_cast<int>(n));
    } else {
        // Cut at once when every corner's position has been read, as
        // exporters write them; otherwise as the fan from corner 0 for now,
        // cut again once the positions are known.
        bool positions_read = true;
        for (const Corner& c : corners_) positions_read = positions_read && c.v >= 0 && c.v < mesh_.vertex_count;
        if (positions_read) {
            polygon_positions_.resize(n);
            for (size_t k = 0; k < n; ++k) polygon_positions_[k] = mesh_.vertices[static_cast<size_t>(corners_[k].v)];
            triangulate_polygon(polygon_positions_.data(), n, polygon_triangles_);
            for (size_t t = 0; t + 2 < n; ++t) {
                const Corner tri[3] = {corners_[polygon_triangles_[3 * t]], corners_[polygon_triangles_[3 * t + 1]],
                                       corners_[polygon_triangles_[3 * t + 2]]};
                add_face(tri, 3);
            }
            return;
        }
        const int32_t first_face = mesh_.face_count;
        for (size_t i = 1; i + 1 < n; ++i) {
            const Corner tri[3] = {corners_[0], corners_[i], corners_[i + 1]};
            add_face(tri, 3);
        }
        if (static_cast<size_t>(mesh_.face_count - first_face) == n - 2) {
            polygons_.push_back({first_face, polygon_corners_.size(), n});
            polygon_corners_.insert(polygon_corners_.end(), corners_.begin(), corners_.end());
        }
    }
}

void Reader::cut_concave_polygons() {
    ObjMesh& m = mesh_;
    for (const Polygon& polygon : polygons_) {
        const Corner* corners = &polygon_corners_[polygon.first_corner];
        polygon_positions_.resize(polygon.corner_count);
        for (size_t k = 0; k < polygon.corner_count; ++k)
            polygon_positions_[k] = m.vertices[static_cast<size_t>(corners[k].v)];
        if (triangulate_polygon(polygon_positions_.data(), polygon.corner_count, polygon_triangles_)) continue;
        for (size_t t = 0; t + 2 < polygon.corner_count; ++t) {
            const size_t f = static_cast<size_t>(polygon.first_face) + t;
            for (size_t k = 0; k < 3; ++k) {
                const Corner& c = corners[polygon_triangles_[3 * t + k]];
                m.vertex_indices[4 * f + k] = c.v;
                m.tex_coord_indices[4 * f + k] = c.vt;
                m.normal_indices[4 * f + k] = c.vn;
            }
        }
    }
    polygons_.clear();
    polygon_corners_.clear();
}

void Reader::add_face(const Corner* c, int corner_count) {
    ObjMesh& m = mesh_;
    if (m.face_count >= counts_.faces) return;
    for (int k = 0; k < corner_count; ++k) {
        if (c[k].v == invalid_index || c[k].vt == invalid_index || c[k].vn == invalid_index) {
            ++invalid_faces_;
            return;
        }
    }
    const size_t f = static_cast<size_t>(m.face_count++);
    for (int k = 0; k < corner_count; ++k) {
        m.vertex_indices[4 * f + k] = c[k].v;
        m.tex_coord_indices[4 * f + k] = c[k].vt;
        m.normal_indices[4 * f + k] = c[k].vn;
        if (c[k].vt == counts_.tex_coords) default_tex_used_ = true;
    }
    m.is_triangle[f] = corner_count == 3 ? 1 : 0;
    if (!m.face_materials.empty()) m.face_materials[f] = current_use_;
}

// The name is the text from p to the line's end without the blanks at
// either end, as a "newmtl" name is taken.
void Reader::use_material(const char* p, const char* end) {
    p = skip_blanks(p, end);
    while (end > p && is_blank(end[-1])) --end;
    current_use_ = add_name(used_names_, p, static_cast<size_t>(end - p));
}

// After every library is read, wherever its "mtllib" line stood: a name
// that several libraries define takes the last definition.
void Reader::resolve_face_materials() {
    ObjMesh& m = mesh_;
    if (m.face_materials.empty()) return;
    NameIndex defined;
    std::vector<int32_t> last_definition;
    for (size_t i = 0; i < m.materials.size(); ++i) {
        const std::string& name = m.materials[i].name;
        const size_t k = static_cast<size_t>(add_name(defined, name.data(), name.size()));
        if (k == last_definition.size()) last_definition.push_back(0);
        last_definition[k] = static_cast<int32_t>(i);
    }
    std::vector<int32_t> material_of_use(used_names_.names.size(), -1);
    for (size_t u = 0; u < used_names_.names.size(); ++u) {
        const int32_t k = find_name(defined, used_names_.names[u]);
        if (k >= 0) material_of_use[u] = last_definition[static_cast<size_t>(k)];
    }
    for (int32_t& f : m.face_materials)
        if (f >= 0) f = material_of_use[static_cast<size_t>(f)];
}

// The texture a library names, where it is on disk; empty when it is
// not found.
std::string Reader::find_texture(const std::string& mtl_path, const std::string& file_name) const {
    for (const std::string& p : lookup_paths(directory_, folder_of(mtl_path), file_name))
        if (files_.file_exists(p)) return p;
    return std::string();
}

void Reader::read_material_library(const std::string& name) {
    // The last library decides the texture of faces without a material of
    // their own, also when it names none or cannot be opened.
    mesh_.texture_path.clear();
    std::string bytes;
    for (const std::string& mtl_path : lookup_paths(directory_, obj_folder_, name)) {
        const FileRead got = files_.read_file(mtl_path, bytes);
        if (got == FileRead::unreadable) continue;
        if (got == FileRead::too_large) {
            mesh_.report.push_back(format_line("Material library %s is too large to load.", mtl_path.c_str()));
            return;
        }
        for (const MtlMaterial& material : parse_mtl_materials(bytes.data(), bytes.size())) {
            ObjMaterial m;
            m.name = material.name;
            m.has_color = material.has_color;
            for (int k = 0; k < 3; ++k) m.color[k] = material.color[k];
            if (material.map.found) {
                m.texture_path = find_texture(mtl_path, material.map.file_name);
                m.tex_offset_u = material.map.offset_u;
                m.tex_offset_v = material.map.offset_v;
            }
            mesh_.materials.push_back(std::move(m));
        }
        const MtlTextureMap map = parse_mtl(bytes.data(), bytes.size());
        if (!map.found) return;
        if (map.has_offset) {
            mesh_.tex_offset_u = map.offset_u;
            mesh_.tex_offset_v = map.offset_v;
        }
        mesh_.texture_path = find_texture(mtl_path, map.file_name);
        return;
    }
    mesh_.report.push_back(format_line("Could not open material library %s", join_path(directory_, name).c_str()));
}

bool finite_position(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The unit normal of corners 0, 1, 2; zero for a degenerate triangle.
Vector3 face_normal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 a = p1 - p0;
    const Vector3 b = p2 - p0;
    Vector3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float length = n.length();
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector3();
    return n.scale(1.0f / length, 1.0f / length, 1.0f / length);
}

void Reader::finish_faces() {
    cut_concave_polygons();
    resolve_face_materials();
    ObjMesh& m = mesh_;
    int32_t kept = 0;
    for (int32_t f = 0; f < m.face_count; ++f) {
        const size_t src = 4 * static_cast<size_t>(f);
        const int corners = m.is_triangle[static_cast<size_t>(f)] ? 3 : 4;
        bool finite = true;
        bool needs_normal = false;
        for (int k = 0; k < corners; ++k) {
            finite = finite && finite_position(m.vertices[static_cast<size_t>(m.vertex_indices[src + k])]);
            needs_normal = needs_normal || m.normal_indices[src + k] == generated_normal;
        }
        if (!finite) {
            ++nonfinite_faces_;
            continue;
        }
        const size_t dst = 4 * static_cast<size_t>(kept);
        for (int k = 0; k < 4; ++k) {
            m.vertex_indices[dst + k] = m.vertex_indices[src + k];
            m.tex_coord_indices[dst + k] = m.tex_coord_indices[src + k];
            m.normal_indices[dst + k] = m.normal_indices[src + k];
        }
        m.is_triangle[static_cast<size_t>(kept)] = m.is_triangle[static_cast<size_t>(f)];
        if (!m.face_materials.empty())
            m.face_materials[static_cast<size_t>(kept)] = m.face_materials[static_cast<size_t>(f)];
        if (needs_normal) {
            const int32_t n = m.normal_count++;
            m.normals[static_cast<size_t>(n)] =
                face_normal(m.vertices[static_cast<size_t>(m.vertex_indices[dst])],
                            m.vertices[static_cast<size_t>(m.vertex_indices[dst + 1])],
                            m.vertices[static_cast<size_t>(m.vertex_indices[dst + 2])]);
            for (int k = 0; k < corners; ++k)
                if (m.normal_indices[dst + k] == generated_normal) m.normal_indices[dst + k] = n;
        }
        ++kept;
    }
    m.face_count = kept;
    m.vertex_indices.resize(4 * static_cast<size_t>(kept));
    m.tex_coord_indices.resize(4 * static_cast<size_t>(kept));
    m.normal_indices.resize(4 * static_cast<size_t>(kept));
    m.is_triangle.resize(static_cast<size_t>(kept));
    if (!m.face_materials.empty()) m.face_materials.resize(static_cast<size_t>(kept));
    m.normals.resize(static_cast<size_t>(m.normal_count));
    if (default_tex_used_) {
        m.tex_coord_count = static_cast<int32_t>(counts_.tex_coords) + 1;
    } else {
        m.tex_coords.resize(static_cast<size_t>(counts_.tex_coords));
    }
}

double slow_real(const char* begin, const char* end) {
    char small[128];
    const size_t n = static_cast<size_t>(end - begin);
    if (n < sizeof small) {
        std::memcpy(small, begin, n);
        small[n] = '\0';
        return std::atof(small);
    }
    return std::atof(std::string(begin, end).c_str());
}

}  // namespace

// One scan for the usual decimals; anything else goes to atof itself.
float parse_real(const char* begin, const char* end) {
    static const double powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Hexadecimal, infinities and NaNs are left to the library.
    if (p < end && !is_digit(*p) && *p != '.') return static_cast<float>(slow_real(begin, skip_token(begin, end)));
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return static_cast<float>(slow_real(begin, skip_token(begin, end)));

    // Every digit goes into the mantissa; past 19 of them it may have
    // wrapped, and the library takes over.
    uint64_t mantissa = 0;
    const char* digits_begin = p;
    for (; p < end && is_digit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    ptrdiff_t digits = p - digits_begin;
    int64_t exponent = 0;  // the value is mantissa * 10^exponent
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        for (; p < end && is_digit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        digits += p - fraction;
        exponent = -(p - fraction);
    }
    if (digits == 0) return 0.0f;  // nothing converted: atof gives +0
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponent_negative = false;
        if (q < end && (*q == '+' || *q == '-')) {
            exponent_negative = *q == '-';
            ++q;
        }
        if (q < end && is_digit(*q)) {
            int64_t e = 0;
            for (; q < end && is_digit(*q); ++q)
                if (e < 100000) e = e * 10 + (*q - '0');
            exponent += exponent_negative ? -e : e;
        }
    }
    if (digits > 19) return static_cast<float>(slow_real(begin, skip_token(begin, end)));
    if (mantissa == 0) return negative ? -0.0f : 0.0f;
    // Both operands exact and one rounding: the correctly rounded double
    // (Clinger's fast path), so the float is the one atof's double gives.
    if (mantissa <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
        double d = static_cast<double>(mantissa);
        d = exponent < 0 ? d / powers_of_ten[-exponent] : d * powers_of_ten[exponent];
        return static_cast<float>(negative ? -d : d);
    }
    return static_cast<float>(slow_real(begin, skip_token(begin, end)));
}

namespace {

// The statement at p (blanks before it passed over) when it is `keyword`
// followed by a blank or the line's end: where its values start, else null.
const char* statement(const char* p, const char* e, const char* keyword) {
    const size_t n = std::strlen(keyword);
    if (static_cast<size_t>(e - p) < n || std::memcmp(p, keyword, n) != 0) return nullptr;
    if (static_cast<size_t>(e - p) > n && p[n] != ' ' && p[n] != '\t') return nullptr;
    return p + n;
}

// A "map_Kd" statement's values, from p (after the keyword) to the line's
// end e.
MtlTextureMap parse_map_values(const char* p, const char* e) {
    MtlTextureMap map;
    map.found = true;
    p = skip_blanks(p, e);
    const char* t = skip_token(p, e);
    if (t - p == 2 && p[0] == '-' && p[1] == 'o') {
        map.has_offset = true;
        // "-o u v name": u and v are read as atof reads them, whatever
        // follows their digits.  Exporters also write the depth offset w
        // ("-o u v w name"), of no use on a 2D texture: a third number is
        // taken for it when a name still follows.
        for (int i = 0; i < 2; ++i) {
            const char* v = skip_blanks(t, e);
            const char* v_end = skip_token(v, e);
            if (v == v_end) break;
            (i == 0 ? map.offset_u : map.offset_v) = parse_real(v, v_end);
            t = v_end;
        }
        const char* w = skip_blanks(t, e);
        const char* w_end = skip_token(w, e);
        if (w != w_end && is_number_token(w, w_end) && !rest_of_line(w_end, e).empty()) t = w_end;
        p = t;
    }
    map.file_name = rest_of_line(p, e);
    return map;
}

// "Kd r g b" (one value stands for all three, as the format allows); false
// for the spectral and CIE forms and for values that are not finite.
bool parse_color_values(const char* p, const char* e, float color[3]) {
    float values[3];
    int count = 0;
    for (p = skip_blanks(p, e); p < e && count < 3; p = skip_blanks(p, e)) {
        const char* t = skip_token(p, e);
        if (!is_number_token(p, t)) return false;
        values[count++] = parse_real(p, t);
        p = t;
    }
    if (count == 0) return false;
    for (int k = 0; k < 3; ++k) {
        const float v = values[count == 3 ? k : 0];
        if (!std::isfinite(v)) return false;
        color[k] = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    }
    return count == 1 || count == 3;
}

}  // namespace

MtlTextureMap parse_mtl(const char* data, size_t size) {
    const char* end = data + size;
    for (const char* line = skip_bom(data, size); line < end;) {
        const char* e = line_end(line, end);
        const char* p = line;
        // Exporters indent the statements of a material.
        while (p < e && (*p == ' ' || *p == '\t')) ++p;
        if (const char* values = statement(p, e, "map_Kd")) return parse_map_values(values, e);
        line = next_line(e, end);
    }
    return MtlTextureMap();
}

std::vector<MtlMaterial> parse_mtl_materials(const char* data, size_t size) {
    std::vector<MtlMaterial> materials;
    const char* end = data + size;
    for (const char* line = skip_bom(data, size); line < end;) {
        const char* e = line_end(line, end);
        const char* p = line;
        while (p < e && (*p == ' ' || *p == '\t')) ++p;
        if (const char* name = statement(p, e, "newmtl")) {
            materials.emplace_back();
            materials.back().name = trimmed(rest_of_line(name, e));
        } else if (!materials.empty()) {
            MtlMaterial& m = materials.back();
            if (const char* values = statement(p, e, "Kd")) {
                float color[3];
                if (parse_color_values(values, e, color)) {
                    m.has_color = true;
                    for (int k = 0; k < 3; ++k) m.color[k] = color[k];
                }
            } else if (const char* map = statement(p, e, "map_Kd")) {
                if (!m.map.found) m.map = parse_map_values(map, e);
            }
        }
        line = next_line(e, end);
    }
    return materials;
}

ObjCounts count_obj(const char* data, size_t size) {
    ObjCounts c;
    c.file_bytes = static_cast<int64_t>(size);
    const char* end = data + size;
    for (const char* p = skip_bom(data, size); p < end;) {
        const char* e = line_end(p, end);
        switch (classify(p, e)) {
        case LineKind::vertex: ++c.vertices; break;
        case LineKind::tex_coord: ++c.tex_coords; break;
        case LineKind::normal: ++c.normals; break;
        case LineKind::usemtl: ++c.material_uses; break;
        case LineKind::face: {
            int64_t corners = 0;
            bool lacks_tex = false, lacks_normal = false;
            for (const char* q = skip_blanks(p + 2, e); q < e; q = skip_blanks(q, e)) {
                CornerText corner;
                q = read_corner<false>(q, e, corner);
                lacks_tex = lacks_tex || !corner.has_vt;
                lacks_normal = lacks_normal || !corner.has_vn;
                ++corners;
            }
            const int64_t faces = faces_of_polygon(corners);
            ++c.face_lines;
            if (corners < 3) ++c.face_lines_short;
            c.faces += faces;
            if (faces > 0 && lacks_tex) c.needs_default_tex = true;
            if (lacks_normal) c.faces_needing_normal += faces;
            break;
        }
        default: break;
        }
        p = next_line(e, end);
    }
    return c;
}

bool obj_counts_fit(const ObjCounts& c) {
    const int64_t limit = INT32_MAX;
    return c.file_bytes <= limit && c.vertices <= limit && c.tex_coords + 1 <= limit &&
           c.normals + c.faces_needing_normal <= limit && c.faces + c.face_lines_short <= limit && c.face_lines <= limit &&
           4 * c.faces <= limit;
}

ObjMesh read_obj(const char* data, size_t size, const std::string& directory, const std::string& file_name,
                 const ObjFiles& files) {
    ObjMesh mesh;
    try {
        const std::string obj_path = join_path(directory, file_name);
        Reader reader(mesh, directory, obj_path, files);
        reader.run(data, size, obj_path);
    } catch (const std::bad_alloc&) {
        mesh = too_large_obj(directory, file_name);
    }
    return mesh;
}

ObjMesh too_large_obj(const std::string& directory, const std::string& file_name) {
    ObjMesh mesh;
    mesh.report.push_back(too_large_line(join_path(directory, file_name)));
    return mesh;
}

// The reader on tiny inline files: the specified subset, its edge cases and
// what real exporters write, each with the record and console it must give.
#include "model/obj_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"

namespace {

// Puts a carriage return before each line feed, so "a\nb\n" becomes "a\r\nb\r\n" and text after
// the last line feed gets nothing. The *_crlf rows wrap a whole file in it and expect the same
// faces as the plain rows.
std::string crlf(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Five of each item, so that corners 1..5 are valid in every field.
const std::string items =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0 2\n"
    "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\nvn 0 0 -1\nvn 0 -1 0\n";

// One row of the table: a file and the record it must give. Rows are filled by position, so the
// order of the fields is part of every row. The test compares against five vertices, texture
// coordinates and normals, so a row has to supply exactly that many.
struct MeshCase {
    const char* name;
    std::string obj;
    std::string extra_console;          // lines after the three report lines
    // Counts face lines, not stored faces: a pentagon is 1 here and three triangles in the record,
    // while a skipped face is counted here and stored nowhere.
    int faces_found;                    // the "Found faces" number
    // Indices count from 0 here and from 1 in the file, so "f 1/1/1 2/2/2 3/3/3" is stored as 0,
    // 1, 2 and then 0 in the unused fourth slot.
    std::vector<int32_t> vertex_slots;  // vertex_indices as stored, 4 per face
    // One flag per stored face. It is needed to read the slots above, because a fourth slot of 0
    // can be the padding of a triangle or the real vertex 0 of a quad.
    std::vector<uint8_t> is_triangle;
};

// Holds nothing of its own. It ties the suite to its row type, as googletest gives a parameterised
// fixture one parameter type.
class MeshCases : public ::testing::TestWithParam<MeshCase> {};

// Reads the row's file with nothing put on the fake disk, then compares the console and the stored
// faces as a whole, so an extra message or an extra face fails as surely as a missing one.
TEST_P(MeshCases, StoresFacesAndReports) {
    const MeshCase& c = GetParam();
    Read r;
    read_into(r, c.obj);
    // The length reported is that of the bytes handed in, so the added carriage returns and the
    // three bytes of the byte order mark count too.
    EXPECT_EQ(r.console, report(5, 5, 5, c.faces_found, c.obj.size()) + c.extra_console);
    EXPECT_EQ(r.mesh.vertex_count, 5);
    EXPECT_EQ(r.mesh.vertex_indices, c.vertex_slots);
    EXPECT_EQ(r.mesh.is_triangle, c.is_triangle);
    // The face count follows what was stored after cutting and skipping, which is why it is
    // compared with the flags and not with faces_found.
    EXPECT_EQ(r.mesh.face_count, static_cast<int32_t>(c.is_triangle.size()));
    EXPECT_EQ(record_fault(r.mesh), "");
}

// The UTF-8 byte order mark. Its row puts it directly before the first "v", so a reader that took
// it as part of the keyword would report four vertices, not five.
const std::string bom = "\xEF\xBB\xBF";

// With five items read, -5 names slot 0 and -1 slot 4, while -6, 0, 6 and 9 name nothing.
// 4294967297 is 2^32 + 1, which cut to 32 bits would pass for a valid 1. One bad field drops the
// whole face: six such faces and a good one give 7 found and 1 stored. In "ignored_lines" the
// indented " v" and "\tf" must not count, or the totals of 5 vertices and 1 face would be off. The
// lambda names each test after its row, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Reader, MeshCases,
    ::testing::Values(
        MeshCase{"triangle", items + "f 1/1/1 2/2/2 3/3/3\n", "", 1, {0, 1, 2, 0}, {1}},
        MeshCase{"triangle_crlf", crlf(items + "f 1/1/1 2/2/2 3/3/3\n"), "", 1, {0, 1, 2, 0}, {1}},
        MeshCase{"quad", items + "f 1/1/1 2/2/2 3/3/3 4/4/4\n", "", 1, {0, 1, 2, 3}, {0}},
        MeshCase{"quad_crlf", crlf(items + "f 1/1/1 2/2/2 3/3/3 4/4/4\n"), "", 1, {0, 1, 2, 3}, {0}},
        // Every corner of a larger polygon is kept, as a fan from corner 0;
        // the report still counts the face line once.
        MeshCase{"pentagon_fan", items + "f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5\n", "", 1,
                 {0, 1, 2, 0, 0, 2, 3, 0, 0, 3, 4, 0}, {1, 1, 1}},
        MeshCase{"mixed_in_file_order", items + "f 1/1/1 2/2/2 3/3/3 4/4/4\nf 5/5/5 4/4/4 3/3/3\nf 2/2/2 3/3/3 4/4/4 5/5/5\n",
                 "", 3, {0, 1, 2, 3, 4, 3, 2, 0, 1, 2, 3, 4}, {0, 1, 0}},
        MeshCase{"ignored_lines",
                 "# comment\no thing\ng group\ns 1\nusemtl red\n v 9 9 9\n\tf 1/1/1 2/2/2 3/3/3\nvp 1 2\n\n" + items +
                     "f 1/1/1 2/2/2 3/3/3\n",
                 "", 1, {0, 1, 2, 0}, {1}},
        MeshCase{"runs_of_blanks_and_tabs",
                 "v  0\t0   0\nv 1  0 0\nv\t1 1 0\nv 0 1 0\nv 0 2 0\n"
                 "vt  0\t0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0 2\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\nvn 0 0 -1\nvn 0 -1 0\n"
                 "f  1/1/1\t 2/2/2   3/3/3  \n",
                 "", 1, {0, 1, 2, 0}, {1}},
        MeshCase{"last_line_without_line_feed", items + "f 1/1/1 2/2/2 3/3/3 4/4/4", "", 1, {0, 1, 2, 3}, {0}},
        MeshCase{"byte_order_mark", bom + items + "f 1/1/1 2/2/2 3/3/3\n", "", 1, {0, 1, 2, 0}, {1}},
        MeshCase{"negative_indices_count_back", items + "f -5/-5/-5 -4/-4/-4 -1/-1/-1\n", "", 1, {0, 1, 4, 0}, {1}},
        MeshCase{"corner_forms", items + "f 1 2 3\nf 1/1 2/2 3/3\nf 1//1 2//2 3//3\n", "", 3,
                 {0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0}, {1, 1, 1}},
        MeshCase{"fewer_than_three_corners", items + "f 1/1/1 2/2/2\nf 3/3/3\nf \nf 1/1/1 2/2/2 3/3/3\n",
                 "Skipped 3 faces with fewer than three corners.\n", 4, {0, 1, 2, 0}, {1}},
        MeshCase{"indices_naming_nothing",
                 items + "f 1/1/1 2/2/2 6/1/1\nf 0/1/1 1/1/1 2/2/2\nf 1/6/1 2/2/2 3/3/3\nf 1/1/9 2/2/2 3/3/3\n"
                         "f -6/1/1 1/1/1 2/2/2\nf 4294967297/1/1 1/1/1 2/2/2\nf 3/3/3 4/4/4 5/5/5\n",
                 "Skipped 6 faces with invalid indices.\n", 7, {2, 3, 4, 0}, {1}},
        MeshCase{"separators_only", items + "f / // ///\nf 1/1/1 2/2/2 3/3/3\n",
                 "Skipped 1 faces with invalid indices.\n", 2, {0, 1, 2, 0}, {1}}),
    [](const ::testing::TestParamInfo<MeshCase>& p) { return std::string(p.param.name); });

// The three report lines stay as they were; the last one says why the
// picture will stay black.
TEST(Reader, EmptyFileReportsZerosAndThatItHasNoFaces) {
    Read r;
    read_into(r, "");
    // Written out in full and not built with report(), so this also pins the exact wording of the
    // three lines.
    EXPECT_EQ(r.console, "Found vertices: 0 0 0\nFound faces: 0\nFile length: 0\nModel ./m.obj has no faces.\n");
    EXPECT_EQ(r.mesh.vertex_count, 0);
    EXPECT_EQ(r.mesh.tex_coord_count, 0);
    EXPECT_EQ(r.mesh.normal_count, 0);
    EXPECT_EQ(r.mesh.face_count, 0);
    // With no vertex to widen it, the range stays at 0..0 and holds no leftover starting values.
    EXPECT_EQ(bounds_of(r.mesh).min_coord, 0.0f);
    EXPECT_EQ(bounds_of(r.mesh).max_coord, 0.0f);
    EXPECT_EQ(bounds_of(r.mesh).extent(), 0.0f);
    EXPECT_EQ(r.mesh.texture_path, "");
}

// Values past those stored are ignored: the fourth number of a "v" line (7) and the third of a
// "vt" line (1). Exponents are understood, so 3e1 is 30.
TEST(Reader, ValuesStoredInFileOrder) {
    Read r;
    read_into(r, "v 1.5 -2 3e1 7\nv 4 5 6\nvt 0.25 0.75 1\nvn 0 -1 0.5\nf 2/1/1 1/1/1 2/1/1\n");
    ASSERT_EQ(r.mesh.vertex_count, 2);
    EXPECT_EQ(r.mesh.vertices[0].x, 1.5f);
    EXPECT_EQ(r.mesh.vertices[0].y, -2.0f);
    EXPECT_EQ(r.mesh.vertices[0].z, 30.0f);
    EXPECT_EQ(r.mesh.vertices[1].z, 6.0f);
    ASSERT_EQ(r.mesh.tex_coord_count, 1);
    EXPECT_EQ(r.mesh.tex_coords[0].u, 0.25f);
    EXPECT_EQ(r.mesh.tex_coords[0].v, 0.75f);
    ASSERT_EQ(r.mesh.normal_count, 1);
    EXPECT_EQ(r.mesh.normals[0].z, 0.5f);
    // The first corner is "2/1/1", so its vertex 2 is stored as 1. The three index arrays share
    // one layout, and slot k of each belongs to the same corner.
    EXPECT_EQ(r.mesh.vertex_indices[0], 1);
    EXPECT_EQ(r.mesh.tex_coord_indices[1], 0);
    EXPECT_EQ(r.mesh.normal_indices[2], 0);
}

// A short line still takes its number; dropping it would shift the index of every later item. Here
// "vt" alone becomes (0, 0) and "vn 3" becomes (3, 0, 0).
TEST(Reader, MissingValuesAreZeroAndStillCounted) {
    Read r;
    read_into(r, "v 1 2\nvt\nvn 3\nv 4 5 6\nf 2//1 1/1/1 2/1/1\n");
    ASSERT_EQ(r.mesh.vertex_count, 2);
    EXPECT_EQ(r.mesh.vertices[0].z, 0.0f);
    // The missing z of the first vertex must not be taken from the next line: 4 is still the x of
    // the second.
    EXPECT_EQ(r.mesh.vertices[1].x, 4.0f);
    EXPECT_EQ(r.mesh.tex_coords[0].u, 0.0f);
    EXPECT_EQ(r.mesh.normals[0].x, 3.0f);
    EXPECT_EQ(r.mesh.normals[0].y, 0.0f);
    EXPECT_EQ(record_fault(r.mesh), "");
}

// A corner without a texture coordinate draws with (0, 0): one entry added
// after the file's own, shared by every such corner.
TEST(Reader, MissingTextureCoordinateUsesAddedZeroEntry) {
    // Corners 0 and 2 have no texture coordinate and corner 1 names the file's only one. That one
    // keeps index 0 and the added entry gets index 1, giving a count of 2 even though two corners
    // need it.
    Read r;
    read_into(r, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nvn 0 0 1\nf 1//1 2/1/1 3//1\n");
    ASSERT_EQ(r.mesh.tex_coord_count, 2);
    EXPECT_EQ(r.mesh.tex_coords[1].u, 0.0f);
    EXPECT_EQ(r.mesh.tex_coords[1].v, 0.0f);
    EXPECT_EQ(r.mesh.tex_coord_indices[0], 1);
    EXPECT_EQ(r.mesh.tex_coord_indices[1], 0);
    EXPECT_EQ(r.mesh.tex_coord_indices[2], 1);
}

// The corners here have no normal either, so this also shows that a missing normal adds no texture
// coordinate.
TEST(Reader, NoAddedTextureCoordinateWhenEveryCornerHasOne) {
    Read r;
    read_into(r, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nf 1/1 2/1 3/1\n");
    EXPECT_EQ(r.mesh.tex_coord_count, 1);
}

// A corner without a normal takes its face's own: the unit normal of the
// face's corners 0, 1, 2, added after the file's normals.
TEST(Reader, MissingNormalIsTheFacesNormal) {
    // The normal is the cross product of the edges from corner 0 to corners 1 and 2, scaled to
    // length 1. For "f 1 2 3" that is (2,0,0) x (0,2,0) = (0,0,4), giving (0,0,1). For the last
    // face, (2,0,0) x (0,0,2) = (0,-4,0) gives (0,-1,0), so the order of the corners sets the
    // sign.
    Read r;
    read_into(r,
              "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 2\nvn 1 0 0\n"
              "f 1 2 3\nf 1 3 4\nf 1//1 2 4\n");
    // One normal from the file and one for each of the three faces. Eight corners lack a normal,
    // yet the corners of a face share its entry.
    ASSERT_EQ(r.mesh.normal_count, 4);
    const Vector3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
    for (int f = 0; f < 3; ++f) {
        // Skips the file's own normal at index 0; the added ones follow in face order.
        const Vector3& n = r.mesh.normals[static_cast<size_t>(1 + f)];
        EXPECT_EQ(n.x, expected[f].x) << f;
        EXPECT_EQ(n.y, expected[f].y) << f;
        EXPECT_EQ(n.z, expected[f].z) << f;
    }
    EXPECT_EQ(r.mesh.normal_indices[8], 0);  // face 2 corner 0 kept its own normal
    // Slots 9 and 10 are corners 1 and 2 of face 2, as each face takes four slots. Both use entry
    // 3, one file normal plus two earlier faces, though corner 0 of the same face has its own.
    EXPECT_EQ(r.mesh.normal_indices[9], 3);
    EXPECT_EQ(r.mesh.normal_indices[10], 3);
    EXPECT_EQ(record_fault(r.mesh), "");
}

// The three corners are one point, so both edges and their cross product are zero. Scaling that to
// length 1 would divide zero by zero and store NaN.
TEST(Reader, DegenerateFaceGetsZeroNormalNotNaN) {
    Read r;
    read_into(r, "v 1 1 1\nf 1 1 1\n");
    ASSERT_EQ(r.mesh.normal_count, 1);
    EXPECT_EQ(r.mesh.normals[0].x, 0.0f);
    EXPECT_EQ(r.mesh.normals[0].y, 0.0f);
    EXPECT_EQ(r.mesh.normals[0].z, 0.0f);
}

// Three vertices precede the first face, so -3 -2 -1 are 0, 1, 2. Counted from the final four they
// would be 1, 2, 3. The second face sees four, so -4 -1 -2 are 0, 3, 2.
TEST(Reader, NegativeIndicesCountBackFromItemsReadSoFar) {
    Read r;
    read_into(r, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 5 5 5\nf -4 -1 -2\n");
    ASSERT_EQ(r.mesh.face_count, 2);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 0, 3, 2, 0}), r.mesh.vertex_indices);
}

// A polygon of n corners gives n - 2 triangles, here 999998. The corners all name vertex 1, so the
// file stays small and the polygon has no area, and even so no triangle may be dropped.
TEST(Reader, FanOfAMillionCornersOnOneLine) {
    std::string obj = "v 0 0 0\n";
    std::string face = "f";
    for (int i = 0; i < 1000000; ++i) face += " 1";
    Read r;
    read_into(r, obj + face + "\n");
    EXPECT_EQ(r.mesh.face_count, 999998);
    EXPECT_EQ(record_fault(r.mesh), "");
}

// One range for x, y and z together, not one per axis. In these rows the extent equals the maximum
// less the minimum.
struct BoundsCase {
    const char* name;
    std::string obj;
    float min_coord, max_coord, extent;
};

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

// Zero belongs to the range even when no coordinate reaches it: vertices from 1 to 6 give 0..6,
// and those from -5 to -0.5 give -5..0. The files hold no faces, so vertices count whether or not
// a face uses them.
TEST_P(Bounds, RangeAlwaysContainsZero) {
    Read r;
    read_into(r, GetParam().obj);
    const MeshBounds b = bounds_of(r.mesh);
    EXPECT_EQ(b.min_coord, GetParam().min_coord);
    EXPECT_EQ(b.max_coord, GetParam().max_coord);
    EXPECT_EQ(b.extent(), GetParam().extent);
}

// In the last row 1e999 is too large for a float and counts as infinite. That leaves 1, -2 and 0,
// hence -2..1 and an extent of 3.
INSTANTIATE_TEST_SUITE_P(
    Reader, Bounds,
    ::testing::Values(BoundsCase{"all_positive", "v 1 2 3\nv 4 5 6\n", 0.0f, 6.0f, 6.0f},
                      BoundsCase{"all_negative", "v -1 -2 -3\nv -4 -5 -0.5\n", -5.0f, 0.0f, 5.0f},
                      BoundsCase{"largest_is_y", "v -1 -1 0\nv 1 3 0\n", -1.0f, 3.0f, 4.0f},
                      BoundsCase{"largest_is_z", "v 0 0 -2\nv 1 1 7\n", -2.0f, 7.0f, 9.0f},
                      // An unusable coordinate leaves the bounds alone.
                      BoundsCase{"nan_and_infinity_ignored", "v nan 1 -inf\nv 1e999 -2 0\n", -2.0f, 1.0f, 3.0f}),
    [](const ::testing::TestParamInfo<BoundsCase>& p) { return std::string(p.param.name); });

// ---- the material library and the texture

struct MaterialCase {
    // Rows are filled by position, and file_name, extra_console and texture_path are neighbouring
    // strings: swapping two of them still compiles and only changes what is checked.
    const char* name;
    std::string obj;
    // The whole disk the reader sees, by path. Keys start with "./" because the test reads with
    // "." as the folder, and a path not listed is a missing file.
    std::map<std::string, std::string> files;
    std::string file_name;             // the OBJ's name given to the reader
    std::string extra_console;         // lines after the three report lines
    std::string texture_path;          // the texture the mesh names ("": none)
    // Expected even where no texture is found: "texture_missing" keeps 0.5 and 0.5 with an empty
    // path.
    float offset_u, offset_v;
};

class Materials : public ::testing::TestWithParam<MaterialCase> {};

// Checks which file the reader settles on and with what offsets. A library that cannot be opened
// is reported between the three report lines and the one about having no faces, while a missing
// texture adds no line.
TEST_P(Materials, FindsTextureAndOffsets) {
    const MaterialCase& c = GetParam();
    Read r;
    // Must come before read_into, which looks up the libraries and textures on this disk.
    r.disk.files = c.files;
    read_into(r, c.obj, ".", c.file_name);
    // These files name materials and hold no face.
    EXPECT_EQ(r.console,
              report(0, 0, 0, 0, c.obj.size()) + c.extra_console + "Model ./" + c.file_name + " has no faces.\n");
    EXPECT_EQ(r.mesh.texture_path, c.texture_path);
    EXPECT_EQ(r.mesh.tex_offset_u, c.offset_u);
    EXPECT_EQ(r.mesh.tex_offset_v, c.offset_v);
}

// Not a real image. These cases ask only whether a file is found under a path, so its content does
// not matter.
const std::string tga = "TGA";

INSTANTIATE_TEST_SUITE_P(
    Reader, Materials,
    ::testing::Values(
        MaterialCase{"offset_option", "mtllib m.mtl\n",
                     {{"./m.mtl", "newmtl a\nmap_Kd -o 0.5 0.25 tex.tga\n"}, {"./tex.tga", tga}},
                     "m.obj", "", "./tex.tga", 0.5f, 0.25f},
        MaterialCase{"name_only", "mtllib m.mtl\n", {{"./m.mtl", "map_Kd tex.tga\n"}, {"./tex.tga", tga}},
                     "m.obj", "", "./tex.tga", 0.0f, 0.0f},
        MaterialCase{"only_first_map_counts", "mtllib m.mtl\n",
                     {{"./m.mtl", "map_Kd -o 0.5 0.5 a.tga\nmap_Kd -o 0.25 0.25 b.tga\n"},
                      {"./a.tga", tga},
                      {"./b.tga", tga}},
                     "m.obj", "", "./a.tga", 0.5f, 0.5f},
        MaterialCase{"no_mtllib_line", "# no library\n", {{"./tex.tga", tga}}, "m.obj", "", "", 0.0f, 0.0f},
        // The carriage returns of CRLF files belong to no file name.
        MaterialCase{"crlf_names", "mtllib m.mtl\r\n", {{"./m.mtl", "map_Kd tex.tga\r\n"}, {"./tex.tga", tga}},
                     "m.obj", "", "./tex.tga", 0.0f, 0.0f},
        MaterialCase{"map_at_end_without_line_feed", "mtllib m.mtl",
                     {{"./m.mtl", "newmtl a\nmap_Kd -o 1 2 tex.tga"}, {"./tex.tga", tga}}, "m.obj", "",
                     "./tex.tga", 1.0f, 2.0f},
        MaterialCase{"indented_map", "mtllib m.mtl\n",
                     {{"./m.mtl", "newmtl a\n\tKd 1 1 1\n\tmap_Kd -o 0.5 0 tex.tga\n"}, {"./tex.tga", tga}},
                     "m.obj", "", "./tex.tga", 0.5f, 0.0f},
        MaterialCase{"offset_with_depth_value", "mtllib m.mtl\n",
                     {{"./m.mtl", "map_Kd -o 0.5 0.25 0 tex.tga\n"}, {"./tex.tga", tga}}, "m.obj", "",
                     "./tex.tga", 0.5f, 0.25f},
        MaterialCase{"blanks_before_names", "mtllib   m.mtl\n",
                     {{"./m.mtl", "map_Kd   -o  0.5\t0.25   tex.tga\n"}, {"./tex.tga", tga}}, "m.obj", "",
                     "./tex.tga", 0.5f, 0.25f},
        MaterialCase{"library_missing", "mtllib missing.mtl\n", {}, "m.obj",
                     "Could not open material library ./missing.mtl\n", "", 0.0f, 0.0f},
        MaterialCase{"library_without_map", "mtllib m.mtl\n", {{"./m.mtl", "newmtl a\nKd 1 0 0\n"}}, "m.obj", "",
                     "", 0.0f, 0.0f},
        MaterialCase{"texture_missing", "mtllib m.mtl\n", {{"./m.mtl", "map_Kd -o 0.5 0.5 gone.tga\n"}}, "m.obj",
                     "", "", 0.5f, 0.5f},
        MaterialCase{"library_beside_obj_in_subfolder", "mtllib m.mtl\n",
                     {{"./sub/m.mtl", "map_Kd tex.tga\n"}, {"./sub/tex.tga", tga}}, "sub/m.obj", "",
                     "./sub/tex.tga", 0.0f, 0.0f},
        MaterialCase{"specified_path_tried_first", "mtllib m.mtl\n",
                     {{"./m.mtl", "map_Kd tex.tga\n"},
                      {"./sub/m.mtl", "map_Kd other.tga\n"},
                      {"./tex.tga", tga},
                      {"./sub/tex.tga", tga},
                      {"./sub/other.tga", tga}},
                     "sub/m.obj", "", "./tex.tga", 0.0f, 0.0f},
        MaterialCase{"texture_beside_library", "mtllib lib/m.mtl\n",
                     {{"./lib/m.mtl", "map_Kd tex.tga\n"}, {"./lib/tex.tga", tga}}, "m.obj", "", "./lib/tex.tga",
                     0.0f, 0.0f},
        MaterialCase{"windows_separators", "mtllib m.mtl\n",
                     {{"./m.mtl", "map_Kd .\\textures\\tex.tga\n"}, {"./textures/tex.tga", tga}}, "m.obj", "",
                     "././textures/tex.tga", 0.0f, 0.0f},
        MaterialCase{"bare_name_of_foreign_path", "mtllib m.mtl\n",
                     {{"./m.mtl", "map_Kd C:\\Users\\someone\\tex.tga\n"}, {"./tex.tga", tga}}, "m.obj", "",
                     "./tex.tga", 0.0f, 0.0f},
        // Each library replaces the texture the one before chose; offsets
        // stay those of the last "-o".
        MaterialCase{"last_library_decides", "mtllib a.mtl\nmtllib b.mtl\n",
                     {{"./a.mtl", "map_Kd -o 0.5 0.5 a.tga\n"},
                      {"./b.mtl", "map_Kd b.tga\n"},
                      {"./a.tga", tga},
                      {"./b.tga", tga}},
                     "m.obj", "", "./b.tga", 0.5f, 0.5f},
        MaterialCase{"last_library_missing_leaves_no_texture", "mtllib a.mtl\nmtllib gone.mtl\n",
                     {{"./a.mtl", "map_Kd a.tga\n"}, {"./a.tga", tga}}, "m.obj",
                     "Could not open material library ./gone.mtl\n", "", 0.0f, 0.0f},
        MaterialCase{"last_library_without_map_leaves_no_texture", "mtllib a.mtl\nmtllib b.mtl\n",
                     {{"./a.mtl", "map_Kd a.tga\n"}, {"./b.mtl", "newmtl b\n"}, {"./a.tga", tga}}, "m.obj", "", "",
                     0.0f, 0.0f},
        MaterialCase{"library_naming_itself", "mtllib m.obj\n", {{"./m.obj", "mtllib m.obj\n"}}, "m.obj", "", "",
                     0.0f, 0.0f},
        MaterialCase{"empty_library_name", "mtllib \n", {}, "m.obj", "Could not open material library ./\n", "",
                     0.0f, 0.0f},
        MaterialCase{"empty_texture_name", "mtllib m.mtl\n", {{"./m.mtl", "map_Kd \n"}}, "m.obj", "", "", 0.0f,
                     0.0f}),
    [](const ::testing::TestParamInfo<MaterialCase>& p) { return std::string(p.param.name); });

// A library's text and what parse_mtl alone must read from it, with no disk and no lookup of the
// texture. The two zeros in u and v can mean no "-o" or offsets read as 0; has_offset tells them
// apart.
struct MapCase {
    const char* name;
    const char* mtl;
    bool found, has_offset;
    float u, v;
    // May contain blanks: the name runs to the end of the line, so "b c.tga" is one name, and the
    // carriage return is not part of it.
    const char* file_name;
};

// googletest calls this to print a row. It must stay in the namespace of MapCase to be found;
// without it the row would be printed as raw bytes, pointers included.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class Mtl : public ::testing::TestWithParam<MapCase> {};

// Only the first "map_Kd" counts: in the first row the "map_Ka" before it and the "map_Kd d.tga"
// after it must leave no trace in the result.
TEST_P(Mtl, FirstMapKdLineIsRead) {
    const MapCase& c = GetParam();
    // parse_mtl takes a pointer and a length, so the text is held in a named string that outlives
    // the call.
    const std::string mtl = c.mtl;
    const MtlTextureMap map = parse_mtl(mtl.data(), mtl.size());
    EXPECT_EQ(map.found, c.found);
    EXPECT_EQ(map.has_offset, c.has_offset);
    EXPECT_EQ(map.offset_u, c.u);
    EXPECT_EQ(map.offset_v, c.v);
    EXPECT_EQ(map.file_name, c.file_name);
}

// Reading "0,5 0,25" stops each number at its comma, giving 0 and 0, and the name still starts
// after the second token. In "0.5 0.25 1 tex.tga" the 1 is dropped as the depth because a name
// follows; in "0.5 0.25 7" nothing follows, so "7" is the name. "map_Kdx" is another keyword, so
// nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Lines, Mtl,
    ::testing::Values(
        MapCase{"ParsesFirstMapLine", "newmtl x\nmap_Ka a.tga\nmap_Kd -o 0.5 0.25 b c.tga\r\nmap_Kd d.tga\n", true, true,
                0.5f, 0.25f, "b c.tga"},
        // Any other option stays part of the name, as only "-o" is understood.
        MapCase{"OtherOptionsArePartOfTheName", "map_Kd -s 2 2 tex.tga\n", true, false, 0.0f, 0.0f,
                "-s 2 2 tex.tga"},
        // The offsets are read where they stand, as atof reads them; only a
        // third number with a name after it is taken for the depth offset.
        MapCase{"OffsetsEndAtACommaAsAtofEndsThem", "map_Kd -o 0,5 0,25 tex.tga\n", true, true, 0.0f, 0.0f, "tex.tga"},
        MapCase{"OffsetsIgnoreASuffixAsAtofDoes", "map_Kd -o 0.5 0.25f tex.tga\n", true, true, 0.5f, 0.25f,
                "tex.tga"},
        MapCase{"ThirdOffsetBeforeANameIsTheDepth", "map_Kd -o 0.5 0.25 1 tex.tga\n", true, true, 0.5f, 0.25f,
                "tex.tga"},
        MapCase{"ThirdNumberAloneIsTheName", "map_Kd -o 0.5 0.25 7\n", true, true, 0.5f, 0.25f, "7"},
        MapCase{"ThirdNumberAloneIsTheNameBeforeACarriageReturn", "map_Kd -o 0.5 0.25 1e3\r\n", true, true, 0.5f,
                0.25f, "1e3"},
        MapCase{"KeywordMustStandAlone", "map_Kdx tex.tga\n", false, false, 0.0f, 0.0f, ""}),
    [](const ::testing::TestParamInfo<MapCase>& p) { return std::string(p.param.name); });

}  // namespace

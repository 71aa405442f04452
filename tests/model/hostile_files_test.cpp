// Files made to hurt the reader: each must give a consistent record (every
// stored index valid), the console line that says what was refused, and the
// model made of what was valid.  Run under the sanitizers, these also prove
// that nothing is read or written outside an array.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/disk_files.h"
#include "model/obj_reader.h"
#include "tests/model/big_files.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"
#include "tests/model/temp_folder.h"
#include "tools/mesh_generator.h"
#include "tools/tga_image.h"

namespace {

// 32 bytes, three vertices and one valid face. Cases that append bad faces to it expect a face
// count of 1, which shows that the good face survives its bad neighbours.
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// Writes the byte order mark FF FE, then a NUL after each character. A keyword is then followed by
// NUL instead of a blank, and each line after the first begins with the NUL of the line feed
// before it, so the reader finds no faces.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform and a
// failing case can be repeated.
std::string garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

struct HostileCase {
    const char* name;
    // A function rather than a string, so that the megabyte inputs are built when their test runs,
    // not when the table is set up.
    std::function<std::string()> obj;
    // The console after the three report lines; null: not checked (the
    // counts of random bytes are whatever they are).
    const char* extra_console;
    int faces;  // face_count afterwards; -1: not checked
};

class HostileObj : public ::testing::TestWithParam<HostileCase> {};

// Reads through a FakeDisk without files, directory "." and name "m.obj", which is why the
// expected lines say ./m.obj and ./none.mtl. The record, the bounds and the first report line are
// checked for each case; the rest of the console and the face count where the case states them.
TEST_P(HostileObj, RefusedCleanly) {
    const HostileCase& c = GetParam();
    const std::string obj = c.obj();
    Read r;
    read_into(r, obj);
    EXPECT_EQ(record_fault(r.mesh), "");
    // Must hold even when the file has nan, inf or overflowing coordinates: one such value folded
    // into the bounds would make the extent useless.
    EXPECT_TRUE(std::isfinite(bounds_of(r.mesh).extent()));
    EXPECT_EQ(r.console.rfind("Found vertices: ", 0), 0u) << r.console;
    if (c.extra_console) {
        const size_t third = r.console.find("File length: ");
        ASSERT_NE(third, std::string::npos);
        // Steps past the line feed of the third report line. What remains is compared whole, so an
        // expected "" means that the reader printed nothing more.
        const size_t rest = r.console.find('\n', third) + 1;
        EXPECT_EQ(r.console.substr(rest), c.extra_console);
    }
    if (c.faces >= 0) {
        EXPECT_EQ(r.mesh.face_count, c.faces);
    }
}

// The NUL case passes its length, 35, because a string built from a plain literal would end at the
// first NUL. A carriage return alone ends no line, so that file is one long vertex line without
// faces. In separators_only, "f / / /" has three corners without an index and counts as invalid,
// while "f //" is a single corner and counts as too short; the line about short faces comes first.
INSTANTIATE_TEST_SUITE_P(
    Reader, HostileObj,
    ::testing::Values(
        HostileCase{"binary_garbage", [] { return garbage(1 << 16, 1); }, nullptr, -1},
        HostileCase{"garbage_with_keywords",
                    [] {
                        std::string s = garbage(1 << 14, 2);
                        // Each replacement has the length of what it replaces, so the size stays
                        // 16384. The step 37 is odd, so i alternates between even and odd: a
                        // vertex line at 0, a face line at 37, a vertex line at 74, each followed
                        // by 34 random bytes.
                        for (size_t i = 0; i + 4 < s.size(); i += 37) s.replace(i, 3, i % 2 ? "\nf " : "\nv ");
                        return s;
                    },
                    nullptr, -1},
        HostileCase{"utf16_file", [] { return utf16le(triangle); }, "Model ./m.obj has no faces.\n", 0},
        HostileCase{"nul_bytes_inside_lines",
                    [] { return std::string("v 0\0 0 0\nv 1 0\0 0\nv 0 1 0\nf 1 2\0 3\n", 35); }, "", 1},
        HostileCase{"line_of_a_million_bytes", [] { return "# " + std::string(1000000, 'x') + "\n" + triangle; },
                    "", 1},
        HostileCase{"value_of_a_million_digits",
                    [] { return "v 0." + std::string(1000000, '3') + " 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"; }, "", 1},
        HostileCase{"million_corners_on_one_line",
                    [] {
                        std::string f = "f";
                        // A polygon of n corners, n above 4, becomes a fan of n - 2 triangles, so
                        // the million corners give the 999998 faces expected below.
                        for (int i = 0; i < 1000000; ++i) f += i % 2 ? " 2" : " 3";
                        return "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + f + "\n";
                    },
                    "", 999998},
        HostileCase{"index_zero", [] { return triangle + "f 0 1 2\n"; }, "Skipped 1 faces with invalid indices.\n", 1},
        HostileCase{"index_minus_zero", [] { return triangle + "f -0 1 2\n"; },
                    "Skipped 1 faces with invalid indices.\n", 1},
        HostileCase{"index_beyond_count", [] { return triangle + "f 1 2 4\nf 1 -4 2\n"; },
                    "Skipped 2 faces with invalid indices.\n", 1},
        // 2^32 + 1 wraps to 1 in 32 bits; it must not pass for vertex 1.
        HostileCase{"index_beyond_32_bits", [] { return triangle + "f 4294967297 2 3\nf 1 2 99999999999999999999999\n"; },
                    "Skipped 2 faces with invalid indices.\n", 1},
        HostileCase{"texture_index_beyond_count", [] { return "vt 0 0\n" + triangle + "f 1/2 2/1 3/1\n"; },
                    "Skipped 1 faces with invalid indices.\n", 1},
        HostileCase{"non_finite_values",
                    [] {
                        // Vertices 1 to 3 are nan, inf and a value too large for a float; each
                        // spoils the one face that uses it. Vertex 4, "- . 0", still reads as
                        // finite numbers, so the last face is the one kept.
                        return std::string("v nan 0 0\nv 0 inf 0\nv 0 0 1e999\nv - . 0\nv 1 0 0\nv 0 1 0\n") +
                               "f 1 5 6\nf 2 5 6\nf 3 5 6\nf 4 5 6\n";
                    },
                    "Skipped 3 faces with non-finite vertex coordinates.\n", 1},
        HostileCase{"single_corner", [] { return triangle + "f 1\n"; },
                    "Skipped 1 faces with fewer than three corners.\n", 1},
        HostileCase{"separators_only", [] { return triangle + "f / / /\nf //\n"; },
                    "Skipped 1 faces with fewer than three corners.\nSkipped 1 faces with invalid indices.\n", 1},
        HostileCase{"blank_keyword_lines", [] { return std::string("v \nvt \nvn \nf \n") + triangle; },
                    "Skipped 1 faces with fewer than three corners.\n", 1},
        HostileCase{"only_line_feeds", [] { return std::string(100000, '\n'); }, "Model ./m.obj has no faces.\n", 0},
        HostileCase{"carriage_returns_only", [] { return "v 0 0 0\rv 1 0 0\rf 1 1 1\r"; }, "Model ./m.obj has no faces.\n", 0},
        HostileCase{"mtllib_missing", [] { return "mtllib none.mtl\n" + triangle; },
                    "Could not open material library ./none.mtl\n", 1}),
    [](const ::testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

// Every prefix of a small valid model, as a download cut short would leave
// it: a consistent record, never more faces than the whole file has.
TEST(HostileObjTruncated, EveryPrefixOfAValidModel) {
    // Mixes the forms a cut can fall into: a CRLF line end, a five-corner fan, indices counted
    // from the end, and corners without a texture index.
    const std::string whole = "# ball\nmtllib m.mtl\r\n" + sphere_obj(5, 4, "") +
                              "f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5\nf -1/-1 -2/-2 -3/-3\nf 1//1 2//2 3//3\n";
    // The uncut model is read first: its face count is the upper limit for the prefixes, and its
    // texture path proves that the library and image are found at all.
    Read full;
    full.disk.files["./m.mtl"] = "map_Kd -o 0.5 0.5 t.tga\n";
    full.disk.files["./t.tga"] = "TGA";
    read_into(full, whole);
    ASSERT_EQ(full.mesh.texture_path, "./t.tga");
    for (size_t n = 0; n <= whole.size(); ++n) {
        Read r;
        r.disk.files = full.disk.files;
        // An exact-size copy, so that a read past the prefix is caught.
        const std::vector<char> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // Calls read_obj directly, since read_into takes a std::string, whose terminating NUL
        // would hide a read one byte past the end.
        r.mesh = read_obj(prefix.data(), prefix.size(), ".", "m.obj", r.disk.api());
        ASSERT_EQ(record_fault(r.mesh), "") << "prefix of " << n << " bytes";
        ASSERT_LE(r.mesh.face_count, full.mesh.face_count) << n;
    }
}

// Every prefix of the material library: the map is found once its keyword
// is whole, its name is text of the prefix on one line, and the whole name
// with its offsets once the prefix holds them.
TEST(HostileObjTruncated, EveryPrefixOfTheMaterialLibrary) {
    const std::string mtl = "newmtl a\n\tKd 1 1 1\n  map_Kd -o 0.25 0.5 0 tex.tga\r\n";
    // Both ends are offsets just past the text, so a prefix of n bytes holds the keyword when n >=
    // keyword_end, and the full name when n >= name_end.
    const size_t keyword_end = mtl.find("map_Kd") + 6;
    const size_t name_end = mtl.find("tex.tga") + 7;
    for (size_t n = 0; n <= mtl.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<char> prefix(mtl.begin(), mtl.begin() + static_cast<std::ptrdiff_t>(n));
        const MtlTextureMap map = parse_mtl(prefix.data(), prefix.size());
        EXPECT_EQ(map.found, n >= keyword_end);
        // An empty name is found in any text, so this passes while the name has not begun. A cut
        // name such as "tex.t" must be text that the prefix really holds.
        EXPECT_NE(mtl.substr(0, n).find(map.file_name), std::string::npos) << map.file_name;
        EXPECT_EQ(map.file_name.find_first_of("\r\n"), std::string::npos);
        if (n >= name_end) {
            EXPECT_EQ(map.file_name, "tex.tga");
            // 0.25 and 0.5 are exact in binary, so plain equality is right here. The third offset,
            // 0, must be taken as part of the option and not as the start of the name.
            EXPECT_EQ(map.offset_u, 0.25f);
            EXPECT_EQ(map.offset_v, 0.5f);
        }
    }
}

// ---- huge counts: the sizes are checked in 64 bits before any allocation

struct CountsCase {
    const char* name;
    ObjCounts counts;
    bool fits;
};

// Arguments run in the order file bytes, vertices, texture coordinates, normals, faces, faces
// needing a normal. The other fields of the record keep their initial values.
ObjCounts counts(int64_t bytes, int64_t v, int64_t vt, int64_t vn, int64_t faces, int64_t need_normal = 0) {
    ObjCounts c;
    c.file_bytes = bytes;
    c.vertices = v;
    c.tex_coords = vt;
    c.normals = vn;
    c.faces = faces;
    c.faces_needing_normal = need_normal;
    return c;
}

class HugeCounts : public ::testing::TestWithParam<CountsCase> {};

// Works on bare numbers, with no file and no arrays behind them, so a case can claim two thousand
// million entries at no cost.
TEST_P(HugeCounts, RefusedBeforeAllocation) { EXPECT_EQ(obj_counts_fit(GetParam().counts), GetParam().fits); }

// Held in 64 bits so that max32 + 1 in the table is 2147483648 instead of an int overflow. The
// limits are tested from both sides: max32 / 4 is 536870911 faces, whose four slots each make
// 2147483644 and fit; one face more makes 2147483648 and does not. For the normals, max32 - 5
// stored and 6 generated come to max32 + 1.
const int64_t max32 = INT32_MAX;

INSTANTIATE_TEST_SUITE_P(
    Reader, HugeCounts,
    ::testing::Values(CountsCase{"small", counts(100, 3, 3, 3, 1), true},
                      CountsCase{"largest_face_count", counts(max32, 3, 3, 3, max32 / 4), true},
                      // 4 x face count would wrap a 32-bit slot index.
                      CountsCase{"four_slots_wrap", counts(max32, 3, 3, 3, max32 / 4 + 1), false},
                      CountsCase{"vertices_wrap", counts(max32, max32 + 1, 0, 0, 0), false},
                      CountsCase{"largest_vertex_count", counts(max32, max32, 0, 0, 0), true},
                      // The added (0, 0) coordinate needs one more entry.
                      CountsCase{"tex_coords_and_default_wrap", counts(max32, 0, max32, 0, 0), false},
                      CountsCase{"generated_normals_wrap", counts(max32, 3, 0, max32 - 5, 6, 6), false},
                      CountsCase{"file_length_wraps", counts(max32 + 1, 0, 0, 0, 0), false}),
    [](const ::testing::TestParamInfo<CountsCase>& p) { return std::string(p.param.name); });

// The counting pass counts the faces a fan produces, in 64 bits.
TEST(HugeCounts, CountingPassCountsFanFaces) {
    // Seven corners make 5 fan faces, two corners make a short line, and four corners stay one
    // quad: 5 + 1 = 6 faces. The quad names its normals, so the 5 fan faces alone need one. No
    // corner has a texture index, hence the default coordinate.
    const std::string obj = "v 0 0 0\nf 1 1 1 1 1 1 1\nf 1 1\nf 1//1 1//1 1//1 1//1\n";
    const ObjCounts c = count_obj(obj.data(), obj.size());
    EXPECT_EQ(c.vertices, 1);
    EXPECT_EQ(c.faces, 6);
    EXPECT_EQ(c.face_lines_short, 1);
    EXPECT_TRUE(c.needs_default_tex);
    EXPECT_EQ(c.faces_needing_normal, 5);
}

// ---- hostile files on a real disk: folders, empty names, broken images

class HostileDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means that no folder was made. A fatal failure in SetUp keeps the test
        // body from running, so nothing is written to a path starting at "/".
        ASSERT_FALSE(folder_.path.empty());
        dir_ = folder_.path;
    }

    void write(const std::string& name, const std::string& bytes) {
        // ASSERT leaves this helper but not the test that called it; the test goes on and is
        // reported as failed.
        ASSERT_TRUE(write_file(dir_ + "/" + name, bytes)) << name;
    }

    // Reads m.obj from the folder with the disk's files.
    void read() {
        std::string bytes;
        ASSERT_EQ(read_whole_file(dir_ + "/m.obj", max_model_file_bytes, bytes), FileRead::read);
        // Libraries and images are looked up on the real disk in dir_, so the messages carry that
        // path. A test must write m.obj and whatever it names before calling read().
        mesh_ = read_obj(bytes.data(), bytes.size(), dir_, "m.obj", disk_files());
        console_ = console_of(mesh_);
    }

    TempFolder folder_;
    std::string dir_;
    ObjMesh mesh_;
    std::string console_;
};

TEST_F(HostileDisk, ObjFileThatIsAFolderCannotBeRead) {
    ASSERT_EQ(mkdir((dir_ + "/m.obj").c_str(), 0755), 0);
    // Filled beforehand to show that a failed read empties the caller's string instead of leaving
    // old bytes in it.
    std::string bytes = "stale";
    EXPECT_EQ(read_whole_file(dir_ + "/m.obj", max_model_file_bytes, bytes), FileRead::unreadable);
    EXPECT_EQ(bytes, "");
}

TEST_F(HostileDisk, MtllibNamingAFolder) {
    // On Linux a folder can be opened for reading and fails at the first read, so a successful
    // open does not prove that there is a file. The reader must report it like a missing library
    // and keep the face.
    ASSERT_EQ(mkdir((dir_ + "/lib.mtl").c_str(), 0755), 0);
    write("m.obj", "mtllib lib.mtl\n" + triangle);
    read();
    EXPECT_NE(console_.find("Could not open material library " + dir_ + "/lib.mtl\n"), std::string::npos) << console_;
    EXPECT_EQ(mesh_.face_count, 1);
}

// Opening a FIFO for reading waits for a writer that never comes.
TEST_F(HostileDisk, MtllibNamingAFifoDoesNotHang) {
    // Mode 0644 lets the owner read, so the refusal has to come from the kind of file and not from
    // its permissions.
    ASSERT_EQ(mkfifo((dir_ + "/lib.mtl").c_str(), 0644), 0);
    write("m.obj", "mtllib lib.mtl\n" + triangle);
    read();
    EXPECT_NE(console_.find("Could not open material library " + dir_ + "/lib.mtl\n"), std::string::npos) << console_;
    std::string bytes;
    EXPECT_EQ(read_whole_file(dir_ + "/lib.mtl", max_library_file_bytes, bytes), FileRead::unreadable);
}

TEST_F(HostileDisk, MtllibNamingItself) {
    write("m.obj", "mtllib m.obj\n" + triangle);
    read();
    // "mtllib m.obj" and its line feed are 13 bytes, so the length is 13 + 32 = 45. The OBJ text
    // opens as a library but holds no map line: no texture, and no console line beyond the three
    // of the report.
    EXPECT_EQ(console_, report(3, 0, 0, 1, 13 + triangle.size()));
    EXPECT_EQ(mesh_.texture_path, "");
}

struct MapCase {
    const char* name;
    const char* map_line;
};

class HostileMaps : public HostileDisk, public ::testing::WithParamInterface<MapCase> {};

TEST_P(HostileMaps, NoTextureIsLoaded) {
    // Made for each case, though just one names it. An existence check alone would not do for
    // these cases: an empty name joined to the directory gives the model's own folder, and ".."
    // its parent, and both exist.
    ASSERT_EQ(mkdir((dir_ + "/folder.tga").c_str(), 0755), 0);
    write("m.obj", "mtllib m.mtl\n" + triangle);
    write("m.mtl", std::string("newmtl a\n") + GetParam().map_line);
    read();
    EXPECT_EQ(mesh_.texture_path, "");
    EXPECT_EQ(mesh_.face_count, 1);
}

INSTANTIATE_TEST_SUITE_P(Reader, HostileMaps,
                         ::testing::Values(MapCase{"missing_image", "map_Kd gone.tga\n"},
                                           MapCase{"empty_name", "map_Kd \n"},
                                           MapCase{"empty_name_after_offsets", "map_Kd -o 0 0\n"},
                                           MapCase{"folder", "map_Kd folder.tga\n"},
                                           MapCase{"parent_folder", "map_Kd ..\n"}),
                         [](const ::testing::TestParamInfo<MapCase>& p) { return std::string(p.param.name); });

// ---- files too large: the size is looked at before anything is read

struct LimitCase {
    const char* name;
    size_t file_bytes;
    size_t max_bytes;
    FileRead expected;
};

class FileLimit : public HostileDisk, public ::testing::WithParamInterface<LimitCase> {};

// The limit is inclusive: 100 bytes pass a limit of 100, 101 do not, and an empty file passes a
// limit of 0. The string starts as "stale" to show that it is replaced on success and emptied on
// refusal.
TEST_P(FileLimit, ReadOnlyWithinTheLimit) {
    const LimitCase& c = GetParam();
    write("f", std::string(c.file_bytes, 'x'));
    std::string bytes = "stale";
    EXPECT_EQ(read_whole_file(dir_ + "/f", c.max_bytes, bytes), c.expected);
    EXPECT_EQ(bytes, c.expected == FileRead::read ? std::string(c.file_bytes, 'x') : "");
}

INSTANTIATE_TEST_SUITE_P(Reader, FileLimit,
                         ::testing::Values(LimitCase{"under", 99, 100, FileRead::read},
                                           LimitCase{"at", 100, 100, FileRead::read},
                                           LimitCase{"one_byte_over", 101, 100, FileRead::too_large},
                                           LimitCase{"empty", 0, 0, FileRead::read},
                                           LimitCase{"any_byte_over_none", 1, 0, FileRead::too_large}),
                         [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

// A 4-line OBJ extended to 2 GiB (`truncate -s 2G`) ended both programs under
// a 4 GB address-space limit with an uncaught std::bad_alloc: the whole file
// was read before its size was looked at.
TEST_F(HostileDisk, TwoGibibyteModelWasReadBeforeItsSizeWasChecked) {
    ASSERT_TRUE(write_sparse_file(dir_ + "/m.obj", triangle, off_t{1} << 31));
    // The limit is 4000000 KiB, or 4096000000 bytes. The child answers through its exit status,
    // since a failed EXPECT inside it would not reach this process.
    const int status = run_limited_child(size_t{4000000} * 1024, [this] {
        std::string bytes;
        const FileRead got = read_whole_file(dir_ + "/m.obj", max_model_file_bytes, bytes);
        // The capacity is checked as well as the size: a large buffer that was allocated and then
        // cleared would leave the string empty but its capacity high.
        return got == FileRead::too_large && bytes.empty() && bytes.capacity() < 4096 ? 0 : 1;
    });
    // WIFEXITED comes first because the exit status means something only for a child that ended by
    // itself, not for one killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child_outcome(status);
}

// Within the limit but beyond the memory left: refused as too large, not an
// end of the program.
TEST_F(HostileDisk, ModelBeyondTheMemoryLeftIsTooLarge) {
    if (!address_space_limits_work) GTEST_SKIP() << "no address-space limit under the sanitizers";
    ASSERT_TRUE(write_sparse_file(dir_ + "/m.obj", triangle, off_t{1} << 30));
    // The limit is set relative to the address space in use, as the test process has much mapped
    // already. The 256 MiB on top cannot hold the 1 GiB file, so the allocation fails and must
    // come back as too_large.
    const int status = run_limited_child(address_space_bytes() + (size_t{256} << 20), [this] {
        std::string bytes;
        return read_whole_file(dir_ + "/m.obj", max_model_file_bytes, bytes) == FileRead::too_large ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child_outcome(status);
}

// A library too large is said so; the model is read without it.
TEST(HostileObjTooLarge, MaterialLibraryTooLargeIsNamedAndTheModelKept) {
    Read r;
    // No entry in files is needed: FakeDisk looks through too_large first and compares normalised
    // paths.
    r.disk.too_large = {"./big.mtl"};
    const std::string obj = "mtllib big.mtl\nusemtl a\n" + triangle;
    read_into(r, obj);
    EXPECT_EQ(r.console, report(3, 0, 0, 1, obj.size()) + "Material library ./big.mtl is too large to load.\n");
    EXPECT_EQ(r.mesh.face_count, 1);
    EXPECT_TRUE(r.mesh.materials.empty());
    // One entry per face, and -1 stands for no material: "usemtl a" names a material that was
    // never read, so the face must not point into the empty list.
    EXPECT_EQ(r.mesh.face_materials, std::vector<int32_t>{-1});
}

TEST_F(HostileDisk, MaterialLibraryBeyondItsLimitIsNotRead) {
    // One byte over the limit is the smallest size refused. The file starts with a valid material,
    // so its size is the one reason to refuse it.
    ASSERT_TRUE(write_sparse_file(dir_ + "/lib.mtl", "newmtl a\nKd 1 0 0\n",
                                  static_cast<off_t>(max_library_file_bytes) + 1));
    const std::string obj = "mtllib lib.mtl\n" + triangle;
    write("m.obj", obj);
    read();
    EXPECT_EQ(console_, report(3, 0, 0, 1, obj.size()) + "Material library " + dir_ +
                            "/lib.mtl is too large to load.\n");
    EXPECT_EQ(mesh_.face_count, 1);
}

// Here the model itself was not read, so its one line stands in place of the three report lines.
// The empty record must still pass the consistency check, as callers get the same type either way.
TEST(HostileObjTooLarge, TooLargeToReadAtAllIsOneLineAndAnEmptyRecord) {
    const ObjMesh m = too_large_obj("dir", "m.obj");
    EXPECT_EQ(m.report, std::vector<std::string>{"Model dir/m.obj is too large to load."});
    EXPECT_EQ(record_fault(m), "");
    EXPECT_EQ(m.face_count, 0);
    EXPECT_EQ(m.vertex_count, 0);
}

}  // namespace

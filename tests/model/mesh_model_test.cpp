// MeshModel on a real disk: the sample model, the fatal exit, a model too
// large to load.
#define GL_GLEXT_PROTOTYPES
#include "model/mesh_model.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/report.h"
#include "model/disk_files.h"
#include "model/obj_reader.h"
#include "tests/model/big_files.h"
#include "tests/model/gl_context.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"
#include "tests/model/temp_folder.h"
#include "tools/tga_image.h"

namespace {

long file_size(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

TEST(LoadObj, SampleBeachBall) {
    ensure_gl_context();
    const std::string folder = BRUSHLUME_ASSETS_DIR;
    MeshModel m;
    begin_report_capture();
    m.load_obj(folder.c_str(), "beachball.obj");
    const CapturedReport out = end_report_capture();
    EXPECT_EQ(out.out, "Found vertices: 323 323 323\nFound faces: 288\nFile length: " +
                           std::to_string(file_size(folder + "/beachball.obj")) + "\n");
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(record_fault(m), "");
    int triangles = 0;
    for (uint8_t t : m.is_triangle) triangles += t;
    EXPECT_EQ(triangles, 48);  // the two polar fans
    EXPECT_EQ(m.min_coord, -1.0f);
    EXPECT_EQ(m.max_coord, 1.0f);
    EXPECT_EQ(m.extent(), 2.0f);
    EXPECT_EQ(m.tex_offset_u, 0.0f);
    EXPECT_EQ(m.tex_offset_v, 0.0f);
    ASSERT_NE(m.texture, 0u);
    glBindTexture(GL_TEXTURE_2D, m.texture);
    int width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 128);
}

TEST(LoadObj, DestructorDeletesTheTexture) {
    ensure_gl_context();
    unsigned texture = 0;
    {
        MeshModel m;
        begin_report_capture();
        m.load_obj(BRUSHLUME_ASSETS_DIR, "beachball.obj");
        end_report_capture();
        texture = m.texture;
        ASSERT_EQ(glIsTexture(texture), GL_TRUE);
    }
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

// The reader's report goes out in its order, the refusals after the counts;
// a library that cannot be opened leaves the model without texture.
TEST(LoadObj, ReportLinesInOrderThroughTheConsole) {
    ensure_gl_context();
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string obj = "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2\n";
    ASSERT_TRUE(write_file(folder.path + "/m.obj", obj));
    MeshModel m;
    m.texture = 99;  // whatever a record held, a load starts without
    begin_report_capture();
    m.load_obj(folder.path.c_str(), "m.obj");
    const CapturedReport out = end_report_capture();
    EXPECT_EQ(out.out, "Found vertices: 3 0 0\nFound faces: 2\nFile length: " + std::to_string(obj.size()) +
                           "\nCould not open material library " + folder.path +
                           "/gone.mtl\nSkipped 1 faces with fewer than three corners.\n");
    EXPECT_EQ(m.texture, 0u);
    EXPECT_EQ(m.face_count, 1);
}

// A 4-line OBJ extended to 2 GiB ended the window and brushlume-render with
// an uncaught std::bad_alloc (status 134) under `ulimit -v 4000000`.  Now
// the one line, an empty record, and the program goes on.
TEST(LoadObj, TwoGibibyteModelEndedTheProgramWithBadAlloc) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_TRUE(write_sparse_file(folder.path + "/big.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", off_t{1} << 31));
    const std::string dir = folder.path;
    const int status = run_limited_child(size_t{4000000} * 1024, [&dir] {
        MeshModel m;
        std::vector<std::string> report;
        if (!m.read_obj_file(dir.c_str(), "big.obj", report)) return 2;
        if (report != std::vector<std::string>{"Model " + dir + "/big.obj is too large to load."}) return 3;
        return m.face_count == 0 && m.vertex_count == 0 && m.texture == 0 && m.extent() == 0.0f ? 0 : 4;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child_outcome(status);
}

// set_mesh moves every array in, counts the bounds from 0 whatever the
// record held, gives each load a new generation and leaves the texture.
TEST(LoadObj, SetMeshMovesTheMeshIn) {
    FakeDisk disk;
    const std::string obj = "v 1 2 3\nv 4 5 6\nv 2 2 2\nvt 0.5 0.5\nf 1/1 2/1 3/1\n";
    MeshModel m;
    m.min_coord = -7.0f;
    m.texture = 5;  // a made-up name, taken back before the record goes
    m.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    EXPECT_EQ(record_fault(m), "");
    EXPECT_EQ(m.vertex_count, 3);
    EXPECT_EQ(m.vertices[1].y, 5.0f);
    EXPECT_EQ(m.tex_coord_count, 1);
    EXPECT_EQ(m.normal_count, 1);  // the face's own
    EXPECT_EQ(m.face_count, 1);
    EXPECT_EQ(m.min_coord, 0.0f);
    EXPECT_EQ(m.max_coord, 6.0f);
    EXPECT_EQ(m.extent(), 6.0f);
    const uint64_t first = m.generation;
    EXPECT_NE(first, 0u);
    MeshModel other;
    other.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    m.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    EXPECT_NE(other.generation, first);
    EXPECT_NE(m.generation, first);
    EXPECT_NE(m.generation, other.generation);
    EXPECT_EQ(m.texture, 5u);
    m.texture = 0;
}

void finish_movie_hook() { std::fputs("movie finished\n", stderr); }

struct FatalCase {
    const char* name;
    const char* directory;
    const char* file_name;
    void (*hook)();
    const char* stderr_text;  // all of it
};

class LoadObjDeathTest : public ::testing::TestWithParam<FatalCase> {};

// The line, the hook (the app finishes its movie there), status 10.
TEST_P(LoadObjDeathTest, EndsTheProcessWithStatus10) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase& c = GetParam();
    EXPECT_EXIT(
        {
            set_before_fatal_exit(c.hook);
            MeshModel m;
            m.load_obj(c.directory, c.file_name);
        },
        ::testing::ExitedWithCode(10), c.stderr_text);
}

INSTANTIATE_TEST_SUITE_P(
    Model, LoadObjDeathTest,
    ::testing::Values(FatalCase{"missing_file", ".", "no-such-model.obj", finish_movie_hook,
                                "^File \\./no-such-model\\.obj could not be opened!\nmovie finished\n$"},
                      FatalCase{"without_hook", "no-such-folder", "m.obj", nullptr,
                                "^File no-such-folder/m\\.obj could not be opened!\n$"},
                      FatalCase{"folder_is_no_model_file", ".", ".", nullptr,
                                "^File \\./\\. could not be opened!\n$"}),
    [](const ::testing::TestParamInfo<FatalCase>& p) { return std::string(p.param.name); });

}  // namespace

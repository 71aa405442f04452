// --join: complete ranges, as frame files or range movies, make the movie a
// single run writes; a missing, doubled, extra or mismatched frame is
// refused with the line that names it, and nothing is written.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <dirent.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "movie/movie_writer.h"
#include "movie_test_support.h"
#include "render_tool/frame_names.h"
#include "render_tool/join.h"
#include "picture_file/png_frame.h"

namespace {

// Writes small movies and PNG frames into a scratch folder, hands them to join_movie and checks
// what comes back. One test joins complete ranges from both kinds of source and compares the
// result with a movie written in one go. The other takes a table row, lets its function set up
// faulty sources, and compares the error text, the old output file and the folder listing. Both
// kinds of source take their pixels from make_frame by the frame's number in the whole run, not by
// its place in a range.
constexpr int W = 7, H = 5;  // rows with filler bytes

// Frames first to first + count - 1 of a run, make_frame(width, height, k),
// as a range's movie is written.
void write_movie(const std::string& path, int first, int count, int width = W, int height = H, int fps = 15) {
    MovieWriter movie(path.c_str(), 0, fps);
    // Stores where the range starts in the run. Refusals such as "starts at frame 10" depend on
    // it, since the file name says nothing about the position.
    movie.set_first_frame(uint32_t(first));
    // Checkpoint indexes written by elapsed time would make two movies of the same frames differ,
    // and the joined movie is compared with whole.avi byte for byte.
    movie.set_checkpoint_seconds(0.0);
    for (int k = first; k < first + count; ++k) {
        const std::vector<uint8_t> frame = make_frame(width, height, k);
        // ASSERT macros return from the function they stand in, so this helper has to be void, and
        // a failure here ends the helper but not the test that called it.
        ASSERT_EQ(movie.append_frame(width, height, frame.data(), 24), S_OK);
    }
}

// make_frame(width, height, k) as a frame file: packed red, green, blue rows.
void write_frame_file(const std::string& path, int k, int width = W, int height = H) {
    const std::vector<uint8_t> frame = make_frame(width, height, k);
    // Frame rows are padded to a multiple of four bytes: at width 7, 21 bytes become (21 + 3) & ~3
    // = 24, so 3 filler bytes are left out of each packed row.
    const size_t row = size_t((3 * width + 3) & ~3);
    std::vector<uint8_t> rgb;
    // The frame stores blue, green, red, so c runs from 2 down to 0 to push red first. At width 7,
    // pixel 6 of row 1 starts at byte 24 + 18 = 42, and bytes 44, 43 and 42 are pushed in that
    // order.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 2; c >= 0; --c) rgb.push_back(frame[y * row + 3 * x + c]);
    std::string why;
    ASSERT_TRUE(write_png_frame(path, width, height, rgb.data(), false, why)) << why;
}

// Files are named and drawn by their number in the run, so calls with (0, 6) and (6, 5) together
// give frames 0 to 10.
void write_frame_files(const std::string& pattern_text, int first, int count) {
    FrameNamePattern pattern;
    std::string why;
    ASSERT_TRUE(parse_frame_name_pattern(pattern_text, pattern, why));
    for (int k = first; k < first + count; ++k) write_frame_file(frame_file_name(pattern, k), k);
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* e = readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(dir);
    // readdir gives no fixed order, and the listings taken before and after a join are compared as
    // vectors.
    std::sort(names.begin(), names.end());
    return names;
}

class Join : public ::testing::Test {
protected:
    // DevIL must be initialised before its other calls; this runs once, ahead of the suite's first
    // test.
    static void SetUpTestSuite() { ilInit(); }
    ScratchDir scratch;
    // Declared after scratch because members are initialised in order of declaration and this one
    // reads scratch.path().
    std::string d = scratch.path() + "/";
};

TEST_F(Join, CompleteRangesGiveTheMovieOfOneRun) {
    const int frames = 11;
    write_movie(d + "whole.avi", 0, frames);
    // The three ranges hold frames 0 to 3, 4 alone, and 5 to 10, so a range of a single frame is
    // joined too.
    write_movie(d + "r0.avi", 0, 4);
    write_movie(d + "r4.avi", 4, 1);
    write_movie(d + "r5.avi", 5, 6);
    write_frame_files(d + "f%05d.png", 0, 6);
    write_frame_files(d + "f%05d.png", 6, 5);
    // Gives no frame count, so the end of the run has to come from the last movie; from_files
    // states its count of 11.
    JoinOptions from_movies;
    from_movies.sources = {d + "r0.avi", d + "r4.avi", d + "r5.avi"};
    from_movies.output_path = d + "movies.avi";
    // PNG frames are given no rate and none is asked for here, so the 15 fps expected below has to
    // be the join's own default.
    JoinOptions from_files;
    from_files.sources = {d + "f%05d.png"};
    from_files.from_frame_files = true;
    from_files.output_path = d + "files.avi";
    from_files.frame_count = frames;
    for (const JoinOptions* o : {&from_movies, &from_files}) {
        const JoinResult r = join_movie(*o, nullptr);
        ASSERT_EQ(r.status, exit_ok) << r.error;
        EXPECT_EQ(r.frames_written, frames);
        EXPECT_EQ(join_closing_line(*o, r), "joined 11 frames of 7 x 5 at 15 fps into " + o->output_path);
        // Compared inside EXPECT_TRUE so that a mismatch prints the path instead of two whole
        // movies.
        EXPECT_TRUE(read_file(o->output_path) == read_file(d + "whole.avi")) << o->output_path;
    }
}

// One bad set of sources and the error it must give. The setup is a plain function pointer, so the
// lambdas in the table cannot capture anything and get the folder as their argument.
struct Refusal {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    // Sets up the sources in folder d; returns the join.
    JoinOptions (*sources)(const std::string& d);
    const char* error;  // "{d}" stands for the folder
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of its raw
// bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Keeps the names in the order given, which matters to the join. A frame_count or fps of 0 means
// that the row states no length or rate; the test fills in the output path.
JoinOptions movies(const std::string& d, std::vector<std::string> names, int frame_count = 0, int fps = 0) {
    JoinOptions o;
    for (const std::string& n : names) o.sources.push_back(d + n);
    o.frame_count = frame_count;
    o.fps = fps;
    return o;
}

JoinOptions files(const std::string& d, int frame_count = 0) {
    JoinOptions o;
    o.sources = {d + "f%05d.png"};
    o.from_frame_files = true;
    o.frame_count = frame_count;
    return o;
}

class JoinRefuses : public ::testing::TestWithParam<Refusal> {
protected:
    // The Join fixture's setup does not reach this suite, which may also be run alone, and its
    // file rows need DevIL.
    static void SetUpTestSuite() { ilInit(); }
};

TEST_P(JoinRefuses, WithTheLineThatNamesItAndWritesNothing) {
    const Refusal& c = GetParam();
    const ScratchDir scratch;
    const std::string d = scratch.path() + "/";
    JoinOptions o = c.sources(d);
    o.output_path = d + "joined.avi";
    // An older file at the output path shows whether a refused join truncates or replaces it.
    write_file(o.output_path, {'o', 'l', 'd'});
    // Listed after the sources and the old output exist, so any difference later comes from the
    // join itself.
    const std::vector<std::string> before = folder_entries(scratch.path());
    const JoinResult r = join_movie(o, nullptr);
    EXPECT_EQ(r.status, exit_join_refused);
    std::string expected = c.error;
    // Each pass replaces the first "{d}" left, as a message may name two files. The folder in d
    // already ends in a slash, so "{d}a.avi" becomes a full path.
    for (size_t at; (at = expected.find("{d}")) != std::string::npos;) expected.replace(at, 3, d);
    EXPECT_EQ(r.error, expected);
    EXPECT_EQ(read_file(o.output_path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(folder_entries(scratch.path()), before);  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinRefuses,
    ::testing::Values(
        Refusal{"movie_missing_between",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    write_movie(d + "b.avi", 10, 5);
                    return movies(d, {"a.avi", "b.avi"});
                },
                "cannot join: frames 5 to 9 are missing: {d}a.avi ends at frame 4 and {d}b.avi starts at frame 10"},
        Refusal{"movie_missing_first",
                [](const std::string& d) {
                    write_movie(d + "b.avi", 1, 5);
                    return movies(d, {"b.avi"});
                },
                "cannot join: frame 0 is missing: {d}b.avi starts at frame 1"},
        Refusal{"movie_missing_last",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    // The movie has no gap of its own; only the stated length of 7 shows that
                    // frames 5 and 6 are missing.
                    return movies(d, {"a.avi"}, 7);
                },
                "cannot join: frames 5 to 6 are missing: {d}a.avi ends at frame 4 (the run has 7 frames, --frames)"},
        Refusal{"movie_duplicated",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    // Holds frames 3 to 7, which overlap frames 0 to 4 of a.avi in 3 and 4.
                    write_movie(d + "b.avi", 3, 5);
                    return movies(d, {"a.avi", "b.avi"});
                },
                "cannot join: frames 3 to 4 are in both {d}a.avi and {d}b.avi"},
        Refusal{"movie_given_twice",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    return movies(d, {"a.avi", "a.avi"});
                },
                "cannot join: frames 0 to 4 are in both {d}a.avi and {d}a.avi"},
        Refusal{"movie_out_of_order",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    write_movie(d + "b.avi", 5, 5);
                    // The sources are not sorted: with b.avi first, frames 0 to 4 count as missing
                    // although a.avi holds them.
                    return movies(d, {"b.avi", "a.avi"});
                },
                "cannot join: frames 0 to 4 are missing: {d}b.avi starts at frame 5"},
        Refusal{"movie_extra",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    write_movie(d + "b.avi", 5, 5);
                    // The movies hold frames 0 to 9, but a run of 9 ends at frame 8.
                    return movies(d, {"a.avi", "b.avi"}, 9);
                },
                "cannot join: frame 9 is extra: the run has 9 frames (--frames), and {d}b.avi holds it"},
        Refusal{"movie_size",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    write_movie(d + "b.avi", 5, 5, W + 1, H);
                    return movies(d, {"a.avi", "b.avi"});
                },
                "cannot join: {d}b.avi is 8 x 5, not 7 x 5 as {d}a.avi"},
        Refusal{"movie_rate",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    write_movie(d + "b.avi", 5, 5, W, H, 25);
                    return movies(d, {"a.avi", "b.avi"});
                },
                "cannot join: {d}b.avi plays at 25 frames a second, not 15 as {d}a.avi"},
        Refusal{"movie_rate_asked",
                [](const std::string& d) {
                    write_movie(d + "a.avi", 0, 5);
                    return movies(d, {"a.avi"}, 0, 24);
                },
                "cannot join: {d}a.avi plays at 15 frames a second, not 24 as --fps asks"},
        Refusal{"movie_not_a_movie",
                [](const std::string& d) {
                    write_file(d + "a.avi", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 0, 0, 0, 0});
                    return movies(d, {"a.avi"});
                },
                "cannot join: {d}a.avi: it is not an AVI movie"},
        Refusal{"files_missing_between",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 3);
                    write_frame_files(d + "f%05d.png", 5, 2);
                    return files(d);
                },
                "cannot join: frames 3 to 4 are missing: no {d}f00003.png ... {d}f00004.png"},
        Refusal{"files_missing_last",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 3);
                    return files(d, 4);
                },
                "cannot join: frame 3 is missing: no {d}f00003.png"},
        Refusal{"files_duplicated",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 3);
                    // The number is read from the name whatever its count of digits, so f1.png is
                    // frame 1 just as f00001.png is.
                    write_frame_file(d + "f1.png", 1);
                    return files(d);
                },
                "cannot join: frame 1 is in both {d}f00001.png and {d}f1.png"},
        Refusal{"files_extra",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 4);
                    return files(d, 3);
                },
                "cannot join: frame 3 is extra: the run has 3 frames (--frames), and {d}f00003.png holds it"},
        Refusal{"files_size",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 2);
                    write_frame_file(d + "f00002.png", 2, W, H + 1);
                    return files(d);
                },
                "cannot join: {d}f00002.png is 7 x 6, not 7 x 5 as {d}f00000.png"},
        Refusal{"files_not_png",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 2);
                    write_file(d + "f00002.png", {'n', 'o', 't'});
                    return files(d);
                },
                "cannot join: {d}f00002.png: it is not a PNG image"},
        Refusal{"files_larger_than_a_frame",
                [](const std::string& d) {
                    // A PNG header claiming 9000 columns, cut after it.
                    write_frame_files(d + "f%05d.png", 0, 1);
                    std::vector<uint8_t> bytes = read_file(d + "f00000.png");
                    // A PNG's width is the big-endian number at bytes 16 to 19: 0x2328 is 9000,
                    // above the limit of 8192.
                    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x23, bytes[19] = 0x28;
                    // The 8-byte signature and 25-byte header chunk end at byte 33, so the header
                    // stays whole but the pixels are gone, and the size must be refused from the
                    // header alone.
                    bytes.resize(40);
                    write_file(d + "f00000.png", bytes);
                    return files(d);
                },
                "cannot join: {d}f00000.png is 9000 x 5, larger than the 8192 x 8192 brushlume-render draws"},
        Refusal{"files_none",
                [](const std::string& d) {
                    // Fits the pattern's start and end but has no number between them, so it does
                    // not count as a frame.
                    write_file(d + "f_notes.png", {'n', 'o'});
                    return files(d);
                },
                "cannot join: no frame files match {d}f%05d.png"},
        // A header that reads, pixels that do not: found while the movie
        // is written, which is then thrown away.
        Refusal{"files_undecodable_after_others",
                [](const std::string& d) {
                    write_frame_files(d + "f%05d.png", 0, 3);
                    std::vector<uint8_t> bytes = read_file(d + "f00002.png");
                    // Cuts off the 12-byte end chunk and the 8 bytes before it. The size still
                    // reads correctly, so the fault shows only when frame 2 is decoded, after
                    // frames 0 and 1.
                    bytes.resize(bytes.size() - 20);
                    write_file(d + "f00002.png", bytes);
                    return files(d);
                },
                "cannot join: {d}f00002.png: it cannot be decoded"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return p.param.name; });

}  // namespace

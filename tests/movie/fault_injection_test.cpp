// Faults on the movie path: a full disk or a file-size limit at any frame, a
// folder that disappears, an output file made read-only, a window resized.
// Each must leave a movie holding every frame written before the fault, and
// the writer must go on answering (E_FAIL) rather than end the process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "movie/avi_file.h"
#include "movie/frame_layout.h"
#include "movie/movie_writer.h"
#include "movie_check.h"
#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

const char* const WRITE_FAILED = "Unable to Write Video Stream to the output Movie File";
constexpr int W = 16, H = 8, FRAMES = 40;
constexpr int CHUNK = 8 + 48 * H;  // '00db' header and 16 x 8 padded pixels

// Exit statuses of a child that found the writer misbehaving.
constexpr int LIMIT_NOT_SET = 250, WROTE_AFTER_FAILURE = 251, WRONG_MESSAGE = 252;

// Appends FRAMES numbered frames under a file-size limit of `limit` bytes and
// returns how many were accepted.  SIGXFSZ is left as it is: the service must
// keep a limit from ending the process.
int record_under_limit(const std::string& path, rlim_t limit) {
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) return LIMIT_NOT_SET;
    MovieWriter writer(path.c_str(), 0, 15);
    int accepted = 0;
    for (int i = 0; i < FRAMES; ++i) {
        if (writer.append_frame(W, H, make_frame(W, H, i).data(), 24) == S_OK) {
            if (accepted != i) return WROTE_AFTER_FAILURE;
            ++accepted;
        } else if (std::strcmp(writer.last_error(), WRITE_FAILED) != 0) {
            return WRONG_MESSAGE;
        }
    }
    return accepted;
}

// Bytes before the first frame chunk of a movie of W x H frames.
uint64_t header_bytes() {
    ScratchDir dir;
    const std::string path = dir.file("reference.avi");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        writer.append_frame(W, H, make_frame(W, H, 0).data(), 24);
    }
    ParsedMovie m;
    std::string error;
    EXPECT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    return m.frames.empty() ? 0 : m.frames[0].chunk_offset;
}

TEST(MovieFaults, AFileSizeLimitAtAnyFrameKeepsEveryFrameWrittenBefore) {
    const uint64_t header = header_bytes();
    ASSERT_GT(header, 0u);
    auto idx1_bytes = [](uint64_t frames) { return 8 + 16 * frames; };
    std::vector<uint64_t> limits = {
        0,                                        // not even the headers
        header - 1,                               // inside the headers
        header + 4,                               // inside the first chunk header
        header + 8 + 100,                         // inside the first frame
        header + 5 * CHUNK,                       // right after frame 5: no room for idx1
        header + 5 * CHUNK + idx1_bytes(5) - 1,   // one byte short of idx1
        header + 5 * CHUNK + idx1_bytes(5),       // idx1 just fits
        header + 17 * CHUNK + 200,                // inside frame 18
        header + FRAMES * CHUNK + idx1_bytes(FRAMES) + 1000,  // no fault at all
    };
    // A full disk at a random frame; the seed is fixed so that a failure repeats.
    std::mt19937 random(20240521u);
    std::uniform_int_distribution<uint64_t> anywhere(0, header + FRAMES * CHUNK);
    for (int i = 0; i < 6; ++i) limits.push_back(anywhere(random));

    for (uint64_t limit : limits) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        ScratchDir dir;
        const std::string path = dir.file("limited.avi");
        const int accepted = run_in_child([&] { return record_under_limit(path, limit); });
        ASSERT_LE(accepted, FRAMES) << "the child ended with status " << accepted;
        // A frame is accepted exactly when its chunk fits: none is refused early.
        const uint64_t fitting = limit < header ? 0 : std::min<uint64_t>(FRAMES, (limit - header) / CHUNK);
        EXPECT_EQ(uint64_t(accepted), fitting);
        EXPECT_LE(read_file(path).size(), limit);
        check_movie(path, {W, H, 15, numbered_frames(W, H, accepted), false});
        if (accepted > 0) {
            ParsedMovie m;
            std::string error;
            ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
            EXPECT_EQ(m.has_idx1, limit >= header + accepted * CHUNK + idx1_bytes(accepted))
                << "idx1 must be written whenever it fits";
        }
    }
}

TEST(MovieFaults, AFileSizeLimitInOpenDmlSegmentsKeepsEveryFrameWrittenBefore) {
    // Small segments, so that limits fall inside later segments and inside the
    // closing of a segment (its ix00, idx1, the next RIFF's headers).
    const uint64_t segment_bytes = 8192;
    for (uint64_t limit : {8100u, 8300u, 12000u, 16400u, 19000u, 24567u}) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        ScratchDir dir;
        const std::string path = dir.file("segments.avi");
        const int accepted = run_in_child([&] {
            const rlimit r{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0) return LIMIT_NOT_SET;
            return write_through_layer(path, segment_bytes, W, H, 200);
        });
        ASSERT_LT(accepted, 200) << "the child ended with status " << accepted;
        EXPECT_LE(read_file(path).size(), limit);
        check_movie(path, {W, H, 15, numbered_frames(W, H, accepted), false});
        // Not stopped early: one more frame with the indexes of its segment
        // and a new segment's headers would not have fitted.
        const uint64_t one_more = uint64_t(accepted + 1) * CHUNK + 4700 + 24 * uint64_t(accepted + 1) + 64 * 4;
        EXPECT_GT(one_more + 24 * (limit / segment_bytes + 1), limit);
    }
}

TEST(MovieFaults, AFolderRemovedBeforeTheFirstFrameCreatesNothing) {
    ScratchDir dir;
    const std::string folder = dir.file("out");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/movie.avi";
    MovieWriter writer(path.c_str(), 0, 15);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(writer.append_frame(W, H, make_frame(W, H, 0).data(), 24), E_FAIL);
    EXPECT_STREQ(writer.last_error(), "Unable to Create the Movie File");
    EXPECT_FALSE(file_exists(folder));
}

TEST(MovieFaults, AFolderRemovedWhileRecordingIsReportedAtTheNextFrame) {
    ScratchDir dir;
    const std::string folder = dir.file("out");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/movie.avi";
    {
        MovieWriter writer(path.c_str(), 0, 15);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
        std::filesystem::remove_all(folder);
        // The frames would go into a file nobody can reach any more.
        EXPECT_EQ(writer.append_frame(W, H, make_frame(W, H, 3).data(), 24), E_FAIL);
        EXPECT_STREQ(writer.last_error(), WRITE_FAILED);
        EXPECT_EQ(writer.append_frame(W, H, make_frame(W, H, 4).data(), 24), E_FAIL);
    }
    // Finishing does not bring the folder back.
    EXPECT_FALSE(file_exists(folder));
}

TEST(MovieFaults, AFolderMovedWhileRecordingTakesTheWholeMovieAlong) {
    ScratchDir dir;
    const std::string folder = dir.file("out"), moved = dir.file("moved");
    std::filesystem::create_directory(folder);
    {
        MovieWriter writer((folder + "/movie.avi").c_str(), 0, 15);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
        std::filesystem::rename(folder, moved);
        for (int i = 3; i < 6; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
    }
    check_movie(moved + "/movie.avi", {W, H, 15, numbered_frames(W, H, 6)});
}

// Permissions bind only those who are not root: the suite may run as root,
// so the children that need them run as "nobody".
bool become_unprivileged() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

TEST(MovieFaults, AReadOnlyOutputFileIsNeitherOpenedNorChanged) {
    ScratchDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string path = dir.file("readonly.avi");
    const std::vector<uint8_t> old = {'k', 'e', 'e', 'p'};
    write_file(path, old);
    chmod(path.c_str(), 0444);
    const int status = run_in_child([&] {
        if (!become_unprivileged()) return 1;
        MovieWriter writer(path.c_str(), 0, 15);
        if (writer.append_frame(W, H, make_frame(W, H, 0).data(), 24) != E_FAIL) return 2;
        if (std::strcmp(writer.last_error(), "Unable to Create the Movie File") != 0) return 3;
        if (writer.append_frame(W, H, make_frame(W, H, 1).data(), 24) != E_FAIL) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(path), old);
}

TEST(MovieFaults, AnOutputFileMadeReadOnlyWhileRecordingIsStillFinished) {
    ScratchDir dir;
    chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("movie.avi");
    const int status = run_in_child([&] {
        if (!become_unprivileged()) return 1;
        MovieWriter writer(path.c_str(), 0, 15);
        for (int i = 0; i < 3; ++i)
            if (writer.append_frame(W, H, make_frame(W, H, i).data(), 24) != S_OK) return 2;
        if (chmod(path.c_str(), 0444) != 0) return 3;
        // The open file stays writable; finishing must not need to reopen it.
        for (int i = 3; i < 5; ++i)
            if (writer.append_frame(W, H, make_frame(W, H, i).data(), 24) != S_OK) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
    check_movie(path, {W, H, 15, numbered_frames(W, H, 5)});
}

TEST(MovieFaults, FramesOfAResizedWindowAreFittedToTheFirstFrame) {
    ScratchDir dir;
    const std::string path = dir.file("resized.avi");
    const std::pair<int, int> sizes[] = {{W, H}, {W + 6, H + 2}, {W - 4, H - 3}, {W + 1, H - 5}, {0, 0}, {W, H}};
    std::vector<std::vector<uint8_t>> expected;
    {
        MovieWriter writer(path.c_str(), 0, 15);
        int seed = 0;
        for (const auto& [width, height] : sizes) {
            const std::vector<uint8_t> frame = make_frame(width, height, seed++);
            ASSERT_EQ(writer.append_frame(width, height, frame.data(), 24), S_OK) << width << " x " << height;
            std::vector<uint8_t> fitted(size_t(frame_bytes(W, H, 24)));
            fit_frame(frame.data(), width, height, fitted.data(), W, H, 24);
            expected.push_back(fitted);
        }
        // Another depth cannot be fitted: that frame fails, the movie stays.
        const std::vector<uint8_t> deep(size_t(frame_bytes(W, H, 32)));
        EXPECT_EQ(writer.append_frame(W, H, deep.data(), 32), E_FAIL);
        EXPECT_STREQ(writer.last_error(), WRITE_FAILED);
    }
    check_movie(path, {W, H, 15, expected});
}

}  // namespace

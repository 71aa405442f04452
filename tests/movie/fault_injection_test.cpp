// Faults on the movie path: a full disk or a file-size limit at any frame, a
// folder that disappears, an output file made read-only, a window resized.
// Each must leave a movie holding every frame written before the fault, and
// the writer must go on answering (E_FAIL) rather than end the process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int W = 16, H = 8;

// Exit statuses of a child that found the writer misbehaving.
constexpr int LIMIT_NOT_SET = 250, WROTE_AFTER_FAILURE = 251, WRONG_MESSAGE = 252;

// How a run writes: through MovieWriter (segment_bytes 0, the service's own
// segment size) or through the service directly with small OpenDML segments.
struct Recorder {
    const char* how;
    uint64_t segment_bytes;
    int frames;
};

// Appends the recorder's numbered frames and returns how many were accepted.
int record(const std::string& path, const Recorder& recorder) {
    if (recorder.segment_bytes != 0) return write_through_layer(path, recorder.segment_bytes, W, H, recorder.frames);
    MovieWriter writer(path.c_str(), 0, 15);
    int accepted = 0;
    for (int i = 0; i < recorder.frames; ++i) {
        if (writer.append_frame(W, H, make_frame(W, H, i).data(), 24) == S_OK) {
            if (accepted != i) return WROTE_AFTER_FAILURE;
            ++accepted;
        } else if (std::strcmp(writer.last_error(), WRITE_FAILED) != 0) {
            return WRONG_MESSAGE;
        }
    }
    return accepted;
}

// record() in a child under a file-size limit of `limit` bytes.  SIGXFSZ is
// left as it is: the service must keep the limit from ending the process.
int record_under_limit(const std::string& path, const Recorder& recorder, uint64_t limit) {
    return run_in_child([&] {
        const rlimit r{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) return LIMIT_NOT_SET;
        return record(path, recorder);
    });
}

// The same movie without a limit: where its headers end and where each
// frame's chunk ends.  Up to a fault the limited movie is laid out alike, so
// frame k fits exactly when its chunk ends within the limit.
struct Layout {
    uint64_t headers = 0;
    std::vector<uint64_t> chunk_ends;
    std::vector<uint64_t> segment_starts;  // each 'AVIX' RIFF
};

Layout unlimited_layout(const Recorder& recorder) {
    ScratchDir dir;
    const std::string path = dir.file("reference.avi");
    EXPECT_EQ(record(path, recorder), recorder.frames);
    ParsedMovie m;
    std::string error;
    EXPECT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    Layout layout;
    for (const MovieFrame& f : m.frames) {
        if (f.segment > 0 && (layout.segment_starts.size() < f.segment))
            layout.segment_starts.push_back(f.chunk_offset - 24);  // RIFF 'AVIX' and LIST 'movi' headers
        layout.chunk_ends.push_back(f.chunk_offset + 8 + f.size);
    }
    layout.headers = m.frames.empty() ? 0 : m.frames[0].chunk_offset;
    return layout;
}

void check_limited_recordings(const Recorder& recorder, const std::vector<uint64_t>& limits, const Layout& layout) {
    for (uint64_t limit : limits) {
        SCOPED_TRACE(std::string(recorder.how) + ", file-size limit " + std::to_string(limit));
        ScratchDir dir;
        const std::string path = dir.file("limited.avi");
        const int accepted = record_under_limit(path, recorder, limit);
        ASSERT_LE(accepted, recorder.frames) << "the child ended with status " << accepted;
        // No frame is refused that would have fitted, none accepted that did not.
        const auto fitting = std::upper_bound(layout.chunk_ends.begin(), layout.chunk_ends.end(), limit) -
                             layout.chunk_ends.begin();
        EXPECT_EQ(accepted, fitting);
        EXPECT_LE(read_file(path).size(), limit);
        check_movie(path, {W, H, 15, numbered_frames(W, H, accepted), false});
    }
}

TEST(MovieFaults, AFileSizeLimitAtAnyFrameKeepsEveryFrameWrittenBefore) {
    const Recorder recorder{"MovieWriter", 0, 40};
    const Layout layout = unlimited_layout(recorder);
    const uint64_t header = layout.headers;
    ASSERT_GT(header, 0u);
    auto idx1_bytes = [](uint64_t frames) { return 8 + 16 * frames; };
    // End of frame k's chunk (the first frame is followed by its index).
    auto after = [&](int k) { return layout.chunk_ends[size_t(k - 1)]; };
    std::vector<uint64_t> limits = {
        0,                                        // not even the headers
        header - 1,                               // inside the headers
        header + 4,                               // inside the first chunk header: once left a zero gap
        header + 8 + 100,                         // inside the first frame
        after(1) + 20,                            // inside the first frame's index
        after(5),                                 // right after frame 5: no room for idx1
        after(5) + idx1_bytes(5) - 1,             // one byte short of idx1
        after(5) + idx1_bytes(5),                 // idx1 just fits
        after(17) + 200,                          // inside frame 18
        after(40) + idx1_bytes(40) + 1000,        // no fault at all
    };
    // A full disk at a random frame; the seed is fixed so that a failure repeats.
    std::mt19937 random(20240521u);
    std::uniform_int_distribution<uint64_t> anywhere(0, after(40));
    for (int i = 0; i < 6; ++i) limits.push_back(anywhere(random));
    check_limited_recordings(recorder, limits, layout);

    // idx1 is written whenever it fits after the last whole frame.
    for (uint64_t limit : {after(5) + idx1_bytes(5) - 1, after(5) + idx1_bytes(5)}) {
        ScratchDir dir;
        const std::string path = dir.file("limited.avi");
        ASSERT_EQ(record_under_limit(path, recorder, limit), 5);
        ParsedMovie m;
        std::string error;
        ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
        EXPECT_EQ(m.has_idx1, limit == after(5) + idx1_bytes(5)) << "limit " << limit;
    }
}

TEST(MovieFaults, AFileSizeLimitInOpenDmlSegmentsKeepsEveryFrameWrittenBefore) {
    const Recorder recorder{"8 KiB segments", 8192, 80};
    const Layout layout = unlimited_layout(recorder);
    ASSERT_GE(layout.segment_starts.size(), 3u);
    // Around the closing of a segment (its ix00, idx1 for the first, the next
    // RIFF's headers) and inside later segments.
    std::vector<uint64_t> limits;
    for (size_t s = 0; s < 3; ++s)
        for (int64_t delta : {-1, 0, 30}) limits.push_back(uint64_t(int64_t(layout.segment_starts[s]) + delta));
    std::mt19937 random(7u);
    std::uniform_int_distribution<uint64_t> anywhere(layout.headers, layout.chunk_ends.back());
    for (int i = 0; i < 3; ++i) limits.push_back(anywhere(random));
    check_limited_recordings(recorder, limits, layout);
}

// A movie in a folder of its own inside the scratch folder.
class MovieFolder : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(folder); }
    ScratchDir dir;
    const std::string folder = dir.file("out");
    const std::string path = folder + "/movie.avi";
};

TEST_F(MovieFolder, RemovedBeforeTheFirstFrameCreatesNothing) {
    MovieWriter writer(path.c_str(), 0, 15);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(writer.append_frame(W, H, make_frame(W, H, 0).data(), 24), E_FAIL);
    EXPECT_STREQ(writer.last_error(), "Unable to Create the Movie File");
    EXPECT_FALSE(file_exists(folder));
}

TEST_F(MovieFolder, RemovedWhileRecordingIsReportedAtTheNextFrame) {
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

TEST_F(MovieFolder, MovedWhileRecordingTakesTheWholeMovieAlong) {
    const std::string moved = dir.file("moved");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
        std::filesystem::rename(folder, moved);
        for (int i = 3; i < 6; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
    }
    check_movie(moved + "/movie.avi", {W, H, 15, numbered_frames(W, H, 6)});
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

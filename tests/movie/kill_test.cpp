// A recording killed at any moment (SIGKILL, a crash): the file on disk is a
// movie that every reader plays, holding every frame the writer had
// reported written, and an older movie of the same name is not lost before
// the new one holds a frame.  The child writes through the video-file layer
// with a checkpoint after every frame, traced by the test, which kills it
// as it enters a chosen write call: the moments are found in the calls of an
// uninterrupted run, so that the table names what happens, not a number.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "movie/movie_writer.h"
#include "movie_check.h"
#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

// 72000-byte frames, more than stdio's buffer: each frame takes two writes,
// so a kill can fall between the two halves of a frame.
constexpr int W = 200, H = 120;
constexpr int FRAMES = 11;
// The first RIFF (66 KB of headers) takes 4 frames, each 'AVIX' 5.
constexpr uint64_t SEGMENT_BYTES = 400 << 10;
constexpr uint32_t FOURCC_00DB = 0x62643030u, FOURCC_RIFF = 0x46464952u, FOURCC_IDX1 = 0x31786469u;
// Where the super index's count of entries in use lies in these files.
constexpr uint64_t SUPER_INDEX_COUNT_AT = 212 + 8 + 4;

const std::vector<uint8_t> OLD_MOVIE = {'a', 'n', ' ', 'o', 'l', 'd', 'e', 'r', ' ', 'm', 'o', 'v', 'i', 'e'};

// Shared with the child: how many frames its writer had accepted.
volatile int* shared_counter() {
    static void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile int*>(page);
}

std::function<int()> recorder(const std::string& path) {
    return [path] {
        *shared_counter() = 0;
        return write_through_layer(path, SEGMENT_BYTES, W, H, FRAMES, 0.0, shared_counter()) == FRAMES ? 0 : 1;
    };
}

// The index (from 1) of the write that `pick` chooses in `writes`, given the
// index of each frame's first write; 0 when none.
using Pick = std::function<int(const std::vector<TracedWrite>&, const std::vector<int>&)>;

struct Moment {
    const char* what;
    Pick pick;
};

// The n-th write (from 0) after index `from` that matches.
int nth_after(const std::vector<TracedWrite>& writes, int from, int n,
              const std::function<bool(const TracedWrite&)>& match) {
    for (int i = from; i < int(writes.size()); ++i)
        if (match(writes[size_t(i)]) && n-- == 0) return i + 1;
    return 0;
}

bool shows_an_index(const TracedWrite& w) { return w.position == SUPER_INDEX_COUNT_AT && w.bytes == 4; }

const Moment moments[] = {
    {"writing the headers", [](auto&, auto&) { return 1; }},
    {"during the first frame", [](auto&, auto& frames) { return frames[0] + 1; }},
    {"as the first frame's index is shown",
     [](auto& w, auto& frames) { return nth_after(w, frames[0], 0, shows_an_index); }},
    {"right after the first frame's index is shown",
     [](auto& w, auto& frames) { return nth_after(w, frames[0], 0, shows_an_index) + 1; }},
    {"right after the first frame's headers are updated", [](auto&, auto& frames) { return frames[1]; }},
    {"during the third frame", [](auto&, auto& frames) { return frames[2] + 1; }},
    {"right after the third frame's index is shown",
     [](auto& w, auto& frames) { return nth_after(w, frames[2], 0, shows_an_index) + 1; }},
    {"writing the first segment's idx1",
     [](auto& w, auto&) { return nth_after(w, 0, 0, [](const TracedWrite& t) { return t.first_word == FOURCC_IDX1; }); }},
    {"starting the second segment",
     [](auto& w, auto&) {
         return nth_after(w, 0, 1, [](const TracedWrite& t) { return t.first_word == FOURCC_RIFF; });
     }},
    {"during the second segment's first frame", [](auto&, auto& frames) { return frames[4] + 1; }},
    {"right after the third segment's first index is shown",
     [](auto& w, auto& frames) { return nth_after(w, frames[9], 0, shows_an_index) + 1; }},
    {"finishing, right after the last frame's headers are updated",
     [](auto& w, auto& frames) { return nth_after(w, frames[FRAMES - 1], 0, shows_an_index) + 2; }},
    {"finishing, the last write", [](auto& w, auto&) { return int(w.size()); }},
};

// Frames every reader is to see in the movie at `path`: those its super
// index reaches, else idx1's.
size_t frames_shown(const std::string& path) {
    ParsedMovie m;
    std::string error;
    if (!parse_movie(read_file(path), &m, &error, true)) return 0;
    if (m.has_super_index) {
        size_t n = 0;
        for (uint32_t d : m.super_durations) n += d;
        return n;
    }
    return m.has_idx1 ? m.idx1_offsets.size() : m.frames.size();
}

TEST(MovieKills, AKilledRecordingLeavesAMovieOfEveryFrameReportedWritten) {
    ASSERT_NE(shared_counter(), MAP_FAILED);  // mapped here, before any child, to be shared
    ScratchDir reference_dir;
    const std::string reference = reference_dir.file("movie.avi");
    std::vector<TracedWrite> writes;
    trace_writes(recorder(reference), 0, &writes);
    ASSERT_EQ(*shared_counter(), FRAMES);
    check_movie(reference, {W, H, 15, numbered_frames(W, H, FRAMES)});
    std::vector<int> frame_starts;  // index (from 0) of each frame's first write
    for (size_t i = 0; i < writes.size(); ++i)
        if (writes[i].first_word == FOURCC_00DB) frame_starts.push_back(int(i));
    ASSERT_EQ(frame_starts.size(), size_t(FRAMES));
    for (int start : frame_starts) ASSERT_LT(writes[size_t(start)].bytes, size_t(W * H * 3)) << "a frame in one write";

    // BRUSHLUME_KILL_EVERY_WRITE=1 kills at every write instead (hundreds of runs).
    std::vector<std::pair<std::string, int>> table;
    if (std::getenv("BRUSHLUME_KILL_EVERY_WRITE") != nullptr) {
        for (int n = 1; n <= int(writes.size()); ++n) table.push_back({"write " + std::to_string(n), n});
    } else {
        for (const Moment& m : moments) table.push_back({m.what, m.pick(writes, frame_starts)});
    }
    for (const auto& [what, kill_at] : table) {
        SCOPED_TRACE(what + " (write " + std::to_string(kill_at) + " of " + std::to_string(writes.size()) + ")");
        ASSERT_GT(kill_at, 0);
        ScratchDir dir;
        const std::string path = dir.file("movie.avi");
        write_file(path, OLD_MOVIE);
        std::vector<TracedWrite> seen;
        ASSERT_EQ(trace_writes(recorder(path), kill_at, &seen), kill_at);
        const int reported = *shared_counter();
        if (read_file(path) == OLD_MOVIE) {
            // Not replaced before the new movie holds its first frame.
            EXPECT_EQ(reported, 0);
            continue;
        }
        // Every frame reported written, and the one being written at most.
        const size_t kept = frames_shown(path);
        std::printf("killed %s: %d frames reported written, %zu kept\n", what.c_str(), reported, kept);
        EXPECT_GE(kept, size_t(reported));
        EXPECT_LE(kept, size_t(reported) + 1);
        EXPECT_GE(kept, 1u) << "the older movie was replaced by one without frames";
        check_killed_movie(path, {W, H, 15, numbered_frames(W, H, int(kept))});
    }
}

}  // namespace

namespace {

TEST(MovieKills, FramesWrittenBeforeALongFrameAreShownWithinAboutASecond) {
    // The next frame may take a minute to draw: the frames before it must
    // not wait for it to join the movie.
    ScratchDir dir;
    const std::string path = dir.file("paused.avi");
    const std::string copy = dir.file("copy.avi");
    MovieWriter writer(path.c_str(), 0, 15);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(writer.append_frame(W, H, make_frame(W, H, i).data(), 24), S_OK);
    const auto start = std::chrono::steady_clock::now();
    size_t shown = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        shown = frames_shown(path);
        if (shown == 5) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(shown, 5u);
    EXPECT_LT(waited, 2.5) << "the frames waited " << waited << " s for their checkpoint";
    // What a kill now would leave: the file as it is.
    write_file(copy, read_file(path));
    check_killed_movie(copy, {W, H, 15, numbered_frames(W, H, 5)});
}

}  // namespace

namespace {

TEST(MovieKills, AProcessThatCanStartNoThreadStillKeepsEveryFrame) {
    ScratchDir dir;
    chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("threadless.avi");
    const int status = run_in_child([&] {
        // One process for the user and no more: no thread can be started.
        const rlimit one{1, 1};
        if (!become_unprivileged() || setrlimit(RLIMIT_NPROC, &one) != 0) return 1;
        MovieWriter writer(path.c_str(), 0, 15);
        for (int i = 0; i < 5; ++i)
            if (writer.append_frame(W, H, make_frame(W, H, i).data(), 24) != S_OK) return 2;
        raise(SIGKILL);  // no time for a checkpoint to come
        return 3;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(frames_shown(path), 5u);
    check_killed_movie(path, {W, H, 15, numbered_frames(W, H, 5)});
}

}  // namespace

// Movies written as H.264 in MP4 through MovieWriter and mp4_encoder(): what
// ffmpeg and GStreamer decode (frame count, rate, size, pixels within the
// encoder's error), the failures with the AVI path's messages, and what a
// killed writer leaves.  A target of its own: only it links FFmpeg.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "movie/frame_layout.h"
#include "movie/movie_writer.h"
#include "movie/mp4_file.h"
#include "movie_test_support.h"

namespace {

constexpr int RATE = 15;

// A picture as a lit, textured model gives: detail and edges in brightness
// (a pattern moving with i, a bright square moving across), colour that
// changes slowly, as 4:2:0 encoding assumes of pictures.
std::vector<uint8_t> moving_picture(int width, int height, int i) {
    const int row = (3 * width + 3) & ~3;
    std::vector<uint8_t> frame(size_t(row) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double light = 120 + 80 * std::sin((x + 3 * i) / 8.0) * std::cos(y / 11.0);
            if (std::abs(x - (5 + 2 * i) % width) < 6 && std::abs(y - height / 2) < 6) light = 235;
            const double tint[3] = {0.8 + 0.1 * std::sin(x / 30.0), 0.8 + 0.1 * std::cos(y / 25.0), 0.9};
            uint8_t* px = &frame[size_t(y) * row + 3 * x];  // blue, green, red; y from the bottom
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::min(255.0, light * tint[c]));
        }
    return frame;
}

// PSNR in dB of a decoded top-down packed frame of decoded_width pixels
// against a source frame (movie layout) of width x height, over the
// source's pixels.
double psnr(const std::vector<uint8_t>& source, int width, int height, const uint8_t* decoded, int decoded_width) {
    const std::vector<uint8_t> top_down = top_down_packed(source, width, height);
    double squared = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x) {
            const double d = double(top_down[size_t(y) * 3 * width + x]) - decoded[size_t(y) * 3 * decoded_width + x];
            squared += d * d;
        }
    const double mse = squared / (3.0 * width * height);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Writes `count` moving pictures through the MP4 path; the number accepted.
int record_mp4(const std::string& path, int width, int height, int count, volatile int* accepted = nullptr) {
    MovieWriter writer(path.c_str(), 0, RATE, mp4_encoder());
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (writer.append_frame(width, height, moving_picture(width, height, i).data(), 24) != S_OK) break;
        ++written;
        if (accepted != nullptr) *accepted = written;
    }
    return written;
}

// Asserts that ffmpeg and GStreamer both decode exactly `count` frames of
// the moving pictures at width x height (padded to even), each at least
// 40 dB from its source (35 through GStreamer's colour conversion).
void check_mp4(const std::string& path, int width, int height, int count) {
    SCOPED_TRACE(path);
    if (!have_ffmpeg() || !have_gstreamer()) GTEST_SKIP() << "ffmpeg or GStreamer is not installed";
    const int even_width = even_up(width), even_height = even_up(height);
    EXPECT_EQ(ffprobe_summary(path), "h264," + std::to_string(even_width) + "," + std::to_string(even_height) +
                                         ",yuv420p," + std::to_string(RATE) + "/1," + std::to_string(count) + "\n1");
    const size_t frame_bytes = size_t(3) * even_width * even_height;
    std::vector<uint8_t> by_ffmpeg, by_gstreamer;
    ASSERT_TRUE(ffmpeg_decode(path, &by_ffmpeg));
    ASSERT_TRUE(gstreamer_decode(path, even_width, &by_gstreamer));
    ASSERT_EQ(by_ffmpeg.size(), count * frame_bytes);
    ASSERT_EQ(by_gstreamer.size(), count * frame_bytes) << "GStreamer decodes another number of frames";
    double worst_ffmpeg = 99, worst = 99;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> source = moving_picture(width, height, i);
        worst_ffmpeg = std::min(worst_ffmpeg, psnr(source, width, height, &by_ffmpeg[i * frame_bytes], even_width));
        worst = std::min(worst, psnr(source, width, height, &by_gstreamer[i * frame_bytes], even_width));
    }
    // GStreamer's own colour conversion adds some error of its own.
    EXPECT_GE(worst_ffmpeg, 40.0) << "the worst frame as ffmpeg decodes it, in dB";
    EXPECT_GE(worst, 35.0) << "the worst frame as GStreamer decodes it, in dB";
    // gst-discoverer guesses a fragmented file's duration (from where its
    // last fragment starts, or from its size when it was cut short) and
    // sees the rate of a first fragment of one frame as unknown: only the
    // size it finds is checked; the frames decoded above are the count.
    const std::string summary = gstreamer_summary(path);
    const std::string size = std::to_string(even_width) + "," + std::to_string(even_height) + ",";
    EXPECT_EQ(summary.substr(0, size.size()), size) << summary;
}

TEST(Mp4Movies, PlayAtTheirRateEveryFrameWithinTheEncodersError) {
    // An odd size is padded to even for the encoder.
    for (auto [width, height] : {std::pair<int, int>{64, 48}, {101, 75}}) {
        ScratchDir dir;
        const std::string path = dir.file("movie.mp4");
        ASSERT_EQ(record_mp4(path, width, height, 30), 30);
        check_mp4(path, width, height, 30);
    }
}

// The status area and the "Saved" line showed the raw frames' bytes for an
// MP4 movie (or none at all), a few hundred times its size.
TEST(Mp4Movies, BytesWrittenAreTheFilesOwnForBothFormats) {
    for (const MovieEncoder* encoder : {static_cast<const MovieEncoder*>(nullptr), mp4_encoder()}) {
        SCOPED_TRACE(encoder ? "mp4" : "avi");
        ScratchDir dir;
        const std::string path = dir.file(encoder ? "movie.mp4" : "movie.avi");
        MovieWriter writer(path.c_str(), 0, RATE, encoder);
        EXPECT_EQ(writer.file_bytes_written(), 0) << "no file before the first frame";
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(writer.append_frame(64, 48, moving_picture(64, 48, i).data(), 24), S_OK);
            EXPECT_EQ(writer.file_bytes_written(), int64_t(std::filesystem::file_size(path)));
        }
        const int64_t raw = 4 * frame_bytes(64, 48, 24);
        if (encoder)
            EXPECT_LT(writer.file_bytes_written(), raw / 4) << "compressed";
        else
            EXPECT_GT(writer.file_bytes_written(), raw) << "the frames and the headers";
    }
}

TEST(Mp4Movies, OddSizesArePaddedByRepeatingTheLastColumnAndRow) {
    const int w = 3, h = 3;
    std::vector<uint8_t> frame = make_frame(w, h, 0);  // rows of 12 bytes, bottom first
    std::vector<uint8_t> even(3 * 4 * 4);
    to_even_top_down(frame.data(), w, h, even.data());
    const std::vector<uint8_t> top_down = top_down_packed(frame, w, h);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(even[size_t(y) * 12 + 3 * x + c], top_down[size_t(std::min(y, 2)) * 9 + 3 * std::min(x, 2) + c])
                    << x << "," << y;
}

struct FailureCase {
    const char* what;
    std::string name;  // in the scratch folder
    int32_t frame_rate;
    int32_t width;
    int32_t bits_per_pixel;
    const char* message;
};

TEST(Mp4Movies, FailLikeAviMoviesAndKeepAnExistingFile) {
    const FailureCase cases[] = {
        {"a FIFO named as the movie", "fifo.mp4", RATE, 16, 24, "Unable to Create the Movie File"},
        {"a folder that does not exist", "missing/movie.mp4", RATE, 16, 24, "Unable to Create the Movie File"},
        {"a frame rate of 0", "keep.mp4", 0, 16, 24, "Unable to Create Video Stream in the Movie File"},
        {"a frame of width 0", "keep.mp4", RATE, 0, 24, "Unable to Set Video Stream Format"},
        {"32-bit frames", "keep.mp4", RATE, 16, 32, "Unable to Set Video Stream Format"},
    };
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = dir.file(c.name);
        const std::string fifo = dir.file("fifo.mp4");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        write_file(dir.file("keep.mp4"), old);
        const std::vector<uint8_t> frame(size_t(frame_bytes(16, 8, 32)), 0);
        {
            MovieWriter writer(path.c_str(), 0, c.frame_rate, mp4_encoder());
            EXPECT_EQ(writer.append_frame(c.width, 8, frame.data(), c.bits_per_pixel), E_FAIL);
            EXPECT_STREQ(writer.last_error(), c.message);
            EXPECT_EQ(writer.append_frame(16, 8, frame.data(), 24), E_FAIL);
        }
        EXPECT_EQ(read_file(dir.file("keep.mp4")), old);
        struct stat st;
        ASSERT_EQ(stat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_FALSE(file_exists(dir.file("missing")));
        // Nothing but what the case started with.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    }
}

volatile int* shared_counter() {
    static void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile int*>(page);
}

TEST(Mp4Movies, AKilledRecordingLeavesAPlayableMovieOfEveryFrameWritten) {
    ASSERT_NE(shared_counter(), MAP_FAILED);  // mapped before any child, to be shared
    constexpr int W = 96, H = 64, FRAMES = 12;
    auto recorder = [](const std::string& path) {
        return [path] {
            *shared_counter() = 0;
            return record_mp4(path, W, H, FRAMES, shared_counter()) == FRAMES ? 0 : 1;
        };
    };
    ScratchDir reference_dir;
    std::vector<TracedWrite> writes;
    trace_writes(recorder(reference_dir.file("movie.mp4")), 0, &writes);
    ASSERT_EQ(*shared_counter(), FRAMES);
    check_mp4(reference_dir.file("movie.mp4"), W, H, FRAMES);
    // The headers, the first frame, one in the middle, the last, the trailer.
    const int n = int(writes.size());
    for (int kill_at : {1, 2, 3, n / 2, n - 2, n - 1, n}) {
        SCOPED_TRACE("killed at write " + std::to_string(kill_at) + " of " + std::to_string(n));
        ScratchDir dir;
        const std::string path = dir.file("movie.mp4");
        const std::vector<uint8_t> old = {'o', 'l', 'd'};
        write_file(path, old);
        std::vector<TracedWrite> seen;
        ASSERT_EQ(trace_writes(recorder(path), kill_at, &seen), kill_at);
        const int reported = *shared_counter();
        if (read_file(path) == old) {
            EXPECT_EQ(reported, 0) << "a movie holding frames was not put in place";
            continue;
        }
        std::printf("MP4 killed at write %d of %d: %d frames reported written\n", kill_at, n, reported);
        check_mp4(path, W, H, reported);
    }
}

TEST(Mp4Movies, AFileSizeLimitKeepsEveryFrameWrittenBeforePlayable) {
    // A full disk at the headers, at the first frames and later: the movie
    // ends with its last whole fragment.
    ASSERT_NE(shared_counter(), MAP_FAILED);
    constexpr int W = 96, H = 64, FRAMES = 40;  // some 13 KB in all
    int cut_with_frames = 0;
    for (uint64_t limit : {uint64_t(500), uint64_t(3000), uint64_t(6000), uint64_t(10000)}) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        ScratchDir dir;
        const std::string path = dir.file("movie.mp4");
        const int status = run_in_child([&] {
            const rlimit r{rlim_t(limit), rlim_t(limit)};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 250;
            *shared_counter() = 0;
            MovieWriter writer(path.c_str(), 0, RATE, mp4_encoder());
            for (int i = 0; i < FRAMES; ++i) {
                if (writer.append_frame(W, H, moving_picture(W, H, i).data(), 24) != S_OK) {
                    // The headers are written with the format, at the first frame.
                    const std::string e = writer.last_error();
                    const bool told = e == "Unable to Write Video Stream to the output Movie File" ||
                                      (i == 0 && e == "Unable to Set Video Stream Format");
                    return told ? 0 : 251;
                }
                *shared_counter() = i + 1;
            }
            return 252;  // the limit was never reached
        });
        ASSERT_EQ(status, 0);
        const int written = *shared_counter();
        EXPECT_LE(read_file(path).size(), limit);
        // No temporary file is left; a movie that never held a frame keeps
        // what of its headers fitted, as an AVI movie does.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        if (written == 0) continue;
        ++cut_with_frames;
        check_mp4(path, W, H, written);
    }
    EXPECT_GE(cut_with_frames, 3) << "the limits fall where no frame is written";
}

// AVI (no encoder) and MP4 through the same writer.
struct MovieFormat {
    const char* name;
    const MovieEncoder* encoder;
};

std::vector<MovieFormat> both_formats() { return {{"movie.avi", nullptr}, {"movie.mp4", mp4_encoder()}}; }

// Appends frames first .. first + count - 1; how many were taken.
int append_frames(MovieWriter& writer, int first, int count) {
    int taken = 0;
    for (int i = first; i < first + count; ++i)
        if (writer.append_frame(64, 48, moving_picture(64, 48, i).data(), 24) == S_OK) ++taken;
    return taken;
}

TEST(MovieFormats, FinishedTellsWhatTheMovieLeftOnDisk) {
    for (const MovieFormat& format : both_formats()) {
        SCOPED_TRACE(format.name);
        ScratchDir dir;
        const std::string folder = dir.file("out"), moved = dir.file("moved");
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/" + format.name;
        {
            MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
            EXPECT_FALSE(writer.finished().on_disk) << "not before it is finished";
            writer.release();
            EXPECT_FALSE(writer.finished().on_disk) << "no frame: no movie";
            EXPECT_EQ(writer.finished().frames, 0);
        }
        {
            MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
            ASSERT_EQ(append_frames(writer, 0, 3), 3);
            writer.release();
            EXPECT_TRUE(writer.finished().on_disk);
            EXPECT_EQ(writer.finished().frames, 3);
            EXPECT_EQ(writer.finished().bytes, int64_t(std::filesystem::file_size(path)));
        }
        {
            // The folder moved: the movie is whole where it went.
            MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
            ASSERT_EQ(append_frames(writer, 0, 2), 2);
            std::filesystem::rename(folder, moved);
            writer.release();
            EXPECT_TRUE(writer.finished().on_disk);
            EXPECT_EQ(writer.finished().frames, 2);
            EXPECT_EQ(writer.finished().bytes, int64_t(std::filesystem::file_size(moved + "/" + format.name)));
        }
        {
            // The folder removed after the last frame: nothing is on disk.
            std::filesystem::create_directory(folder);
            MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
            ASSERT_EQ(append_frames(writer, 0, 2), 2);
            std::filesystem::remove_all(folder);
            writer.release();
            EXPECT_FALSE(writer.finished().on_disk);
            EXPECT_EQ(writer.finished().frames, 2);
            EXPECT_FALSE(file_exists(folder));
        }
    }
}

// Recording MP4 into a folder deleted while recording went on without an
// error to the end (AVI did fail): the frames went into a file nobody can
// reach.
TEST(MovieFormats, RecordedIntoAFolderDeletedWhileRecordingShowedNoError) {
    for (const MovieFormat& format : both_formats()) {
        SCOPED_TRACE(format.name);
        ScratchDir dir;
        const std::string folder = dir.file("out");
        std::filesystem::create_directory(folder);
        MovieWriter writer((folder + "/" + format.name).c_str(), 0, RATE, format.encoder);
        ASSERT_EQ(append_frames(writer, 0, 3), 3);
        std::filesystem::remove_all(folder);
        EXPECT_EQ(append_frames(writer, 3, 1), 0);
        EXPECT_STREQ(writer.last_error(), "Unable to Write Video Stream to the output Movie File");
        EXPECT_EQ(writer.last_system_error(), ENOENT);
        EXPECT_EQ(append_frames(writer, 4, 1), 0) << "and every frame after it";
        EXPECT_FALSE(file_exists(folder));
    }
}

// The display server's going away was told as "XIO: fatal IO error 0
// (Success)" instead of "X connection ... broken": Xlib reports the errno
// it found, and the frame appended between the broken write and the report
// had set errno to 0.
TEST(MovieFormats, AFrameAppendedLeavesErrnoAsItWas) {
    for (const MovieFormat& format : both_formats()) {
        SCOPED_TRACE(format.name);
        ScratchDir dir;
        write_file(dir.file(format.name), {'o', 'l', 'd'});  // replaced at the first frame
        MovieWriter writer(dir.file(format.name).c_str(), 0, RATE, format.encoder);
        for (int i = 0; i < 3; ++i) {
            errno = EPIPE;
            ASSERT_EQ(writer.append_frame(64, 48, moving_picture(64, 48, i).data(), 24), S_OK);
            EXPECT_EQ(errno, EPIPE) << "frame " << i;
        }
    }
}

TEST(MovieFormats, FailuresToCreateOrWriteGiveTheSystemsReason) {
    for (const MovieFormat& format : both_formats()) {
        SCOPED_TRACE(format.name);
        ScratchDir dir;
        {
            MovieWriter writer(dir.file(std::string("missing/") + format.name).c_str(), 0, RATE, format.encoder);
            EXPECT_EQ(writer.last_system_error(), 0) << "before any failure";
            EXPECT_EQ(append_frames(writer, 0, 1), 0);
            EXPECT_STREQ(writer.last_error(), "Unable to Create the Movie File");
            EXPECT_EQ(writer.last_system_error(), ENOENT);
        }
        {
            const std::string too_long = dir.file(std::string(300, 'n') + format.name);
            MovieWriter writer(too_long.c_str(), 0, RATE, format.encoder);
            EXPECT_EQ(append_frames(writer, 0, 1), 0);
            EXPECT_EQ(writer.last_system_error(), ENAMETOOLONG);
        }
        {
            // A depth the stream cannot take has no reason in the system.
            MovieWriter writer(dir.file(format.name).c_str(), 0, RATE, format.encoder);
            ASSERT_EQ(append_frames(writer, 0, 1), 1);
            const std::vector<uint8_t> deep(size_t(frame_bytes(64, 48, 32)));
            EXPECT_EQ(writer.append_frame(64, 48, deep.data(), 32), E_FAIL);
            EXPECT_EQ(writer.last_system_error(), 0);
        }
        const std::string limited = dir.file(std::string("limited.") + (format.encoder ? "mp4" : "avi"));
        const int status = run_in_child([&] {
            const rlimit r{rlim_t(200000), rlim_t(200000)};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 250;
            MovieWriter writer(limited.c_str(), 0, RATE, format.encoder);
            for (int i = 0; i < 1000; ++i)
                if (writer.append_frame(64, 48, moving_picture(64, 48, i).data(), 24) != S_OK)
                    return writer.last_system_error() == EFBIG ? 0 : 251;
            return 252;
        });
        EXPECT_EQ(status, 0) << "File too large; SIGXFSZ is a write error, not the end";
    }
}

// A movie whose folder is not writable could not be recorded although the
// file itself was (the temporary cannot be made beside it): it is written
// in place.  Root passes by permission bits, so the child runs as nobody.
TEST(MovieFormats, AMovieWhoseFolderIsNotWritableIsWrittenInPlace) {
    for (const MovieFormat& format : both_formats()) {
        SCOPED_TRACE(format.name);
        ScratchDir dir;
        chmod(dir.path().c_str(), 0755);
        const std::string folder = dir.file("ro"), path = folder + "/" + format.name;
        std::filesystem::create_directory(folder);
        const std::vector<uint8_t> old = {'o', 'l', 'd'};
        write_file(path, old);
        chmod(path.c_str(), 0666);
        chmod(folder.c_str(), 0555);
        const int kept = run_in_child([&] {
            if (!become_unprivileged()) return 1;
            {
                MovieWriter writer(path.c_str(), 0, RATE, format.encoder);  // no frame
            }
            {
                MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
                const std::vector<uint8_t> frame(size_t(frame_bytes(16, 8, 24)));
                if (writer.append_frame(0, 8, frame.data(), 24) != E_FAIL) return 2;  // no frame format
            }
            return read_file(path) == old ? 0 : 3;
        });
        EXPECT_EQ(kept, 0) << "what it held stays until a first frame is written";
        const int written = run_in_child([&] {
            if (!become_unprivileged()) return 1;
            MovieWriter writer(path.c_str(), 0, RATE, format.encoder);
            if (append_frames(writer, 0, 4) != 4) return 2;
            writer.release();
            return writer.finished().on_disk && writer.finished().frames == 4 ? 0 : 3;
        });
        EXPECT_EQ(written, 0);
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary beside it";
        if (format.encoder != nullptr) {
            check_mp4(path, 64, 48, 4);
        } else if (have_ffmpeg()) {
            EXPECT_EQ(ffprobe_summary(path), "rawvideo,64,48,bgr24,15/1,4\n1");
        }
    }
}

}  // namespace

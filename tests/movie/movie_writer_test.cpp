/*
 * Drives MovieWriter through its whole life, from construction over append_frame to release or
 * destruction, and then checks the file it leaves. Most writers live in an inner block, because
 * the movie is finished when the writer is released or destroyed and is read only after that.
 * Frames come from make_frame with the frame number as seed, so numbered_frames yields what
 * check_movie should find. The last tests cover the screen size and the scratch heap; the screen
 * size is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "movie/movie_writer.h"
#include "movie/system_services.h"
#include "movie_check.h"
#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

// The text last_error gives when the stream was set up but a later frame could not be written.
const char* const WRITE_FAILED = "Unable to Write Video Stream to the output Movie File";

// The writer's statuses keep the values of the platform's HRESULTs.
static_assert(S_OK == 0, "S_OK is 0");
// Cast to unsigned because an HRESULT is a signed 32-bit number, in which this value is
// -2147467259.
static_assert(uint32_t(E_FAIL) == 0x80004005u, "E_FAIL is 0x80004005");

// Constructing the writer must not touch the disk, since the file is created with the first frame.
// last_error already has its success text at that point.
TEST(MovieWriter, DestroyedBeforeTheFirstFrameCreatesNoFile) {
    ScratchDir dir;
    const std::string path = dir.file("never.avi");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        EXPECT_STREQ(writer.last_error(), "Method Succeeded");
    }
    EXPECT_FALSE(file_exists(path));
}

// Neither release nor the destructor may create or truncate the file when no frame was given, so
// the old bytes have to survive both.
TEST(MovieWriter, DestroyedBeforeTheFirstFrameLeavesAnExistingFileUntouched) {
    ScratchDir dir;
    const std::string path = dir.file("kept.avi");
    const std::vector<uint8_t> old = {'o', 'l', 'd', ' ', 'm', 'o', 'v', 'i', 'e'};
    write_file(path, old);
    {
        MovieWriter writer(path.c_str(), 0, 15);
        writer.release();
    }
    EXPECT_EQ(read_file(path), old);
}

// One way for the first append_frame to fail. Each case spoils a single argument, so that the
// failure falls on one setup step and its message. Steps that come after the file was created
// leave it behind.
struct FailureCase {
    const char* what;
    std::string file_name;  // relative to the scratch folder
    uint32_t compressor_code;
    int32_t frame_rate;
    int32_t width;
    const char* message;
    bool file_stays;  // the writer never deletes a file it created
};

TEST(MovieWriter, AFailedFirstFrameReleasesEverythingAndRefusesTheRest) {
    // 130 + 1 + 130 + 4 = 265 characters even without the scratch folder. Each part stays below
    // the usual limit of 255 for a single name, so it is the length of the whole path that is
    // refused.
    const std::string too_long = std::string(130, 'd') + "/" + std::string(130, 'f') + ".avi";
    const FailureCase cases[] = {
        {"a folder that does not exist", "missing/movie.avi", 0, 15, 8, "Unable to Create the Movie File", false},
        {"a name of more than 259 characters", too_long, 0, 15, 8, "Unable to Create the Movie File", false},
        {"a frame rate of 0", "rate.avi", 0, 0, 8, "Unable to Create Video Stream in the Movie File", true},
        {"a compressor we do not have", "codec.avi", make_fourcc('M', 'J', 'P', 'G'), 15, 8,
         "Unable to Create Compressed Stream: Check your CODEC options", true},
        {"a frame of width 0", "empty.avi", 0, 15, 0, "Unable to Set Video Stream Format", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // Without this folder the long path would fail for a missing folder and not for its
        // length.
        std::filesystem::create_directory(dir.file(std::string(130, 'd')));
        const std::string path = dir.file(c.file_name);
        const std::vector<uint8_t> frame = make_frame(8, 4, 0);
        {
            MovieWriter writer(path.c_str(), c.compressor_code, c.frame_rate);
            EXPECT_EQ(writer.append_frame(c.width, 4, frame.data(), 24), E_FAIL);
            EXPECT_STREQ(writer.last_error(), c.message);
            // These arguments are good, apart from what was given to the constructor. The writer
            // must still refuse them and keep the message of the first failure.
            EXPECT_EQ(writer.append_frame(8, 4, frame.data(), 24), E_FAIL);
            EXPECT_EQ(writer.append_frame(8, 4, frame.data(), 24), E_FAIL);
            EXPECT_STREQ(writer.last_error(), c.message);
        }
        EXPECT_EQ(file_exists(path), c.file_stays);
        // Nor is a too long name written under a shortened one.
        if (c.file_name == too_long) {
            EXPECT_TRUE(std::filesystem::is_empty(dir.file(std::string(130, 'd'))));
        }
        // What stays behind must be an empty file or a well-formed movie without frames. The list
        // of expected frames is empty, so the external readers are not run.
        if (c.file_stays) check_movie(path, {c.width, 4, c.frame_rate, {}, true});
    }
}

TEST(MovieWriter, HeadersDescribeTheStreamAsSetUp) {
    ScratchDir dir;
    const std::string path = dir.file("headers.avi");
    int screen_width = 0, screen_height = 0;
    // Asked for and not assumed, because another test in this program changes the screen size.
    get_screen_size(&screen_width, &screen_height);
    // Width 33: rows of 99 bytes of pixels and 1 filler byte.
    {
        MovieWriter writer(path.c_str(), 0, 15);
        // The vector from make_frame lives until the end of the whole statement, so its data stays
        // valid during the call.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.append_frame(33, 7, make_frame(33, 7, i).data(), 24), S_OK);
    }
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    // Four bytes per pixel of an area that covers both the screen and the frame. With a 1920 by
    // 1080 screen that is 8294400, although a frame here has just 700 bytes.
    const int64_t scratch_bytes = int64_t(std::max(screen_width, 33)) * std::max(screen_height, 7) * 4;
    // 66667 is 1000000 / 15, rounded to the nearest microsecond. The image size counts padded
    // rows, 100 * 7 = 700.
    const std::pair<const char*, int64_t> fields[] = {
        {"avih.dwMicroSecPerFrame", 66667},
        {"avih.dwTotalFrames", 3},
        {"avih.dwStreams", 1},
        {"avih.dwWidth", 33},
        {"avih.dwHeight", 7},
        {"avih.dwSuggestedBufferSize", scratch_bytes},
        {"strh.fccType", make_fourcc('v', 'i', 'd', 's')},
        {"strh.fccHandler", 0},
        {"strh.dwScale", 1},
        {"strh.dwRate", 15},
        {"strh.dwStart", 0},
        {"strh.dwLength", 3},
        {"strh.dwSuggestedBufferSize", scratch_bytes},
        {"strh.dwQuality", -1},
        {"strh.dwSampleSize", 0},
        {"strh.rcFrame.left", 0},
        {"strh.rcFrame.top", 0},
        {"strh.rcFrame.right", 33},
        {"strh.rcFrame.bottom", 7},
        {"strf.biSize", 40},
        {"strf.biWidth", 33},
        {"strf.biHeight", 7},
        {"strf.biPlanes", 1},
        {"strf.biBitCount", 24},
        {"strf.biCompression", 0},
        {"strf.biSizeImage", 100 * 7},
        {"strf.biXPelsPerMeter", 0},
        {"strf.biClrUsed", 0},
    };
    // at() throws for a field the parser did not record, which fails the test as well.
    for (const auto& [name, value] : fields) EXPECT_EQ(m.fields.at(name), value) << name;
    EXPECT_TRUE(m.fields.at("avih.dwFlags") & 0x10) << "AVIF_HASINDEX";
    EXPECT_EQ(m.stream_name, "Video Stream");
    check_movie(path, {33, 7, 15, numbered_frames(33, 7, 3)});
}

TEST(MovieWriter, FramesAreStoredAsGivenWithOrWithoutFiller) {
    // Width 8: rows of 24 bytes, no filler; width 10: 30 bytes and 2 filler.
    for (int width : {8, 10}) {
        SCOPED_TRACE(width);
        ScratchDir dir;
        const std::string path = dir.file("frames.avi");
        {
            MovieWriter writer(path.c_str(), 0, 15);
            for (int i = 0; i < 4; ++i) ASSERT_EQ(writer.append_frame(width, 5, make_frame(width, 5, i).data(), 24), S_OK);
        }
        // require_index is left at its default of true. When a reader is not installed, the skip
        // inside check_movie does not end this loop, so the other width is still tested.
        check_movie(path, {width, 5, 15, numbered_frames(width, 5, 4)});
    }
}

// The other tests compare whole frames and would not say which way up the picture is. Here a
// single red row settles it, as decoded by an independent reader.
TEST(MovieWriter, TheFirstRowInMemoryIsTheBottomOfThePicture) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    ScratchDir dir;
    const std::string path = dir.file("red_bottom.avi");
    // 3 * 10 = 30 bytes of pixels, padded to 32.
    const int width = 10, height = 4, row = 32;
    std::vector<uint8_t> frame(row * height, 0);
    // Without a y in the index, this colours the first row in memory and leaves the other three
    // black.
    for (int x = 0; x < width; ++x) frame[3 * x + 2] = 255;  // red is the third byte
    {
        MovieWriter writer(path.c_str(), 0, 15);
        ASSERT_EQ(writer.append_frame(width, height, frame.data(), 24), S_OK);
    }
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(ffmpeg_decode(path, &decoded));
    // Asserted, because the loops below index up to this size.
    ASSERT_EQ(decoded.size(), size_t(3 * width * height));
    // ffmpeg's bgr24 output runs top row first.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The decoded rows have no filler, so row y starts at 3 * y * width. The bottom row, y
            // = 3, starts at byte 90.
            const uint8_t* px = &decoded[3 * (y * width + x)];
            const bool bottom = y == height - 1;
            EXPECT_EQ(px[0], 0);
            EXPECT_EQ(px[1], 0);
            EXPECT_EQ(px[2], bottom ? 255 : 0) << "row " << y << " from the top";
        }
}

// With both readers installed, the two frames must last 2000, 133 and 67 milliseconds at the three
// rates, as check_readers computes them.
TEST(MovieWriter, PlaysAtItsFrameRate) {
    for (int rate : {1, 15, 30}) {
        SCOPED_TRACE(rate);
        ScratchDir dir;
        const std::string path = dir.file("rate.avi");
        {
            MovieWriter writer(path.c_str(), 0, rate);
            for (int i = 0; i < 2; ++i) ASSERT_EQ(writer.append_frame(8, 2, make_frame(8, 2, i).data(), 24), S_OK);
        }
        check_movie(path, {8, 2, rate, numbered_frames(8, 2, 2)});
    }
}

TEST(MovieWriter, ReleaseMayRunAnyNumberOfTimes) {
    ScratchDir dir;
    const std::string path = dir.file("released.avi");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        ASSERT_EQ(writer.append_frame(8, 2, make_frame(8, 2, 0).data(), 24), S_OK);
        ASSERT_EQ(writer.append_frame(8, 2, make_frame(8, 2, 1).data(), 24), S_OK);
        writer.release();
        // The second call finds nothing left to release and must change neither the file nor the
        // status.
        writer.release();
        // Released by its owner, not failed: the text stays as it was.
        EXPECT_EQ(writer.append_frame(8, 2, make_frame(8, 2, 2).data(), 24), E_FAIL);
        EXPECT_STREQ(writer.last_error(), "Method Succeeded");
        // The movie is complete already, before the destructor.
        check_movie(path, {8, 2, 15, numbered_frames(8, 2, 2)});
    }
    // Checked again because the destructor runs after release and must leave the finished movie as
    // it is.
    check_movie(path, {8, 2, 15, numbered_frames(8, 2, 2)});
}

// A null frame is refused like a failed write, and that refusal is final: the good frame after it
// is turned down too. Destroying the writer still finishes the movie, with the one frame accepted
// before.
TEST(MovieWriter, AMissingFrameFailsItsWriteAndKeepsTheFramesBefore) {
    ScratchDir dir;
    const std::string path = dir.file("null.avi");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        ASSERT_EQ(writer.append_frame(8, 2, make_frame(8, 2, 0).data(), 24), S_OK);
        EXPECT_EQ(writer.append_frame(8, 2, nullptr, 24), E_FAIL);
        EXPECT_STREQ(writer.last_error(), WRITE_FAILED);
        EXPECT_EQ(writer.append_frame(8, 2, make_frame(8, 2, 1).data(), 24), E_FAIL);
    }
    check_movie(path, {8, 2, 15, numbered_frames(8, 2, 1)});
}

TEST(SystemServices, ScreenSizeFallsBackUntilAValidSizeIsSet) {
    // No other test sets the screen size, so this one sees the fallback first.
    int width = 0, height = 0;
    get_screen_size(&width, &height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    // A width of 0 is not valid, so the fallback width must still be returned afterwards.
    set_screen_size(0, 600);
    get_screen_size(&width, &height);
    EXPECT_EQ(width, 1920);
    // This size stays set for the rest of the process, so tests that run later see 1280 by 1024.
    set_screen_size(1280, 1024);
    get_screen_size(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
}

// Blocks must come back filled with zeros. The frees come before heap_destroy, since the heap
// takes its remaining blocks with it and they must not be used afterwards.
TEST(SystemServices, HeapBlocksAreZeroAndDieWithTheHeap) {
    ScratchHeap* heap = heap_create(64);
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<uint8_t*>(heap_alloc_zeroed(heap, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    heap_alloc_zeroed(heap, 16);  // left for heap_destroy to free (a leak check sees it otherwise)
    heap_free(heap, block);
    heap_free(heap, block);  // a second free of the same block is ignored
    heap_destroy(heap);
}

}  // namespace

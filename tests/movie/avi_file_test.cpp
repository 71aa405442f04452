// The video-file layer on its own: the RIFF structure it writes, its
// statuses, and OpenDML segments crossed with a small segment size.
#include <gtest/gtest.h>

#include "movie/avi_file.h"
#include "movie_check.h"
#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

// The layer with one stream, a compressing stream and a 24-bit format, as
// the writer sets it up; every step is asserted.
struct LayerMovie {
    // A null file means the movie has been let go already; release() tests it so that
    // avi_file_exit is not called a second time.
    AviFile* file = nullptr;
    AviStream* video = nullptr;
    AviStream* compressed = nullptr;

    // The calls build on each other: the library is started, the file opened, the stream made in
    // it, the compressing stream wrapped round that one, and the format set on the wrapper. A
    // failed EXPECT is recorded but does not stop the constructor.
    LayerMovie(const std::string& path, int width, int height, uint64_t segment_bytes = AVI_DEFAULT_SEGMENT_BYTES) {
        avi_file_init();
        EXPECT_EQ(avi_file_open(&file, path.c_str(), AVI_OF_CREATE | AVI_OF_WRITE, segment_bytes), AVI_OK);
        AviStreamInfo info;
        info.fcc_type = FOURCC_VIDS;
        info.scale = 1;
        info.rate = 15;
        EXPECT_EQ(avi_file_create_stream(file, &video, &info), AVI_OK);
        AviCompressOptions options;
        options.fcc_type = FOURCC_VIDS;
        EXPECT_EQ(avi_make_compressed_stream(&compressed, video, &options), AVI_OK);
        BitmapInfoHeader format;
        format.width = width;
        format.height = height;
        format.bit_count = 24;
        // Rows are padded to a multiple of 4 bytes. A width of 1 gives 3 bytes, rounded up to 4; a
        // width of 32 gives 96, which stays as it is, so 32 x 24 takes 2304 bytes.
        format.size_image = uint32_t(((3 * width + 3) & ~3) * height);
        EXPECT_EQ(avi_stream_set_format(compressed, 0, &format, 40), AVI_OK);
    }
    ~LayerMovie() { release(); }
    // Writes one sample at the given index through the compressing stream and hands back the
    // layer's status, so each test decides what to expect. The length comes from the vector, not
    // from the format.
    int32_t write(int32_t index, const std::vector<uint8_t>& bytes) {
        return avi_stream_write(compressed, index, 1, bytes.data(), int64_t(bytes.size()), 0, nullptr, nullptr);
    }
    // Safe to run twice, as happens when a test lets the handles go before the destructor runs.
    // The file is tested before it is set to null, so avi_file_exit balances the constructor's
    // avi_file_init exactly once.
    void release() {
        avi_stream_release(compressed);
        avi_stream_release(video);
        avi_file_release(file);
        if (file != nullptr) avi_file_exit();
        compressed = video = nullptr;
        file = nullptr;
    }
};

// The top-level RIFF chunks of the file. A parse error is recorded as a failure but the caller
// goes on, so callers check the count themselves.
std::vector<RiffChunk> riffs_of(const std::string& path) {
    std::vector<RiffChunk> riffs;
    std::string error;
    EXPECT_TRUE(parse_riff(read_file(path), &riffs, &error)) << error;
    return riffs;
}

TEST(AviFile, OddSampleSizesArePaddedToWordBoundaries) {
    ScratchDir dir;
    const std::string path = dir.file("odd.avi");
    {
        // The inner braces matter: the destructor finishes the file before it is read back. The
        // samples are 5, 6, 7 and 8 bytes long, so odd and even lengths alternate, while the 1 x 1
        // format declares an image of 4.
        LayerMovie movie(path, 1, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(movie.write(i, std::vector<uint8_t>(size_t(5 + i), uint8_t(0xEE))), AVI_OK);
    }
    // parse_riff refuses a missing or non-zero pad byte and any size that
    // does not fit its parent; the chunks must also start at even positions.
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    ASSERT_EQ(m.frames.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The size read back is the sample's own, without padding: 5 for the first, though it
        // takes 6 bytes in the file.
        EXPECT_EQ(m.frames[i].size, 5 + i);
        EXPECT_EQ(m.frames[i].chunk_offset % 2, 0u);
    }
}

TEST(AviFile, StaysPlainAvi10BelowTheSegmentSize) {
    ScratchDir dir;
    const std::string path = dir.file("plain.avi");
    // write_through_layer returns how many frames were accepted, here every one of the 20.
    ASSERT_EQ(write_through_layer(path, AVI_DEFAULT_SEGMENT_BYTES, 8, 6, 20), 20);
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    EXPECT_EQ(m.segments, 1u);
    EXPECT_FALSE(m.has_super_index);
    EXPECT_EQ(m.fields.count("dmlh.dwTotalFrames"), 0u);
    EXPECT_TRUE(m.std_indexes.empty());
    check_movie(path, {8, 6, 15, numbered_frames(8, 6, 20)});
}

TEST(AviFile, CrossesIntoOpenDmlSegmentsPastTheSegmentSize) {
    ScratchDir dir;
    const std::string path = dir.file("odml.avi");
    // 32 x 24 frames take 2312 bytes a chunk: the first RIFF, with its 66 KB
    // of headers, holds a handful, every 'AVIX' about 35.
    const uint64_t segment_bytes = 80 << 10;
    // 80 KB less 66 KB of headers leaves room for about 6 chunks of 2312 bytes in the first RIFF.
    // The other 144 frames, at about 35 each, need several more, so the bound of four RIFFs below
    // has some slack.
    ASSERT_EQ(write_through_layer(path, segment_bytes, 32, 24, 150), 150);
    const std::vector<RiffChunk> riffs = riffs_of(path);
    ASSERT_GE(riffs.size(), 4u);
    // A RIFF's size field leaves out its own 8-byte header, hence the 8 added before comparing
    // with the limit.
    for (const RiffChunk& r : riffs) EXPECT_LE(r.size + 8u, segment_bytes) << "RIFF at " << r.offset;
    check_movie(path, {32, 24, 15, numbered_frames(32, 24, 150)});
}

TEST(AviFile, RefusesFramesOnceTheSuperIndexIsFullAndKeepsTheRest) {
    ScratchDir dir;
    const std::string path = dir.file("full.avi");
    // A segment size of one byte puts every frame into a RIFF of its own.
    EXPECT_EQ(write_through_layer(path, 1, 4, 2, int(AVI_MAX_SEGMENTS) + 5), int(AVI_MAX_SEGMENTS));
    // The five refused frames must not leave empty RIFFs behind.
    EXPECT_EQ(riffs_of(path).size(), size_t(AVI_MAX_SEGMENTS));
    check_movie(path, {4, 2, 15, numbered_frames(4, 2, int(AVI_MAX_SEGMENTS))});
}

TEST(AviFile, AMovieWithoutFramesIsStillWellFormed) {
    ScratchDir dir;
    const std::string path = dir.file("empty.avi");
    { LayerMovie movie(path, 8, 8); }
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(read_file(path), &m, &error)) << error;
    EXPECT_TRUE(m.frames.empty());
    // The index chunk has to be written even with nothing to list.
    EXPECT_TRUE(m.has_idx1);
    EXPECT_EQ(m.fields.at("strh.dwLength"), 0);
}

TEST(AviFile, TheLastReferenceFinishesTheFileWhateverTheOrder) {
    ScratchDir dir;
    const std::string path = dir.file("order.avi");
    LayerMovie movie(path, 4, 4);
    // The streams hold the file: releasing its own handle first finishes nothing.
    EXPECT_EQ(avi_file_release(movie.file), 1u);
    EXPECT_EQ(movie.write(0, make_frame(4, 4, 0)), AVI_OK);
    // The return value is the number of references left.
    EXPECT_EQ(avi_stream_release(movie.video), 1u);  // the compressing stream holds it
    EXPECT_EQ(movie.write(1, make_frame(4, 4, 1)), AVI_OK);
    EXPECT_EQ(avi_stream_release(movie.compressed), 0u);
    // The handles were released by hand above, so they are cleared to keep the destructor from
    // releasing them again. That also makes it skip avi_file_exit, which is therefore called here.
    movie.file = nullptr;
    movie.video = movie.compressed = nullptr;
    avi_file_exit();
    check_movie(path, {4, 4, 15, numbered_frames(4, 4, 2)});
}

// Statuses of opening and of creating the stream, each on a fresh file.
struct FileStatusCase {
    const char* what;
    bool init;
    uint32_t mode;
    uint32_t stream_type;
    uint32_t rate;
    int32_t status;
};

// Each row departs from a working set-up in one respect, so the status can have one cause. The
// first two are refused on opening, the last two on creating the stream.
const FileStatusCase file_status_cases[] = {
    {"open before init", false, AVI_OF_CREATE | AVI_OF_WRITE, FOURCC_VIDS, 15, AVI_ERR_NOT_INITIALISED},
    {"open without OF_CREATE", true, AVI_OF_WRITE, FOURCC_VIDS, 15, AVI_ERR_UNSUPPORTED},
    {"a frame rate of 0", true, AVI_OF_CREATE | AVI_OF_WRITE, FOURCC_VIDS, 0, AVI_ERR_BAD_PARAM},
    {"an audio stream", true, AVI_OF_CREATE | AVI_OF_WRITE, make_fourcc('a', 'u', 'd', 's'), 15, AVI_ERR_UNSUPPORTED},
};

TEST(AviFile, RefusesFilesAndStreamsItCannotMake) {
    for (const FileStatusCase& c : file_status_cases) {
        ScratchDir dir;
        if (c.init) avi_file_init();
        AviFile* file = nullptr;
        AviStream* stream = nullptr;
        int32_t status = avi_file_open(&file, dir.file("status.avi").c_str(), c.mode);
        // The stream is tried only on an open file, so status keeps the first refusal.
        if (status == AVI_OK) {
            AviStreamInfo info;
            info.fcc_type = c.stream_type;
            info.scale = 1;
            info.rate = c.rate;
            status = avi_file_create_stream(file, &stream, &info);
        }
        EXPECT_EQ(status, c.status) << c.what;
        // A refused step must leave the stream handle null.
        EXPECT_EQ(status == AVI_OK, stream != nullptr) << c.what;
        avi_stream_release(stream);
        avi_file_release(file);
        if (c.init) avi_file_exit();
    }
}

BitmapInfoHeader format_of(int width, int height) {
    BitmapInfoHeader b;
    b.width = width;
    b.height = height;
    b.bit_count = 24;
    return b;
}

// Statuses of a step on a file that has its stream; `formatted` sets a
// 4 x 4 format first.
struct StreamStatusCase {
    const char* what;
    bool formatted;
    // Gets the file and its plain video stream, with no compressing stream between, and returns
    // the status under test.
    int32_t (*step)(AviFile*, AviStream*);
    int32_t status;
};

// One 4 x 4 frame: rows of 12 bytes need no padding, and 4 of them make 48.
uint8_t sample[48] = {};

// The arguments are valid apart from the point under test. The last row claims 2^32 bytes, one
// more than a 32-bit RIFF size can hold, while the buffer has 48, so the refusal must come before
// the bytes are read.
const StreamStatusCase stream_status_cases[] = {
    {"a second stream", false, [](AviFile* f, AviStream*) {
         AviStream* second = nullptr;
         AviStreamInfo info;
         info.fcc_type = FOURCC_VIDS;
         info.scale = info.rate = 1;
         return avi_file_create_stream(f, &second, &info);
     }, AVI_ERR_UNSUPPORTED},
    {"compressor code MJPG", false, [](AviFile*, AviStream* s) {
         AviCompressOptions options;
         options.fcc_type = FOURCC_VIDS;
         options.fcc_handler = make_fourcc('M', 'J', 'P', 'G');
         AviStream* c = nullptr;
         return avi_make_compressed_stream(&c, s, &options);
     }, AVI_ERR_NO_COMPRESSOR},
    {"a 39-byte format", false, [](AviFile*, AviStream* s) {
         // The header itself is valid; the length is one byte short of its 40.
         const BitmapInfoHeader b = format_of(4, 4);
         return avi_stream_set_format(s, 0, &b, 39);
     }, AVI_ERR_BAD_PARAM},
    {"a format of width 0", false, [](AviFile*, AviStream* s) {
         const BitmapInfoHeader b = format_of(0, 4);
         return avi_stream_set_format(s, 0, &b, 40);
     }, AVI_ERR_BAD_FORMAT},
    {"another format after the first", true, [](AviFile*, AviStream* s) {
         // Differs from the 4 x 4 format already set in its height alone.
         const BitmapInfoHeader b = format_of(4, 5);
         return avi_stream_set_format(s, 0, &b, 40);
     }, AVI_ERR_UNSUPPORTED},
    {"a sample before the format", false,
     [](AviFile*, AviStream* s) { return avi_stream_write(s, 0, 1, sample, 48, 0, nullptr, nullptr); },
     AVI_ERR_BAD_FORMAT},
    {"a sample out of order", true,
     [](AviFile*, AviStream* s) { return avi_stream_write(s, 1, 1, sample, 48, 0, nullptr, nullptr); },
     AVI_ERR_BAD_PARAM},
    {"a sample larger than a RIFF", true,
     [](AviFile*, AviStream* s) { return avi_stream_write(s, 0, 1, sample, int64_t(1) << 32, 0, nullptr, nullptr); },
     AVI_ERR_BAD_SIZE},
};

TEST(AviFile, RefusesWhatAStreamCannotDo) {
    for (const StreamStatusCase& c : stream_status_cases) {
        ScratchDir dir;
        avi_file_init();
        AviFile* file = nullptr;
        AviStream* stream = nullptr;
        // ASSERT rather than EXPECT, since the step under test needs a working file and stream.
        ASSERT_EQ(avi_file_open(&file, dir.file("status.avi").c_str(), AVI_OF_CREATE | AVI_OF_WRITE), AVI_OK);
        AviStreamInfo info;
        info.fcc_type = FOURCC_VIDS;
        info.scale = 1;
        info.rate = 15;
        ASSERT_EQ(avi_file_create_stream(file, &stream, &info), AVI_OK);
        const BitmapInfoHeader format = format_of(4, 4);
        if (c.formatted) {
            ASSERT_EQ(avi_stream_set_format(stream, 0, &format, 40), AVI_OK);
        }
        EXPECT_EQ(c.step(file, stream), c.status) << c.what;
        avi_stream_release(stream);
        avi_file_release(file);
        avi_file_exit();
    }
}

}  // namespace

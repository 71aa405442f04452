// The reader of our own movies: every frame back as written, through
// OpenDML segments, checkpoint indexes and JUNK; every cut of a movie and
// every header a writer of another kind would write refused with its phrase.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "movie/avi_reader.h"
#include "movie/movie_writer.h"
#include "movie_test_support.h"

namespace {

std::vector<std::vector<uint8_t>> read_all(const std::string& path, AviMovie& movie, std::string& why) {
    std::vector<std::vector<uint8_t>> frames;
    if (!open_avi_movie(path, movie, why)) return frames;
    for (size_t k = 0; k < movie.frames.size(); ++k) {
        std::vector<uint8_t> frame;
        if (!read_avi_frame(movie, k, frame, why)) break;
        frames.push_back(frame);
    }
    return frames;
}

TEST(AviReader, GivesBackEveryFrameOfSeveralSegmentsWithCheckpoints) {
    const ScratchDir scratch;
    const std::string path = scratch.file("segments.avi");
    // 7 x 5 has filler bytes; a checkpoint after every frame puts an ix00
    // between every two frames, and 2000-byte segments make several RIFFs.
    const int width = 7, height = 5, count = 9;
    ASSERT_EQ(write_through_layer(path, 2000, width, height, count, 0.0), count);
    AviMovie movie;
    std::string why;
    const std::vector<std::vector<uint8_t>> frames = read_all(path, movie, why);
    ASSERT_EQ(frames.size(), size_t(count)) << why;
    EXPECT_EQ(movie.width, width);
    EXPECT_EQ(movie.height, height);
    EXPECT_EQ(movie.rate, 15u);
    EXPECT_EQ(movie.scale, 1u);
    EXPECT_EQ(movie.start, 0u);
    for (int k = 0; k < count; ++k) EXPECT_EQ(frames[k], make_frame(width, height, k)) << k;
    close_avi_movie(movie);
    close_avi_movie(movie);  // any number of times
}

TEST(AviReader, ReadsTheFirstFrameAMovieWriterStates) {
    const ScratchDir scratch;
    const std::string path = scratch.file("range.avi");
    {
        MovieWriter writer(path.c_str(), 0, 25);
        writer.set_first_frame(40);
        const std::vector<uint8_t> frame = make_frame(6, 4, 1);
        ASSERT_EQ(writer.append_frame(6, 4, frame.data(), 24), S_OK);
    }
    AviMovie movie;
    std::string why;
    ASSERT_TRUE(open_avi_movie(path, movie, why)) << why;
    EXPECT_EQ(movie.start, 40u);
    EXPECT_EQ(movie.rate, 25u);
    EXPECT_EQ(movie.frames.size(), 1u);
}

// Every cut of a movie of three segments is refused with a phrase, or read
// as a movie whose frames are whole (a cut past the last RIFF's end).
TEST(AviReader, EveryCutOfAMovieIsRefusedOrWhole) {
    const ScratchDir scratch;
    const std::string whole_path = scratch.file("whole.avi");
    ASSERT_EQ(write_through_layer(whole_path, 600, 5, 3, 4, 0.0), 4);
    const std::vector<uint8_t> whole = read_file(whole_path);
    // The cuts around every chunk header and list type, and a sample of the
    // rest (most of the file is the super index's reserve).
    std::vector<size_t> cuts;
    for (size_t at = 0; at < whole.size(); ++at) {
        bool near_header = false;
        for (const char* id : {"RIFF", "LIST", "movi", "00db", "ix00", "idx1", "JUNK", "strh", "strf"})
            near_header = near_header || (at >= 12 && std::equal(id, id + 4, whole.begin() + long(at - 12)));
        if (at < 256 || at % 251 == 0) cuts.push_back(at);
        if (near_header)
            for (size_t d = 0; d < 24 && at - 12 + d < whole.size(); ++d) cuts.push_back(at - 12 + d);
    }
    const std::string cut_path = scratch.file("cut.avi");
    for (const size_t bytes : cuts) {
        write_file(cut_path, std::vector<uint8_t>(whole.begin(), whole.begin() + long(bytes)));
        AviMovie movie;
        std::string why;
        const std::vector<std::vector<uint8_t>> frames = read_all(cut_path, movie, why);
        if (movie.file == nullptr) {
            EXPECT_FALSE(why.empty()) << bytes;
            continue;
        }
        // Only whole RIFFs can be left: a cut that removed a later one.
        ASSERT_LT(frames.size(), 4u) << bytes;
        for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], make_frame(5, 3, int(k))) << bytes;
    }
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

size_t find(const std::vector<uint8_t>& bytes, const char* fourcc, size_t from = 0) {
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::equal(fourcc, fourcc + 4, bytes.begin() + long(i))) return i;
    return std::string::npos;
}

struct Hostile {
    const char* name;
    const char* field;  // the FOURCC of the chunk changed (the first after the movi list's for a frame)
    long offset;        // into its data; -4 is its size
    uint32_t value;
    const char* why;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class AviReaderRefuses : public ::testing::TestWithParam<Hostile> {};

TEST_P(AviReaderRefuses, AMovieOfAnotherKind) {
    const Hostile& h = GetParam();
    const ScratchDir scratch;
    const std::string path = scratch.file("movie.avi");
    ASSERT_EQ(write_through_layer(path, uint64_t(1) << 30, 4, 2, 2, 0.0), 2);
    std::vector<uint8_t> bytes = read_file(path);
    const bool frame = std::string(h.field) == "00db";
    const size_t at = find(bytes, h.field, frame ? find(bytes, "movi") : 0);
    ASSERT_NE(at, std::string::npos) << h.field;
    put32(bytes, size_t(long(at) + 8 + h.offset), h.value);
    write_file(path, bytes);
    AviMovie movie;
    std::string why;
    EXPECT_FALSE(open_avi_movie(path, movie, why));
    EXPECT_EQ(why, h.why);
    EXPECT_EQ(movie.file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AviReaderRefuses,
    ::testing::Values(
        Hostile{"not_a_riff", "RIFF", 0, 0x20205641u /* "AV  " */, "it is not an AVI movie"},
        Hostile{"audio_stream", "strh", 0, 0x73647561u /* "auds" */, "its stream is not video"},
        Hostile{"compressed", "strh", 4, 0x34363248u /* "H264" */, "its video is compressed"},
        Hostile{"no_rate", "strh", 20, 0, "its stream states no frame rate"},
        Hostile{"thirty_two_bits", "strf", 12, 0x00200001u, "its frames are not uncompressed 24-bit pictures"},
        Hostile{"top_down", "strf", 8, 0xFFFFFFFEu, "its frames have no size or are stored top row first"},
        Hostile{"counts_more", "strh", 32, 3, "its header counts 3 frames but it holds 2"},
        Hostile{"frame_size", "00db", -4, 4, "frame 0 holds 4 bytes, not the 24 of a 4 x 2 frame"},
        Hostile{"chunk_past_its_list", "strf", -4, 0x7FFFFFF0u, "a chunk at byte 164 runs past its end"}),
    [](const ::testing::TestParamInfo<Hostile>& p) { return p.param.name; });

TEST(AviReader, AFileThatIsNoMovie) {
    const ScratchDir scratch;
    AviMovie movie;
    std::string why;
    EXPECT_FALSE(open_avi_movie(scratch.file("none.avi"), movie, why));
    EXPECT_EQ(why, "it cannot be opened");
    EXPECT_FALSE(open_avi_movie(scratch.path(), movie, why));
    EXPECT_EQ(why, "it is not a regular file");
    write_file(scratch.file("empty.avi"), {});
    EXPECT_FALSE(open_avi_movie(scratch.file("empty.avi"), movie, why));
    EXPECT_EQ(why, "it is not an AVI movie");
}

}  // namespace

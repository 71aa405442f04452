/*
 * Reads a movie back from disk and compares its chunks, counts and indexes with the frames a test
 * wrote. check_movie and check_killed_movie both fill a ParsedMovie, match the stored bytes first,
 * then the indexes, and go to the external readers last. The index helpers compare entries with
 * the parsed chunk positions, so an index is judged by the chunks themselves. A failed ASSERT
 * leaves just the function it stands in, so a caller goes on after a helper has stopped early.
 */
#include "movie_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

// idx1 covers the first RIFF segment alone, and the check takes m.frames to begin with that
// segment, so entry i belongs to frame i. The length is asserted first because the loop runs to
// that count.
void check_legacy_index(const ParsedMovie& m, size_t first_segment_frames) {
    ASSERT_EQ(m.idx1_offsets.size(), first_segment_frames);
    for (size_t i = 0; i < first_segment_frames; ++i) {
        EXPECT_EQ(fourcc_text(m.idx1_ids[i]), "00db");
        EXPECT_EQ(m.idx1_flags[i], 0x10u) << "frame " << i << " is not a key frame";
        // idx1 offsets count from the movi type code, so a chunk right behind that 4-byte code has
        // offset 4.
        EXPECT_EQ(m.first_movi_type_offset + m.idx1_offsets[i], m.frames[i].chunk_offset) << "idx1 entry " << i;
        EXPECT_EQ(m.idx1_sizes[i], m.frames[i].size);
    }
}

// The super index entries name ix00 chunks that together index the first
// frames once and in order, each chunk the frames of one segment (a segment
// may have several, one per checkpoint).  Returns how many frames they reach.
size_t indexed_by_super_index(const ParsedMovie& m) {
    // Runs on across the entries: chunks of 15, 15 and 7 frames end at 37. Failures use EXPECT and
    // a plain return, since gtest's ASSERT needs a function that returns void.
    size_t frame = 0;
    for (size_t e = 0; e < m.super_offsets.size(); ++e) {
        const StdIndex* ix = nullptr;
        for (const StdIndex& candidate : m.std_indexes)
            if (candidate.chunk_offset == m.super_offsets[e]) ix = &candidate;
        EXPECT_NE(ix, nullptr) << "super index entry " << e << " points at no ix00";
        if (ix == nullptr) return frame;
        EXPECT_EQ(m.super_sizes[e], ix->chunk_bytes);
        // The duration of an entry counts stream ticks, and a video frame is one tick here, so it
        // must equal the number of entries in the chunk.
        EXPECT_EQ(m.super_durations[e], ix->offsets.size());
        EXPECT_GT(ix->offsets.size(), 0u) << "super index entry " << e << " indexes nothing";
        EXPECT_LE(frame + ix->offsets.size(), m.frames.size());
        // EXPECT_LE merely records the failure, so the function has to leave before the loop reads
        // past the last frame. With 3 frames reached, 4 more entries and 5 frames parsed, 7 > 5
        // and the result is 3.
        if (frame + ix->offsets.size() > m.frames.size()) return frame;
        const size_t segment = m.frames[frame].segment;
        for (size_t i = 0; i < ix->offsets.size(); ++i, ++frame) {
            EXPECT_EQ(m.frames[frame].segment, segment) << "ix00 of entry " << e << " spans two segments";
            // An ix00 offset points at the frame's data, behind the 8-byte chunk header, while
            // chunk_offset is the header itself. With base 0 and offset 2056 the chunk starts at
            // 2048.
            EXPECT_EQ(ix->base_offset + ix->offsets[i] - 8, m.frames[frame].chunk_offset) << "ix00 entry of frame " << frame;
            // OpenDML sets bit 31 of an ix00 size for a frame that is not a key frame, so one
            // comparison covers both the size and the key frame mark.
            EXPECT_EQ(ix->sizes[i], m.frames[frame].size) << "frame " << frame << " is not a key frame or has another size";
        }
    }
    return frame;
}

// Called for movies of more than one segment. There avih counts the frames of the first segment
// and dmlh those of the whole movie: 10 frames split 6 and 4 give 6 and 10.
void check_open_dml(const ParsedMovie& m, bool require_index) {
    std::vector<size_t> per_segment(m.segments, 0);
    for (const MovieFrame& f : m.frames) per_segment[f.segment]++;
    EXPECT_EQ(m.fields.at("avih.dwTotalFrames"), int64_t(per_segment[0]));
    // Asserted, because at() on the next line throws when the field is missing.
    ASSERT_TRUE(m.fields.count("dmlh.dwTotalFrames")) << "a movie of several RIFFs needs odml/dmlh";
    EXPECT_EQ(m.fields.at("dmlh.dwTotalFrames"), int64_t(m.frames.size()));
    // Without an index (a full disk left no room for one) every reader scans.
    if (!require_index && !m.has_super_index) {
        EXPECT_FALSE(m.has_idx1) << "idx1 without a super index: readers would miss the later segments";
        return;
    }
    ASSERT_TRUE(m.has_super_index);
    EXPECT_EQ(indexed_by_super_index(m), m.frames.size()) << "the super index misses frames";
}

}  // namespace

// The index is the seed, so tests that write make_frame(width, height, i) can compare against this
// list. The seed enters the bytes modulo 256, so frame 256 would equal frame 0.
std::vector<std::vector<uint8_t>> numbered_frames(int width, int height, int count) {
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i) frames.push_back(make_frame(width, height, i));
    return frames;
}

void check_movie(const std::string& path, const MovieExpectation& expected) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = read_file(path);
    if (expected.frames.empty() && bytes.empty()) return;
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(bytes, &m, &error)) << error;

    // Rows are rounded up to 4 bytes: width 33 gives 102 & ~3 = 100 bytes, and 7 such rows make
    // 700.
    const size_t frame_bytes = size_t((3 * expected.width + 3) & ~3) * expected.height;
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(m.frames.size(), expected.frames.size());
    for (size_t i = 0; i < m.frames.size(); ++i) {
        ASSERT_EQ(m.frames[i].size, frame_bytes) << "frame " << i;
        // The data starts 8 bytes into the chunk, behind its FOURCC and its size.
        ASSERT_TRUE(std::equal(expected.frames[i].begin(), expected.frames[i].end(),
                               bytes.begin() + m.frames[i].chunk_offset + 8))
            << "frame " << i << " differs from what was written";
    }
    EXPECT_EQ(m.fields.at("strh.dwLength"), int64_t(m.frames.size()));
    EXPECT_EQ(m.fields.at("strf.biWidth"), expected.width);
    // The height is expected as a positive number, which in a BITMAPINFOHEADER means that the
    // bottom row comes first.
    EXPECT_EQ(m.fields.at("strf.biHeight"), expected.height);
    EXPECT_EQ(m.fields.at("strf.biSizeImage"), int64_t(frame_bytes));

    size_t first_segment_frames = 0;
    for (const MovieFrame& f : m.frames) first_segment_frames += f.segment == 0;
    const bool says_indexed = (m.fields.at("avih.dwFlags") & 0x10) != 0;
    // Compared both ways: an index without the flag fails just like the flag without an index.
    EXPECT_EQ(says_indexed, m.has_idx1) << "AVIF_HASINDEX disagrees with the file";
    if (expected.require_index) {
        EXPECT_TRUE(m.has_idx1);
    }
    if (m.has_idx1) check_legacy_index(m, first_segment_frames);
    if (m.segments > 1)
        check_open_dml(m, expected.require_index);
    else
        EXPECT_EQ(m.fields.at("avih.dwTotalFrames"), int64_t(m.frames.size()));

    // With no frames there is nothing to decode or to time, and the rate may be 0, which
    // check_readers divides by.
    if (expected.frames.empty()) return;
    check_readers(path, expected);
}

void check_killed_movie(const std::string& path, const MovieExpectation& expected) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = read_file(path);
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(bytes, &m, &error, true)) << error;
    // What every reader is to see: the frames the super index reaches, or
    // idx1's when the file was killed while being finished, in order.
    size_t seen = m.frames.size();
    if (m.has_super_index) {
        seen = 0;
        // An entry's duration is its frame count, so entries of 15, 15 and 7 make 37 frames
        // visible. Chunks behind those are left out of the comparison.
        for (uint32_t d : m.super_durations) seen += d;
    } else if (m.has_idx1) {
        seen = m.idx1_offsets.size();
    } else {
        // 0x20 is AVIF_MUSTUSEINDEX.
        EXPECT_EQ(m.fields.at("avih.dwFlags") & 0x20, 0) << "readers are told to use an index that is not there";
    }
    ASSERT_EQ(seen, expected.frames.size());
    // An index may claim more frames than there are chunks, and the loop below reads m.frames up
    // to seen.
    ASSERT_LE(seen, m.frames.size());
    const size_t frame_bytes = size_t((3 * expected.width + 3) & ~3) * expected.height;
    for (size_t i = 0; i < seen; ++i) {
        ASSERT_EQ(m.frames[i].size, frame_bytes) << "frame " << i;
        ASSERT_TRUE(std::equal(expected.frames[i].begin(), expected.frames[i].end(),
                               bytes.begin() + m.frames[i].chunk_offset + 8))
            << "frame " << i << " differs from what was written";
    }
    // An upper bound, not an equality: the header may lag behind the index, but must not promise
    // frames that cannot be reached.
    EXPECT_LE(m.fields.at("strh.dwLength"), int64_t(seen));
    if (m.has_idx1) check_legacy_index(m, size_t(std::count_if(m.frames.begin(), m.frames.end(),
                                                             [](const MovieFrame& f) { return f.segment == 0; })));
    if (m.has_super_index) {
        // seen came from the durations in the super index; this walks the ix00 chunks behind them
        // and must reach the same count.
        EXPECT_EQ(indexed_by_super_index(m), seen);
    }
    if (expected.frames.empty()) return;
    check_readers(path, expected);
}

void check_readers(const std::string& path, const MovieExpectation& expected) {
    // GTEST_SKIP returns from this function and marks the running test as skipped. Both checkers
    // call it last, so none of their own checks is lost.
    if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe/ffmpeg are not installed: the movie was checked by our reader only";
    // One stream, then the stream count.
    EXPECT_EQ(ffprobe_summary(path), "rawvideo," + std::to_string(expected.width) + "," +
                                         std::to_string(expected.height) + ",bgr24," +
                                         std::to_string(expected.frame_rate) + "/1," +
                                         std::to_string(expected.frames.size()) + "\n1");
    std::vector<uint8_t> decoded, wanted;
    ASSERT_TRUE(ffmpeg_decode(path, &decoded));
    for (const std::vector<uint8_t>& f : expected.frames) {
        const std::vector<uint8_t> packed = top_down_packed(f, expected.width, expected.height);
        wanted.insert(wanted.end(), packed.begin(), packed.end());
    }
    EXPECT_EQ(decoded.size(), wanted.size());
    EXPECT_TRUE(decoded == wanted) << "ffmpeg decodes other pixels than were written";

    if (!have_gstreamer()) GTEST_SKIP() << "GStreamer is not installed: the movie was checked by ffmpeg only";
    // gstreamer_decode clears decoded before it starts, so bytes left by ffmpeg cannot pass for
    // its output.
    ASSERT_TRUE(gstreamer_decode(path, expected.width, &decoded));
    EXPECT_EQ(decoded.size(), wanted.size()) << "GStreamer decodes another number of frames";
    EXPECT_TRUE(decoded == wanted) << "GStreamer decodes other pixels than were written";
    // The last part is the length in milliseconds: 3 frames at 15 per second give 200, and 2
    // frames at 30 give 66.67, rounded to 67.
    EXPECT_EQ(gstreamer_summary(path),
              std::to_string(expected.width) + "," + std::to_string(expected.height) + "," +
                  std::to_string(expected.frame_rate) + "/1," +
                  std::to_string(std::llround(1000.0 * double(expected.frames.size()) / expected.frame_rate)));
}

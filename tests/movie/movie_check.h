// One thorough check of a finished movie, used by every test that writes one:
// our own reader for the structure, ffprobe and ffmpeg for playability.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MovieExpectation {
    int width = 0;
    int height = 0;
    int frame_rate = 15;
    std::vector<std::vector<uint8_t>> frames;  // each in the movie layout, in order
    // Whether every index must be there; a movie cut short by a full disk may
    // lack the index that no longer fitted (and must then say so).
    bool require_index = true;
};

// Checks with gtest assertions: a well-formed file, frame chunks of exactly
// the padded frame size holding the expected bytes, indexes and counts that
// agree with the chunks, and, when ffmpeg is installed, that ffprobe and
// ffmpeg see the same stream and frames.  A movie of no frames may also be an
// empty file.
void check_movie(const std::string& path, const MovieExpectation& expected);

// The same for a movie whose writer was killed: a valid movie of exactly
// expected.frames for every reader, with bytes beyond its sizes allowed
// (frames written after its last checkpoint, one cut short).
void check_killed_movie(const std::string& path, const MovieExpectation& expected);

// ffprobe, ffmpeg, GStreamer and gst-discoverer see expected.frames, at the
// expected size and rate, pixel for pixel.
void check_readers(const std::string& path, const MovieExpectation& expected);

// make_frame(width, height, i) for i in [0, count).
std::vector<std::vector<uint8_t>> numbered_frames(int width, int height, int count);

/*
 * Parses a movie file and joins the data bytes of its frames, in the parser's order, into one
 * vector that holds no container bytes.
 */
#include "tests/render_tool/movie_frames.h"

#include <gtest/gtest.h>

#include "movie_test_support.h"
#include "riff_reader.h"

std::vector<uint8_t> movie_frame_bytes(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file(path);
    ParsedMovie movie;
    std::string error;
    if (!parse_movie(bytes, &movie, &error)) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    std::vector<uint8_t> frames;
    for (const MovieFrame& f : movie.frames) {
        // An 8-byte RIFF chunk header, id and size, precedes the data.
        const size_t data = static_cast<size_t>(f.chunk_offset) + 8;
        frames.insert(frames.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                      bytes.begin() + static_cast<std::ptrdiff_t>(data + f.size));
    }
    return frames;
}

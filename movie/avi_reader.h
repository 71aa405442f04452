// Reads back the movies avi_file.h writes: one uncompressed 24-bit video
// stream in a RIFF 'AVI ' and any OpenDML 'AVIX' segments after it, its
// frames found by walking the movi lists (ix00 and JUNK chunks among them
// skipped).  A file of any other kind, or one whose sizes do not hold
// together, is refused with one phrase; nothing here asserts on a file's
// bytes.  Frames are read one at a time, so a movie of any length takes
// memory for one frame and an offset per frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct AviMovie {
    std::FILE* file = nullptr;
    int32_t width = 0;              // strf biWidth, pixels
    int32_t height = 0;             // strf biHeight, pixels; rows bottom first
    uint32_t rate = 0;              // strh dwRate / dwScale frames a second
    uint32_t scale = 0;
    uint32_t start = 0;             // strh dwStart: the first frame's number in a longer run
    int64_t frame_bytes = 0;        // of every frame, in the layout of movie/frame_layout.h
    std::vector<uint64_t> frames;   // file position of each frame's data, in order
};

// Opens the movie at `path` and finds its frames.  false, with one phrase
// in `why` ("it is not an AVI movie", "it is cut short at byte 1234", ...),
// when it is not a movie of that kind; `movie` is then closed.
bool open_avi_movie(const std::string& path, AviMovie& movie, std::string& why);

// Reads frame `index` (< movie.frames.size()) into `frame`, frame_bytes
// bytes.  false, with the phrase in `why`, when the file cannot give them.
bool read_avi_frame(AviMovie& movie, size_t index, std::vector<uint8_t>& frame, std::string& why);

// Closes the file; any number of times.
void close_avi_movie(AviMovie& movie);

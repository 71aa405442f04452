/*
 * Opens an uncompressed 24-bit AVI movie and hands out its frames by number. open_avi_movie checks
 * the chunk structure once through Walk, which descends from the RIFFs into the header, stream and
 * movi lists and fills the caller's AviMovie with the format, the rate and the file position of
 * each frame. The indexes in the file are not consulted: the order of the chunks gives the frame
 * numbers. read_avi_frame then needs one seek and one read on the handle that stays open until
 * close_avi_movie.
 */
#include "movie/avi_reader.h"

#include <sys/stat.h>

#include "movie/avi_format.h"
#include "movie/frame_layout.h"

namespace {

constexpr uint32_t FOURCC_RIFF = make_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t FOURCC_LIST = make_fourcc('L', 'I', 'S', 'T');
constexpr uint32_t FOURCC_AVI = make_fourcc('A', 'V', 'I', ' ');
constexpr uint32_t FOURCC_AVIX = make_fourcc('A', 'V', 'I', 'X');
constexpr uint32_t FOURCC_HDRL = make_fourcc('h', 'd', 'r', 'l');
constexpr uint32_t FOURCC_STRL = make_fourcc('s', 't', 'r', 'l');
constexpr uint32_t FOURCC_MOVI = make_fourcc('m', 'o', 'v', 'i');
constexpr uint32_t FOURCC_STRH = make_fourcc('s', 't', 'r', 'h');
constexpr uint32_t FOURCC_STRF = make_fourcc('s', 't', 'r', 'f');
constexpr uint32_t FOURCC_00DC = make_fourcc('0', '0', 'd', 'c');

uint32_t u32_at(const uint8_t* p) {
    // Each byte is widened before its shift, since p[3] << 24 as a signed int could not hold a
    // byte of 0x80 or more.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// State of one pass over a file. Apart from read_at, a method that returns false has already set
// the reason through fail(), so its caller just passes the false upwards.
struct Walk {
    AviMovie& movie;
    uint64_t file_bytes;
    std::string& why;
    bool has_stream = false;
    bool has_format = false;
    uint32_t stated_length = 0;  // strh dwLength

    bool fail(const std::string& phrase) {
        why = phrase;
        return false;
    }

    // Seeks to an absolute position each time, so nested walks need not restore the file position.
    // A short read counts as a failure.
    bool read_at(uint64_t at, void* out, size_t bytes) {
        return fseeko(movie.file, off_t(at), SEEK_SET) == 0 && std::fread(out, 1, bytes, movie.file) == bytes;
    }

    // The chunk header at `at` inside a parent ending at `end`: its id, its
    // size, and the list type of a RIFF or LIST.  The chunk must fit.
    bool chunk_at(uint64_t at, uint64_t end, uint32_t* id, uint32_t* size, uint32_t* type) {
        uint8_t header[12];
        if (at + 8 > end || !read_at(at, header, 8))
            return fail("it is cut short at byte " + std::to_string(at));
        *id = u32_at(header);
        *size = u32_at(header + 4);
        // The pad byte is not counted: a chunk at 100 with size 5 needs a parent ending at 113 or
        // later, not 114.
        if (at + 8 + *size > end) return fail("a chunk at byte " + std::to_string(at) + " runs past its end");
        *type = 0;
        if (*id == FOURCC_RIFF || *id == FOURCC_LIST) {
            // The list type is part of the stated size, so this check lets callers start the
            // children at pos + 12 without passing the list's end.
            if (*size < 4 || !read_at(at + 8, header + 8, 4))
                return fail("a list at byte " + std::to_string(at) + " has no type");
            *type = u32_at(header + 8);
        }
        return true;
    }

    bool stream_header(uint64_t at, uint32_t size) {
        uint8_t h[56];
        if (size < 56 || !read_at(at, h, 56)) return fail("its stream header is short");
        if (u32_at(h) != FOURCC_VIDS) return fail("its stream is not video");
        if (u32_at(h + 4) != 0 && u32_at(h + 4) != make_fourcc('D', 'I', 'B', ' '))
            return fail("its video is compressed");
        // Offsets follow the field order of put_stream_header: three 32-bit fields, two 16-bit
        // ones and initial_frames come first, which puts scale at 12 + 4 + 4 = 20.
        movie.scale = u32_at(h + 20);
        movie.rate = u32_at(h + 24);
        movie.start = u32_at(h + 28);
        stated_length = u32_at(h + 32);
        if (movie.scale == 0 || movie.rate == 0) return fail("its stream states no frame rate");
        has_stream = true;
        return true;
    }

    bool stream_format(uint64_t at, uint32_t size) {
        uint8_t h[40];
        if (size < 40 || !read_at(at, h, 40)) return fail("its frame format is short");
        const int32_t width = int32_t(u32_at(h + 4));
        const int32_t height = int32_t(u32_at(h + 8));
        const uint16_t bits = u16_at(h + 14);
        if (u32_at(h + 16) != BI_RGB || bits != 24) return fail("its frames are not uncompressed 24-bit pictures");
        if (width <= 0 || height <= 0) return fail("its frames have no size or are stored top row first");
        movie.width = width;
        movie.height = height;
        // One size serves the whole movie, because movie_list refuses a frame chunk of another
        // length.
        movie.frame_bytes = frame_bytes(width, height, 24);
        has_format = true;
        return true;
    }

    bool stream_list(uint64_t at, uint64_t end) {
        if (has_stream) return fail("it has more than one stream");
        // Compared with < because the pad byte of an odd last chunk may carry pos one past end.
        for (uint64_t pos = at; pos < end;) {
            uint32_t id, size, type;
            if (!chunk_at(pos, end, &id, &size, &type)) return false;
            if (id == FOURCC_STRH && !stream_header(pos + 8, size)) return false;
            if (id == FOURCC_STRF && !stream_format(pos + 8, size)) return false;
            pos += 8 + size + (size & 1);
        }
        // Checked after the loop, so the header and the format may come in either order.
        if (!has_stream || !has_format) return fail("its stream list lacks a header or a format");
        return true;
    }

    bool header_list(uint64_t at, uint64_t end) {
        for (uint64_t pos = at; pos < end;) {
            uint32_t id, size, type;
            if (!chunk_at(pos, end, &id, &size, &type)) return false;
            if (id == FOURCC_LIST && type == FOURCC_STRL && !stream_list(pos + 12, pos + 8 + size)) return false;
            pos += 8 + size + (size & 1);
        }
        return true;
    }

    // The frames of a movi list, in order; index and JUNK chunks are passed by.
    bool movie_list(uint64_t at, uint64_t end) {
        // The size check below needs movie.frame_bytes, which stream_format sets.
        if (!has_format) return fail("its frames come before their format");
        for (uint64_t pos = at; pos < end;) {
            uint32_t id, size, type;
            if (!chunk_at(pos, end, &id, &size, &type)) return false;
            if (id == FOURCC_00DC) return fail("its video is compressed");
            if (id == FOURCC_LIST) return fail("its frames are grouped in lists");
            if (id == FOURCC_00DB) {
                if (int64_t(size) != movie.frame_bytes)
                    return fail("frame " + std::to_string(movie.frames.size()) + " holds " + std::to_string(size) +
                                " bytes, not the " + std::to_string(movie.frame_bytes) + " of a " +
                                std::to_string(movie.width) + " x " + std::to_string(movie.height) + " frame");
                // Position of the pixel data, past the 8-byte chunk header. The vector keeps
                // growing across RIFFs: after 300 frames in the first, the first frame of the next
                // 'AVIX' segment gets index 300.
                movie.frames.push_back(pos + 8);
            }
            pos += 8 + size + (size & 1);
        }
        return true;
    }

    bool riff(uint64_t at, uint64_t end, bool first) {
        for (uint64_t pos = at; pos < end;) {
            uint32_t id, size, type;
            if (!chunk_at(pos, end, &id, &size, &type)) return false;
            if (id == FOURCC_LIST && type == FOURCC_HDRL) {
                // An 'AVIX' segment may hold frames but no headers, and has_format reveals a
                // repeated header list in the first RIFF.
                if (!first || has_format) return fail("it has a second header list");
                if (!header_list(pos + 12, pos + 8 + size)) return false;
            } else if (id == FOURCC_LIST && type == FOURCC_MOVI) {
                if (!movie_list(pos + 12, pos + 8 + size)) return false;
            }
            pos += 8 + size + (size & 1);
        }
        return true;
    }

    // The RIFFs one after another; bytes after the last one that start no
    // RIFF (a frame a writer had not yet counted) are not part of the movie.
    bool file() {
        // Fewer than 12 leftover bytes cannot hold a RIFF header and are ignored. An empty file
        // never enters the loop and is refused by the has_format check after it.
        for (uint64_t pos = 0; pos + 12 <= file_bytes;) {
            uint8_t header[12];
            if (!read_at(pos, header, 12)) return fail("it cannot be read");
            const uint32_t size = u32_at(header + 4);
            const uint32_t type = u32_at(header + 8);
            const bool first = pos == 0;
            if (u32_at(header) != FOURCC_RIFF || (first ? type != FOURCC_AVI : type != FOURCC_AVIX)) {
                if (first) return fail("it is not an AVI movie");
                break;
            }
            if (size < 4 || pos + 8 + size > file_bytes) return fail("it is cut short at byte " + std::to_string(file_bytes));
            if (!riff(pos + 12, pos + 8 + size, first)) return false;
            pos += 8 + size + (size & 1);
        }
        if (!has_format) return fail("it is not an AVI movie");
        // The stream header states the frames of all segments together, so the comparison waits
        // until the last RIFF is walked. A movie with a format, no frames and a stated length of 0
        // is accepted.
        if (movie.frames.size() != stated_length)
            return fail("its header counts " + std::to_string(stated_length) + " frames but it holds " +
                        std::to_string(movie.frames.size()));
        return true;
    }
};

}  // namespace

bool open_avi_movie(const std::string& path, AviMovie& movie, std::string& why) {
    // Lets a caller reuse an AviMovie: the file it held is closed first, even if the new one then
    // fails to open.
    close_avi_movie(movie);
    movie.file = std::fopen(path.c_str(), "rb");
    struct stat st;
    if (movie.file == nullptr || fstat(fileno(movie.file), &st) != 0 || !S_ISREG(st.st_mode)) {
        // The reason is chosen before close_avi_movie resets movie.file, which tells the two cases
        // apart.
        why = movie.file == nullptr ? "it cannot be opened" : "it is not a regular file";
        close_avi_movie(movie);
        return false;
    }
    Walk walk{movie, uint64_t(st.st_size), why};
    if (walk.file()) return true;
    close_avi_movie(movie);
    return false;
}

bool read_avi_frame(AviMovie& movie, size_t index, std::vector<uint8_t>& frame, std::string& why) {
    if (movie.file == nullptr || index >= movie.frames.size()) {
        why = "frame " + std::to_string(index) + " is not in the movie";
        return false;
    }
    // From here on a failure leaves the buffer resized and perhaps partly filled, so its contents
    // count only when true is returned.
    frame.resize(size_t(movie.frame_bytes));
    if (fseeko(movie.file, off_t(movie.frames[index]), SEEK_SET) != 0 ||
        std::fread(frame.data(), 1, frame.size(), movie.file) != frame.size()) {
        why = "frame " + std::to_string(index) + " cannot be read";
        return false;
    }
    return true;
}

void close_avi_movie(AviMovie& movie) {
    if (movie.file != nullptr) std::fclose(movie.file);
    // Replacing the whole record also drops the frame positions, which mean nothing in another
    // file.
    movie = AviMovie();
}

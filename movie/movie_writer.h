// MovieWriter: turns raw frames into an AVI movie with one video stream
// through the video-file service of avi_file.h.  The file is created at the
// first frame, when size and depth are known, every frame is one sample, and
// the movie is finished by release or the destructor.  Nothing throws or
// prints: operations return S_OK or E_FAIL and keep the last failure's text.
#pragma once

#include <cstdint>

#include "movie/avi_file.h"
#include "movie/movie_encoder.h"
#include "movie/system_services.h"

constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = int32_t(0x80004005u);

class MovieWriter {
public:
    // Initialises the service and keeps the arguments; opens nothing, so a
    // writer that receives no frame creates no file.  The name is copied (up
    // to 259 characters; a longer name makes the first frame fail rather than
    // write to a shortened path).  compressor_code 0 stores frames as given.
    // With an `encoder` the movie is written through it instead of as AVI,
    // with the same steps, states and messages (the code is then not used).
    MovieWriter(const char* file_name, uint32_t compressor_code, int32_t frame_rate,
                const MovieEncoder* encoder = nullptr);
    // release, then shuts the service down; the movie is complete afterwards.
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Appends one frame of width x height pixels of bits_per_pixel bits,
    // `bits` in the layout of frame_layout.h (frame_bytes(width, height,
    // bits_per_pixel) bytes, bottom row first).  The first frame fixes the
    // movie's size; a later frame of another size is cropped or padded, centred,
    // to it.  Runs the handler of the current state.  A frame taken leaves
    // errno as it was: what the caller's own code left there (a broken
    // display connection that Xlib reports later) is not wiped by the file
    // work of a frame.
    int32_t append_frame(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel);
    // The first-frame initialisation, run by append_frame in state 1 only.
    int32_t open_stream(int32_t width, int32_t height, int32_t bits_per_pixel);
    // Frees every handle held and enters state 0; any number of times.
    void release();
    // "Method Succeeded" until a step fails, then that step's message
    // (at most 259 characters).
    const char* last_error() const;
    // The system's reason (an errno value) for the last failure to create or
    // write the movie file: ENOENT for a missing folder or a file removed
    // while written, EFBIG for a file-size limit, ...; 0 before any failure
    // and for failures with no such reason (a depth the stream cannot take).
    int last_system_error() const;
    // What the movie left on disk once release has finished it; all zero
    // and false before.
    const FinishedMovie& finished() const;
    // Bytes in the movie file so far (headers, frames and indexes, or the
    // encoder's whole fragments); 0 before the first frame and after release.
    int64_t file_bytes_written() const;

private:
    using AppendHandler = int32_t (MovieWriter::*)(int32_t, int32_t, const void*, int32_t);
    int32_t append_when_released(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel);
    int32_t append_first(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel);
    int32_t append_next(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel);
    int32_t fail_write(int system_error);
    int32_t open_encoded_stream(int32_t width, int32_t height, int32_t bits_per_pixel);
    void set_last_error(const char* message);

    DeviceContext* device_context_ = nullptr;
    ScratchHeap* heap_ = nullptr;
    uint8_t* scratch_buffer_ = nullptr;
    int32_t next_sample_ = 0;
    AviFile* movie_file_ = nullptr;
    AviStream* video_stream_ = nullptr;
    AviStream* compressed_stream_ = nullptr;
    AviStreamInfo stream_info_;
    AviCompressOptions compress_options_;
    int32_t frame_rate_ = 0;
    uint32_t compressor_code_ = 0;
    char file_name_[260] = {};
    bool file_name_fits_ = true;  // false: the given name had more than 259 characters
    char last_error_[260] = {};
    int system_error_ = 0;
    FinishedMovie finished_;
    int32_t state_ = 1;           // 0 released, 1 no file yet, 2 writing
    const MovieEncoder* encoder_ = nullptr;
    EncodedMovie* encoded_movie_ = nullptr;
    int32_t encoded_width_ = 0, encoded_height_ = 0, encoded_bits_ = 0;
    AppendHandler append_handlers_[3] = {&MovieWriter::append_when_released, &MovieWriter::append_first,
                                         &MovieWriter::append_next};
};

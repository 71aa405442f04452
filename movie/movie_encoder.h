// A compressing video-file service for MovieWriter: what the writer asks of
// a format other than its own uncompressed AVI, step by step as it opens the
// AVI file, so that each step fails with the same message.  The movie layer
// declares it and never links an implementation: a program that wants one
// passes it to the writer (movie/mp4_file.h offers H.264 in MP4).
#pragma once

#include <cstdint>

#include "movie/finished_movie.h"

struct EncodedMovie;  // defined by the service

struct MovieEncoder {
    // Each returns 0 or a negative status.  On failure the movie may hold
    // resources: release frees them.  A failure of open_file or write_frame
    // leaves errno set to the system's reason, 0 when it had none (an
    // encoder's refusal).
    // Creates the movie (to replace `name`, as avi_file_open does, written
    // in place as it does when the folder takes no new file).
    int32_t (*open_file)(EncodedMovie** movie, const char* name);
    // Its one video stream: frames of width x height pixels at frame_rate a second.
    int32_t (*create_stream)(EncodedMovie* movie, int32_t width, int32_t height, int32_t frame_rate);
    // The compressor.
    int32_t (*open_compressor)(EncodedMovie* movie);
    // The frames' depth; then the file's headers are written.
    int32_t (*set_format)(EncodedMovie* movie, int32_t bits_per_pixel);
    // One frame in the layout of frame_layout.h at the stream's size, shown
    // for 1 / frame_rate seconds.
    int32_t (*write_frame)(EncodedMovie* movie, const uint8_t* frame);
    // Bytes in the file so far (those of whole fragments).
    int64_t (*file_bytes)(const EncodedMovie* movie);
    // Finishes the file (as far as it was written), tells what it left on
    // disk in *finished (when given) and frees the movie; null is accepted.
    void (*release)(EncodedMovie* movie, FinishedMovie* finished);
};

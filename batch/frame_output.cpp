/*
 * Moves drawn frames from OpenGL into a movie or into numbered PNG files. open_frame_output
 * chooses the kind, write_frame reads the back buffer in the row layout that kind takes and hands
 * it on, and finish_frame_output destroys the movie writer. FrameOutput carries the frame count
 * from call to call. write_frame needs the GL context current and the picture still in the back
 * buffer, so it belongs before any buffer swap.
 */
#include "batch/frame_output.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "batch/png_frame.h"
#include "movie/frame_layout.h"
#include "movie/movie_writer.h"

void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb) {
    // Rounds the row up to the alignment: 5 pixels are 15 bytes, which at alignment 4 give 18 / 4
    // * 4 = 16.
    const size_t row_bytes = (3 * static_cast<size_t>(width) + row_alignment - 1) / row_alignment * row_alignment;
    rgb.assign(row_bytes * static_cast<size_t>(height), 0);
    if (rgb.empty()) return;
    // glPopClientAttrib restores the pack state saved here, so no return may come between the two.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, row_alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
}

void open_frame_output(const RenderOptions& options, FrameOutput& output) {
    // The fresh value destroys a writer left from earlier use and restarts the frame count at 0.
    output = FrameOutput();
    output.kind = options.output_kind;
    output.path = options.output_path;
    if (output.kind == OutputKind::movie) {
        output.movie = std::make_unique<MovieWriter>(options.output_path.c_str(), 0, options.fps);
    } else {
        std::string why;
        parse_frame_name_pattern(options.output_path, output.pattern, why);
    }
}

bool write_frame(FrameOutput& output, int width, int height, std::string& error) {
    std::vector<uint8_t> rgb;
    if (output.kind == OutputKind::movie) {
        // Rows padded to 4 bytes, bottom row first: the movie's own layout,
        // once red and blue change places.
        read_back_rgb(width, height, 4, rgb);
        swap_red_blue(rgb.data(), width, height);
        if (!output.movie || output.movie->append_frame(width, height, rgb.data(), 24) != S_OK) {
            error = "writing frame " + std::to_string(output.frames_written) + " to " + output.path +
                    " failed: " + (output.movie ? output.movie->last_error() : "no movie");
            return false;
        }
    } else {
        read_back_rgb(width, height, 1, rgb);
        const std::string name = frame_file_name(output.pattern, output.frames_written);
        std::string why;
        if (!write_png_frame(name, width, height, rgb.data(), why)) {
            error = "writing frame " + std::to_string(output.frames_written) + " to " + name + " failed: " + why;
            return false;
        }
    }
    // Counted only after success: a failed frame's number is used again by the next call.
    output.frames_written++;
    return true;
}

void finish_frame_output(FrameOutput& output) { output.movie.reset(); }

#include "render_tool/frame_output.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "movie/mp4_file.h"
#include "render_tool/png_frame.h"

namespace {

// A movie frame is read back in the movie's own layout: bottom row first,
// blue, green, red, rows padded to 4 bytes.  Frame files take packed red,
// green, blue rows.
int row_alignment(OutputKind kind) { return kind == OutputKind::movie ? 4 : 1; }

// The writer's message, and the system's reason when there is one.
std::string movie_failure(const MovieWriter& movie) {
    std::string why = movie.last_error();
    if (const int reason = movie.last_system_error()) why += std::string(" (") + std::strerror(reason) + ")";
    return why;
}

// The folder part of a frame file's name, as written ("" for none).
std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Writes one frame in the output's layout; the failure's line, or empty.
// Runs on the writer thread, the only one that touches the movie.
std::string write_one(FrameOutput& output, std::vector<uint8_t>& frame, int index) {
    if (output.kind == OutputKind::movie) {
        if (output.movie->append_frame(output.width, output.height, frame.data(), 24) == S_OK) return std::string();
        return "writing frame " + std::to_string(index) + " to " + output.path + " failed: " +
               movie_failure(*output.movie);
    }
    const std::string name = frame_file_name(output.pattern, index);
    // Each folder the frames go to is cleared of dead writers' temporaries
    // once, at its first frame, not at every frame of a folder of thousands.
    const std::string folder = folder_of(name);
    const bool sweep = index == 0 || folder != output.swept_folder;
    output.swept_folder = folder;
    std::string why;
    if (write_png_frame(name, output.width, output.height, frame.data(), sweep, why)) return std::string();
    return "writing frame " + std::to_string(index) + " to " + name + " failed: " + why;
}

void writer_loop(FrameOutput* output) {
    std::unique_lock<std::mutex> lock(output->mutex);
    for (;;) {
        output->changed.wait(lock, [output] { return output->has_pending || output->stopping; });
        if (!output->has_pending) return;
        std::vector<uint8_t> frame = std::move(output->pending);
        const int index = output->frames_written;
        lock.unlock();
        const std::string failure = write_one(*output, frame, index);
        lock.lock();
        if (failure.empty())
            output->frames_written++;
        else
            output->error = failure;
        output->has_pending = false;
        // The buffer goes back, for a later read-back.
        output->pending = std::move(frame);
        output->changed.notify_all();
    }
}

}  // namespace

void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb, bool blue_first) {
    const size_t row_bytes = (3 * static_cast<size_t>(width) + row_alignment - 1) / row_alignment * row_alignment;
    // GL skips the filler bytes at the end of each row: they are zeroed when
    // the buffer is made and stay so, as nothing writes them afterwards
    // (the encoders only read them), so that two runs write the same bytes.
    if (rgb.size() != row_bytes * static_cast<size_t>(height)) rgb.assign(row_bytes * static_cast<size_t>(height), 0);
    if (rgb.empty()) return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, row_alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, blue_first ? GL_BGR : GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
}

void open_frame_output(const RenderOptions& options, FrameOutput& output) {
    output.kind = options.output_kind;
    output.path = options.output_path;
    output.width = options.width;
    output.height = options.height;
    if (output.kind == OutputKind::movie) {
        const char* name = options.output_path.c_str();
        output.movie =
            std::make_unique<MovieWriter>(name, 0, options.fps, names_an_mp4_movie(name) ? mp4_encoder() : nullptr);
    } else {
        std::string why;
        parse_frame_name_pattern(options.output_path, output.pattern, why);
    }
    output.writer = std::thread(writer_loop, &output);
}

bool write_frame(FrameOutput& output, std::string& error) {
    read_back_rgb(output.width, output.height, row_alignment(output.kind), output.spare,
                  output.kind == OutputKind::movie);
    // The background is cleared to black, and filler bytes are 0: a byte
    // that is not 0 is something drawn.  Once seen, no frame is looked at.
    if (!output.drawn)
        output.drawn = std::any_of(output.spare.begin(), output.spare.end(), [](uint8_t b) { return b != 0; });
    std::unique_lock<std::mutex> lock(output.mutex);
    output.changed.wait(lock, [&output] { return !output.has_pending; });
    if (!output.error.empty()) {
        error = output.error;
        return false;
    }
    // The writer's last buffer comes back as the spare one.
    std::swap(output.pending, output.spare);
    output.has_pending = true;
    output.changed.notify_all();
    return true;
}

bool finish_frame_output(FrameOutput& output, std::string& error) {
    if (output.writer.joinable()) {
        {
            std::unique_lock<std::mutex> lock(output.mutex);
            output.stopping = true;
            output.changed.notify_all();
        }
        output.writer.join();
    }
    if (output.movie) {
        output.movie->release();
        const bool lost = output.frames_written > 0 && !output.movie->finished().on_disk;
        if (lost && output.error.empty())
            output.error = "finishing " + output.path + " failed: the file was removed before the movie was finished";
        output.movie.reset();
    }
    if (output.error.empty()) return true;
    error = output.error;
    return false;
}

// What keeping a movie valid while it is written costs (checkpoints: an
// index and the headers brought up to date), against the painterly frame
// that a recording captures: the frames are rendered and captured as the
// recording step captures them, then appended through the video-file layer
// with checkpoints once a second (as recordings run), after every frame
// (the most they can cost) and never.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/render_painterly.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "movie/avi_file.h"
#include "movie/frame_layout.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/stage_samples.h"

namespace {

// The drawing area read back as a movie frame.
std::vector<uint8_t> capture(int* width, int* height) {
    int x = 0, y = 0;
    get_viewport_area(&x, &y, width, height);
    std::vector<uint8_t> frame(size_t(frame_bytes(*width, *height, 24)));
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);
    glReadPixels(x, y, *width, *height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    end_pixel_transfer();
    swap_red_blue(frame.data(), *width, *height);
    return frame;
}

// Appends every frame `repeats` times to a new movie, timing each append.
std::vector<double> append_ms(const std::string& path, const std::vector<std::vector<uint8_t>>& frames, int width,
                              int height, double checkpoint_seconds, int repeats) {
    std::vector<double> samples;
    avi_file_init();
    AviFile* file = nullptr;
    AviStream* video = nullptr;
    AviStream* compressed = nullptr;
    AviStreamInfo info;
    info.fcc_type = FOURCC_VIDS;
    info.scale = 1;
    info.rate = 15;
    AviCompressOptions options;
    options.fcc_type = FOURCC_VIDS;
    BitmapInfoHeader format;
    format.width = width;
    format.height = height;
    format.bit_count = 24;
    format.size_image = uint32_t(frames.front().size());
    if (avi_file_open(&file, path.c_str(), AVI_OF_CREATE | AVI_OF_WRITE, AVI_DEFAULT_SEGMENT_BYTES,
                      checkpoint_seconds) == AVI_OK &&
        avi_file_create_stream(file, &video, &info) == AVI_OK &&
        avi_make_compressed_stream(&compressed, video, &options) == AVI_OK &&
        avi_stream_set_format(compressed, 0, &format, 40) == AVI_OK) {
        int index = 0;
        for (int r = 0; r < repeats; ++r)
            for (const std::vector<uint8_t>& frame : frames) {
                const BenchClock::time_point start = BenchClock::now();
                if (avi_stream_write(compressed, index++, 1, frame.data(), int64_t(frame.size()), 0, nullptr,
                                     nullptr) != AVI_OK)
                    return {};
                samples.push_back(elapsed_ms(start, BenchClock::now()));
            }
    }
    avi_stream_release(compressed);
    avi_stream_release(video);
    avi_file_release(file);
    avi_file_exit();
    std::filesystem::remove(path);
    return samples;
}

}  // namespace

bool time_movie_writes(MeshModel& mesh, const BenchOptions& options) {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<double> recorded;
    int width = 0, height = 0;
    for (int i = 0; i < std::max(options.frames, 1); ++i) {
        begin_frame_transform(mesh);
        glFinish();
        const BenchClock::time_point start = BenchClock::now();
        render_painterly(mesh, app.brush_texture, app.angle_x, app.angle_y, app.angle_z);
        frames.push_back(capture(&width, &height));
        recorded.push_back(elapsed_ms(start, BenchClock::now()));
        end_frame(true);
    }
    print_stage("movie_frame", recorded);
    const std::string path = (std::filesystem::temp_directory_path() / "brushlume-bench-movie.avi").string();
    // Enough appends for several 1-second checkpoints at the frames' own pace.
    const int repeats = std::max(1, int(std::ceil(3000.0 / (median_ms(recorded) * double(frames.size())))));
    const std::vector<double> never = append_ms(path, frames, width, height, INFINITY, repeats);
    const std::vector<double> every_second = append_ms(path, frames, width, height, 1.0, repeats);
    const std::vector<double> every_frame = append_ms(path, frames, width, height, 0.0, repeats);
    if (never.empty() || every_second.empty() || every_frame.empty()) {
        std::fprintf(stderr, "brushlume-bench: cannot write %s\n", path.c_str());
        return false;
    }
    print_stage("movie_append", never);
    print_stage("movie_append_checkpoint_1s", every_second);
    print_stage("movie_append_checkpoint_every_frame", every_frame);
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / double(v.size());
    };
    const double frame_ms = median_ms(recorded) + mean(never);
    std::printf("# keeping the movie valid: %+.3f ms a frame with 1-second checkpoints (%.2f%% of a recorded "
                "frame), %+.3f ms checkpointing every frame (%.2f%%)\n",
                mean(every_second) - mean(never), 100.0 * (mean(every_second) - mean(never)) / frame_ms,
                mean(every_frame) - mean(never), 100.0 * (mean(every_frame) - mean(never)) / frame_ms);
    return true;
}

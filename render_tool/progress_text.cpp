/*
 * Builds the progress and closing lines purely from the values passed in, keeping nothing between
 * calls. The time left assumes that the remaining frames go at the average rate so far.
 */
#include "render_tool/progress_text.h"

#include <cmath>
#include <cstdio>

#include "render_tool/frame_names.h"

namespace {

// Minutes and seconds, or hours too once there are some: "0:18", "1:02:03".
std::string clock_text(double seconds) {
    // Rounded up before the hour test, so 17.2 seconds show as 0:18 and 3599.5 as 1:00:00.
    const long total = static_cast<long>(std::ceil(seconds));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace

std::string progress_line(int done, int total, double elapsed_seconds) {
    std::string line = "frame " + std::to_string(done) + " of " + std::to_string(total);
    // Keeps both divisions below from dividing by zero; the negated comparison also catches a NaN.
    if (done <= 0 || !(elapsed_seconds > 0.0)) return line;
    const double fps = done / elapsed_seconds;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", fps);
    line += ", ";
    line += rate;
    line += " fps, ";
    // Uses the unrounded rate: 30 of 75 frames in 10 seconds is 3 fps, and the 45 left take 0:15.
    line += clock_text((total - done) / fps);
    line += " left";
    return line;
}

std::string closing_line(const RenderOptions& options, int frames_written) {
    std::string line = "wrote " + std::to_string(frames_written) + (frames_written == 1 ? " frame" : " frames") +
                       " of " + std::to_string(options.width) + " x " + std::to_string(options.height);
    if (options.output_kind == OutputKind::movie)
        return line + " at " + std::to_string(options.fps) + " fps to " + options.output_path;
    FrameNamePattern pattern;
    std::string why;
    // With no frame written there is no file to name, so the output path is shown as given.
    if (!parse_frame_name_pattern(options.output_path, pattern, why) || frames_written <= 0)
        return line + " to " + options.output_path;
    line += " to " + frame_file_name(pattern, 0);
    if (frames_written > 1) line += " ... " + frame_file_name(pattern, frames_written - 1);
    return line;
}

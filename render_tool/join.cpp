/*
 * Joins the planned sources into one movie: the plan is checked first, then a temporary file is
 * made beside the output, each source's frames are decoded in order into one reused buffer and
 * appended, and the file is renamed over the output. A failure is carried by a status and its
 * line. An end signal is carried apart from it, with the status still exit_ok, so both must be
 * looked at after each step. Either way the temporary file is removed and the output's name is
 * left untouched.
 */
#include "render_tool/join.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/signals.h"
#include "movie/avi_reader.h"
#include "movie/movie_writer.h"
#include "movie/mp4_file.h"
#include "render_tool/join_sources.h"
#include "render_tool/png_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts from a new result, so a failed join reports no frames written even when some had reached
// the temporary file.
JoinResult failure(int status, const std::string& error) {
    JoinResult r;
    r.status = status;
    r.error = error;
    return r;
}

// A new empty file beside `path`, hidden, named after it; empty on failure
// with the system's reason in `why`.
std::string temporary_beside(const std::string& path, std::string& why) {
    // The file goes into the output's own folder because rename cannot move a file between file
    // systems. For "out/movie.avi" the template is "out/.movie.avi.brushlume-join.XXXXXX"; a path
    // without a slash gives a name in the current folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<char> text(folder.begin(), folder.end());
    const std::string hidden = "." + name + ".brushlume-join.XXXXXX";
    text.insert(text.end(), hidden.begin(), hidden.end());
    // mkstemp writes the chosen letters over the X's, so it needs a writable buffer that ends in a
    // null.
    text.push_back('\0');
    const int fd = mkstemp(text.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return std::string();
    }
    // mkstemp makes it private; the movie that replaces it keeps its mode,
    // which is to be that of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return text.data();
}

// Appends every frame of the plan to `movie`: exit_ok, exit_join_refused
// for a source that cannot give its frame, exit_output_failed for a frame
// the movie did not take; the failure's line in `error`.  An end signal
// stops it early, noted in *stopped_by.
int append_frames(const JoinPlan& plan, MovieWriter& movie, const TurntableProgress& progress, int& written,
                  int* stopped_by, std::string& error) {
    std::vector<uint8_t> frame;
    std::string why;
    const Clock::time_point start = Clock::now();
    // Takes the frame now in `frame`. The signal is looked at before the frame is appended, and a
    // stop returns exit_ok, so the loops below test *stopped_by as well as the status.
    const auto append = [&]() {
        if ((*stopped_by = take_end_signal()) != 0) return exit_ok;
        if (movie.append_frame(plan.width, plan.height, frame.data(), 24) != S_OK) {
            // `written` has not been raised yet, so it is this frame's own number, counted from 0.
            error = "writing frame " + std::to_string(written) + " of the joined movie failed: " + movie.last_error();
            return exit_output_failed;
        }
        ++written;
        if (progress)
            progress(written, plan.frame_count, std::chrono::duration<double>(Clock::now() - start).count());
        return exit_ok;
    };
    const auto unreadable = [&](const std::string& path) {
        error = "cannot join: " + path + ": " + why;
        return exit_join_refused;
    };
    for (const JoinSource& source : plan.sources) {
        if (*stopped_by != 0) break;
        if (plan.from_frame_files) {
            if (!read_png_frame(source.path, plan.width, plan.height, frame, why)) return unreadable(source.path);
            const int status = append();
            if (status != exit_ok) return status;
            continue;
        }
        AviMovie avi;
        if (!open_avi_movie(source.path, avi, why)) return unreadable(source.path);
        int status = exit_ok;
        // A frame is appended only if it could be read. The loop ends by its conditions rather
        // than by a return, so that the movie is closed below on a failure or a stop too.
        for (size_t k = 0; k < avi.frames.size() && status == exit_ok && *stopped_by == 0; ++k)
            status = read_avi_frame(avi, k, frame, why) ? append() : unreadable(source.path);
        close_avi_movie(avi);
        if (status != exit_ok) return status;
    }
    return exit_ok;
}

}  // namespace

JoinResult join_movie(const JoinOptions& options, const TurntableProgress& progress) {
    JoinPlan plan;
    std::string error;
    if (!plan_join(options, plan, error)) return failure(exit_join_refused, error);
    std::string why;
    const std::string temporary = temporary_beside(options.output_path, why);
    if (temporary.empty())
        return failure(exit_output_failed, "cannot create " + options.output_path + " (" + why + ")");

    let_file_size_limit_fail_writes();
    // Held until the function returns, so it covers the whole of the writing as well as the rename
    // or removal after it.
    const EndSignalsCaught caught;
    // Written as a whole run's frame output writes its movie.
    const bool mp4 = names_an_mp4_movie(options.output_path.c_str());
    auto movie = std::make_unique<MovieWriter>(temporary.c_str(), 0, plan.fps, mp4 ? mp4_encoder() : nullptr);
    movie->set_checkpoint_seconds(0.0);
    JoinResult result;
    const int status = append_frames(plan, *movie, progress, result.frames_written, &result.stopped_by, error);
    // The writer is destroyed before its file is renamed or removed, so that it no longer works on
    // the file when the name changes.
    movie.reset();
    // A stop returns exit_ok with stopped_by set and the size and rate left at 0; a caller must
    // test stopped_by before taking the join as finished.
    if (status != exit_ok || result.stopped_by != 0) {
        std::remove(temporary.c_str());
        if (status != exit_ok) return failure(status, error);
        result.frame_count = plan.frame_count;
        return result;
    }
    // rename replaces an existing output in one step, so its name stands for either the old file
    // or the whole new movie.
    if (std::rename(temporary.c_str(), options.output_path.c_str()) != 0) {
        // The reason is read first because remove may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return failure(exit_output_failed, "cannot name the joined movie " + options.output_path + " (" + reason + ")");
    }
    result.frame_count = plan.frame_count;
    result.width = plan.width;
    result.height = plan.height;
    result.fps = plan.fps;
    return result;
}

std::string join_closing_line(const JoinOptions& options, const JoinResult& result) {
    return "joined " + std::to_string(result.frames_written) + (result.frames_written == 1 ? " frame" : " frames") +
           " of " + std::to_string(result.width) + " x " + std::to_string(result.height) + " at " +
           std::to_string(result.fps) + " fps into " + options.output_path;
}

// brushlume-render: a turning model painted frame by frame into an AVI movie
// or PNG files, with no display.  See render_usage (--help).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/frame_memory.h"
#include "base/report.h"
#include "base/signals.h"
#include "render_tool/join.h"
#include "render_tool/progress_text.h"
#include "render_tool/render_options.h"
#include "render_tool/turntable.h"

namespace {

// The progress line is rewritten in place on a terminal, so it goes out as
// it is, without the console's line feed; padding covers a longer line
// before it.
struct ProgressLine {
    size_t shown = 0;
    void show(const std::string& text) {
        std::string line = "\r" + text;
        if (text.size() < shown) line.append(shown - text.size(), ' ');
        shown = text.size();
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    void wipe() {
        if (shown == 0) return;
        std::fputs(("\r" + std::string(shown, ' ') + "\r").c_str(), stderr);
        std::fflush(stderr);
        shown = 0;
    }
};

// What a command line that is not to be run ends with: the usage for
// --help, its error line otherwise; -1 when it is to be run.
int end_of_parse(ParseOutcome outcome, const std::string& error) {
    if (outcome == ParseOutcome::help) {
        std::fputs(render_usage(), stdout);
        return exit_ok;
    }
    if (outcome == ParseOutcome::error) {
        report_error_line("brushlume-render: %s", error.c_str());
        return exit_usage;
    }
    return -1;
}

// Runs `run` (a render or a join, handed the progress callback) with the
// progress line on a terminal unless `quiet`, then reports it: the error
// line and its status, or what `finish` says of the result and the status
// it returns.
template <typename Run, typename Finish>
int run_reported(bool quiet, int total, const Run& run, const Finish& finish) {
    ProgressLine line;
    TurntableProgress progress;
    if (!quiet && isatty(STDERR_FILENO)) {
        if (total > 0) line.show(progress_line(0, total, 0.0));
        progress = [&line](int done, int all, double elapsed) { line.show(progress_line(done, all, elapsed)); };
    }
    const auto result = run(progress);
    line.wipe();
    if (result.status != exit_ok) {
        report_error_line("brushlume-render: %s", result.error.c_str());
        return result.status;
    }
    return finish(result);
}

// --join: the ranges of a run made one movie.
int join_main(int argc, char** argv) {
    const ParsedJoin parsed = parse_join_options(argc, argv);
    const int ended = end_of_parse(parsed.outcome, parsed.error);
    if (ended >= 0) return ended;
    const JoinOptions& options = parsed.options;
    return run_reported(
        options.quiet, options.frame_count, [&](const TurntableProgress& p) { return join_movie(options, p); },
        [&](const JoinResult& result) {
            if (result.stopped_by != 0) {
                report_error_line("brushlume-render: stopped by %s after %d of %d frames; nothing written",
                                  end_signal_name(result.stopped_by), result.frames_written, result.frame_count);
                return exit_status_after(result.stopped_by);
            }
            if (!options.quiet) report_line("%s", join_closing_line(options, result).c_str());
            return exit_ok;
        });
}

}  // namespace

int main(int argc, char** argv) {
    if (asks_for_join(argc, argv)) return join_main(argc, argv);
    const ParsedOptions parsed = parse_render_options(argc, argv);
    const int ended = end_of_parse(parsed.outcome, parsed.error);
    if (ended >= 0) return ended;
    const RenderOptions& options = parsed.options;
    keep_freed_frame_memory();
    return run_reported(
        options.quiet, frames_in_range(options),
        [&](const TurntableProgress& p) { return render_turntable(options, p); },
        [&](const TurntableResult& result) {
            if (result.stopped_by != 0)
                report_error_line("brushlume-render: stopped by %s after %d of %d frames",
                                  end_signal_name(result.stopped_by), result.frames_written, frames_in_range(options));
            if (!options.quiet) report_line("%s", closing_line(options, result.frames_written).c_str());
            return result.stopped_by != 0 ? exit_status_after(result.stopped_by) : exit_ok;
        });
}

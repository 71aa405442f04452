// brushlume-render: a turning model painted frame by frame into an AVI movie
// or PNG files, with no display.  See render_usage (--help).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/frame_memory.h"
#include "base/report.h"
#include "base/signals.h"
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

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = parse_render_options(argc, argv);
    if (parsed.outcome == ParseOutcome::help) {
        std::fputs(render_usage(), stdout);
        return exit_ok;
    }
    if (parsed.outcome == ParseOutcome::error) {
        report_error_line("brushlume-render: %s", parsed.error.c_str());
        return exit_usage;
    }
    const RenderOptions& options = parsed.options;
    keep_freed_frame_memory();

    ProgressLine line;
    const bool show_progress = !options.quiet && isatty(STDERR_FILENO);
    TurntableProgress progress;
    if (show_progress) {
        line.show(progress_line(0, options.frame_count, 0.0));
        progress = [&line](int done, int total, double elapsed) { line.show(progress_line(done, total, elapsed)); };
    }
    const TurntableResult result = render_turntable(options, progress);
    line.wipe();
    if (result.status != exit_ok) {
        report_error_line("brushlume-render: %s", result.error.c_str());
        return result.status;
    }
    if (result.stopped_by != 0)
        report_error_line("brushlume-render: stopped by %s after %d of %d frames", end_signal_name(result.stopped_by),
                          result.frames_written, options.frame_count);
    if (!options.quiet) report_line("%s", closing_line(options, result.frames_written).c_str());
    return result.stopped_by != 0 ? exit_status_after(result.stopped_by) : exit_ok;
}

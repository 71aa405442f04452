/*
 * Connects the console's report lines and the frame loop's timings to the text drawn at the foot
 * of the panel. Reported lines and per-frame notes collect in app.status; after a frame they are
 * offered to `publisher`, and the panel is redrawn when that reports a change. Drawing reads
 * `publisher.shown` and not app.status, so what is on screen moves on only through publishing. The
 * rectangle of the last line is left behind by each draw for drawn_status_line.
 */
#include "app/status_view.h"

#include <imgui.h>

#include <chrono>
#include <string>

#include "app/panel_view.h"
#include "app/render_painterly.h"
#include "base/report.h"
#include "app_state/app_state.h"
#include "status_area/status_text.h"

namespace {

StatusPublisher publisher;
StatusLineArea last_line_area;

const ImVec4 failure_colour(1.0f, 0.55f, 0.25f, 1.0f);
const ImVec4 hint_colour(1.0f, 0.85f, 0.35f, 1.0f);

void wrapped_text(const std::string& text) {
    ImGui::PushTextWrapPos(0.0f);
    // The unformatted call takes the text literally, so a percent sign in a file name or message
    // is not read as a format.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
}

void coloured_text(const std::string& text, const ImVec4& colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    wrapped_text(text);
    ImGui::PopStyleColor();
}

void line_text(const StatusLine& line) {
    if (line.failure)
        coloured_text(shown_line(line), failure_colour);
    else
        wrapped_text(shown_line(line));
}

// The panel is narrow; the history wraps inside it rather than running off
// its window, which nothing can draw beyond.
void history_tooltip(const std::vector<StatusLine>& history) {
    ImGui::BeginTooltip();
    // The wrap position counts from the tooltip's own left edge, so some paddings are taken off
    // the display width: with a padding of 8, a display 300 wide wraps at 268.
    ImGui::PushTextWrapPos(ImGui::GetIO().DisplaySize.x - 4.0f * ImGui::GetStyle().WindowPadding.x);
    ImGui::TextDisabled("Last lines printed:");
    for (const StatusLine& line : history) {
        if (line.failure) ImGui::PushStyleColor(ImGuiCol_Text, failure_colour);
        ImGui::TextUnformatted(shown_line(line).c_str());
        // Push and pop hang on the same flag, which keeps ImGui's colour stack balanced for every
        // line.
        if (line.failure) ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

}  // namespace

void start_status_area() {
    set_report_observer(
        [](ReportStream, const std::string& text, bool failure) { note_line(app.status, text, failure); });
}

// The clock's zero point is arbitrary, so only differences between two results mean anything.
double status_clock_seconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void status_after_frame(double started_seconds) {
    const double now = status_clock_seconds();
    // The frame's duration goes in as milliseconds: 0.016 s becomes 16.
    note_frame(app.status.frame_rate, now, (now - started_seconds) * 1000.0);
    const bool painterly = get_int_val(app.controls.render_painterly_checkbox) == 1;
    // A brush of the library is always there; an image file may not be.
    const bool image_brush = read_style_settings().brush == BrushShape::image;
    note_brush_hint(app.status, painterly && image_brush && app.brush_texture == 0);
    if (publish_status(publisher, app.status, now)) panel_view_redraw();
}

bool draw_status_area() {
    const StatusText& text = publisher.shown;
    ImGui::Separator();
    ImGui::BeginChild("##status", ImVec2(0.0f, 0.0f), false);
    bool history_shown = false;
    // Cleared first, so that a draw without a last line leaves an empty text and a zero rectangle
    // instead of the previous ones.
    last_line_area = StatusLineArea();
    if (!text.last_line.text.empty()) {
        // The group turns the line, however many rows it wraps to, into one item; the rectangle
        // and the hover test below then cover all of it.
        ImGui::BeginGroup();
        line_text(text.last_line);
        ImGui::EndGroup();
        const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
        last_line_area = {shown_line(text.last_line), int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y)};
        if (ImGui::IsItemHovered()) {
            history_tooltip(text.history);
            history_shown = true;
        }
    }
    if (!text.frame_rate.empty()) ImGui::TextUnformatted(text.frame_rate.c_str());
    wrapped_text(text.model);
    if (text.recording) {
        // A negative width reaches to the right edge less that amount; height 0 takes ImGui's
        // default.
        ImGui::ProgressBar(text.movie_fraction, ImVec2(-1.0f, 0.0f), text.movie_progress.c_str());
        if (!text.movie_detail.empty()) ImGui::TextUnformatted(text.movie_detail.c_str());
    }
    if (!text.movie_failure.empty()) coloured_text(text.movie_failure, failure_colour);
    if (!text.brush_hint.empty()) coloured_text(text.brush_hint, hint_colour);
    // ImGui wants EndChild after every BeginChild, whatever that returned.
    ImGui::EndChild();
    return history_shown;
}

const StatusLineArea& drawn_status_line() { return last_line_area; }

/*
 * Carries out the style section's actions by moving a StyleSettings record between the panel's
 * controls, the named styles and a style file. Choosing and loading both end in apply_style, the
 * one place here that writes the controls; saving reads them back through read_style_settings.
 */
#include "app/style_actions.h"

#include <string>

#include "app/control_actions.h"
#include "app/render_painterly.h"
#include "base/report.h"
#include "app_state/app_state.h"
#include "style/named_styles.h"
#include "style/style_file.h"

void apply_style(const StyleSettings& style) {
    if (set_style_controls(app.controls.style, style)) on_control(ID_NUM_STROKES);
}

void choose_style() {
    const int k = get_int_val(app.controls.style.style_choice);
    // An index outside the table is ignored, so the array is not read past its ends.
    if (k >= 0 && k < named_style_count) apply_style(named_styles()[k].settings);
}

void choose_painter() {
    set_window_painter(get_int_val(app.controls.style.painter_choice) == 1 ? Painter::cpu : Painter::gl);
}

void load_style() {
    const std::string name = get_text(app.controls.style.style_filename_text);
    // Starts from the panel's present values, over which the file is read.
    StyleSettings style = read_style_settings();
    std::string error;
    if (!read_style_file(name, style, error)) {
        report_failure_line("%s", error.c_str());
        return;
    }
    apply_style(style);
    report_line("Style %s loaded.", name.c_str());
}

void save_style() {
    const std::string name = get_text(app.controls.style.style_filename_text);
    std::string error;
    if (write_style_file(name, read_style_settings(), error))
        report_line("Style %s saved.", name.c_str());
    else
        report_failure_line("%s", error.c_str());
}

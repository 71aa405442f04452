/*
 * Keeps the panel's controls as plain records and defines every way their values change. Controls
 * are appended to the panel's list, which owns them, and callers work through the pointers
 * returned. The set_ functions serve the program: they raise the panel's revision and fire no
 * callback. The user_ functions serve input: they fire the callback and leave the revision alone.
 * Both go through the same clamping helpers, so int_val and float_val of a spinner stay in step
 * and within its limits.
 */
#include "app_state/panel.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <string>

namespace {

Control* add_control(Panel& panel, ControlKind kind, const char* label, int id, ControlCallback callback) {
    // Each control is allocated on its own, so the pointers handed out stay valid when the list
    // grows.
    panel.controls.push_back(std::make_unique<Control>());
    Control* c = panel.controls.back().get();
    c->kind = kind;
    c->label = label ? label : "";
    c->id = id;
    c->callback = callback;
    c->owner = &panel;
    // Controls added while a section is open fall into it; otherwise the group is null.
    c->group = panel.open_section;
    return c;
}

void touch(Control* c) {
    if (c->owner) c->owner->revision++;
}

float clamp_to_limits(const Control* c, float value) {
    if (!c->has_limits) return value;
    // NaN compares false with everything and would slip through min and max, so it is sent to the
    // lower limit.
    if (std::isnan(value)) return c->limit_low;
    return std::min(std::max(value, c->limit_low), c->limit_high);
}

int to_int(float value) {
    if (std::isnan(value)) return 0;
    // A cast from a float outside int's range is undefined, hence the clamp first. It is done in
    // double because 2147483647 has no exact float.
    double v = std::min(std::max(static_cast<double>(value), -2147483648.0), 2147483647.0);
    return static_cast<int>(v);
}

// Stores a value without firing anything; int spinners keep whole numbers,
// truncated toward zero.
void store(Control* c, float value) {
    // Clamped before truncation. An int spinner given 2.7 within its limits stores 2 in both
    // fields, and -2.7 stores -2.
    value = clamp_to_limits(c, value);
    if (c->kind == ControlKind::float_spinner) {
        c->float_val = value;
        c->int_val = to_int(value);
    } else {
        c->int_val = to_int(value);
        c->float_val = static_cast<float>(c->int_val);
    }
}

void store_int(Control* c, int value) {
    if (c->kind == ControlKind::float_spinner) {
        store(c, static_cast<float>(value));
        return;
    }
    // Works on the integer directly, since a trip through float would lose digits above 16777216.
    if (c->has_limits) {
        // In double, so values near INT_MAX clamp exactly.
        double v = std::min(std::max(static_cast<double>(value), static_cast<double>(c->limit_low)),
                            static_cast<double>(c->limit_high));
        value = static_cast<int>(v);
    }
    c->int_val = value;
    // This copy may be rounded for large values: 16777217 becomes 16777216 here, while int_val
    // stays exact.
    c->float_val = static_cast<float>(value);
}

void fire(Control* c) {
    if (c->callback) c->callback(c->id);
}

std::array<float, 3> held_colour(const std::array<float, 3>& rgb) {
    std::array<float, 3> held{};
    for (size_t k = 0; k < 3; ++k) {
        const float v = std::isnan(rgb[k]) ? 0.0f : std::min(std::max(rgb[k], 0.0f), 1.0f);
        // Rounds each channel to the nearest of 256 levels, so equal 8-bit colours compare equal:
        // 0.5 gives 127.5, then 128, and is held as 128/255.
        held[k] = static_cast<float>(std::lround(v * 255.0f)) / 255.0f;
    }
    return held;
}

int held_choice(const Control* c, int index) {
    const int last = static_cast<int>(c->choices.size()) - 1;
    // With three choices, index 5 becomes 2 and -1 becomes 0. An empty list makes `last` -1, and
    // the inner max turns that into index 0.
    return std::min(std::max(index, 0), std::max(last, 0));
}

}  // namespace

Control* add_edittext(Panel& panel, const char* label, int id, ControlCallback callback) {
    return add_control(panel, ControlKind::edit_text, label, id, callback);
}

Control* add_button(Panel& panel, const char* label, int id, ControlCallback callback) {
    return add_control(panel, ControlKind::button, label, id, callback);
}

Control* add_spinner(Panel& panel, const char* label, ControlKind kind, int id, ControlCallback callback) {
    return add_control(panel, kind, label, id, callback);
}

Control* add_spinner_to_panel(Panel& panel, Control* group, const char* label, ControlKind kind, int id,
                              ControlCallback callback) {
    Control* c = add_control(panel, kind, label, id, callback);
    // The named group replaces whatever open section add_control has just filled in.
    c->group = group;
    return c;
}

Control* add_checkbox(Panel& panel, const char* label, int id, ControlCallback callback) {
    return add_control(panel, ControlKind::checkbox, label, id, callback);
}

Control* add_separator(Panel& panel) { return add_control(panel, ControlKind::separator, "", -1, nullptr); }

Control* add_panel(Panel& panel, const char* label) {
    return add_control(panel, ControlKind::group, label, -1, nullptr);
}

Control* begin_section(Panel& panel, const char* label) {
    Control* c = add_control(panel, ControlKind::section, label, -1, nullptr);
    // Set after the section control is added, so the section does not become its own group.
    // Opening another section simply replaces this one; sections do not nest.
    panel.open_section = c;
    return c;
}

void end_section(Panel& panel) { panel.open_section = nullptr; }

Control* add_choice(Panel& panel, const char* label, const std::vector<std::string>& choices, int id,
                    ControlCallback callback) {
    Control* c = add_control(panel, ControlKind::choice, label, id, callback);
    c->choices = choices;
    return c;
}

Control* add_colour(Panel& panel, const char* label, int id, ControlCallback callback) {
    return add_control(panel, ControlKind::colour, label, id, callback);
}

int get_int_val(const Control* c) { return c->int_val; }

float get_float_val(const Control* c) { return c->float_val; }

const char* get_text(const Control* c) { return c->text.c_str(); }

std::array<float, 3> get_colour(const Control* c) { return c->colour; }

void set_int_val(Control* c, int value) {
    // A choice is bounded by its list of entries and not by limits.
    if (c->kind == ControlKind::choice)
        c->int_val = held_choice(c, value);
    else
        store_int(c, value);
    touch(c);
}

void set_colour(Control* c, const std::array<float, 3>& rgb) {
    c->colour = held_colour(rgb);
    touch(c);
}

void set_float_val(Control* c, float value) {
    store(c, value);
    touch(c);
}

void set_text(Control* c, const char* text) {
    c->text = text ? text : "";
    touch(c);
}

void set_name(Control* c, const char* name) {
    c->label = name ? name : "";
    touch(c);
}

void set_w(Control* c, int width) {
    c->width = width;
    touch(c);
}

void set_int_limits(Control* c, int low, int high) {
    // Limits are stored as floats for both kinds, so whole numbers beyond 16777216 may be rounded.
    set_float_limits(c, static_cast<float>(low), static_cast<float>(high));
}

void set_float_limits(Control* c, float low, float high) {
    c->has_limits = true;
    c->limit_low = low;
    c->limit_high = high;
    // Refits the present value at once: a new int spinner at 0 given limits 50 to 20000 moves to
    // 50. The callback is not told. Expects low <= high.
    if (c->kind == ControlKind::float_spinner)
        store(c, c->float_val);
    else
        store_int(c, c->int_val);
    touch(c);
}

void set_speed(Control* c, float speed) {
    c->speed = speed;
    touch(c);
}

void get_viewport_area(const Panel& panel, int* x, int* y, int* width, int* height) {
    *x = 0;
    *y = 0;
    *width = std::max(0, panel.window_width - panel.width);
    *height = std::max(0, panel.window_height);
}

void get_panel_area(const Panel& panel, int* x, int* y, int* width, int* height) {
    int view_x, view_y, view_w, view_h;
    // The panel gets what the drawing area leaves. In a window 200 wide with a panel of 300, the
    // drawing area is 0 wide and the panel's area is cut to 200.
    get_viewport_area(panel, &view_x, &view_y, &view_w, &view_h);
    *x = view_w;
    *y = 0;
    *width = std::max(0, panel.window_width - view_w);
    *height = view_h;
}

void user_set_int(Control* c, int value) {
    // Compared after clamping, so dragging on against a limit fires nothing.
    int before = c->int_val;
    store_int(c, value);
    if (c->int_val != before) fire(c);
}

void user_set_float(Control* c, float value) {
    float before = c->float_val;
    store(c, value);
    if (c->float_val != before) fire(c);
}

void user_set_text(Control* c, const char* text) {
    c->text = text ? text : "";
    // Fires even when the text is the same as before, unlike the number setters.
    fire(c);
}

void user_toggle(Control* c) {
    c->int_val = c->int_val ? 0 : 1;
    fire(c);
}

void user_press(Control* c) { fire(c); }

void user_choose(Control* c, int index) {
    // Choosing the entry already chosen fires as well, so a choice can be applied again.
    c->int_val = held_choice(c, index);
    fire(c);
}

void user_set_colour(Control* c, const std::array<float, 3>& rgb) {
    const std::array<float, 3> before = c->colour;
    c->colour = held_colour(rgb);
    // Compared after rounding to 8-bit levels, so a movement too small to change a level stays
    // silent.
    if (c->colour != before) fire(c);
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Accepts blanks, a sign, digits with a point or comma, and an exponent, and requires the text to
// end there. "1,5" reads as 1.5, and "1,000" as 1, since the comma is a decimal separator and
// never groups thousands. On false, *number is left untouched.
bool read_typed_number(const char* text, double* number) {
    const char* p = text;
    while (is_blank(*p)) ++p;
    std::string decimal;  // the number with a point for its separator
    if (*p == '+' || *p == '-') decimal += *p++;
    // Counts digits on both sides of the separator, so ".5" and "5." pass while "." alone fails.
    size_t digits = 0;
    for (; is_digit(*p); ++p, ++digits) decimal += *p;
    if (*p == '.' || *p == ',') {
        decimal += '.';
        for (++p; is_digit(*p); ++p, ++digits) decimal += *p;
    }
    if (digits == 0) return false;
    if (*p == 'e' || *p == 'E') {
        decimal += *p++;
        if (*p == '+' || *p == '-') decimal += *p++;
        // An exponent mark needs at least one digit: "2e" and "2e+" are refused.
        if (!is_digit(*p)) return false;
        while (is_digit(*p)) decimal += *p++;
    }
    while (is_blank(*p)) ++p;
    if (*p != '\0') return false;
    // Read in the C locale whatever the process's is, so the point is a point.
    static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    *number = strtod_l(decimal.c_str(), nullptr, c_locale);
    return true;
}

void user_type_value(Control* c, const char* text) {
    double value = 0.0;
    // Text that is no number leaves the control as it was and fires nothing.
    if (!read_typed_number(text, &value)) return;
    // Clamped while still a double, so a huge entry ends at the limit: with limits 50 to 20000,
    // "1e9" gives 20000.
    if (c->has_limits) value = std::min(std::max(value, double(c->limit_low)), double(c->limit_high));
    if (c->kind == ControlKind::int_spinner) {
        // Needed when there are no limits, to keep the cast to int defined. The fraction is then
        // dropped, so "2.9" gives 2.
        value = std::min(std::max(value, double(INT_MIN)), double(INT_MAX));
        user_set_int(c, static_cast<int>(std::trunc(value)));
    } else {
        value = std::min(std::max(value, double(-FLT_MAX)), double(FLT_MAX));
        user_set_float(c, static_cast<float>(value));
    }
}

// The control panel as retained data: every control's kind, label, id,
// callback, value, clamping limits and drag speed.  The panel view (ImGui,
// panel_view.cpp) only draws these records and edits them through the
// user_* calls below; everything else in the program reads and changes
// controls through the get_/set_ calls, by handle.  No GL here.
#pragma once

#include "control_limits/control_limits.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

enum class ControlKind {
    edit_text,
    button,
    int_spinner,
    float_spinner,
    checkbox,
    separator,
    group,    // bordered (embossed) group box holding later controls
    section,  // collapsing header: the controls it holds show only while it is open
    choice,   // one of a list of names, int_val its index
    colour,   // red, green and blue, each 0..1 in steps of 1/255
};

using ControlCallback = void (*)(int id);

struct Control {
    ControlKind kind = ControlKind::separator;
    std::string label;  // shown name; buttons are renamed with set_name
    int id = -1;
    ControlCallback callback = nullptr;
    struct Control* group = nullptr;  // the group box or section holding this control, or null
    struct Panel* owner = nullptr;    // the panel it was added to

    std::string text;        // edit texts
    int int_val = 0;         // int spinners, checkboxes (1 = ticked), sections (1 = open), choices (the index)
    float float_val = 0.0f;  // float spinners; int spinners keep it equal to int_val
    bool has_limits = false; // clamping limits, set by set_int_limits or set_float_limits
    float limit_low = 0.0f;
    float limit_high = 0.0f;
    float speed = 1.0f;      // drag-speed factor
    int width = 0;           // requested width in pixels (set_w), 0 = default
    std::vector<std::string> choices;       // choices: the names offered, in order
    std::array<float, 3> colour{0, 0, 0};   // colours
};

struct Panel {
    std::vector<std::unique_ptr<Control>> controls;  // in the order added
    int width = docked_panel_width;  // docked width in pixels
    int window_width = 0;   // main window size, kept up to date by the window layer
    int window_height = 0;
    // Raised whenever the program (not the user) changes a value, text or name,
    // so the view knows to redraw the panel.
    unsigned revision = 0;
    Control* open_section = nullptr;  // the section that controls added now go into, or null
};

// Construction, in the order the controls appear.  Spinners start at 0 with
// no limits and speed 1; checkboxes unticked; edit texts empty.
Control* add_edittext(Panel& panel, const char* label, int id, ControlCallback callback);
Control* add_button(Panel& panel, const char* label, int id, ControlCallback callback);
Control* add_spinner(Panel& panel, const char* label, ControlKind kind, int id, ControlCallback callback);
Control* add_spinner_to_panel(Panel& panel, Control* group, const char* label, ControlKind kind, int id,
                              ControlCallback callback);
Control* add_checkbox(Panel& panel, const char* label, int id, ControlCallback callback);
Control* add_separator(Panel& panel);
Control* add_panel(Panel& panel, const char* label);
// A collapsing header, collapsed: every control added from here to
// end_section goes into it.
Control* begin_section(Panel& panel, const char* label);
void end_section(Panel& panel);
// A choice of `choices` (at least one), the first chosen.
Control* add_choice(Panel& panel, const char* label, const std::vector<std::string>& choices, int id,
                    ControlCallback callback);
// A colour, black.
Control* add_colour(Panel& panel, const char* label, int id, ControlCallback callback);

// Reading.  A checkbox reads 1 when ticked, a choice its index.  get_float_val
// of an int spinner gives its integer value as a float.
int get_int_val(const Control* control);
float get_float_val(const Control* control);
const char* get_text(const Control* control);
std::array<float, 3> get_colour(const Control* control);

// Programmatic changes: values are clamped to the limits when there are
// limits; no callback fires; the owning panel's revision rises.
void set_int_val(Control* control, int value);
void set_float_val(Control* control, float value);
void set_text(Control* control, const char* text);
// A colour's components are held to 0..1 and rounded to the nearest 1/255.
void set_colour(Control* control, const std::array<float, 3>& rgb);
void set_name(Control* control, const char* name);
void set_w(Control* control, int width);
// Limits clamp the current value at once.
void set_int_limits(Control* control, int low, int high);
void set_float_limits(Control* control, float low, float high);
void set_speed(Control* control, float speed);

// The drawing area: the main window less the docked panel, from (0, 0),
// width never below 0.
void get_viewport_area(const Panel& panel, int* x, int* y, int* width, int* height);
// The panel's own area in main-window pixels, origin bottom-left like GL.
void get_panel_area(const Panel& panel, int* x, int* y, int* width, int* height);

// What the view calls for the user's edits: values are clamped, and the
// control's callback fires when there is one (a spinner's only when its value
// really changed).
void user_set_int(Control* control, int value);
void user_set_float(Control* control, float value);
void user_set_text(Control* control, const char* text);
void user_toggle(Control* control);
void user_press(Control* control);
// A choice chosen, held to the names offered; the callback fires even when
// the same one is chosen again (a style chosen again sets its values again).
void user_choose(Control* control, int index);
// As set_colour; the callback fires when the colour changed.
void user_set_colour(Control* control, const std::array<float, 3>& rgb);

// A number typed into a spinner, read whole: blanks, a sign, digits with at
// most one decimal separator, a point or a comma (read as a point), an
// exponent ("1e30", in integer fields too), blanks.  False for any other
// text, of which no part is taken.  Beyond the range of a double: +-inf or 0.
bool read_typed_number(const char* text, double* number);

// The text typed into a spinner, taken when its field is left: a number is
// held to the limits (or to the range of the value's type) on the side it
// lies, an int spinner keeps its whole part, and the value is set as
// user_set_int or user_set_float would; text that is not a number changes
// nothing.
void user_type_value(Control* control, const char* text);

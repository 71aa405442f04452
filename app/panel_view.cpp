#include "app/panel_view.h"

#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/control_actions.h"
#include "app_input/control_hints.h"
#include "app/status_view.h"
#include "app_state/app_state.h"

namespace {

// ---- Windows and the callbacks queued for the main window -------------------

int main_id = 0;
int panel_id = 0;
bool takes_keys = false;
unsigned drawn_revision = ~0u;
std::vector<int> pending_callbacks;
// Frames of the panel still to draw after a resize (panel_reshape).
int frames_after_resize = 0;

// Label column for spinners: the longest label, "AVI Record Length (sec): ",
// fits in it with the default font.
constexpr float label_column = 182.0f;
// Label column for choices and colours, whose labels are short and whose
// fields show names: "Watercolour Wash" fits beside it.
constexpr float name_label_column = 96.0f;

// Where a control was drawn, in panel pixels from the top left.  An item of
// an open choice is named "label/item".
struct ItemArea {
    const Control* control;
    int x, y, w, h;
    std::string item;  // empty for the control itself
};
std::vector<ItemArea> drawn_layout;  // of the last frame
std::string written_layout;          // the layout file's last content

// Runs `fn` with window `id` (and so its GL context) current, then makes the
// previous window current again.
template <typename Fn>
void in_window(int id, Fn fn) {
    int previous = glutGetWindow();
    if (previous != id) glutSetWindow(id);
    fn();
    if (previous && previous != id) glutSetWindow(previous);
}

void queue_callback(int id) { pending_callbacks.push_back(id); }

void run_pending_callbacks() {
    if (pending_callbacks.empty()) return;
    std::vector<int> ids;
    ids.swap(pending_callbacks);
    in_window(main_id, [&] {
        for (int id : ids) {
            if (id == ID_QUIT)
                quit_program(id);
            else
                on_control(id);
        }
    });
}

// ---- Where the controls were drawn ------------------------------------------

void record_area(std::vector<ItemArea>& layout, const Control& c, ImVec2 lo, ImVec2 size,
                 const std::string& item = std::string()) {
    layout.push_back({&c, static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(size.x),
                      static_cast<int>(size.y), item});
}

void record_item(std::vector<ItemArea>& layout, const Control& c) {
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    record_area(layout, c, lo, ImVec2(hi.x - lo.x, hi.y - lo.y));
}

// For black-box tests: where each control can be clicked, in main-window
// pixels from the top left, and the status area's last line, rewritten
// whenever that changes.
void write_layout_if_changed(const std::vector<ItemArea>& layout) {
    const char* path = std::getenv("BRUSHLUME_PANEL_LAYOUT");
    if (!path || !*path) return;
    int view_x, view_y, view_w, view_h;
    get_viewport_area(&view_x, &view_y, &view_w, &view_h);
    std::string text;
    char numbers[64];
    for (const ItemArea& a : layout) {
        std::snprintf(numbers, sizeof numbers, "\" %d %d %d %d\n", view_w + a.x, a.y, a.w, a.h);
        text += "\"" + a.control->label + (a.item.empty() ? "" : "/" + a.item) + numbers;
    }
    // The status area's last line, which the console may not have printed.
    const StatusLineArea& status = drawn_status_line();
    if (!status.text.empty()) {
        std::snprintf(numbers, sizeof numbers, "\" %d %d %d %d\n", view_w + status.x, status.y, status.w, status.h);
        text += "\"status line: " + status.text + numbers;
    }
    if (text == written_layout) return;
    written_layout = text;
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fclose(f);
    std::rename(tmp.c_str(), path);
}

// ---- Hints under the pointer, and Enter in a file name ----------------------

// What the pointer is over: the hovered item and the tooltip shown, if any.
// A panel frame run for a motion of the pointer asks for a redraw only when
// this differs from what the window shows.
struct Hover {
    ImGuiID item = 0;
    const void* tooltip = nullptr;
    bool operator!=(const Hover& other) const { return item != other.item || tooltip != other.tooltip; }
};
Hover frame_hover;    // of the last frame run
Hover drawn_hover;    // of the last frame drawn on screen
const int status_tooltip = 0;  // its address stands for the status area's history

// The limits and the Shift modifier, while the pointer rests on a spinner
// that is not being dragged or typed into.
void show_spinner_hint(const Control& c) {
    if (!ImGui::IsItemHovered() || ImGui::IsItemActive()) return;
    ImGui::SetTooltip("%s", spinner_hint_text(c).c_str());
    frame_hover.tooltip = &c;
}

// The button that Enter in an edit text presses: a file name's load button.
Control* enter_button(const Control& c) {
    int id;
    if (&c == app.controls.obj_filename_text)
        id = ID_LOAD_MODEL;
    else if (&c == app.controls.brush_filename_text)
        id = ID_LOAD_BRUSH;
    else if (&c == app.controls.style.style_filename_text)
        id = ID_LOAD_STYLE;
    else
        return nullptr;
    for (const auto& control : app.panel->controls)
        if (control->kind == ControlKind::button && control->id == id) return control.get();
    return nullptr;
}

// ---- Drawing the controls and taking the user's edits -----------------------

// A label and, in the column beside it, the place of the control that
// follows: its width set, its frame's area returned.
ImRect labelled_field(const Control& c, float right, float column = label_column) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(c.label.c_str());
    ImGui::SameLine(column);
    ImGui::SetNextItemWidth(right - column);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    return ImRect(at, ImVec2(at.x + right - column, at.y + ImGui::GetFrameHeight()));
}

// A spinner opened for typing (a double-click or ctrl-click on it) becomes a
// text field of the same place and id.  ImGui's own field for it would
// filter the keys (no "e" in integer fields, no comma anywhere) and read the
// rest with sscanf, which wraps 2147483648 round to the lowest int; this one
// takes any text and hands it to user_type_value once, when the field is
// left, so typing "3000" into "Num Strokes" seeds once rather than with 50,
// 300 and 3000.
struct TypedText {
    char text[64];
    char opening[64];  // what the field showed when it opened
};
std::map<const Control*, TypedText> typed_texts;

// The field opens with the value as ImGui's own would show it.
TypedText opening_text(const Control& c) {
    TypedText t;
    if (c.kind == ControlKind::int_spinner) {
        const int v = c.int_val;
        ImGui::DataTypeFormatString(t.text, sizeof t.text, ImGuiDataType_S32, &v, "%d");
    } else {
        ImGui::DataTypeFormatString(t.text, sizeof t.text, ImGuiDataType_Float, &c.float_val, "%.3f");
    }
    ImStrTrimBlanks(t.text);
    std::memcpy(t.opening, t.text, sizeof t.opening);
    return t;
}

// Laid out as the drag field it stands in for (an unlabelled DragScalar).
void typed_field(const Control& c, ImGuiID id) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 at = window->DC.CursorPos;
    const ImRect frame(at, ImVec2(at.x + ImGui::CalcItemWidth(),
                                  at.y + ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2.0f));
    ImGui::ItemSize(frame, ImGui::GetStyle().FramePadding.y);
    if (!ImGui::ItemAdd(frame, id, &frame, ImGuiItemFlags_Inputable)) return;
    auto typed = typed_texts.find(&c);
    if (typed == typed_texts.end()) typed = typed_texts.emplace(&c, opening_text(c)).first;
    ImGui::TempInputText(frame, id, "##v", typed->second.text, sizeof typed->second.text,
                         ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_NoMarkEdited);
}

// An int spinner's limit as an int: a float limit of 2147483647 is 2^31,
// one past the largest int.
int int_limit(float limit) {
    return static_cast<int>(std::min(std::max(static_cast<double>(limit), double(INT_MIN)), double(INT_MAX)));
}

void drag_field(Control& c) {
    ImGuiSliderFlags flags = c.has_limits ? ImGuiSliderFlags_AlwaysClamp : 0;
    if (c.kind == ControlKind::int_spinner) {
        int v = c.int_val;
        int lo = c.has_limits ? int_limit(c.limit_low) : 0;
        int hi = c.has_limits ? int_limit(c.limit_high) : 0;
        if (ImGui::DragInt("##v", &v, c.speed, lo, hi, "%d", flags)) user_set_int(&c, v);
    } else {
        // Float spinners move by a hundredth of their speed per pixel; a
        // whole unit per pixel would make 0..1 ranges undraggable.
        float v = c.float_val;
        float lo = c.has_limits ? c.limit_low : 0.0f;
        float hi = c.has_limits ? c.limit_high : 0.0f;
        if (ImGui::DragFloat("##v", &v, c.speed * 0.01f, lo, hi, "%.3f", flags)) user_set_float(&c, v);
    }
}

void spinner_row(Control& c, std::vector<ItemArea>& layout, float right) {
    labelled_field(c, right);
    const ImGuiID id = ImGui::GetID("##v");
    if (ImGui::TempInputIsActive(id)) {
        typed_field(c, id);
    } else {
        auto typed = typed_texts.find(&c);
        if (typed != typed_texts.end()) {  // the field was left: Enter, Escape, a click elsewhere
            const TypedText t = typed->second;
            typed_texts.erase(typed);
            // Left as it opened (or put back by Escape), the value keeps the
            // digits the field did not show.
            if (std::strcmp(t.text, t.opening) != 0) user_type_value(&c, t.text);
        }
        drag_field(c);
        show_spinner_hint(c);
    }
    record_item(layout, c);
}

void edit_text_row(Control& c, std::vector<ItemArea>& layout) {
    ImGui::TextUnformatted(c.label.c_str());
    ImGui::SetNextItemWidth(c.width > 0 ? static_cast<float>(c.width) : -1.0f);
    // The text is taken at every keystroke as before; Enter (which also
    // leaves the field) then presses the field's load button.
    const std::string before = c.text;
    const bool entered = ImGui::InputText("##t", &c.text, ImGuiInputTextFlags_EnterReturnsTrue);
    if (c.text != before) user_set_text(&c, c.text.c_str());
    if (entered) {
        if (Control* button = enter_button(c)) user_press(button);
    }
    record_item(layout, c);
}

// A choice: a combo box whose open list's items are recorded too.
void choice_row(Control& c, std::vector<ItemArea>& layout, float right) {
    const ImRect frame = labelled_field(c, right, name_label_column);
    record_area(layout, c, frame.Min, frame.GetSize());
    const int chosen = c.int_val;
    const char* shown = chosen >= 0 && chosen < static_cast<int>(c.choices.size()) ? c.choices[chosen].c_str() : "";
    if (ImGui::BeginCombo("##c", shown)) {
        // The list's first frame only measures it, unseen: its items are
        // where they can be clicked from the next frame on.
        const bool shown_list = !ImGui::GetCurrentWindow()->Hidden;
        for (int k = 0; k < static_cast<int>(c.choices.size()); ++k) {
            if (ImGui::Selectable(c.choices[k].c_str(), k == chosen)) user_choose(&c, k);
            ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
            if (shown_list) record_area(layout, c, lo, ImVec2(hi.x - lo.x, hi.y - lo.y), c.choices[k]);
        }
        ImGui::EndCombo();
    }
}

// A colour: its swatch and its "#RRGGBB" field; the picker opens from the
// swatch.
void colour_row(Control& c, std::vector<ItemArea>& layout, float right) {
    const ImRect frame = labelled_field(c, right, name_label_column);
    float rgb[3] = {c.colour[0], c.colour[1], c.colour[2]};
    if (ImGui::ColorEdit3("##col", rgb, ImGuiColorEditFlags_DisplayHex | ImGuiColorEditFlags_Uint8))
        user_set_colour(&c, {rgb[0], rgb[1], rgb[2]});
    record_area(layout, c, frame.Min, frame.GetSize());
}

// A collapsing header; whether it is open is the control's value.
void section_row(Control& c, std::vector<ItemArea>& layout) {
    ImGui::SetNextItemOpen(c.int_val != 0, ImGuiCond_Always);
    const bool open = ImGui::CollapsingHeader((c.label + "###s").c_str());
    if (open != (c.int_val != 0)) user_toggle(&c);
    record_item(layout, c);
}

// A bordered box sized for the controls that follow it in the group.
void begin_group(const Control& c, size_t index, std::vector<ItemArea>& layout) {
    float rows = 0;
    for (size_t j = index + 1; j < app.panel->controls.size() && app.panel->controls[j]->group == &c; j++) rows++;
    float height = ImGui::GetFrameHeightWithSpacing() * (rows + 1) + ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild(static_cast<ImGuiID>(1000 + index), ImVec2(0.0f, height), true);
    ImGui::TextUnformatted(c.label.c_str());
    record_area(layout, c, ImGui::GetWindowPos(), ImGui::GetWindowSize());
}

void build_controls(std::vector<ItemArea>& layout) {
    const float right = ImGui::GetWindowContentRegionMax().x;
    bool in_group = false;
    for (size_t i = 0; i < app.panel->controls.size(); i++) {
        Control& c = *app.panel->controls[i];
        if (in_group && (c.group == nullptr || c.group->kind != ControlKind::group)) {
            ImGui::EndChild();
            in_group = false;
        }
        if (c.kind == ControlKind::group) {
            begin_group(c, i, layout);
            in_group = true;
            continue;
        }
        // A collapsed section's controls are not drawn.
        if (c.group && c.group->kind == ControlKind::section && c.group->int_val == 0) continue;
        ImGui::PushID(static_cast<int>(i));
        switch (c.kind) {
        case ControlKind::edit_text:
            edit_text_row(c, layout);
            break;
        case ControlKind::button:
            if (ImGui::Button((c.label + "###b").c_str(), ImVec2(-1.0f, 0.0f))) user_press(&c);
            record_item(layout, c);
            break;
        case ControlKind::int_spinner:
        case ControlKind::float_spinner:
            spinner_row(c, layout, right);
            break;
        case ControlKind::checkbox: {
            bool ticked = c.int_val != 0;
            if (ImGui::Checkbox(c.label.c_str(), &ticked)) user_toggle(&c);
            record_item(layout, c);
            break;
        }
        case ControlKind::separator:
            ImGui::Separator();
            break;
        case ControlKind::section:
            section_row(c, layout);
            break;
        case ControlKind::choice:
            choice_row(c, layout, right);
            break;
        case ControlKind::colour:
            colour_row(c, layout, right);
            break;
        case ControlKind::group:  // handled above
            break;
        }
        ImGui::PopID();
    }
    if (in_group) ImGui::EndChild();
}

// ---- The panel's frames and its window's handlers ---------------------------

// One ImGui frame.  Run after every input event so that a press and a
// release arriving together are still seen as a click.
void panel_frame() {
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##panel", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    std::vector<ItemArea> layout;
    frame_hover = Hover();
    build_controls(layout);
    if (draw_status_area()) frame_hover.tooltip = &status_tooltip;
    frame_hover.item = ImGui::GetHoveredID();
    ImGui::End();
    ImGui::Render();
    // The active item is a text field (an edit text, or a spinner opened for
    // typing).  io.WantTextInput would lag one frame behind the click.
    ImGuiID active = ImGui::GetActiveID();
    takes_keys = active != 0 && ImGui::GetInputTextState(active) != nullptr;
    write_layout_if_changed(layout);
    drawn_layout.swap(layout);
}

void after_event() {
    panel_frame();
    run_pending_callbacks();
    glutPostWindowRedisplay(panel_id);
}

void panel_display() {
    // Only a frame that reaches the screen counts as showing the program's
    // changes: frames run for the pointer's hover are not all drawn.
    drawn_revision = app.panel->revision;
    panel_frame();
    drawn_hover = frame_hover;
    ImGuiIO& io = ImGui::GetIO();
    glViewport(0, 0, static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
    glClearColor(0.16f, 0.17f, 0.19f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glutSwapBuffers();
    if (frames_after_resize > 0 && --frames_after_resize > 0) glutPostRedisplay();
    run_pending_callbacks();
}

void panel_reshape(int w, int h) {
    ImGui_ImplGLUT_ReshapeFunc(w, h);
    // Mesa's software GLX takes a window's new size at the buffer swap that
    // follows the resize, so the first frame after it is drawn into a buffer
    // of the old size: cut or shifted, and left on the screen until the next
    // event, while clicks go to the controls where they really are.  A
    // second frame draws the panel at its size.
    frames_after_resize = 2;
    glutPostRedisplay();
}

void panel_motion(int x, int y) { panel_view_motion(x, y); }


void panel_keyboard(unsigned char key, int, int) {
    // Keys over the panel with nothing active there still reach the picture's
    // handler, so "q" quits wherever the pointer is.
    if (!takes_keys) {
        in_window(main_id, [&] { on_keyboard(key, 0, 0); });
        return;
    }
    panel_view_key(key, true);
}

void panel_keyboard_up(unsigned char key, int, int) { panel_view_key(key, false); }
void panel_special(int key, int, int) { panel_view_special_key(key, true); }
void panel_special_up(int key, int, int) { panel_view_special_key(key, false); }

// Feeds one input event to ImGui with the panel's window current, then
// runs the frame that sees it.
template <typename Fn>
void panel_input(Fn feed) {
    in_window(panel_id, [&] {
        feed();
        after_event();
    });
}

// ---- Hover and modifier keys from GLUT -------------------------------------

// Hovering needs no frame of its own unless it shows something new: a
// tooltip, or a control lit up under the pointer.
void refresh_hover() {
    panel_frame();
    if (frame_hover != drawn_hover) glutPostWindowRedisplay(panel_id);
}

void panel_passive_motion(int x, int y) {
    ImGui_ImplGLUT_MotionFunc(x, y);
    refresh_hover();
}

void panel_entry(int state) {
    if (state != GLUT_LEFT) return;
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    refresh_hover();
}

// GLUT tells the modifiers only inside a key or mouse handler, and a
// modifier key's own event with the state before it; ImGui reads them from
// its io, where Shift makes a drag ten times faster.
void panel_mouse(int button, int state, int x, int y) {
    const int modifiers = glutGetModifiers();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyCtrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    io.KeyAlt = (modifiers & GLUT_ACTIVE_ALT) != 0;
    panel_view_mouse(button, state, x, y);
}

void note_modifier_key(int key, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    if (key == GLUT_KEY_SHIFT_L || key == GLUT_KEY_SHIFT_R) io.KeyShift = down;
    if (key == GLUT_KEY_CTRL_L || key == GLUT_KEY_CTRL_R) io.KeyCtrl = down;
    if (key == GLUT_KEY_ALT_L || key == GLUT_KEY_ALT_R) io.KeyAlt = down;
}

}  // namespace

// ---- What the rest of the program calls -------------------------------------

void create_panel_view(int main_window_id, int width, int height) {
    main_id = main_window_id;
    app.panel = new Panel();
    app.panel->window_width = width;
    app.panel->window_height = height;
    app.controls = build_panel_controls(*app.panel, queue_callback, queue_callback);

    int x, y, w, h;
    get_panel_area(*app.panel, &x, &y, &w, &h);
    panel_id = glutCreateSubWindow(main_window_id, x, 0, w, h);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // Compact enough that the whole column and the status area below it fit
    // the default 600-pixel window.
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(6.0f, 6.0f);
    style.FramePadding = ImVec2(4.0f, 1.0f);
    style.ItemSpacing = ImVec2(6.0f, 2.0f);
    style.WindowRounding = 0.0f;
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));

    glutDisplayFunc(panel_display);
    glutReshapeFunc(panel_reshape);
    glutMouseFunc(panel_mouse);
    glutMotionFunc(panel_motion);
    glutPassiveMotionFunc(panel_passive_motion);
    glutEntryFunc(panel_entry);
    glutKeyboardFunc(panel_keyboard);
    glutKeyboardUpFunc(panel_keyboard_up);
    glutSpecialFunc(panel_special);
    glutSpecialUpFunc(panel_special_up);
    glutSetWindow(main_window_id);
}

void dock_panel_view(int width, int height) {
    app.panel->window_width = width;
    app.panel->window_height = height;
    int x, y, w, h;
    get_panel_area(*app.panel, &x, &y, &w, &h);
    // A window narrower than the panel leaves the picture no width; the
    // panel then takes what there is.
    in_window(panel_id, [&] {
        glutPositionWindow(x, 0);
        glutReshapeWindow(w > 0 ? w : 1, h > 0 ? h : 1);
    });
}

bool panel_view_takes_keys() { return takes_keys; }

void panel_view_key(unsigned char key, bool down) {
    panel_input([&] { (down ? ImGui_ImplGLUT_KeyboardFunc : ImGui_ImplGLUT_KeyboardUpFunc)(key, 0, 0); });
}

void panel_view_special_key(int key, bool down) {
    panel_input([&] {
        (down ? ImGui_ImplGLUT_SpecialFunc : ImGui_ImplGLUT_SpecialUpFunc)(key, 0, 0);
        note_modifier_key(key, down);
    });
}

void panel_view_mouse(int button, int state, int x, int y) {
    panel_input([&] { ImGui_ImplGLUT_MouseFunc(button, state, x, y); });
}

void panel_view_motion(int x, int y) {
    in_window(panel_id, [&] {
        ImGui_ImplGLUT_MotionFunc(x, y);
        if (ImGui::GetIO().MouseDown[0]) after_event();
    });
}

bool panel_view_item_area(const Control* control, int* x, int* y, int* width, int* height) {
    for (const ItemArea& a : drawn_layout) {
        if (a.control != control || !a.item.empty()) continue;
        *x = a.x;
        *y = a.y;
        *width = a.w;
        *height = a.h;
        return true;
    }
    return false;
}

void panel_view_release_focus() {
    if (!takes_keys && ImGui::GetActiveID() == 0) return;
    panel_input([] {
        ImGui::ClearActiveID();
        ImGui::FocusWindow(nullptr);
    });
}

void panel_view_refresh_if_changed() {
    if (app.panel && app.panel->revision != drawn_revision) glutPostWindowRedisplay(panel_id);
}

void panel_view_redraw() {
    if (panel_id) glutPostWindowRedisplay(panel_id);
}

/*
 * Checks the control panel by building it afresh for each fixture test, then reading and changing
 * its controls. Two kinds of change are told apart: the user_ calls stand for what a person types,
 * drags or presses and may fire a callback, while the set_ calls stand for the program and fire
 * nothing. The callbacks handed to the builder write into one shared list, so a test learns what
 * was dispatched, and in which order, by comparing that list. Controls are looked up by their
 * exact label, trailing spaces included. The number reader and the split of the window into
 * drawing area and panel are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app_state/app_state.h"

namespace {

// Shared by the whole file because the callbacks receive nothing but an id. It outlives each test,
// so SetUp has to empty it.
std::vector<int> fired;
void record_dispatch(int id) { fired.push_back(id); }
// The offset shows which of the two callbacks was called: a press of "Quit" reads 1000 + ID_QUIT
// here, and plain ID_QUIT if it went through the ordinary dispatch.
void record_quit(int id) { fired.push_back(1000 + id); }

struct PanelFixture : ::testing::Test {
    Panel p;
    PanelControls handles;
    void SetUp() override {
        fired.clear();
        // The handles point at controls held by the panel, so they are good only as long as those
        // controls are; clearing the list means building again.
        handles = build_panel_controls(p, record_dispatch, record_quit);
    }
    // The first control from the top with this very label wins. A label that is not there fails
    // the test and gives null, so a caller that must go on checks the result first.
    Control* find(const std::string& label) {
        for (auto& c : p.controls)
            if (c->label == label) return c.get();
        // Not an ASSERT: GoogleTest's fatal assertions return without a value and so cannot be
        // used in a function that returns a pointer.
        ADD_FAILURE() << "no control " << label;
        return nullptr;
    }
};

// The id is compared as it stands, -1 included, so a control that is given an id later needs its
// row changed too.
struct Row {
    ControlKind kind;
    const char* label;
    int id;
};

// The panel's column, top to bottom.
const Row rows[] = {
    {ControlKind::edit_text, "Brush Image Filename: ", -1},
    {ControlKind::button, "Load Brush Image", ID_LOAD_BRUSH},
    {ControlKind::edit_text, "OBJ Filename: ", -1},
    {ControlKind::button, "Load OBJ Model", ID_LOAD_MODEL},
    {ControlKind::edit_text, "AVI Filename: ", -1},
    {ControlKind::int_spinner, "AVI Framerate: ", -1},
    {ControlKind::int_spinner, "AVI Record Length (sec): ", -1},
    {ControlKind::button, "Record AVI", ID_RECORD},
    {ControlKind::checkbox, "Render Painterly", -1},
    {ControlKind::separator, "", -1},
    {ControlKind::float_spinner, "Translate (Z)", -1},
    {ControlKind::float_spinner, "Rotation Speed (X)", -1},
    {ControlKind::float_spinner, "Rotation Speed (Y)", -1},
    {ControlKind::float_spinner, "Rotation Speed (Z)", -1},
    {ControlKind::button, "Stop Rotating", ID_STOP_ROTATING},
    {ControlKind::button, "Reset Rotations", ID_RESET_ROTATIONS},
    {ControlKind::separator, "", -1},
    {ControlKind::int_spinner, "Num Strokes", ID_NUM_STROKES},
    {ControlKind::float_spinner, "Base Stroke Size", -1},
    {ControlKind::float_spinner, "Stroke Growth", -1},
    {ControlKind::checkbox, "Orient Along Edges", -1},
    {ControlKind::float_spinner, "Gradient Threshold", -1},
    {ControlKind::separator, "", -1},
    {ControlKind::group, "Noise Parameters", -1},
    {ControlKind::float_spinner, "XY Jitter", -1},
    {ControlKind::separator, "", -1},
    {ControlKind::button, "Quit", ID_QUIT},
};

TEST_F(PanelFixture, ControlsComeInPanelOrderWithTheirKindsAndIds) {
    // Strictly greater, and fatal, because the control just past the rows is read below as the
    // "Style" section.
    ASSERT_GT(p.controls.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(p.controls[i]->kind, rows[i].kind);
        EXPECT_EQ(p.controls[i]->label, rows[i].label);
        EXPECT_EQ(p.controls[i]->id, rows[i].id);
        // Only "XY Jitter" sits inside the group box.
        EXPECT_EQ(p.controls[i]->group != nullptr, std::string(rows[i].label) == "XY Jitter");
    }
    // Below "Quit", the "Style" section holds everything else.
    const Control* section = p.controls[std::size(rows)].get();
    EXPECT_EQ(section->kind, ControlKind::section);
    EXPECT_EQ(section->label, "Style");
    EXPECT_EQ(section, handles.style.section);
    // Starts one past the section itself, which is not a member of its own group.
    for (size_t i = std::size(rows) + 1; i < p.controls.size(); i++)
        EXPECT_EQ(p.controls[i]->group, section) << p.controls[i]->label;
}

// With limited false, low and high are placeholders and are not compared.
struct Initial {
    const char* label;
    bool limited;
    float low, high, value, speed;
};

// The floats are compared exactly, not nearly: 0.2f must be held as that same float. Values of
// integer spinners are read through the float call here and once more as integers at the end.
TEST_F(PanelFixture, SpinnersStartWithTheirValuesLimitsAndSpeeds) {
    const Initial table[] = {
        {"AVI Framerate: ", true, 1, 30, 15, 1.0f},
        {"AVI Record Length (sec): ", true, 1, 30, 5, 1.0f},
        {"Translate (Z)", false, 0, 0, 0, 1.0f},
        {"Rotation Speed (X)", true, -10, 10, 0.2f, 0.5f},
        {"Rotation Speed (Y)", true, -10, 10, 1.0f, 0.5f},
        {"Rotation Speed (Z)", true, -10, 10, 0.0f, 0.5f},
        {"Num Strokes", true, 50, 20000, 1250, 1.0f},
        {"Base Stroke Size", true, 0, 1, 0.15f, 0.5f},
        {"Stroke Growth", true, 0, 2, 0.5f, 0.5f},
        {"Gradient Threshold", true, 0, 255, 5, 1.0f},
        {"XY Jitter", true, 0, 10, 0.02f, 0.5f},
    };
    for (const Initial& row : table) {
        SCOPED_TRACE(row.label);
        Control* c = find(row.label);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->has_limits, row.limited);
        if (row.limited) {
            EXPECT_EQ(c->limit_low, row.low);
            EXPECT_EQ(c->limit_high, row.high);
        }
        EXPECT_EQ(get_float_val(c), row.value);
        EXPECT_EQ(c->speed, row.speed);
    }
    EXPECT_EQ(get_int_val(find("AVI Framerate: ")), 15);
    EXPECT_EQ(get_int_val(find("AVI Record Length (sec): ")), 5);
    EXPECT_EQ(get_int_val(find("Num Strokes")), 1250);
}

TEST_F(PanelFixture, EditTextsAndCheckboxesStartAsTheyShould) {
    // Compared as C strings; EXPECT_EQ would compare the addresses of the two texts.
    EXPECT_STREQ(get_text(find("Brush Image Filename: ")), "brush1.tga");
    EXPECT_STREQ(get_text(find("OBJ Filename: ")), "beachball.obj");
    EXPECT_STREQ(get_text(find("AVI Filename: ")), "output.avi");
    for (const char* label : {"Brush Image Filename: ", "OBJ Filename: ", "AVI Filename: "})
        EXPECT_EQ(find(label)->width, 250);
    EXPECT_EQ(get_int_val(find("Render Painterly")), 0);
    EXPECT_EQ(get_int_val(find("Orient Along Edges")), 0);
    // The toggle does change the value, from 0 to 1, so the empty list afterwards means that a
    // real change went unreported, not that nothing happened.
    user_toggle(find("Orient Along Edges"));
    EXPECT_EQ(get_int_val(find("Orient Along Edges")), 1);
    EXPECT_TRUE(fired.empty()) << "checkboxes have no callback";
}

// Covers values just outside a limit (49 for a low of 50) and far outside it. NaN compares false
// with every number, so a clamp has to settle it on purpose: the low limit is expected, -10 for a
// rotation speed.
TEST_F(PanelFixture, UserValuesBeyondALimitAreClamped) {
    struct Case {
        const char* label;
        float typed, expected;
    } cases[] = {
        {"Num Strokes", 100000, 20000}, {"Num Strokes", -5, 50},          {"Num Strokes", 49, 50},
        {"Rotation Speed (X)", 11, 10}, {"Rotation Speed (Y)", -10.5f, -10}, {"Rotation Speed (Z)", NAN, -10},
        {"AVI Framerate: ", 31, 30},    {"Gradient Threshold", 300, 255}, {"XY Jitter", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " <- " + std::to_string(c.typed));
        Control* control = find(c.label);
        // The cast is made for integer spinners alone. The NaN row names a float spinner, as
        // converting NaN to int is undefined.
        if (control->kind == ControlKind::int_spinner)
            user_set_int(control, static_cast<int>(c.typed));
        else
            user_set_float(control, c.typed);
        EXPECT_EQ(get_float_val(control), c.expected);
    }
    // Dragging far past the top in one go still stops at the limit.
    user_set_int(find("Num Strokes"), 2147483647);
    EXPECT_EQ(get_int_val(find("Num Strokes")), 20000);
}

// Typed text was filtered key by key (the "e" of integer fields and every
// comma dropped: "1e30" became 130, "3,5" 35) and read by sscanf, which wraps
// 2147483648 round to the lowest int: the low limit instead of the high one.
TEST_F(PanelFixture, TypedNumberPickedApartOrHeldToTheWrongLimit) {
    // NaN serves as the marker because no row expects it as a value; it equals nothing, itself
    // included, so it has to be recognised with isnan.
    const float unchanged = NAN;
    // A comma counts as the decimal mark, so "2,5e3" is 2500. Integer spinners drop the fraction
    // before the limits apply: "60.9" gives 60, and "1e-30" gives 0, which is then raised to 50.
    // What is too large for a double ends at the limit on its side, as "1e400" at 30 frames, while
    // "1e-400" sinks to 0. "Translate (Z)" has no limits yet, so "1e39", beyond the range of
    // float, stops at FLT_MAX.
    struct Case {
        const char* label;
        const char* typed;
        float expected;  // unchanged: the text is not a number
    } cases[] = {
        {"Num Strokes", "3000", 3000},           {"Num Strokes", "2147483648", 20000},
        {"Num Strokes", "-2147483649", 50},      {"Num Strokes", "99999999999999999999", 20000},
        {"Num Strokes", "1e30", 20000},          {"Num Strokes", "1E3", 1000},
        {"Num Strokes", "2,5e3", 2500},          {"Num Strokes", "-1e30", 50},
        {"Num Strokes", "1e-30", 50},            {"Num Strokes", " 1234 ", 1234},
        {"Num Strokes", "+60", 60},              {"Num Strokes", "60.9", 60},
        {"AVI Framerate: ", "7,9", 7},           {"AVI Framerate: ", "1e400", 30},
        {"AVI Record Length (sec): ", "12,5", 12},
        {"Rotation Speed (X)", "3,5", 3.5f},     {"Rotation Speed (X)", "-0,25", -0.25f},
        {"Rotation Speed (X)", ",5", 0.5f},      {"Rotation Speed (X)", "5.", 5.0f},
        {"Rotation Speed (X)", "1e400", 10},     {"Rotation Speed (X)", "-1e400", -10},
        {"Rotation Speed (X)", "1e-400", 0},     {"Gradient Threshold", "2.5E+2", 250},
        {"Translate (Z)", "1e39", FLT_MAX},      {"Translate (Z)", "-1e300", -FLT_MAX},
        // Nothing is picked out of text that is not a number.
        {"Num Strokes", "12abc", unchanged},     {"Num Strokes", "abc", unchanged},
        {"Num Strokes", "", unchanged},          {"Num Strokes", "1 2", unchanged},
        {"Num Strokes", "1,000,000", unchanged}, {"Num Strokes", "0x10", unchanged},
        {"Num Strokes", "1e", unchanged},        {"Num Strokes", "--1", unchanged},
        {"Rotation Speed (X)", "inf", unchanged}, {"Rotation Speed (X)", "nan", unchanged},
        {"Rotation Speed (X)", ".", unchanged},  {"Rotation Speed (X)", "3.5.1", unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " <- \"" + c.typed + "\"");
        // Each row needs the initial value again, since both "unchanged" and whether the callback
        // fires are judged against it. Pointers found for the row before must not be used past
        // this point.
        p.controls.clear();  // every control back at its initial value
        PanelFixture::SetUp();
        Control* control = find(c.label);
        const float before = get_float_val(control);
        user_type_value(control, c.typed);
        // For text that is no number, the value read before typing becomes the expected one, for
        // example 1250 for "12abc" in "Num Strokes".
        const float expected = std::isnan(c.expected) ? before : c.expected;
        EXPECT_EQ(get_float_val(control), expected);
        // The integer and the float reading of one spinner must agree, so no fraction may linger
        // in the float.
        if (control->kind == ControlKind::int_spinner) {
            EXPECT_EQ(get_int_val(control), static_cast<int>(expected));
        }
        // Only "Num Strokes" has a callback: it fires when the value changed.
        const bool fires = control->id == ID_NUM_STROKES && expected != before;
        // The whole list is compared, so a callback fired twice for one entry fails as well. SetUp
        // emptied the list for this row.
        EXPECT_EQ(fired, fires ? std::vector<int>{ID_NUM_STROKES} : std::vector<int>{});
    }
}

// A number too large for a double is still a number: "1e999" succeeds with HUGE_VAL, and holding
// it to a range is left to the spinner.
TEST(ReadTypedNumber, ReadsDecimalFormsOnly) {
    double v = -1;
    EXPECT_TRUE(read_typed_number("3,25", &v));
    EXPECT_EQ(v, 3.25);
    EXPECT_TRUE(read_typed_number("\t-1.5e-3 ", &v));
    EXPECT_EQ(v, -1.5e-3);
    EXPECT_TRUE(read_typed_number("1e999", &v));
    EXPECT_EQ(v, HUGE_VAL);
    v = 42;
    // Near misses: a sign or an exponent without digits, an exponent without a number before it,
    // two decimal marks, hexadecimal, a spelled-out infinity, letters after a complete number. One
    // look at v after the loop covers them all, because any write would have replaced the 42.
    for (const char* text : {"", " ", "+", "e5", "1e+", "1_000", "1..2", "1,2,3", "0x1p3", "infinity", "1e5x", "\xc2\xa0 1"})
        EXPECT_FALSE(read_typed_number(text, &v)) << text;
    EXPECT_EQ(v, 42) << "left alone when the text is not a number";
}

TEST_F(PanelFixture, ButtonsFireTheirIdsAndNumStrokesFiresOnEveryChange) {
    for (const char* label : {"Load Brush Image", "Load OBJ Model", "Record AVI", "Stop Rotating",
                              "Reset Rotations", "Quit"})
        user_press(find(label));
    // The order of the presses is checked too, and the last entry carries the offset of the quit
    // callback.
    EXPECT_EQ(fired, (std::vector<int>{ID_LOAD_BRUSH, ID_LOAD_MODEL, ID_RECORD, ID_STOP_ROTATING,
                                       ID_RESET_ROTATIONS, 1000 + ID_QUIT}));
    fired.clear();
    Control* strokes = find("Num Strokes");
    user_set_int(strokes, 1251);
    user_set_int(strokes, 1252);
    user_set_int(strokes, 1252);  // no change, no call
    user_set_int(strokes, 30000);
    user_set_int(strokes, 30001);  // clamped to the same 20000: no change
    // Five calls, three changes: 1250 to 1251, 1251 to 1252, then 1252 to 20000 by clamping 30000.
    EXPECT_EQ(fired, (std::vector<int>{ID_NUM_STROKES, ID_NUM_STROKES, ID_NUM_STROKES}));
    fired.clear();
    // Both controls change without a callback; their new values are there to be read when needed.
    user_set_float(find("Rotation Speed (X)"), 3.0f);
    user_set_text(find("OBJ Filename: "), "other.obj");
    EXPECT_TRUE(fired.empty());
    EXPECT_STREQ(get_text(find("OBJ Filename: ")), "other.obj");
}

TEST_F(PanelFixture, ProgramChangesClampFireNothingAndRaiseTheRevision) {
    Control* tz = find("Translate (Z)");
    set_float_val(tz, 123.0f);
    EXPECT_EQ(get_float_val(tz), 123.0f) << "no limits before a model is loaded";
    // Read after the first change, so the rise checked below comes from the new limits, the
    // refused 5 and the new name. Only a rise is required, not a certain number of steps.
    unsigned before = p.revision;
    set_float_limits(tz, 0.0f, 4.0f);
    EXPECT_EQ(get_float_val(tz), 4.0f) << "new limits clamp the current value";
    set_float_val(tz, 5.0f);
    EXPECT_EQ(get_float_val(tz), 4.0f);
    set_name(find("Record AVI"), "STOP Recording");
    EXPECT_GT(p.revision, before);
    EXPECT_TRUE(fired.empty());
    // The record length is an integer spinner set through the float calls.
    Control* length = find("AVI Record Length (sec): ");
    // The fraction is cut off, not rounded, and the float reading gives 7 too, not the 7.9 that
    // was passed.
    set_float_val(length, 7.9f);
    EXPECT_EQ(get_int_val(length), 7);
    EXPECT_EQ(get_float_val(length), 7.0f);
}

TEST(ViewportArea, IsTheWindowLessThePanelFromTheOrigin) {
    Panel p;
    p.width = 300;
    // The panel takes 300 of the window's width: 800 leaves 500. A window narrower than the panel,
    // 250 wide, leaves a drawing area of 0 and not -50.
    struct Case {
        int window_w, window_h, x, y, w, h;
    } cases[] = {{800, 600, 0, 0, 500, 600}, {1200, 300, 0, 0, 900, 300}, {250, 100, 0, 0, 0, 100}};
    for (const Case& c : cases) {
        p.window_width = c.window_w;
        p.window_height = c.window_h;
        int x, y, w, h;
        get_viewport_area(p, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        int px, py, pw, ph;
        get_panel_area(p, &px, &py, &pw, &ph);
        // The two areas meet without gap or overlap, and the panel ends at the window's right
        // edge. In the window 250 wide it starts at 0 and gets just those 250.
        EXPECT_EQ(px, w);
        EXPECT_EQ(px + pw, c.window_w);
    }
}

// The handles all have the same type, so two of them swapped in the builder would still compile;
// comparing each with the control found by its label catches that.
TEST_F(PanelFixture, EveryHandleNamesTheControlOfItsLabel) {
    const std::pair<Control*, const char*> named[] = {
        {handles.brush_filename_text, "Brush Image Filename: "},
        {handles.obj_filename_text, "OBJ Filename: "},
        {handles.avi_filename_text, "AVI Filename: "},
        {handles.avi_framerate_spinner, "AVI Framerate: "},
        {handles.avi_length_spinner, "AVI Record Length (sec): "},
        {handles.record_button, "Record AVI"},
        {handles.render_painterly_checkbox, "Render Painterly"},
        {handles.translate_z_spinner, "Translate (Z)"},
        {handles.rotation_speed_x_spinner, "Rotation Speed (X)"},
        {handles.rotation_speed_y_spinner, "Rotation Speed (Y)"},
        {handles.rotation_speed_z_spinner, "Rotation Speed (Z)"},
        {handles.num_strokes_spinner, "Num Strokes"},
        {handles.base_stroke_size_spinner, "Base Stroke Size"},
        {handles.stroke_growth_spinner, "Stroke Growth"},
        {handles.orient_checkbox, "Orient Along Edges"},
        {handles.gradient_threshold_spinner, "Gradient Threshold"},
        {handles.xy_jitter_spinner, "XY Jitter"},
    };
    for (const auto& [handle, label] : named) EXPECT_EQ(handle, find(label)) << label;
}

}  // namespace

// The panel's "Style" section: collapsed at start, a control for every field
// of the style record with its label and range, the record read from and
// set into them (the panel's stroke rows among them) bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_state/app_state.h"
#include "style/named_styles.h"

namespace {

std::vector<int> fired;
// Given to the builder for both callbacks, so in this file a quit would be recorded like any other
// id.
void record_dispatch(int id) { fired.push_back(id); }

struct StyleSection : ::testing::Test {
    Panel p;
    PanelControls handles;
    void SetUp() override {
        fired.clear();
        handles = build_panel_controls(p, record_dispatch, record_dispatch);
    }
    // Refers into the handles, which SetUp fills, so it is of use only from the test body on.
    const StyleControls& style() const { return handles.style; }
    // The record's fields and their controls are parallel arrays: the distance of the found entry
    // from the start of style_fields is the index of its control. The key must exist, since an
    // unknown one gives null and no distance.
    Control* find_field(const char* key) const { return style().fields[find_style_field(key) - style_fields]; }
};

// A value of 0 means collapsed for the section and the first named style for the choice. The
// controls, read back as a whole, must equal a default-made record, so a default changed in one
// place alone fails here.
TEST_F(StyleSection, CollapsedAtStartWithTheDefaultStyle) {
    EXPECT_EQ(get_int_val(style().section), 0);
    EXPECT_EQ(get_int_val(style().style_choice), 0);
    EXPECT_EQ(style().style_choice->choices[0], "Specification");
    EXPECT_EQ(style().style_choice->choices.size(), static_cast<size_t>(named_style_count));
    EXPECT_STREQ(get_text(style().style_filename_text), "style.toml");
    EXPECT_TRUE(same_style(read_style_controls(style()), StyleSettings()));
    EXPECT_TRUE(fired.empty());
}

// The stroke fields are the panel's own rows; every other field has a
// control of its kind in the section, labelled as the record says, held to
// its range.
TEST_F(StyleSection, EveryFieldHasItsControl) {
    // In the order of the first six entries of style_fields, which is not the panel's order: the
    // jitter comes before the orientation here and last in the column.
    const Control* rows[] = {handles.num_strokes_spinner, handles.base_stroke_size_spinner,
                             handles.stroke_growth_spinner, handles.xy_jitter_spinner, handles.orient_checkbox,
                             handles.gradient_threshold_spinner};
    for (int k = 0; k < style_field_count; ++k) {
        const StyleField& f = style_fields[k];
        const Control* c = style().fields[k];
        ASSERT_NE(c, nullptr) << f.key;
        EXPECT_EQ(c->label, f.label);
        // The first six fields have their controls in the panel's own column, outside the section,
        // so only their identity and label are checked.
        if (k < 6) {
            EXPECT_EQ(c, rows[k]) << f.key;
            continue;
        }
        EXPECT_EQ(c->group, style().section) << f.key;
        switch (f.kind) {
        case StyleValueKind::whole:
            EXPECT_EQ(c->kind, ControlKind::int_spinner) << f.key;
            EXPECT_TRUE(c->has_limits);
            // A control holds its limits as floats, so the record's bounds are converted the same
            // way before comparing. A large whole bound may change in this: 2147483647 becomes
            // 2147483648 as a float.
            EXPECT_EQ(c->limit_low, static_cast<float>(f.low)) << f.key;
            EXPECT_EQ(c->limit_high, static_cast<float>(f.high)) << f.key;
            break;
        case StyleValueKind::number:
            EXPECT_EQ(c->kind, ControlKind::float_spinner) << f.key;
            EXPECT_EQ(c->limit_low, static_cast<float>(f.low)) << f.key;
            EXPECT_EQ(c->limit_high, static_cast<float>(f.high)) << f.key;
            break;
        case StyleValueKind::flag:
            EXPECT_EQ(c->kind, ControlKind::checkbox) << f.key;
            break;
        case StyleValueKind::choice:
            EXPECT_EQ(c->kind, ControlKind::choice) << f.key;
            // Fatal, so that the loop below cannot index past the control's choices.
            ASSERT_EQ(c->choices.size(), static_cast<size_t>(f.name_count));
            for (int n = 0; n < f.name_count; ++n) EXPECT_EQ(c->choices[n], f.names[n].label);
            break;
        case StyleValueKind::colour:
            EXPECT_EQ(c->kind, ControlKind::colour) << f.key;
            break;
        }
    }
    EXPECT_EQ(style().fields[6]->choices[0], "Image File");
}

// The styles are set one after another on the same panel, without a rebuild, so a field that one
// style fails to set would keep the value of the style before it and show up in the comparison.
TEST_F(StyleSection, EveryNamedStyleIsSetAndReadBackBitForBit) {
    for (int k = 0; k < named_style_count; ++k) {
        const StyleSettings& s = named_styles()[k].settings;
        // Has to be read before the style is set, which overwrites it. The first round compares
        // with the panel's initial count, each later one with the style before.
        const bool strokes_changed = get_int_val(handles.num_strokes_spinner) != s.strokes;
        EXPECT_EQ(set_style_controls(style(), s), strokes_changed) << named_styles()[k].key;
        EXPECT_TRUE(same_style(read_style_controls(style()), s)) << named_styles()[k].key;
        // The panel's rows show the style's stroke values.
        EXPECT_EQ(get_int_val(handles.num_strokes_spinner), s.strokes);
        EXPECT_EQ(get_int_val(handles.orient_checkbox), s.orient ? 1 : 0);
        EXPECT_EQ(get_float_val(handles.xy_jitter_spinner), s.jitter);
    }
    // The return value is therefore the caller's only notice that the number of strokes changed;
    // the callback of that row stays silent.
    EXPECT_TRUE(fired.empty()) << "setting a style fires nothing";
}

// Out of range input is moved to the nearest bound, field by field: 9 layers become 4, a seed of
// -4 becomes 0, a relief of 3 becomes 1. Each colour channel is held to 0 to 1 by itself and then
// rounded to a step of 1/255: 0.5 is 127.5 steps, which gives 128.
TEST_F(StyleSection, ValuesBeyondTheRangesAreHeldToThem) {
    StyleSettings s;
    s.layers = 9;
    s.seed = -4;
    s.relief = 3.0f;
    s.background = {2.0f, -1.0f, 0.5f};
    set_style_controls(style(), s);
    const StyleSettings read = read_style_controls(style());
    EXPECT_EQ(read.layers, 4);
    EXPECT_EQ(read.seed, 0);
    EXPECT_EQ(read.relief, 1.0f);
    EXPECT_EQ(read.background[0], 1.0f);
    EXPECT_EQ(read.background[1], 0.0f);
    EXPECT_EQ(read.background[2], 128.0f / 255.0f);  // to the nearest 1/255
    // The largest int has no exact float, the nearest being 2147483648, so reading it back
    // unchanged shows that the seed keeps its value as an integer.
    s.seed = 2147483647;
    set_style_controls(style(), s);
    EXPECT_EQ(read_style_controls(style()).seed, 2147483647);
}

TEST_F(StyleSection, ChoicesAndColoursAsTheUserChangesThem) {
    Control* choice = style().style_choice;
    // Unlike "Num Strokes", a choice fires even when its value stays the same, so a style can be
    // chosen again. An index outside the list is moved to its nearest end, 99 to the last style
    // and -2 to the first, and fires as well: four calls, four ids.
    user_choose(choice, 3);
    user_choose(choice, 3);  // chosen again: fires again
    user_choose(choice, 99);
    EXPECT_EQ(get_int_val(choice), named_style_count - 1);
    user_choose(choice, -2);
    EXPECT_EQ(get_int_val(choice), 0);
    EXPECT_EQ(fired, (std::vector<int>{ID_CHOOSE_STYLE, ID_CHOOSE_STYLE, ID_CHOOSE_STYLE, ID_CHOOSE_STYLE}));
    Control* background = find_field("background");
    const unsigned revision = p.revision;
    // Rounded to steps of 1/255 as when the program sets a colour: 0.25 is 63.75 steps and becomes
    // 64.
    user_set_colour(background, {0.5f, 0.25f, 1.0f});
    EXPECT_EQ(get_colour(background)[0], 128.0f / 255.0f);
    EXPECT_EQ(get_colour(background)[1], 64.0f / 255.0f);
    EXPECT_EQ(p.revision, revision) << "the user's change needs no redraw request";
}

TEST_F(StyleSection, TheButtonsAndTheChoiceDispatchTheirIds) {
    // Presses go in panel order, so the expected list also requires "Load Style" to stand above
    // "Save Style". A button missing or renamed shows as a missing id.
    for (const auto& c : p.controls) {
        if (c->label == "Load Style" || c->label == "Save Style") user_press(c.get());
    }
    EXPECT_EQ(fired, (std::vector<int>{ID_LOAD_STYLE, ID_SAVE_STYLE}));
}

// "Painter" is a row of the section, "GL" at start, and no field of the
// style: choosing it changes no style value and is no key of a style file.
TEST_F(StyleSection, ThePainterChoiceReadsGlAtStartAndIsNoFieldOfTheStyle) {
    Control* painter = style().painter_choice;
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->label, "Painter");
    EXPECT_EQ(painter->kind, ControlKind::choice);
    EXPECT_EQ(painter->group, style().section);
    EXPECT_EQ(painter->choices, (std::vector<std::string>{"GL", "CPU"}));
    EXPECT_EQ(get_int_val(painter), 0);
    // Checked from both sides: no field's control is this one, and the key lookup, which gives
    // null for an unknown key, does not know the name.
    for (int k = 0; k < style_field_count; ++k) EXPECT_NE(style().fields[k], painter) << style_fields[k].key;
    EXPECT_EQ(find_style_field("painter"), nullptr);
    user_choose(painter, 1);
    EXPECT_EQ(get_int_val(painter), 1);
    EXPECT_EQ(fired, (std::vector<int>{ID_CHOOSE_PAINTER}));
    // Read after "CPU" was chosen, so it shows that the style record does not take in the painter.
    EXPECT_TRUE(same_style(read_style_controls(style()), StyleSettings()));
}

}  // namespace

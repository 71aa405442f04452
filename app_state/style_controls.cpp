/*
 * Keeps a style record and a set of panel controls in step by walking the table style_fields.
 * Building, reading and setting use the same index, so fields[k] is always the control for
 * style_fields[k], whether it is a row passed in or a control made here. Each field's kind picks
 * the control, the getter and the setter, and its member pointer or choice functions reach the
 * value in the record. Building comes first, since the other two work on the handles it returns.
 */
#include "app_state/style_controls.h"

#include <string>
#include <vector>

#include "style/named_styles.h"

namespace {

// The panel's row of a stroke field, or null for a field of the section.
Control* stroke_row(const StrokeRows& rows, const StyleField& field) {
    // As a std::string the key is compared with the literals by its characters.
    const std::string key = field.key;
    if (key == "strokes") return rows.num_strokes;
    if (key == "stroke-size") return rows.base_stroke_size;
    if (key == "growth") return rows.stroke_growth;
    if (key == "jitter") return rows.xy_jitter;
    if (key == "orient") return rows.orient;
    if (key == "threshold") return rows.gradient_threshold;
    return nullptr;
}

// A section control for `field`, at its default.  Float spinners drag over
// half their range per hundred pixels, as "Base Stroke Size" does over 0..1.
Control* field_control(Panel& panel, const StyleField& field) {
    Control* c = nullptr;
    switch (field.kind) {
    case StyleValueKind::whole:
        // With no callback, a user's edit here calls nothing; the new value is seen when
        // read_style_controls next runs.
        c = add_spinner(panel, field.label, ControlKind::int_spinner, -1, nullptr);
        set_int_limits(c, static_cast<int>(field.low), static_cast<int>(field.high));
        set_speed(c, 1.0f);
        break;
    case StyleValueKind::number:
        c = add_spinner(panel, field.label, ControlKind::float_spinner, -1, nullptr);
        set_float_limits(c, static_cast<float>(field.low), static_cast<float>(field.high));
        // A range of 0 to 4, for example, gives a speed of 2.
        set_speed(c, static_cast<float>((field.high - field.low) * 0.5));
        break;
    case StyleValueKind::flag:
        c = add_checkbox(panel, field.label, -1, nullptr);
        break;
    case StyleValueKind::choice: {
        std::vector<std::string> labels;
        // Labels go in by table order, so the control's index is also the index into field.names.
        for (int k = 0; k < field.name_count; ++k) labels.push_back(field.names[k].label);
        c = add_choice(panel, field.label, labels, -1, nullptr);
        break;
    }
    case StyleValueKind::colour:
        c = add_colour(panel, field.label, -1, nullptr);
        break;
    }
    return c;
}

}  // namespace

StyleControls build_style_controls(Panel& panel, const StrokeRows& rows, ControlCallback dispatch,
                                   const StyleControlIds& ids) {
    StyleControls c;
    // Controls added from here on land in this section, so end_section has to wait until the last
    // button is in.
    c.section = begin_section(panel, "Style");
    std::vector<std::string> styles;
    for (int k = 0; k < named_style_count; ++k) styles.push_back(named_styles()[k].label);
    c.style_choice = add_choice(panel, "Style", styles, ids.choose, dispatch);
    for (int k = 0; k < style_field_count; ++k) {
        c.fields[k] = stroke_row(rows, style_fields[k]);
        // A null from stroke_row, for an unlisted key or a row handle that is itself null, gets a
        // control in the section instead.
        if (!c.fields[k]) c.fields[k] = field_control(panel, style_fields[k]);
    }
    c.painter_choice = add_choice(panel, "Painter", {"GL", "CPU"}, ids.painter, dispatch);
    c.style_filename_text = add_edittext(panel, "Style Filename: ", -1, nullptr);
    set_w(c.style_filename_text, 250);
    set_text(c.style_filename_text, "style.toml");
    add_button(panel, "Load Style", ids.load, dispatch);
    add_button(panel, "Save Style", ids.save, dispatch);
    end_section(panel);
    // The panel's rows hold their initial values, which are the defaults.
    set_style_controls(c, StyleSettings());
    return c;
}

StyleSettings read_style_controls(const StyleControls& controls) {
    // Starts from the defaults, so a member that no table entry covers keeps its default value.
    StyleSettings s;
    for (int k = 0; k < style_field_count; ++k) {
        const StyleField& f = style_fields[k];
        const Control* c = controls.fields[k];
        switch (f.kind) {
        case StyleValueKind::whole:
            s.*f.whole = get_int_val(c);
            break;
        case StyleValueKind::number:
            s.*f.number = get_float_val(c);
            break;
        case StyleValueKind::flag:
            s.*f.flag = get_int_val(c) == 1;
            break;
        case StyleValueKind::choice:
            f.set_choice(s, get_int_val(c));
            break;
        case StyleValueKind::colour:
            s.*f.colour = get_colour(c);
            break;
        }
    }
    return s;
}

bool set_style_controls(const StyleControls& controls, const StyleSettings& style) {
    bool strokes_changed = false;
    for (int k = 0; k < style_field_count; ++k) {
        const StyleField& f = style_fields[k];
        Control* c = controls.fields[k];
        // A field without a control is passed over, and its value in the style is not shown.
        if (!c) continue;
        switch (f.kind) {
        case StyleValueKind::whole: {
            // The comparison uses what the control reads afterwards, not the value asked for: with
            // an upper limit of 100, a control at 100 given 500 still reads 100 and counts as
            // unchanged.
            const int before = get_int_val(c);
            set_int_val(c, style.*f.whole);
            if (f.whole == &StyleSettings::strokes && get_int_val(c) != before) strokes_changed = true;
            break;
        }
        case StyleValueKind::number:
            set_float_val(c, style.*f.number);
            break;
        case StyleValueKind::flag:
            set_int_val(c, style.*f.flag ? 1 : 0);
            break;
        case StyleValueKind::choice:
            set_int_val(c, f.get_choice(style));
            break;
        case StyleValueKind::colour:
            set_colour(c, style.*f.colour);
            break;
        }
    }
    return strokes_changed;
}

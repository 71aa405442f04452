/*
 * Describes style settings as rows of one table, so that finding, comparing, copying and printing
 * a setting need not name its member. A row carries a kind and, to match it, a member pointer or a
 * pair of functions; the switches below use the kind to pick the one that was set. For choices,
 * find_choice turns a key into the number that set_choice takes. For colours, parse_colour and
 * colour_text convert between text and three floats.
 */
#include "style/style_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "control_limits/control_limits.h"

namespace {

// Pointers to members of different enum types have different types themselves, so one row type
// cannot hold them all. Each instance of this pair is bound to one member and gives the row plain
// functions that deal in int.
template <typename Enum, Enum StyleSettings::*member>
int get_enum(const StyleSettings& style) {
    return static_cast<int>(style.*member);
}

// Casts without a range check, so the value must already be a valid number of the enum.
template <typename Enum, Enum StyleSettings::*member>
void set_enum(StyleSettings& style, int value) {
    style.*member = static_cast<Enum>(value);
}

// Sets the kind and the matching pointer together. They must agree, because later code follows the
// pointer on the word of the kind alone.
constexpr StyleField whole(const char* key, const char* label, double low, double high, int StyleSettings::*member) {
    StyleField f{key, label, StyleValueKind::whole, low, high};
    f.whole = member;
    return f;
}

constexpr StyleField number(const char* key, const char* label, double low, double high,
                            float StyleSettings::*member) {
    StyleField f{key, label, StyleValueKind::number, low, high};
    f.number = member;
    return f;
}

constexpr StyleField limited(const char* key, const char* label, const ControlLimits& limits,
                             float StyleSettings::*member) {
    return number(key, label, limits.low, limits.high, member);
}

constexpr StyleField flag(const char* key, const char* label, bool StyleSettings::*member) {
    StyleField f{key, label, StyleValueKind::flag};
    f.flag = member;
    return f;
}

// The count is deduced from the array, so it cannot drift from the list. The names must stand in
// the order of the enum's values, counted from 0, because the enum's number is used as the index
// into them.
template <typename Enum, Enum StyleSettings::*member, int count>
constexpr StyleField choice(const char* key, const char* label, const ChoiceName (&names)[count]) {
    StyleField f{key, label, StyleValueKind::choice};
    f.names = names;
    f.name_count = count;
    f.get_choice = get_enum<Enum, member>;
    f.set_choice = set_enum<Enum, member>;
    return f;
}

constexpr StyleField colour(const char* key, const char* label, std::array<float, 3> StyleSettings::*member) {
    StyleField f{key, label, StyleValueKind::colour};
    f.colour = member;
    return f;
}

using S = StyleSettings;

}  // namespace

// Keys, labels and ranges as style/style_settings.h gives them; the panel's
// own rows take theirs from its table of limits.
const StyleField style_fields[style_field_count] = {
    whole("strokes", "Num Strokes", num_strokes_limits.low, num_strokes_limits.high, &S::strokes),
    limited("stroke-size", "Base Stroke Size", base_stroke_size_limits, &S::stroke_size),
    limited("growth", "Stroke Growth", stroke_growth_limits, &S::growth),
    limited("jitter", "XY Jitter", xy_jitter_limits, &S::jitter),
    flag("orient", "Orient Along Edges", &S::orient),
    limited("threshold", "Gradient Threshold", gradient_threshold_limits, &S::threshold),
    choice<BrushShape, &S::brush>("brush", "Brush", brush_names),
    choice<SizeUnit, &S::size_unit>("size-unit", "Size Unit", size_unit_names),
    number("stroke-pixels", "Stroke Size (px)", 1.0, 400.0, &S::stroke_pixels),
    whole("layers", "Layers", 1, 4, &S::layers),
    number("layer-size", "Layer Size", 0.1, 0.9, &S::layer_size),
    number("layer-threshold", "Layer Threshold", 0.0, 255.0, &S::layer_threshold),
    number("stroke-length", "Stroke Length (px)", 0.0, 400.0, &S::stroke_length),
    number("curvature", "Curvature", 0.0, 1.0, &S::curvature),
    flag("steady", "Steady Strokes", &S::steady),
    whole("seed", "Stroke Seed", 0, 2147483647.0, &S::seed),
    flag("spread-by-area", "Spread By Area", &S::spread_by_area),
    number("hue-jitter", "Hue Jitter", 0.0, 1.0, &S::hue_jitter),
    number("saturation-jitter", "Saturation Jitter", 0.0, 1.0, &S::saturation_jitter),
    number("value-jitter", "Value Jitter", 0.0, 1.0, &S::value_jitter),
    number("opacity-min", "Opacity Min", 0.0, 1.0, &S::opacity_min),
    number("opacity-max", "Opacity Max", 0.0, 1.0, &S::opacity_max),
    colour("background", "Background", &S::background),
    choice<CanvasKind, &S::canvas>("canvas", "Canvas", canvas_names),
    number("underpainting", "Underpainting", 0.0, 1.0, &S::underpainting),
    number("relief", "Relief", 0.0, 1.0, &S::relief),
};

// Matches the whole key, case included. The result points into the constant table, so it stays
// valid and must not be freed; an unknown key gives null.
const StyleField* find_style_field(std::string_view key) {
    for (const StyleField& f : style_fields)
        if (key == f.key) return &f;
    return nullptr;
}

namespace {

// Compares bits instead of using ==, so 0.0 and -0.0 differ while a NaN equals one with the same
// bits.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool same_field_value(const StyleSettings& a, const StyleSettings& b, const StyleField& field) {
    switch (field.kind) {
    case StyleValueKind::whole:
        return a.*field.whole == b.*field.whole;
    case StyleValueKind::number:
        return same_bits(a.*field.number, b.*field.number);
    case StyleValueKind::flag:
        return a.*field.flag == b.*field.flag;
    case StyleValueKind::choice:
        return field.get_choice(a) == field.get_choice(b);
    case StyleValueKind::colour:
        for (int k = 0; k < 3; ++k)
            if (!same_bits((a.*field.colour)[k], (b.*field.colour)[k])) return false;
        return true;
    }
    // A kind outside the cases counts as different.
    return false;
}

// Covers just the settings that have a row: a member missing from the table could differ and the
// styles would still count as the same.
bool same_style(const StyleSettings& a, const StyleSettings& b) {
    for (const StyleField& f : style_fields)
        if (!same_field_value(a, b, f)) return false;
    return true;
}

// Changes one setting and leaves the rest of the target alone. The value is not checked against
// the row's low and high.
void copy_field_value(const StyleSettings& from, StyleSettings& to, const StyleField& field) {
    switch (field.kind) {
    case StyleValueKind::whole:
        to.*field.whole = from.*field.whole;
        break;
    case StyleValueKind::number:
        to.*field.number = from.*field.number;
        break;
    case StyleValueKind::flag:
        to.*field.flag = from.*field.flag;
        break;
    case StyleValueKind::choice:
        field.set_choice(to, field.get_choice(from));
        break;
    case StyleValueKind::colour:
        to.*field.colour = from.*field.colour;
        break;
    }
}

// The index found is also the enum's number, ready for set_choice. Callers must catch -1 first,
// since set_choice would cast it like any other value.
int find_choice(const StyleField& field, std::string_view key) {
    for (int k = 0; k < field.name_count; ++k)
        if (key == field.names[k].key) return k;
    return -1;
}

std::string choice_keys(const StyleField& field) {
    std::string keys;
    for (int k = 0; k < field.name_count; ++k) keys += std::string(k ? ", " : "") + field.names[k].key;
    return keys;
}

namespace {

// Gives 0 to 15, for example 'e' - 'a' + 10 = 14, or -1 for any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes exactly a # and six hex digits of either case: "#ff8000" gives 1, 128 / 255 (about 0.502)
// and 0.
bool parse_colour(std::string_view text, std::array<float, 3>& rgb) {
    if (text.size() != 7 || text[0] != '#') return false;
    // Collected apart from the output, so rgb keeps its old value when a later digit turns out
    // bad.
    std::array<float, 3> read{};
    for (int k = 0; k < 3; ++k) {
        // Channel k has its two digits at 1 + 2k and 2 + 2k, so the last channel reads positions 5
        // and 6.
        const int high = hex_digit(text[1 + 2 * k]), low = hex_digit(text[2 + 2 * k]);
        if (high < 0 || low < 0) return false;
        read[k] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    rgb = read;
    return true;
}

std::string colour_text(const std::array<float, 3>& rgb) {
    // Room for seven characters and the closing zero; the clamping below keeps each channel to two
    // digits.
    char text[8];
    int bytes[3];
    for (int k = 0; k < 3; ++k) {
        const float c = rgb[k] < 0.0f ? 0.0f : rgb[k] > 1.0f ? 1.0f : rgb[k];
        // Rounds to the nearest byte: 0.5 gives 127.5, then 128, printed as 80. A channel read by
        // parse_colour returns to the byte it came from.
        bytes[k] = static_cast<int>(std::lround(c * 255.0f));
    }
    std::snprintf(text, sizeof text, "#%02x%02x%02x", bytes[0], bytes[1], bytes[2]);
    return text;
}

std::string float_text(float value) {
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.2f gives 0.2. It adds no closing zero, hence the string is built up to r.ptr.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    std::string s(text, r.ptr);
    // A TOML float needs a point or an exponent; to_chars writes 5 for 5.0.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Gives the value in TOML form: numbers and flags bare, choices and colours in double quotes.
std::string field_value_text(const StyleSettings& style, const StyleField& field) {
    switch (field.kind) {
    case StyleValueKind::whole:
        return std::to_string(style.*field.whole);
    case StyleValueKind::number:
        return float_text(style.*field.number);
    case StyleValueKind::flag:
        return style.*field.flag ? "true" : "false";
    case StyleValueKind::choice:
        // The key goes in unescaped, so it must hold no quote or backslash, and the style's number
        // must be below name_count.
        return std::string("\"") + field.names[field.get_choice(style)].key + "\"";
    case StyleValueKind::colour:
        return "\"" + colour_text(style.*field.colour) + "\"";
    }
    return std::string();
}

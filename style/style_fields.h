// The style record's fields as data, in the record's order: each with its
// style-file key (also brushlume-render's option, after "--"), its panel
// label, the kind of its value and its range, so that style files, options
// and the panel treat every field alike.  No GL, no disk.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "style/style_names.h"
#include "style/style_settings.h"

enum class StyleValueKind {
    whole,   // an int in low .. high
    number,  // a float in low .. high
    flag,    // a bool
    choice,  // an enum, by its ChoiceName key
    colour,  // three floats 0 .. 1 in steps of 1/255, "#rrggbb"
};

struct StyleField {
    const char* key;
    const char* label;
    StyleValueKind kind;
    double low = 0.0;   // whole, number: the range, both ends allowed
    double high = 0.0;
    // Where the value lives: the member of its kind, the others null.
    int StyleSettings::*whole = nullptr;
    float StyleSettings::*number = nullptr;
    bool StyleSettings::*flag = nullptr;
    std::array<float, 3> StyleSettings::*colour = nullptr;
    // choice: the names by enum value, and the enum as an int.
    const ChoiceName* names = nullptr;
    int name_count = 0;
    int (*get_choice)(const StyleSettings&) = nullptr;
    void (*set_choice)(StyleSettings&, int) = nullptr;
};

constexpr int style_field_count = 26;

// Every field, in the record's order: the panel's six stroke rows first.
extern const StyleField style_fields[style_field_count];

// The field of `key`, or null.
const StyleField* find_style_field(std::string_view key);

// Whether a and b hold the same value in `field`, floats compared bit for bit.
bool same_field_value(const StyleSettings& a, const StyleSettings& b, const StyleField& field);
// Whether a and b hold the same values in every field, floats bit for bit.
bool same_style(const StyleSettings& a, const StyleSettings& b);
// Sets `field` of `to` to its value in `from`.
void copy_field_value(const StyleSettings& from, StyleSettings& to, const StyleField& field);

// The index in field.names of `key`, or -1.
int find_choice(const StyleField& field, std::string_view key);
// The keys of field.names, "a, b, c".
std::string choice_keys(const StyleField& field);

// "#rrggbb" (hex digits in either case) into three floats byte / 255; false
// for any other text, `rgb` untouched.
bool parse_colour(std::string_view text, std::array<float, 3>& rgb);
// The "#rrggbb" of three floats 0 .. 1, each rounded to the nearest byte.
std::string colour_text(const std::array<float, 3>& rgb);

// The shortest decimal that reads back as `value` (read as a double, then
// rounded to a float), always with a point or an exponent: "0.15", "5.0",
// "1e-45".  Finite values only.
std::string float_text(float value);

// The value of `field` in `style` as a style file writes it: 1250, 0.15,
// true, "round-bristle", "#f2ead8".
std::string field_value_text(const StyleSettings& style, const StyleField& field);

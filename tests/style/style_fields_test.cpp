// The field table against the record and the panel, and the texts that
// style files and options give values in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "control_limits/control_limits.h"
#include "style/style_fields.h"

namespace {

TEST(StyleFields, EveryFieldOnceWithItsDefaultInItsRange) {
    std::set<std::string> keys, labels;
    std::set<const void*> members;
    const StyleSettings defaults;
    for (const StyleField& f : style_fields) {
        // insert gives false in second when the key is already there, which catches two fields
        // sharing a key.
        EXPECT_TRUE(keys.insert(f.key).second) << f.key;
        EXPECT_TRUE(labels.insert(f.label).second) << f.label;
        EXPECT_EQ(find_style_field(f.key), &f);
        // Each field is its own member of the record.
        StyleSettings changed = defaults;
        // Changes just this field in a copy of the defaults. The loop after the switch then
        // expects a difference in this field and in no other, so two table rows pointing at the
        // same member would fail.
        switch (f.kind) {
        case StyleValueKind::whole:
            EXPECT_GE(defaults.*f.whole, f.low) << f.key;
            EXPECT_LE(defaults.*f.whole, f.high) << f.key;
            changed.*f.whole += 1;
            break;
        case StyleValueKind::number:
            // The limits are rounded to float as the member is. Compared as doubles, a default of
            // 0.1f would lie above a limit of 0.1.
            EXPECT_GE(defaults.*f.number, static_cast<float>(f.low)) << f.key;
            EXPECT_LE(defaults.*f.number, static_cast<float>(f.high)) << f.key;
            changed.*f.number += 1.0f;
            break;
        case StyleValueKind::flag:
            changed.*f.flag = !(changed.*f.flag);
            break;
        case StyleValueKind::choice:
            ASSERT_GT(f.name_count, 1);
            // Steps to the next choice and wraps from the last to the first. With more than one
            // name, as asserted above, the result differs from the default.
            f.set_choice(changed, (f.get_choice(defaults) + 1) % f.name_count);
            break;
        // One changed channel must be enough for the whole colour to count as different.
        case StyleValueKind::colour:
            (changed.*f.colour)[1] = 0.5f;
            break;
        }
        for (const StyleField& other : style_fields)
            EXPECT_EQ(same_field_value(defaults, changed, other), &other != &f) << f.key << " and " << other.key;
    }
    EXPECT_EQ(find_style_field("no-such-key"), nullptr);
    EXPECT_EQ(find_style_field(""), nullptr);
}

// The panel's stroke rows and the record agree: the record's defaults are
// the panel's initial values and its ranges the panel's limits.
TEST(StyleFields, TheStrokeRowsAreThePanelsOwn) {
    const StyleSettings s;
    const struct {
        const char* key;
        ControlLimits limits;
    } rows[] = {{"strokes", num_strokes_limits},       {"stroke-size", base_stroke_size_limits},
                {"growth", stroke_growth_limits},      {"jitter", xy_jitter_limits},
                {"threshold", gradient_threshold_limits}};
    // Limits are compared exactly, without a tolerance, so a change to the panel's limits has to
    // be made in the field table as well.
    for (const auto& row : rows) {
        const StyleField* f = find_style_field(row.key);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->low, row.limits.low) << row.key;
        EXPECT_EQ(f->high, row.limits.high) << row.key;
    }
    // The panel's limits hold the initial value as a number with a fraction, while the record
    // counts strokes in an int.
    EXPECT_EQ(s.strokes, static_cast<int>(num_strokes_limits.initial));
    EXPECT_EQ(s.stroke_size, base_stroke_size_limits.initial);
    EXPECT_EQ(s.growth, stroke_growth_limits.initial);
    EXPECT_EQ(s.jitter, xy_jitter_limits.initial);
    EXPECT_EQ(s.threshold, gradient_threshold_limits.initial);
    EXPECT_FALSE(s.orient);
    EXPECT_EQ(std::string(style_fields[0].label), "Num Strokes");
}

// Comparing bit patterns is stricter than ==, which takes 0.0 and -0.0 as equal. memcpy is the
// defined way to look at a float's bytes.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Read as a TOML reader reads a float: as a double, then rounded.
float read_back(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

TEST(StyleFields, FloatTextReadsBackBitForBit) {
    // Among these are the smallest denormal, the smallest normal and the largest finite float, and
    // the last float below 2 to the 31st. 16777217 has no float of its own and is stored as
    // 16777216.
    const float chosen[] = {0.0f, 0.15f, 0.02f, 5.0f, 255.0f, 0.1f, 0.9f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f,
                            3.40282347e38f, 2147483520.0f, 16777217.0f, 0.30000001f};
    for (float f : chosen) {
        const std::string text = float_text(f);
        EXPECT_EQ(bits(read_back(text)), bits(f)) << text;
        // TOML takes a number without a point or exponent as an integer, so 5 must be written as
        // 5.0 to stay a float.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
    }
    EXPECT_EQ(float_text(0.15f), "0.15");
    EXPECT_EQ(float_text(5.0f), "5.0");
    EXPECT_EQ(float_text(400.0f), "400.0");
    // A fixed seed repeats the same bit patterns in each run, so a failure can be found again.
    std::mt19937 random(7);
    for (int k = 0; k < 200000; ++k) {
        uint32_t b = random();
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Random bits also form infinities and NaNs, which are outside this promise.
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(bits(read_back(float_text(f))), b) << float_text(f);
    }
}

TEST(StyleFields, ColoursAreHashAndSixHexDigits) {
    std::array<float, 3> rgb{};
    // Digits of either case are read, but colour_text writes small letters. F2 is 242, so red is
    // 242 / 255.
    ASSERT_TRUE(parse_colour("#F2eAd8", rgb));
    EXPECT_EQ(rgb[0], 242.0f / 255.0f);
    EXPECT_EQ(rgb[1], 234.0f / 255.0f);
    EXPECT_EQ(rgb[2], 216.0f / 255.0f);
    EXPECT_EQ(colour_text(rgb), "#f2ead8");
    // Each breaks one rule: the hash, six digits exactly, hex digits only, no spaces around. In
    // the last one the length is right, but a sign stands where a digit belongs, which a
    // strtol-like reader would let through.
    for (const char* bad : {"", "#", "f2ead8", "#f2ead", "#f2ead80", "#f2eadg", " #f2ead8", "#f2ead8 ", "#-1ead8"}) {
        // A refusal must leave the caller's colour as it was, so it starts with values that no bad
        // text could give.
        std::array<float, 3> kept{0.25f, 0.5f, 0.75f};
        EXPECT_FALSE(parse_colour(bad, kept)) << bad;
        EXPECT_EQ(kept[0], 0.25f) << bad;
        EXPECT_EQ(kept[2], 0.75f) << bad;
    }
    // Takes each byte value through text, float and back, with different values per channel so
    // that swapped channels show: 10 gives #0af505.
    for (int byte = 0; byte < 256; ++byte) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte, 255 - byte, byte / 2);
        ASSERT_TRUE(parse_colour(text, rgb));
        EXPECT_EQ(colour_text(rgb), text);
    }
}

TEST(StyleFields, ValuesAsAStyleFileWritesThem) {
    StyleSettings s;
    s.brush = BrushShape::palette_knife;
    s.steady = true;
    s.background = {1.0f, 0.0f, 128.0f / 255.0f};
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"strokes", "1250"},     {"stroke-size", "0.15"},         {"orient", "false"},
                 {"steady", "true"},      {"brush", "\"palette-knife\""}, {"size-unit", "\"model\""},
                 {"canvas", "\"none\""}, {"background", "\"#ff0080\""},  {"seed", "0"}};
    // Choices and colours carry their quotes in the text, since it goes into the file as it is;
    // numbers and flags have none. 128 / 255 comes back as 80 in hex.
    for (const auto& c : cases) EXPECT_EQ(field_value_text(s, *find_style_field(c.key)), c.text) << c.key;
    EXPECT_EQ(choice_keys(*find_style_field("canvas")), "none, canvas, paper");
}

}  // namespace

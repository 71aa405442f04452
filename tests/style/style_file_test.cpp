// Style files: every key written and read back bit for bit, a subset read
// over a record, and bad files refused with one line, the record untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "style/named_styles.h"
#include "style/style_fields.h"
#include "style/style_file.h"
#include "tests/model/temp_folder.h"

using namespace std::string_view_literals;

namespace {

// A record whose numbers have all their bits in use, each within its range.
StyleSettings odd_style(uint32_t seed) {
    // The seed alone decides the record, so a failing seed can be run again by itself.
    std::mt19937 random(seed);
    StyleSettings s;
    for (const StyleField& f : style_fields) {
        // Drawn for every field, colours too, though they take their channels straight from the
        // generator. t stays below 1.
        const double t = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        switch (f.kind) {
        case StyleValueKind::whole:
            // Cutting off the fraction keeps the value within the limits: for layers, 1 to 4, a t
            // of 0.5 gives 2.5 and so 2.
            s.*f.whole = static_cast<int>(f.low + t * (f.high - f.low));
            break;
        case StyleValueKind::number:
            s.*f.number = static_cast<float>(f.low + t * (f.high - f.low));
            break;
        case StyleValueKind::flag:
            s.*f.flag = t < 0.5;
            break;
        case StyleValueKind::choice:
            // As t is below 1, the index stays below name_count: with three names, 0.9 gives 2.7
            // and so 2.
            f.set_choice(s, static_cast<int>(t * f.name_count));
            break;
        case StyleValueKind::colour:
            // Channels are whole 255ths because the file holds two hex digits for each. Any finer
            // value would be rounded on writing and fail the comparison bit for bit.
            for (float& c : s.*f.colour) c = static_cast<float>(random() % 256) / 255.0f;
            break;
        }
    }
    return s;
}

TEST(StyleFile, EveryKeyWrittenReadsBackBitForBit) {
    std::vector<StyleSettings> styles;
    // The named styles cover the values users really start from, the odd ones the numbers that
    // need many digits.
    for (int k = 0; k < named_style_count; ++k) styles.push_back(named_styles()[k].settings);
    for (uint32_t seed = 1; seed <= 50; ++seed) styles.push_back(odd_style(seed));
    for (const StyleSettings& style : styles) {
        // Each key is looked for with the newline before it, so it must start its line. The
        // comment line at the top gives even the first key such a newline.
        const std::string text = style_file_text(style);
        for (const StyleField& f : style_fields)
            EXPECT_NE(text.find("\n" + std::string(f.key) + " = "), std::string::npos) << f.key;
        StyleSettings read = odd_style(999);  // every field differs from what is read
        std::string error;
        // The record starts out with other values, so a key that the reader skipped would show as
        // a difference.
        ASSERT_TRUE(read_style_text(text, "s.toml", read, error)) << error << "\n" << text;
        EXPECT_TRUE(same_style(read, style)) << text;
    }
}

TEST(StyleFile, TheFormatAsUsersSeeIt) {
    const std::string text = style_file_text(StyleSettings());
    // The inner find gives the end of the first line, the outer one the end of the second; the
    // last + 1 keeps that newline in the compared text.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "# Brushlume style: any of these keys; a key left out keeps its value.\nstrokes = 1250\n");
    // Users type and share these keys and spellings, so a change to one of these lines breaks the
    // files they already have.
    for (const char* line : {"\nstroke-size = 0.15\n", "\norient = false\n", "\nthreshold = 5.0\n",
                             "\nbrush = \"image\"\n", "\nbackground = \"#000000\"\n", "\ncanvas = \"none\"\n",
                             "\nrelief = 0.0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(StyleFile, ASubsetSetsItsKeysAndLeavesTheRest) {
    StyleSettings style = named_styles()[1].settings;
    // Taken before reading, as the measure for the keys that the text leaves out.
    const StyleSettings before = style;
    std::string error;
    // relief is a number with a fraction, yet the integer 1 is accepted for it. The other way
    // round is refused: the table of bad files has layers = 2.0.
    ASSERT_TRUE(read_style_text("# mine\nlayers = 2\nbrush = \"dot\"\nbackground = \"#102030\"\nrelief = 1\n\n",
                                "mine.toml", style, error))
        << error;
    EXPECT_EQ(style.layers, 2);
    EXPECT_EQ(style.brush, BrushShape::dot);
    // Hex 30 is 48, so the blue channel must be exactly 48 / 255.
    EXPECT_EQ(style.background[2], 48.0f / 255.0f);
    EXPECT_EQ(style.relief, 1.0f);
    for (const StyleField& f : style_fields) {
        const std::string key = f.key;
        // The four keys set above are left out; each other field must equal the copy.
        if (key != "layers" && key != "brush" && key != "background" && key != "relief") {
            EXPECT_TRUE(same_field_value(style, before, f)) << key;
        }
    }
    // An empty file is a style that changes nothing.
    ASSERT_TRUE(read_style_text("", "empty.toml", style, error));
    // layers still has the 2 from the read before, so an empty text neither fails nor resets the
    // record to defaults.
    EXPECT_EQ(style.layers, 2);
}

// One row of the table. The name becomes part of the test's name, where googletest allows only
// letters, digits and underscores. The text is a string_view because one row holds a NUL byte, at
// which a plain C string would end.
struct BadFile {
    const char* name;
    std::string_view text;
    const char* error;
};

// The empty fixture only ties BadFile to the tests; GetParam hands each run its row.
class BadStyleFile : public ::testing::TestWithParam<BadFile> {};

// Each is refused with its line, and the record keeps every value, also those
// of the keys before the fault.
TEST_P(BadStyleFile, IsRefusedWithItsLineAndChangesNothing) {
    const BadFile& c = GetParam();
    // Starts from a named style rather than the defaults, so that a reader which resets the record
    // on failure is caught too.
    StyleSettings style = named_styles()[2].settings;
    std::string error;
    EXPECT_FALSE(read_style_text(c.text, "bad.toml", style, error));
    // The whole message is compared, so any change of wording has to be made in the table as well.
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(same_style(style, named_styles()[2].settings));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadStyleFile,
    ::testing::Values(
        BadFile{"unknown_key", "layers = 2\nlayer = 3\n"sv, "Style file bad.toml, line 2: unknown key \"layer\""},
        BadFile{"key_in_a_table", "layers = 2\n[style]\nrelief = 0.5\n"sv,
                "Style file bad.toml, line 2: unknown key \"style\""},
        BadFile{"dotted_key", "brush.name = \"dot\"\n"sv,
                "Style file bad.toml, line 1: brush is a table, not one of image, round-bristle, flat-bristle, filbert, dry-brush, palette-knife, dot"},
        BadFile{"above_the_range", "strokes = 1250\nlayers = 7\n"sv,
                "Style file bad.toml, line 2: layers = 7 is outside 1 to 4"},
        BadFile{"below_the_range", "stroke-pixels = 0.5\n"sv,
                "Style file bad.toml, line 1: stroke-pixels = 0.5 is outside 1 to 400"},
        BadFile{"just_below_a_fraction", "layer-size = 0.0999999\n"sv,
                "Style file bad.toml, line 1: layer-size = 0.0999999 is outside 0.1 to 0.9"},
        BadFile{"beyond_a_float", "relief = 1e300\n"sv,
                "Style file bad.toml, line 1: relief = 1e+300 is outside 0 to 1"},
        BadFile{"seed_beyond_an_int", "seed = 2147483648\n"sv,
                "Style file bad.toml, line 1: seed = 2147483648 is outside 0 to 2147483647"},
        BadFile{"negative_strokes", "strokes = -50\n"sv,
                "Style file bad.toml, line 1: strokes = -50 is outside 50 to 20000"},
        BadFile{"whole_number_written_as_a_float", "layers = 2.0\n"sv,
                "Style file bad.toml, line 1: layers = 2.0 is not a whole number"},
        BadFile{"fraction_for_a_whole", "layers = 2.5\n"sv,
                "Style file bad.toml, line 1: layers = 2.5 is not a whole number"},
        BadFile{"text_for_a_number", "relief = \"high\"\n"sv,
                "Style file bad.toml, line 1: relief = \"high\" is not a number"},
        BadFile{"nan", "relief = nan\n"sv, "Style file bad.toml, line 1: relief = nan is not a number"},
        BadFile{"infinity", "curvature = -inf\n"sv, "Style file bad.toml, line 1: curvature = -inf is outside 0 to 1"},
        BadFile{"number_for_a_flag", "steady = 1\n"sv, "Style file bad.toml, line 1: steady = 1 is not true or false"},
        BadFile{"newline_in_a_value", "brush = \"\"\"round\nbristle\"\"\"\n"sv,
                "Style file bad.toml, line 1: brush = \"round\\u000abristle\" is not one of image, round-bristle, flat-bristle, filbert, dry-brush, palette-knife, dot"},
        BadFile{"newline_in_a_key", "\"lay\\ners\" = 2\n"sv,
                "Style file bad.toml, line 1: unknown key \"lay\\u000aers\""},
        BadFile{"long_value", "canvas = \"paperpaperpaperpaperpaperpaperpaperpaperpaper\"\n"sv,
                "Style file bad.toml, line 1: canvas = \"paperpaperpaperpaperpaperpaperpaperpaper...\" is not one of none, canvas, paper"},
        BadFile{"unknown_brush", "brush = \"round\"\n"sv,
                "Style file bad.toml, line 1: brush = \"round\" is not one of image, round-bristle, flat-bristle, filbert, dry-brush, palette-knife, dot"},
        BadFile{"panel_label_for_a_choice", "canvas = \"Paper\"\n"sv,
                "Style file bad.toml, line 1: canvas = \"Paper\" is not one of none, canvas, paper"},
        BadFile{"short_colour", "background = \"#12345\"\n"sv,
                "Style file bad.toml, line 1: background = \"#12345\" is not a colour \"#rrggbb\""},
        BadFile{"colour_as_numbers", "background = [1, 0, 0]\n"sv,
                "Style file bad.toml, line 1: background is an array, not a colour \"#rrggbb\""},
        BadFile{"first_fault_by_line", "relief = 2\nbrush = 7\n"sv,
                "Style file bad.toml, line 1: relief = 2 is outside 0 to 1"},
        BadFile{"value_missing", "layers = \n"sv,
                "Style file bad.toml, line 1, column 10: Error while parsing key-value pair: expected value, saw '\\n'"},
        BadFile{"key_twice", "layers = 2\nlayers = 3\n"sv,
                "Style file bad.toml, line 2, column 10: Error while parsing key-value pair: cannot redefine existing integer 'layers'"},
        BadFile{"not_toml", "Impressionist, please\n"sv,
                "Style file bad.toml, line 1, column 14: Error while parsing key-value pair: expected '=', saw ','"},
        BadFile{"not_utf8", "brush = \"\xff\"\n"sv,
                "Style file bad.toml, line 1, column 9: Encountered invalid utf-8 sequence"},
        BadFile{"nul_byte", "layers = 2\n\0\n"sv,
                "Style file bad.toml, line 2, column 1: Error while parsing root table: expected keys, tables, whitespace or comments, saw '\\u0000'"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST(StyleFile, WrittenToDiskAndReadBack) {
    TempFolder folder;
    // With an empty path the names below would start at the root directory.
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.path + "/mine.toml";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before
    // write_style_file has to replace it.
    std::ofstream(path) << "old contents\n";
    const StyleSettings style = odd_style(3);
    std::string error;
    ASSERT_TRUE(write_style_file(path, style, error)) << error;
    // Starts at the defaults, so equality with the odd style can only come from the file.
    StyleSettings read;
    ASSERT_TRUE(read_style_file(path, read, error)) << error;
    EXPECT_TRUE(same_style(read, style));
    // A finished write must leave nothing behind under the name with .part added.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(StyleFile, AFileThatCannotBeReadOrWrittenIsOneLine) {
    TempFolder folder;
    StyleSettings style = named_styles()[3].settings;
    std::string error;
    EXPECT_FALSE(read_style_file(folder.path + "/missing.toml", style, error));
    EXPECT_EQ(error, "Style file " + folder.path + "/missing.toml cannot be read");
    // A folder in place of a file: Linux lets a directory be opened for reading and fails only at
    // the read, so checking the open alone would not be enough.
    EXPECT_FALSE(read_style_file(folder.path, style, error));
    EXPECT_EQ(error, "Style file " + folder.path + " cannot be read");
    // The writer does not make missing folders; it fails with its one line and leaves nothing at
    // the path.
    const std::string nowhere = folder.path + "/no/such/folder/mine.toml";
    EXPECT_FALSE(write_style_file(nowhere, style, error));
    EXPECT_EQ(error, "Style file " + nowhere + " cannot be written");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // Covers both failed reads above, which were given this record.
    EXPECT_TRUE(same_style(style, named_styles()[3].settings));
}

// Every cut of a valid file either reads (a whole key or none) or is refused
// with one line; nothing crashes, and a refusal changes nothing.
TEST(StyleFile, EveryTruncationReadsOrIsRefusedCleanly) {
    const std::string text = style_file_text(named_styles()[4].settings);
    // The end is included, so both the empty text and the whole file are tried.
    for (size_t n = 0; n <= text.size(); ++n) {
        // A fresh record for each cut lets a refusal be checked against the plain defaults.
        StyleSettings style;
        std::string error;
        // A cut inside a number can go either way: strokes = 1250 cut to 125 is still within 50 to
        // 20000 and reads, cut to 12 it is refused.
        if (read_style_text(text.substr(0, n), "cut.toml", style, error)) {
            EXPECT_TRUE(error.empty());
        } else {
            // rfind from position 0 can only match at the start, so this asks whether the message
            // begins with these words.
            EXPECT_EQ(error.rfind("Style file cut.toml, line ", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_TRUE(same_style(style, StyleSettings())) << n;
        }
    }
}

}  // namespace

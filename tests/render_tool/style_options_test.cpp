// brushlume-render's style options: --style, --style-file and one option per
// style key, the keys' options winning whatever their order, and the errors.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "render_tool/render_options.h"
#include "style/named_styles.h"
#include "style/style_fields.h"
#include "tests/model/temp_folder.h"

namespace {

// Puts a program name, a model and an output ahead of `args`, so that a test lists only the style
// options it is about.
ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), {"brushlume-render", "m.obj", "-o", "o.avi"});
    // The pointers are taken only after the insert, which may move the strings, and they stay good
    // through the call because `args` is this function's own copy.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_render_options(static_cast<int>(argv.size()), argv.data());
}

// `key` must be that of a listed style, as the lookup's result is dereferenced unchecked.
const StyleSettings& named(const char* key) { return find_named_style(key)->settings; }

// Writes `text` into `folder` as `name`; its path.
std::string style_file(const TempFolder& folder, const char* name, const char* text) {
    const std::string path = folder.path + "/" + name;
    // The unnamed stream closes at the end of this statement, so the text is in the file before a
    // parse opens it.
    std::ofstream(path) << text;
    return path;
}

TEST(StyleOptions, WithoutThemTheStyleIsSpecification) {
    const ParsedOptions p = parse({});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    // Compared with a default-constructed record, so the parser's starting style and the struct's
    // initial values have to agree.
    EXPECT_TRUE(same_style(p.options.style, StyleSettings()));
    EXPECT_TRUE(p.options.brush_path.empty());
}

TEST(StyleOptions, EachNamedStyleGivesItsRecord) {
    // Walks the table itself, so a style added to it is tested without a change here.
    for (int k = 0; k < named_style_count; ++k) {
        const ParsedOptions p = parse({"--style", named_styles()[k].key});
        ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
        EXPECT_TRUE(same_style(p.options.style, named_styles()[k].settings)) << named_styles()[k].key;
    }
}

// Each key's option sets its field, and no other.
TEST(StyleOptions, EveryStyleKeyHasItsOption) {
    // The yardstick for each field below: a value passed must differ from the default, or the
    // option's effect could not be seen.
    const StyleSettings defaults;
    for (const StyleField& f : style_fields) {
        std::vector<std::string> args{std::string("--") + f.key};
        switch (f.kind) {
        case StyleValueKind::whole:
            // The low end, or one above it where the default is already the low end: layers run
            // from 1 to 4 with default 1, so 2 is passed.
            args.push_back(std::to_string(static_cast<int>(defaults.*f.whole == f.low ? f.low + 1 : f.low)));
            break;
        case StyleValueKind::number:
            // The high end, or the low end where the default is already the high one.
            args.push_back(std::to_string(defaults.*f.number == f.high ? f.low : f.high));
            break;
        // A flag's option takes no value and turns it on, so this test needs each flag to be off
        // by default.
        case StyleValueKind::flag:
            break;
        case StyleValueKind::choice:
            // The last name in the list, which must not be the field's default.
            args.push_back(f.names[f.name_count - 1].key);
            break;
        case StyleValueKind::colour:
            // Must differ from a colour field's default, as it does from the background's #000000.
            args.push_back("#102030");
            break;
        }
        const ParsedOptions p = parse(args);
        ASSERT_EQ(p.outcome, ParseOutcome::run) << f.key << ": " << p.error;
        // Both loops refer to elements of the same table, so the addresses tell whether `other` is
        // the field just set. Equality with the default is expected exactly when it is not, which
        // catches an option that sets nothing as well as one that also changes another field.
        for (const StyleField& other : style_fields)
            EXPECT_EQ(same_field_value(p.options.style, defaults, other), &other != &f) << f.key << ", " << other.key;
    }
}

TEST(StyleOptions, OptionsBesideAStyleWinInAnyOrder) {
    // The style comes first, last and in the middle. With it last, a parser that applied each
    // option as it was read would overwrite the three keys with the style's record.
    const std::vector<std::vector<std::string>> lines = {
        {"--style", "impressionist", "--layers", "2", "--no-steady", "--canvas", "paper"},
        {"--layers", "2", "--no-steady", "--canvas", "paper", "--style", "impressionist"},
        {"--no-steady", "--style", "impressionist", "--canvas", "paper", "--layers", "2"},
    };
    StyleSettings expected = named("impressionist");
    expected.layers = 2;
    expected.steady = false;
    expected.canvas = CanvasKind::paper;
    for (const auto& line : lines) {
        const ParsedOptions p = parse(line);
        ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
        EXPECT_TRUE(same_style(p.options.style, expected)) << line[0];
    }
}

// The named style, then the file over it, then the keys' options.
TEST(StyleOptions, AStyleFileLiesBetweenTheNamedStyleAndTheOptions) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Relief is set by the file and by an option, so 0.75 must beat 0.25, while layers and brush
    // are set by the file alone and must replace the named style's.
    const std::string file = style_file(folder, "mine.toml", "layers = 4\nrelief = 0.25\nbrush = \"dot\"\n");
    for (const auto& line : std::vector<std::vector<std::string>>{
             {"--relief", "0.75", "--style-file", file, "--style", "expressionist"},
             {"--style-file", file, "--style", "expressionist", "--relief", "0.75"}}) {
        const ParsedOptions p = parse(line);
        ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
        StyleSettings expected = named("expressionist");
        expected.layers = 4;
        expected.brush = BrushShape::dot;
        expected.relief = 0.75f;
        EXPECT_TRUE(same_style(p.options.style, expected));
    }
    // A file alone lies over the default style.
    const ParsedOptions p = parse({"--style-file", file});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.style.layers, 4);
    // The file has no strokes key, so the default count stays.
    EXPECT_EQ(p.options.style.strokes, 1250);
}

TEST(StyleOptions, TheBrushIsALibraryNameOrAnImageFile) {
    // `path` is the expected image file, empty where the shape comes from the library.
    struct Case {
        std::vector<std::string> args;
        BrushShape brush;
        const char* path;
    } cases[] = {
        {{"--brush", "round-bristle"}, BrushShape::round_bristle, ""},
        {{"--brush", "dot", "--style", "impressionist"}, BrushShape::dot, ""},
        {{"--brush", "b.tga"}, BrushShape::image, "b.tga"},
        {{"--style", "impressionist", "--brush", "b.tga"}, BrushShape::image, "b.tga"},
        {{"--brush", "image"}, BrushShape::image, "image"},  // a file named so
        {{"--style", "pointillist"}, BrushShape::dot, ""},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = parse(c.args);
        ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
        // Shape and path are held apart, the path outside the style record, so both are checked: a
        // file name must set the path and also switch the shape to image.
        EXPECT_EQ(p.options.style.brush, c.brush) << c.args[1];
        EXPECT_EQ(p.options.brush_path, c.path) << c.args[1];
    }
}

TEST(StyleOptions, BadStylesAndValuesGiveOneClearError) {
    TempFolder folder;
    const std::string bad = style_file(folder, "bad.toml", "layers = 2\nlayer = 3\n");
    // A path in the new folder at which no file is written.
    const std::string missing = folder.path + "/missing.toml";
    // Messages are compared whole, so a change of wording, range or list of names in the parser
    // must be made here too.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--style", "cubist"},
         "--style: \"cubist\" is not one of specification, impressionist, expressionist, pointillist, "
         "watercolour-wash, detailed"},
        {{"--style", "Impressionist"},
         "--style: \"Impressionist\" is not one of specification, impressionist, expressionist, pointillist, "
         "watercolour-wash, detailed"},
        {{"--style"}, "--style: a value is missing"},
        {{"--style-file"}, "--style-file: a value is missing"},
        {{"--style-file", ""}, "--style-file: the file name is empty"},
        {{"--style-file", missing}, "Style file " + missing + " cannot be read"},
        {{"--style", "detailed", "--style-file", bad}, "Style file " + bad + ", line 2: unknown key \"layer\""},
        {{"--layers", "5"}, "--layers: 5 is outside 1 to 4"},
        {{"--layers", "2.5"}, "--layers: \"2.5\" is not a whole number"},
        {{"--layers"}, "--layers: a value is missing"},
        {{"--layer-size", "0.05"}, "--layer-size: 0.05 is outside 0.1 to 0.9"},
        {{"--seed", "-1"}, "--seed: -1 is outside 0 to 2147483647"},
        {{"--seed", "2147483648"}, "--seed: 2147483648 is outside 0 to 2147483647"},
        {{"--relief", "nan"}, "--relief: \"nan\" is not a number"},
        {{"--canvas", "wood"}, "--canvas: \"wood\" is not one of none, canvas, paper"},
        {{"--size-unit", "Pixels"}, "--size-unit: \"Pixels\" is not one of model, pixels"},
        {{"--background", "f2ead8"}, "--background: \"f2ead8\" is not a colour #rrggbb"},
        {{"--background", "#f2ead"}, "--background: \"#f2ead\" is not a colour #rrggbb"},
        {{"--no-layers"}, "unknown option --no-layers"},
        {{"--no-brush"}, "unknown option --no-brush"},
        {{"--no-"}, "unknown option --no-"},
        {{"--steady=yes"}, "unknown option --steady=yes"},
        // The first error on the line is the one told; the style file is
        // not read after it.
        {{"--layers", "9", "--style", "cubist", "--style-file", missing}, "--layers: 9 is outside 1 to 4"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.outcome, ParseOutcome::error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(StyleOptions, HelpListsTheStylesTheBrushesAndEveryKey) {
    const std::string usage = render_usage();
    for (int k = 0; k < named_style_count; ++k)
        EXPECT_NE(usage.find(named_styles()[k].key), std::string::npos) << named_styles()[k].key;
    for (const ChoiceName& brush : brush_names) EXPECT_NE(usage.find(brush.key), std::string::npos) << brush.key;
    // The spaces on both sides make the match a whole option at the start of its column: without
    // the last one, --style-file would do for --style in the check below.
    for (const StyleField& f : style_fields)
        EXPECT_NE(usage.find(std::string("  --") + f.key + " "), std::string::npos) << f.key;
    EXPECT_NE(usage.find("  --style NAME "), std::string::npos);
    EXPECT_NE(usage.find("  --style-file FILE "), std::string::npos);
    // These three lines are matched with their padding, range and default, which pins the layout
    // for a flag, a colour and a whole number.
    EXPECT_NE(usage.find("  --steady               Steady Strokes: on; --no-steady: off (off)\n"), std::string::npos);
    EXPECT_NE(usage.find("  --background '#RRGGBB' Background (#000000)\n"), std::string::npos);
    EXPECT_NE(usage.find("  --layers N             Layers, 1 to 4 (1)\n"), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace

// Frame-file names from a pattern: exactly one %d-style conversion, filled
// in without printf.
#include <gtest/gtest.h>

#include <string>

#include "render_tool/frame_names.h"

namespace {

// Runs two tables of patterns through parse_frame_name_pattern: accepted ones go on to
// frame_file_name and are compared with the expected text, while refused ones must give a reason
// and leave the output pattern unchanged.
struct NameCase {
    const char* pattern;
    int index;
    const char* name;
};

TEST(FrameNames, FillTheFrameNumberAsPrintfWould) {
    // "%%" stands for one literal percent sign, so in "%%d%d%%.png" only the middle %d is a
    // conversion, and frame 9 gives "%d9%.png".
    const NameCase cases[] = {
        {"f%d.png", 0, "f0.png"},
        {"f%d.png", 1234567, "f1234567.png"},
        {"frames/f%04d.png", 7, "frames/f0007.png"},
        {"frames/f%04d.png", 12345, "frames/f12345.png"},  // wider than the width: not cut
        {"%3d.png", 5, "  5.png"},
        {"%0d.png", 5, "5.png"},
        {"100%%/f%02d.png", 3, "100%/f03.png"},
        {"%%d%d%%.png", 9, "%d9%.png"},
        {"a%012db", 1, "a000000000001b"},
        {"a%12db", 1, "a           1b"},
    };
    for (const NameCase& c : cases) {
        FrameNamePattern p;
        std::string why;
        ASSERT_TRUE(parse_frame_name_pattern(c.pattern, p, why)) << c.pattern << ": " << why;
        EXPECT_EQ(frame_file_name(p, c.index), c.name) << c.pattern;
    }
}

TEST(FrameNames, AnythingButOneIntegerConversionIsRefused) {
    const char* refused[] = {"f.png", "f%%.png", "f%s.png", "f%n.png", "f%x.png", "f%ld.png", "f%-4d.png",
                             "f%+d.png", "f%.3d.png", "f%123d.png", "f%d%d.png", "f%", "f%0", "f%4",
                             "%d/%d.png", "f%*d.png", "f%1$d.png"};
    for (const char* text : refused) {
        FrameNamePattern p;
        // A marker set before the call: a parser that filled p before it had checked the whole
        // text would overwrite it.
        p.before = "kept";
        std::string why;
        EXPECT_FALSE(parse_frame_name_pattern(text, p, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(p.before, "kept") << text;  // untouched on refusal
    }
}

}  // namespace

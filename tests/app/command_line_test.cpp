// The command line: what each form asks for, and the model's name as the
// field must hold it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_input/command_line.h"
#include "tests/app/app_window.h"

namespace {

// Puts the program name in front, because the parser takes the array as main gets it, with the
// real arguments from index 1. `args` is a copy, so the caller's list is unchanged. No null
// pointer follows the last entry, so argc alone marks the end.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brushlume");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

// --help wins over a model name or an unknown option before it: the --bogus --help row expects
// help and an empty error, though --bogus alone is a usage error in the next test. The model and
// --brush may come in either order, and neither is required.
TEST(CommandLine, NamesAndOptions) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> args;
        Action action;
        const char* model;  // null: none
        const char* brush;
    } cases[] = {
        {{}, Action::run, nullptr, nullptr},
        {{"beachball.obj"}, Action::run, "beachball.obj", nullptr},
        {{"--brush", "brush1.tga", "beachball.obj"}, Action::run, "beachball.obj", "brush1.tga"},
        {{"models/ball.obj", "--brush", "/abs/b.png"}, Action::run, "models/ball.obj", "/abs/b.png"},
        {{"--brush", "b.tga"}, Action::run, nullptr, "b.tga"},
        {{"--help"}, Action::help, nullptr, nullptr},
        {{"ball.obj", "--help"}, Action::help, nullptr, nullptr},
        {{"--bogus", "--help"}, Action::help, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const char* a : c.args) args += std::string(a) + " ";
        SCOPED_TRACE(args);
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, "");
        // A help row's names are not compared: the ball.obj --help row has null as its model
        // although a name was given.
        if (c.action != Action::run) continue;
        EXPECT_EQ(line.has_model, c.model != nullptr);
        // A std::string must not be compared with a null pointer, so null becomes the empty text
        // expected beside a false has_model.
        EXPECT_EQ(line.model, c.model ? c.model : "");
        EXPECT_EQ(line.has_brush, c.brush != nullptr);
        EXPECT_EQ(line.brush, c.brush ? c.brush : "");
        EXPECT_TRUE(line.window_options.empty());
    }
}

// The bad-usage message printed the usage without naming what was wrong.
TEST(CommandLine, BadUsageNamesWhatWasWrong) {
    // Messages are compared whole. A lone dash counts as an option, not as a model name. The
    // windowing options take one dash, so --display is unknown while -display is known and lacks
    // its value.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-h"}, "unknown option -h"},
        {{"ball.obj", "-"}, "unknown option -"},
        {{"--brush"}, "--brush: a value is missing"},
        {{"a.obj", "b.obj"}, "one model only: \"b.obj\" follows \"a.obj\""},
        {{"--brush", "a.tga", "--brush", "b.tga"}, "--brush: given more than once"},
        {{"-display"}, "-display: a value is missing"},
        {{"-geometry", "1x1", "ball.obj", "-geometry", "2x2"}, "-geometry: given more than once"},
        {{"-sync", "-sync"}, "-sync: given more than once"},
        {{"--display", ":0"}, "unknown option --display"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::usage_error) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

// freeglut read -display, -geometry and its other options until the
// command line was added; they go to it again, in their order.
TEST(CommandLine, TheWindowingLibrarysOptionsArePassedOn) {
    // The program's own arguments stand between the windowing ones, so the parser must know which
    // options take a value: :3 stays with -display, while ball.obj after it is the model, and
    // -sync does not swallow -geometry.
    const CommandLine line = parse({"-display", ":3", "ball.obj", "-sync", "-geometry", "640x480+10-20", "-iconic",
                                    "--brush", "b.tga", "-direct", "-indirect", "-gldebug"});
    ASSERT_EQ(line.action, CommandLine::Action::run) << line.error;
    EXPECT_EQ(line.model, "ball.obj");
    EXPECT_EQ(line.brush, "b.tga");
    EXPECT_EQ(line.window_options, (std::vector<std::string>{"-display", ":3", "-sync", "-geometry", "640x480+10-20",
                                                             "-iconic", "-direct", "-indirect", "-gldebug"}));
}

TEST(CommandLine, UsageNamesEveryForm) {
    const std::string usage = command_line_usage();
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(usage.rfind("Usage: brushlume [MODEL.obj] [--brush IMAGE]\n", 0), 0u);
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.back(), '\n') << "printed as one report line, which adds the line feed";
}

// The loader joins the working folder and the field's text, so an absolute
// name has to reach the same file from there.
TEST(CommandLine, AnAbsoluteModelNameIsGivenFromTheWorkingFolder) {
    namespace fs = std::filesystem;
    fs::create_directories(fixture_dir + "/sub");
    write_file(fixture_dir + "/sub/ball.obj", "v 0 0 0\n");
    EXPECT_EQ(model_field_text("sub/ball.obj"), "sub/ball.obj") << "a relative name stays as given";
    EXPECT_EQ(model_field_text("../x.obj"), "../x.obj");
    // This result holds because fixture_dir is the process's working folder.
    EXPECT_EQ(model_field_text(fixture_dir + "/sub/ball.obj"), "sub/ball.obj");
    const std::string outside = fs::path(fixture_dir).parent_path().string() + "/elsewhere/x.obj";
    const std::string text = model_field_text(outside);
    // Nothing exists at `outside`, which weakly_canonical allows. It also folds the dots: from
    // /tmp/w, ../elsewhere/x.obj becomes /tmp/elsewhere/x.obj. Joining an absolute `text` would
    // discard the working folder and still match, hence the separate check below.
    EXPECT_EQ(fs::weakly_canonical(fs::current_path() / text), fs::weakly_canonical(outside)) << text;
    EXPECT_FALSE(fs::path(text).is_absolute()) << text;
}

}  // namespace

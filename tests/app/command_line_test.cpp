// The command line: what each form asks for, and the model's name as the
// field must hold it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_input/command_line.h"
#include "tests/app/app_window.h"

namespace {

CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brushlume");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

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
        {{"--bogus"}, Action::usage_error, nullptr, nullptr},
        {{"-h"}, Action::usage_error, nullptr, nullptr},
        {{"ball.obj", "-"}, Action::usage_error, nullptr, nullptr},
        {{"--brush"}, Action::usage_error, nullptr, nullptr},
        {{"a.obj", "b.obj"}, Action::usage_error, nullptr, nullptr},
        {{"--brush", "a.tga", "--brush", "b.tga"}, Action::usage_error, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const char* a : c.args) args += std::string(a) + " ";
        SCOPED_TRACE(args);
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action != Action::run) continue;
        EXPECT_EQ(line.has_model, c.model != nullptr);
        EXPECT_EQ(line.model, c.model ? c.model : "");
        EXPECT_EQ(line.has_brush, c.brush != nullptr);
        EXPECT_EQ(line.brush, c.brush ? c.brush : "");
    }
}

TEST(CommandLine, UsageNamesEveryForm) {
    const std::string usage = command_line_usage();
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
    EXPECT_EQ(model_field_text(fixture_dir + "/sub/ball.obj"), "sub/ball.obj");
    const std::string outside = fs::path(fixture_dir).parent_path().string() + "/elsewhere/x.obj";
    const std::string text = model_field_text(outside);
    EXPECT_EQ(fs::weakly_canonical(fs::current_path() / text), fs::weakly_canonical(outside)) << text;
    EXPECT_FALSE(fs::path(text).is_absolute()) << text;
}

}  // namespace

/*
 * Turns the argument list into a CommandLine record in one pass, and rewrites a model's name into
 * the form its text field needs. Each argument falls to the first branch that fits, so the order
 * of the tests is part of the grammar. The first error is kept and decides the action at the end.
 */
#include "app_input/command_line.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

// freeglut's options: those followed by a value, and the others.
const char* const WINDOW_OPTIONS_WITH_VALUE[] = {"-display", "-geometry"};
const char* const WINDOW_FLAGS[] = {"-sync", "-direct", "-indirect", "-iconic", "-gldebug"};

template <size_t N>
bool is_one_of(const std::string& arg, const char* const (&names)[N]) {
    for (const char* name : names)
        if (arg == name) return true;
    return false;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    std::set<std::string> given;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Tested ahead of the error check, so "-x --help" still yields help. A fresh record is
        // returned, without anything gathered so far.
        if (arg == "--help") {
            CommandLine help;
            help.action = CommandLine::Action::help;
            return help;
        }
        // After an error the loop goes on just to look for --help; the first message stays.
        if (!line.error.empty()) continue;
        const bool with_value = arg == "--brush" || is_one_of(arg, WINDOW_OPTIONS_WITH_VALUE);
        // insert reports false for a name already in the set. Unknown options never enter it,
        // because the left side is tested first.
        if ((with_value || is_one_of(arg, WINDOW_FLAGS)) && !given.insert(arg).second) {
            line.error = arg + ": given more than once";
        } else if (with_value && i + 1 >= argc) {
            // This check is what lets the two branches below step to argv[++i] without passing the
            // end.
            line.error = arg + ": a value is missing";
        } else if (arg == "--brush") {
            line.has_brush = true;
            line.brush = argv[++i];
        } else if (with_value) {
            line.window_options.push_back(arg);
            line.window_options.push_back(argv[++i]);
        } else if (is_one_of(arg, WINDOW_FLAGS)) {
            line.window_options.push_back(arg);
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" lands here too, while an empty argument goes on to the model branches.
            line.error = "unknown option " + arg;
        } else if (line.has_model) {
            line.error = "one model only: \"" + arg + "\" follows \"" + line.model + "\"";
        } else {
            line.has_model = true;
            line.model = arg;
        }
    }
    if (!line.error.empty()) line.action = CommandLine::Action::usage_error;
    return line;
}

const char* command_line_usage() {
    return "Usage: brushlume [MODEL.obj] [--brush IMAGE]\n"
           "Shows a textured OBJ model turning and paints it with brush strokes.\n"
           "  MODEL.obj      loaded at start, as \"Load OBJ Model\" loads it\n"
           "  --brush IMAGE  loaded before the model, as \"Load Brush Image\" loads it\n"
           "  --help         prints this and exits\n"
           "Relative names are taken from the working folder.  The windowing library's\n"
           "options -display NAME, -geometry WxH+X+Y, -sync, -direct, -indirect, -iconic\n"
           "and -gldebug are passed on to it.";
}

std::string model_field_text(const std::string& model) {
    namespace fs = std::filesystem;
    const fs::path path(model);
    if (!path.is_absolute()) return model;
    // The loader joins the working folder and the name, so an absolute name
    // has to be given as the way there from the working folder.
    std::error_code error;
    // The error_code overloads report failure without throwing; the name is then kept as given.
    const fs::path here = fs::current_path(error);
    if (error) return model;
    const fs::path relative = fs::relative(path, here, error);
    if (error || relative.empty()) return model;
    // From /home/u/work, the name /home/u/models/a.obj becomes ../models/a.obj.
    return relative.string();
}

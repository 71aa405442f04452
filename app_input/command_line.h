// The program's command line, `brushlume [MODEL.obj] [--brush IMAGE]` and
// the windowing library's own options, read into a plain record before any
// window opens.  No GL.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action {
        run,          // open the window; load what is named
        help,         // --help: print the usage, exit 0
        usage_error,  // an unknown option or a malformed line: say what, print the usage, exit 2
    };
    Action action = Action::run;
    std::string error;  // usage_error: what was wrong, one line without a line feed
    bool has_model = false;
    std::string model;  // MODEL.obj as given
    bool has_brush = false;
    std::string brush;  // --brush IMAGE as given
    // freeglut's own options (-display NAME, -geometry WxH+X+Y, -sync,
    // -direct, -indirect, -iconic, -gldebug), each with its value, in the
    // order given: glutInit reads them.
    std::vector<std::string> window_options;
};

// Reads argv[1 .. argc - 1].  --help anywhere asks for the usage; an
// argument starting with '-' that is no option, an option without its
// value, an option given twice or a second model is a usage error.
CommandLine parse_command_line(int argc, const char* const* argv);

// The usage, lines ended by line feeds except the last.
const char* command_line_usage();

// The text for "OBJ Filename: " that names `model` from the working folder,
// where the model loader looks names up: a relative name as it is, an
// absolute one made relative to the working folder (or kept when it cannot
// be).
std::string model_field_text(const std::string& model);

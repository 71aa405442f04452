// The program's command line, `brushlume [MODEL.obj] [--brush IMAGE]`, read
// into a plain record before any window opens.  No GL.
#pragma once

#include <string>

struct CommandLine {
    enum class Action {
        run,          // open the window; load what is named
        help,         // --help: print the usage, exit 0
        usage_error,  // an unknown option or a malformed line: print the usage, exit 2
    };
    Action action = Action::run;
    bool has_model = false;
    std::string model;  // MODEL.obj as given
    bool has_brush = false;
    std::string brush;  // --brush IMAGE as given
};

// Reads argv[1 .. argc - 1].  --help anywhere asks for the usage; an
// argument starting with '-' that is not an option, --brush without its
// name, a second model or a second --brush is a usage error.
CommandLine parse_command_line(int argc, const char* const* argv);

// The usage, lines ended by line feeds except the last.
const char* command_line_usage();

// The text for "OBJ Filename: " that names `model` from the working folder,
// where the model loader looks names up: a relative name as it is, an
// absolute one made relative to the working folder (or kept when it cannot
// be).
std::string model_field_text(const std::string& model);

#include "app_input/command_line.h"

#include <filesystem>
#include <system_error>

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    bool malformed = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (arg == "--brush") {
            if (i + 1 >= argc || line.has_brush) {
                malformed = true;
                continue;
            }
            line.has_brush = true;
            line.brush = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            malformed = true;
        } else if (line.has_model) {
            malformed = true;
        } else {
            line.has_model = true;
            line.model = arg;
        }
    }
    if (malformed) line.action = CommandLine::Action::usage_error;
    return line;
}

const char* command_line_usage() {
    return "Usage: brushlume [MODEL.obj] [--brush IMAGE]\n"
           "Shows a textured OBJ model turning and paints it with brush strokes.\n"
           "  MODEL.obj      loaded at start, as \"Load OBJ Model\" loads it\n"
           "  --brush IMAGE  loaded before the model, as \"Load Brush Image\" loads it\n"
           "  --help         prints this and exits\n"
           "Relative names are taken from the working folder.";
}

std::string model_field_text(const std::string& model) {
    namespace fs = std::filesystem;
    const fs::path path(model);
    if (!path.is_absolute()) return model;
    // The loader joins the working folder and the name, so an absolute name
    // has to be given as the way there from the working folder.
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) return model;
    const fs::path relative = fs::relative(path, here, error);
    if (error || relative.empty()) return model;
    return relative.string();
}

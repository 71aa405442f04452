#include "model/disk_files.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>
#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "model/image_check.h"

namespace {

bool is_regular_file(FILE* file) {
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

bool file_exists(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool regular = is_regular_file(file);
    std::fclose(file);
    return regular;
}

void print_line(const std::string& line) { std::fputs(line.c_str(), stdout); }

}  // namespace

unsigned load_image_texture(const std::string& path) {
    std::string bytes;
    int max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (!read_whole_file(path, bytes) || !image_file_acceptable(path, bytes.data(), bytes.size(), max_side))
        return 0;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const unsigned texture = ilutGLLoadImage(name.data());
    // A failed load leaves its errors queued; the next image load should
    // not find them.
    while (ilGetError() != IL_NO_ERROR) {
    }
    return texture;
}

bool read_whole_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = is_regular_file(file) && std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

ObjFiles disk_files() {
    ObjFiles files;
    files.read_file = read_whole_file;
    files.file_exists = file_exists;
    files.load_texture = load_image_texture;
    files.print = print_line;
    return files;
}

// The reader's outside world on a real machine: files on disk, textures
// created by DevIL in the current GL context, lines on standard output.
#pragma once

#include <string>

#include "model/obj_reader.h"

// Reads the whole regular file at path into bytes (replacing its content);
// false, with bytes empty, when path is missing, unreadable or not a
// regular file (a folder, a device, a FIFO: never waited for).
bool read_whole_file(const std::string& path, std::string& bytes);

// Creates a GL texture from the image file at path with DevIL's
// ilutGLLoadImage, once image_file_acceptable (model/image_check.h) has
// passed the file for the current context's largest texture; its GL name,
// or 0 when the file cannot be read, is refused or does not decode.  Needs
// the image library initialised for OpenGL and a current GL context.
unsigned load_image_texture(const std::string& path);

// ObjFiles over the disk, load_image_texture and standard output.
ObjFiles disk_files();

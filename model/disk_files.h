// The reader's outside world on a real machine: files on disk, textures
// created by DevIL in the current GL context, lines on standard output.
#pragma once

#include <string>

#include "model/obj_reader.h"

// Reads the whole regular file at path into bytes (replacing its content);
// false, with bytes empty, when path is missing, unreadable or not a
// regular file (a folder, a device).
bool read_whole_file(const std::string& path, std::string& bytes);

// ObjFiles over the disk, DevIL's ilutGLLoadImage (needs the image library
// initialised for OpenGL and a current GL context) and standard output.
ObjFiles disk_files();

// The reader's outside world on a real machine: files on disk, opened
// without blocking and only when they are regular files.  No GL.
#pragma once

#include <string>

#include "model/obj_reader.h"

// Reads the whole regular file at path into bytes (replacing its content);
// false, with bytes empty, when path is missing, unreadable or not a
// regular file (a folder, a device, a FIFO: never waited for).
bool read_whole_file(const std::string& path, std::string& bytes);

// ObjFiles over the disk.
ObjFiles disk_files();

// The reader's outside world on a real machine: files on disk, opened
// without blocking and only when they are regular files, and read only when
// their size is within the limit of their kind.  No GL.
#pragma once

#include <cstddef>
#include <string>

#include "model/obj_reader.h"

// The largest files read, in bytes; a larger one is refused before any of
// it is read.
// A model: its length is reported as a 32-bit number ("File length: %i"),
// and so is every count of its record.
constexpr size_t max_model_file_bytes = 2147483647;
// A material library: a million materials take some 30 MB.
constexpr size_t max_library_file_bytes = size_t{256} << 20;
// An image: the largest picture accepted (model/image_check.h), written
// plainly, takes at most some 805 MB in any accepted format (a PPM in text,
// 4 bytes a sample).
constexpr size_t max_image_file_bytes = size_t{1} << 30;

// Reads the whole regular file at path into bytes (replacing its content)
// when it holds at most max_bytes.  On anything but FileRead::read, bytes is
// left empty: unreadable when path is missing, unreadable or not a regular
// file (a folder, a device, a FIFO: never waited for), or is cut short while
// read; too_large when it holds more than max_bytes or no memory is left
// for it.
FileRead read_whole_file(const std::string& path, size_t max_bytes, std::string& bytes);

// ObjFiles over the disk; material libraries are held to
// max_library_file_bytes.
ObjFiles disk_files();

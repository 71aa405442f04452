// Style files: a TOML file of "key = value" lines, one per field of the
// style record, any subset of them (style/style_fields.h names the keys;
// numbers as numbers, on and off as true and false, choices and colours as
// strings: brush = "round-bristle", background = "#f2ead8").  Read with
// toml++; written by hand, every key, so that reading back gives the same
// record bit for bit.
#pragma once

#include <string>
#include <string_view>

#include "style/style_settings.h"

// Reads the style file at `path` over `style`: each key the file holds sets
// its field; the others keep their values.  When the file cannot be read,
// does not parse, or holds an unknown key or a bad value (of the wrong kind,
// or outside the field's range), `style` is left as it was and `error` is
// one line naming the file, the line and the key (the first fault by line),
// and the result is false.
bool read_style_file(const std::string& path, StyleSettings& style, std::string& error);

// The same on a file's text; `name` is the file named in the error line.
bool read_style_text(std::string_view text, const std::string& name, StyleSettings& style, std::string& error);

// The text of a style file holding every field of `style`, in the record's
// order, after a comment line.
std::string style_file_text(const StyleSettings& style);

// Writes style_file_text to `path` through a temporary file beside it, so
// that a failed write leaves what was there.  False, with `error` one line
// naming the file, when it cannot be written.
bool write_style_file(const std::string& path, const StyleSettings& style, std::string& error);

// Names of the frame files from a pattern such as "frames/f%04d.png": the
// text around one frame-number conversion, which is filled in here and never
// handed to printf, so no other conversion in a user's path can be read as
// one.  No disk.
#pragma once

#include <string>

struct FrameNamePattern {
    std::string before;  // text before the conversion, "%%" already made "%"
    std::string after;   // text after it, likewise
    int width = 0;       // minimum number of digits ("%04d": 4); 0 for "%d"
    bool zero_pad = true;  // "%04d" pads with zeros, "%4d" with spaces
};

// Accepts exactly one conversion "%d", "%Nd" or "%0Nd" (N of 1 or 2 digits)
// and any number of "%%"; false with the reason in `why` (one short phrase)
// for none, several, or any other use of '%'.
bool parse_frame_name_pattern(const std::string& text, FrameNamePattern& pattern, std::string& why);

// The name of frame `index` (>= 0), as printf would write it with the pattern.
std::string frame_file_name(const FrameNamePattern& pattern, int index);

/*
 * Splits a file name pattern around its single frame number conversion, then builds names by
 * joining the two pieces around the padded number. Parsing fills a local copy, so the caller's
 * pattern is unchanged on failure.
 */
#include "render_tool/frame_names.h"

bool parse_frame_name_pattern(const std::string& text, FrameNamePattern& pattern, std::string& why) {
    FrameNamePattern p;
    bool found = false;
    // Literal text goes here; it moves to p.after once the conversion is found.
    std::string* out = &p.before;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            *out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool zero = false;
        if (j < text.size() && text[j] == '0') {
            zero = true;
            ++j;
        }
        int width = 0, digits = 0;
        // Reading stops at a third digit, which is enough for the check below to refuse the width
        // and keeps it from overflowing.
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits < 3) {
            width = 10 * width + (text[j] - '0');
            ++digits;
            ++j;
        }
        if (digits > 2 || j >= text.size() || text[j] != 'd') {
            why = "only %d, %Nd or %0Nd may follow a '%' (or write %% for '%')";
            return false;
        }
        if (found) {
            why = "more than one frame number (%d) in the name";
            return false;
        }
        found = true;
        p.width = width;
        p.zero_pad = zero || width == 0;
        out = &p.after;
        // Leaves i on the 'd', which the loop's own increment then passes.
        i = j;
    }
    if (!found) {
        why = "no frame number (%d) in the name";
        return false;
    }
    pattern = p;
    return true;
}

std::string frame_file_name(const FrameNamePattern& pattern, int index) {
    std::string digits = std::to_string(index);
    // Width is a minimum: with width 4, index 7 becomes 0007 and 12345 stays whole.
    if (static_cast<int>(digits.size()) < pattern.width)
        digits.insert(0, static_cast<size_t>(pattern.width) - digits.size(), pattern.zero_pad ? '0' : ' ');
    return pattern.before + digits + pattern.after;
}

#include "style/style_file.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cfloat>
#include <cstdio>
#include <optional>
#include <sstream>

#include "model/disk_files.h"
#include "style/style_fields.h"

namespace {

// The shortest decimal of a double that reads back as it: 4, 0.1, 1e+300,
// inf, nan.
std::string number_text(double value) {
    if (std::isnan(value)) return "nan";
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// A float of the file as the file could have written it: 2.0, not 2.
std::string file_float_text(double value) {
    std::string text = number_text(value);
    if (text.find_first_of(".ein") == std::string::npos) text += ".0";
    return text;
}

// Text for the error line, control characters escaped so that the line
// stays one line.  With `quote`, in double quotes with quotes and
// backslashes escaped, cut after 40 bytes.
std::string shown_text(std::string_view text, bool quote) {
    constexpr size_t longest = 40;
    std::string shown = quote ? "\"" : "";
    for (size_t i = 0; i < text.size() && (!quote || i < longest); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quote && (c == '"' || c == '\\')) {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (quote && text.size() > longest) shown += "...";
    return quote ? shown + "\"" : shown;
}

std::string quoted(std::string_view text) { return shown_text(text, true); }

// What is wrong with a value, after "KEY = VALUE is " or "KEY is a table, ".
using Fault = std::string;

// Sets `field` of `style` from `node`; empty, or what the value is not.
Fault take_value(const StyleField& field, const toml::node& node, StyleSettings& style) {
    const Fault outside = "outside " + number_text(field.low) + " to " + number_text(field.high);
    switch (field.kind) {
    case StyleValueKind::whole: {
        const auto* integer = node.as_integer();
        if (!integer) return "not a whole number";
        const int64_t v = integer->get();
        if (v < field.low || v > field.high) return outside;
        style.*field.whole = static_cast<int>(v);
        return Fault();
    }
    case StyleValueKind::number: {
        double v = 0.0;
        if (const auto* integer = node.as_integer())
            v = static_cast<double>(integer->get());
        else if (const auto* floating = node.as_floating_point())
            v = floating->get();
        else
            return "not a number";
        if (std::isnan(v)) return "not a number";
        // The field holds a float: its range is checked on the float the
        // value becomes, as the panel and the options check theirs.
        if (std::fabs(v) > FLT_MAX) return outside;
        const float f = static_cast<float>(v);
        if (f < static_cast<float>(field.low) || f > static_cast<float>(field.high)) return outside;
        style.*field.number = f;
        return Fault();
    }
    case StyleValueKind::flag: {
        const auto* boolean = node.as_boolean();
        if (!boolean) return "not true or false";
        style.*field.flag = boolean->get();
        return Fault();
    }
    case StyleValueKind::choice: {
        const auto* text = node.as_string();
        const int k = text ? find_choice(field, text->get()) : -1;
        if (k < 0) return "not one of " + choice_keys(field);
        field.set_choice(style, k);
        return Fault();
    }
    case StyleValueKind::colour: {
        const auto* text = node.as_string();
        if (!text || !parse_colour(text->get(), style.*field.colour)) return "not a colour \"#rrggbb\"";
        return Fault();
    }
    }
    return Fault();
}

// The error line's text after the line number: the key, the value as the
// file wrote it, and what is wrong with it.
std::string value_fault_text(const StyleField& field, const toml::node& node, const Fault& fault) {
    if (node.is_table()) return std::string(field.key) + " is a table, " + fault;
    if (node.is_array()) return std::string(field.key) + " is an array, " + fault;
    std::string value;
    if (const auto* text = node.as_string()) {
        value = quoted(text->get());
    } else if (const auto* integer = node.as_integer()) {
        value = std::to_string(integer->get());
    } else if (const auto* floating = node.as_floating_point()) {
        value = file_float_text(floating->get());
    } else {  // a boolean, a date or a time, as TOML writes them
        std::ostringstream written;
        node.visit([&written](const auto& v) { written << v; });
        value = written.str();
    }
    return std::string(field.key) + " = " + value + " is " + fault;
}

}  // namespace

bool read_style_text(std::string_view text, const std::string& name, StyleSettings& style, std::string& error) {
    toml::table table;
    try {
        table = toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        error = "Style file " + name + ", line " + std::to_string(e.source().begin.line) + ", column " +
                std::to_string(e.source().begin.column) + ": " + shown_text(e.description(), false);
        return false;
    }
    // The table iterates by key; the fault reported is the first in the file.
    StyleSettings read = style;
    std::optional<std::pair<uint32_t, std::string>> first_fault;
    for (auto&& [key, node] : table) {
        const uint32_t line = key.source().begin.line;
        const StyleField* field = find_style_field(key.str());
        std::string fault;
        if (!field) {
            fault = "unknown key " + quoted(key.str());
        } else {
            const Fault wrong = take_value(*field, node, read);
            if (!wrong.empty()) fault = value_fault_text(*field, node, wrong);
        }
        if (!fault.empty() && (!first_fault || line < first_fault->first)) first_fault.emplace(line, fault);
    }
    if (first_fault) {
        error = "Style file " + name + ", line " + std::to_string(first_fault->first) + ": " + first_fault->second;
        return false;
    }
    style = read;
    return true;
}

// A style file holds a line for each of a few dozen keys; one a thousand
// times longer is not a style file, and is not read.
constexpr size_t max_style_file_bytes = size_t{1} << 20;

bool read_style_file(const std::string& path, StyleSettings& style, std::string& error) {
    std::string bytes;
    if (read_whole_file(path, max_style_file_bytes, bytes) != FileRead::read) {
        error = "Style file " + path + " cannot be read";
        return false;
    }
    return read_style_text(bytes, path, style, error);
}

std::string style_file_text(const StyleSettings& style) {
    std::string text = "# Brushlume style: any of these keys; a key left out keeps its value.\n";
    for (const StyleField& field : style_fields)
        text += std::string(field.key) + " = " + field_value_text(style, field) + "\n";
    return text;
}

bool write_style_file(const std::string& path, const StyleSettings& style, std::string& error) {
    const std::string text = style_file_text(style);
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file) written = std::fclose(file) == 0 && written;
    if (written) written = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        error = "Style file " + path + " cannot be written";
    }
    return written;
}

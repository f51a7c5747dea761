// The line helpers of the TABLES printers: every line is a 133-character text handed to the
// overprint buffer, built from run-time formats whose decimals digits are patched.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"

namespace korva::tables {

inline constexpr int32_t kLineWidth = kOverprintWidth;

inline void emit(const std::string& line) { BUFLIN(TextView(line)); }

inline std::string blank_line(char control = ' ') {
    std::string l(std::size_t(kLineWidth), ' ');
    l[0] = control;
    return l;
}

// The format with characters from..from+size-1 (1-based) replaced by text.
inline std::string patched(std::string format, std::size_t from, std::string_view text) {
    if (format.size() >= from - 1 + text.size()) format.replace(from - 1, text.size(), text);
    return format;
}

// The first size characters of a catalogue format, with the decimals digit at position at.
inline std::string patched_message(int32_t number, std::size_t size, std::size_t at, int digit) {
    std::string f = message_format(number).substr(0, size);
    return patched(f, at, std::string(1, char('0' + digit)));
}

// A catalogue text cut after its last non-blank character, at most size characters.
inline std::string label_text(int32_t number, std::size_t size = 100) {
    std::string t = message_text(number).substr(0, size);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

inline void put_left(std::string& line, int32_t from, std::string_view text) {
    const std::size_t room = std::min(text.size(), line.size() - std::size_t(from - 1));
    line.replace(std::size_t(from - 1), room, text.substr(0, room));
}

// Text placed right-aligned to end at column end; a value too wide shows as '*'.
inline void put_right(std::string& line, int32_t end, int32_t width, std::string text) {
    if (int32_t(text.size()) > width) text = std::string(std::size_t(width), '*');
    line.replace(std::size_t(end - int32_t(text.size())), text.size(), text);
}

// Columns from..to (1-based) of line made blank.
inline void blank_columns(std::string& line, int32_t from, int32_t to) {
    for (int32_t c = from; c <= to && c <= int32_t(line.size()); ++c) line[std::size_t(c - 1)] = ' ';
}

}  // namespace korva::tables

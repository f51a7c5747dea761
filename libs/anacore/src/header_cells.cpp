// Header lines of equal-width cells, each a name and a number (nmformmm, nmformls, nmform,
// nmform_x). A cell's text is cut at the cell's end, so a width too small for the name and the
// number never writes past the line or its terminator.
#include <algorithm>
#include <cstring>
#include <string>

#include "anacore/strings.h"

namespace {

// The widths of nmformmm and nmform are 16-bit values passed in 32 bits.
int32_t width16(int32_t w) { return static_cast<int16_t>(w & 0xFFFF); }

// Offsets of the name are computed with truncating division and never fall below 0.
int32_t offset_of(int32_t v) { return v / 2 > 0 ? v / 2 : 0; }

// A line of count blank cells of width w with its terminator; returns false (the line left
// empty) when there are no cells.
bool blank_line(int32_t count, int32_t w, char* buf) {
    if (count <= 0 || w <= 0) {
        buf[0] = '\0';
        return false;
    }
    const size_t total = static_cast<size_t>(count) * w;
    std::memset(buf, ' ', total);
    buf[total] = '\0';
    return true;
}

// Writes text into cell i at offset, cut at the cell's end.
void put_cell(char* buf, int32_t w, int32_t i, int32_t offset, const std::string& text) {
    if (offset >= w) return;
    const size_t room = static_cast<size_t>(w - offset);
    std::memcpy(buf + static_cast<size_t>(i) * w + offset, text.data(),
                text.size() < room ? text.size() : room);
}

// Cells holding the name at offset and the number number(i) right after it.
template <class Number>
void name_number_cells(int32_t count, int32_t w, const char* name, int32_t offset, char* buf,
                       Number number) {
    if (!blank_line(count, w, buf)) return;
    for (int32_t i = 0; i < count; ++i) {
        put_cell(buf, w, i, offset, name + std::to_string(number(i)));
    }
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL nmformmm(int32_t count, int32_t first, int32_t w, const char* name,
                                       char* buf) {
    w = width16(w);
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    const int32_t offset = std::max(0, (w - len) / 2 - 3);
    name_number_cells(count, w, name, offset, buf, [first](int32_t i) { return first + i; });
}

ANACORE_API void ANACORE_CALL nmformls(int32_t count, const int32_t* values, int32_t w,
                                       const char* name, char* buf) {
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    const int32_t offset = std::max(0, (w - len) / 2 - 3);
    name_number_cells(count, w, name, offset, buf, [values](int32_t i) { return values[i]; });
}

ANACORE_API void ANACORE_CALL nmform(int32_t count, int32_t w, const char* name, char* buf) {
    w = width16(w);
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    name_number_cells(count, w, name, offset_of(w - len - 3), buf, [](int32_t i) { return i + 1; });
}

ANACORE_API void ANACORE_CALL nmform_x(int32_t count, int32_t w, const char* name, int32_t nw,
                                       int32_t gap, int32_t kind, const int32_t* values,
                                       char* buf) {
    if (!blank_line(count, w, buf)) return;
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    const int32_t offset = offset_of(w - nw - len - gap);
    const std::string spaces(gap > 0 ? static_cast<size_t>(gap) : 0, ' ');
    for (int32_t i = 0; i < count; ++i) {
        std::string text = name;
        switch (kind & 0xFF) {
            case 'd':
                text += spaces + std::to_string(values[i]);
                break;
            case 'c':
                text += spaces + static_cast<char>(values[i]);
                break;
            default:
                break;
        }
        put_cell(buf, w, i, offset, text);
    }
}

}  // extern "C"

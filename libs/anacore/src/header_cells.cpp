// Header lines of equal-width cells, each a name and a number (nmformmm, nmformls, nmform,
// nmform_x). A name and number that would run past the cell's end from their offset start
// nearer its beginning; only text longer than the whole cell is cut, so a width too small never
// writes past the line or its terminator.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// The decimal text of a number, made without an allocation.
class DecimalText {
public:
    std::string_view of(int32_t v) {
        const std::to_chars_result r = std::to_chars(digits_, digits_ + sizeof digits_, v);
        return std::string_view(digits_, static_cast<size_t>(r.ptr - digits_));
    }

private:
    char digits_[12];  // a sign and the 10 digits of 32 bits
};

// How far a text of the given length starts before offset so that it ends inside a cell of
// width w: the leading blanks give way before a digit is cut.
size_t left_shift(int32_t offset, int32_t w, size_t length) {
    const size_t end = static_cast<size_t>(offset) + length, width = static_cast<size_t>(w);
    return end > width ? std::min(end - width, static_cast<size_t>(offset)) : 0;
}

// Cells holding the name at offset and a number's text after it, cut at the cell's end: text(i)
// gives cell i's number, asked for in the order of the cells.
template <class Text>
void name_number_cells(int32_t count, int32_t w, const char* name, int32_t offset, char* buf,
                       Text text) {
    if (!blank_line(count, w, buf) || offset >= w) return;
    const size_t room = static_cast<size_t>(w - offset);
    const size_t name_part = std::min(std::strlen(name), room);
    const size_t width = static_cast<size_t>(w);
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view number = text(i);
        const size_t start = static_cast<size_t>(offset) - left_shift(offset, w, name_part + number.size());
        char* const cell = buf + static_cast<size_t>(i) * width + start;
        std::memcpy(cell, name, name_part);
        std::memcpy(cell + name_part, number.data(), std::min(number.size(), width - start - name_part));
    }
}

// One cell's image, blanks with the name at offset and a number written after it, whose number
// is counted up in its digits: a line of a million cells takes one step and one copy a cell,
// not a conversion. The image runs past the cell so that what the cell cuts is still counted.
class CountedCell {
public:
    CountedCell(int32_t w, int32_t offset, const char* name, int32_t first) : offset_(offset) {
        const size_t at = static_cast<size_t>(offset) + std::strlen(name);
        image_.assign(std::max(static_cast<size_t>(w), at + kDigits + 1), ' ');
        std::memcpy(image_.data() + offset, name, at - static_cast<size_t>(offset));
        digits_ = image_.data() + at;
        length_ = static_cast<size_t>(std::to_chars(digits_, digits_ + kDigits, first).ptr - digits_);
    }
    // The cell's w characters, the text moved left over the blanks when it would run past them.
    const char* image(int32_t w) const {
        return image_.data() + left_shift(offset_, w, static_cast<size_t>(digits_ - image_.data() - offset_) + length_);
    }
    void step() {
        size_t i = length_;
        while (i > 0 && digits_[i - 1] == '9') digits_[--i] = '0';
        if (i > 0) {
            ++digits_[i - 1];
            return;
        }
        digits_[0] = '1';
        digits_[length_++] = '0';
    }

private:
    static constexpr size_t kDigits = 10;  // of a number of 32 bits that is not negative
    int32_t offset_;
    std::vector<char> image_;
    char* digits_ = nullptr;
    size_t length_ = 0;
};

// Cells numbered first, first + 1, ...
void consecutive_cells(int32_t count, int32_t w, const char* name, int32_t offset, char* buf,
                       int32_t first) {
    const bool countable = first >= 0 && int64_t{first} + count - 1 <= INT32_MAX && offset < w;
    if (!countable || count <= 0 || w <= 0) {
        DecimalText decimal;
        name_number_cells(count, w, name, offset, buf, [&](int32_t i) { return decimal.of(first + i); });
        return;
    }
    CountedCell cell(w, offset, name, first);
    const size_t width = static_cast<size_t>(w);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) cell.step();
        std::memcpy(buf + static_cast<size_t>(i) * width, cell.image(w), width);
    }
    buf[static_cast<size_t>(count) * width] = '\0';
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL nmformmm(int32_t count, int32_t first, int32_t w, const char* name,
                                       char* buf) {
    w = width16(w);
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    const int32_t offset = std::max(0, (w - len) / 2 - 3);
    consecutive_cells(count, w, name, offset, buf, first);
}

ANACORE_API void ANACORE_CALL nmformls(int32_t count, const int32_t* values, int32_t w,
                                       const char* name, char* buf) {
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    const int32_t offset = std::max(0, (w - len) / 2 - 3);
    DecimalText decimal;
    name_number_cells(count, w, name, offset, buf, [&](int32_t i) { return decimal.of(values[i]); });
}

ANACORE_API void ANACORE_CALL nmform(int32_t count, int32_t w, const char* name, char* buf) {
    w = width16(w);
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    consecutive_cells(count, w, name, offset_of(w - len - 3), buf, 1);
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

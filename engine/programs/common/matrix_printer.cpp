// MATPRT: the slice layout (field width, columns per slice), the page fitting of a slice, the
// title, the column heading and the rows, each row written with the slice's edit format.
#include "engine/programs/common/matrix_printer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"

namespace korva {

namespace {

// Characters of a printed line, carriage control included.
constexpr int32_t kLineWidth = 133;
// Room for the values beside a row-label field (less the field), and without one.
constexpr int32_t kRoomWithLabels = 131;
// With the leading 1X, a full row without labels takes 1 + 132 = 133 columns, exactly the line.
constexpr int32_t kRoomWithoutLabels = 132;
// Most lines a slice asks to keep together before it lets the page break inside it.
constexpr int32_t kKeepTogether = 20;

// Positions count from 1, and one past the end of the options reads as '0', so a short option
// string means defaults.
char option(const MatrixPrintRequest& r, size_t position) {
    return position <= r.options.size() ? r.options[position - 1] : '0';
}

struct Layout {
    bool integers = false;  // the values are written as whole numbers
    int32_t row_width = 0;  // 0 or kMatprtNameWidth
    int32_t column_width = 0;
    int32_t field = 0;     // width of one value
    int32_t per_slice = 0;
    std::string format;  // edit format of a row line
};

Layout lay_out(const MatrixPrintRequest& r) {
    Layout l;
    // Reals with no decimals also take the integer form, and value_of then truncates them.
    l.integers = r.type == 'I' || r.decimals == 0;
    // A label field is dropped only when no names are given and its option is '1'; names override
    // the option.
    l.row_width = r.row_step == 0 && option(r, 9) == '1' ? 0 : kMatprtNameWidth;
    l.column_width = r.column_step == 0 && option(r, 10) == '1' ? 0 : kMatprtNameWidth;
    l.field = l.integers ? std::max(l.column_width, r.places) + 1
                         : std::max(l.column_width + 1, r.places + r.decimals + 1);
    const int32_t room = l.row_width > 0 ? kRoomWithLabels - l.row_width : kRoomWithoutLabels;
    // At least one column per slice, even if the field is wider than the room; otherwise the
    // column loop in MATPRT would not advance. A field of 8 without row labels gives 132 / 8 = 16
    // before the upper limit.
    l.per_slice = std::clamp(room / l.field, 1, kMatprtMaxColumns);
    l.format = l.row_width > 0 ? "(1X,A," : "(1X,";
    // The repeat count is the maximum, not the slice's own, so one format serves the short last
    // slice and the short rows of a triangle.
    l.format += std::to_string(kMatprtMaxColumns);
    l.format += l.integers ? "I" + std::to_string(l.field)
                           : "F" + std::to_string(l.field) + "." + std::to_string(r.decimals);
    l.format += ")";
    return l;
}

std::string_view name_at(TextView names, int32_t step, int32_t index) {
    // The step counts whole names: with step 2, index 3 skips four names.
    const int32_t first = (index - 1) * step * kMatprtNameWidth + 1;
    return names.sub(first, kMatprtNameWidth).str();
}

std::string number_text(int32_t value) {
    std::string text = std::to_string(value);
    return std::string(size_t(std::max(0, kMatprtNameWidth - int32_t(text.size()))), ' ') + text;
}

// An index outside the codes gives 0, which is then printed as the label.
int16_t code_at(std::span<const int16_t> codes, int32_t index) {
    return index >= 1 && size_t(index) <= codes.size() ? codes[size_t(index - 1)] : int16_t(0);
}

std::string row_label(const MatrixPrintRequest& r, int32_t i) {
    if (r.row_step > 0) {
        std::string name(name_at(r.row_names, r.row_step, i));
        // The A in the row format has no width, so the label's length sets the field; a shorter
        // one would shift the values left.
        name.resize(size_t(kMatprtNameWidth), ' ');
        return name;
    }
    if (option(r, 9) == '2') return number_text(i);
    const int16_t code = code_at(r.row_codes, i);
    if (option(r, 23) == '1') {
        FixedText<kMatprtNameWidth> text;
        VARID(code, text.ref(), kMatprtNameWidth, 2, 1);
        return std::string(text.str());
    }
    return number_text(code);
}

// Label of column j, right-aligned; empty for an empty heading field.
std::string column_label(const MatrixPrintRequest& r, int32_t j) {
    if (r.column_step > 0) {
        // Trailing blanks are cut so that the last visible character lines up with the end of the
        // field.
        const TextView name(name_at(r.column_names, r.column_step, j));
        return std::string(name.sub(1, name.trimmed_size()).str());
    }
    if (option(r, 10) == '2') return number_text(j);
    if (option(r, 10) == '0') return number_text(code_at(r.column_codes, j));
    return {};
}

size_t element(const MatrixPrintRequest& r, int32_t i, int32_t j) {
    // Unpacked storage runs down the columns: with leading 10, row 2 of column 3 is at 2 * 10 + 2
    // - 1 = 21.
    return size_t(r.packed ? TRIIDX(i, j) : (j - 1) * r.leading + i) - 1;
}

FormatValue value_of(const MatrixPrintRequest& r, const Layout& l, int32_t i, int32_t j) {
    const size_t at = element(r, i, j);
    if (!r.reals.empty()) {
        // An element past the end of the data prints as zero.
        const float x = at < r.reals.size() ? r.reals[at] : 0.0f;
        if (!l.integers) return FormatValue(x);
        // Truncated toward zero; a value past the 64-bit range still overflows the field.
        const double whole = std::trunc(double(x));
        return FormatValue(int64_t(std::clamp(whole, -9.0e18, 9.0e18)));
    }
    return FormatValue(at < r.integers.size() ? r.integers[at] : 0);
}

void print_trimmed(const std::string& line) {
    std::string text = line.substr(0, std::min(line.size(), size_t(kLineWidth)));
    const size_t end = text.find_last_not_of(' ');
    // A blank line keeps one character, its carriage control.
    text.resize(end == std::string::npos ? 1 : end + 1);
    PRTLIN(text);
}

void print_heading(const MatrixPrintRequest& r, const Layout& l, int32_t first, int32_t count) {
    std::string line(size_t(kLineWidth), ' ');
    for (int32_t c = 1; c <= count; ++c) {
        const std::string label = column_label(r, first + c - 1);
        // With row labels the end counts the 1X and the label field, as the row format does, so
        // headings end where the values end.
        const int32_t end = l.row_width > 0 ? l.field * c + l.row_width + 1 : l.field * c;
        const int32_t start = std::max(1, end - int32_t(label.size()) + 1);
        for (int32_t p = start; p <= end && p <= kLineWidth; ++p)
            line[size_t(p - 1)] = label[size_t(p - start)];
    }
    print_trimmed(line);
    SPACE(1);
}

void print_row(const MatrixPrintRequest& r, const Layout& l, int32_t i, int32_t first,
               int32_t last) {
    std::vector<FormatValue> values;
    // The value list holds only a view of this text, so it must live until format_write is done.
    const std::string label = l.row_width > 0 ? row_label(r, i) : std::string();
    if (l.row_width > 0) values.emplace_back(std::string_view(label));
    for (int32_t j = first; j <= last; ++j) values.push_back(value_of(r, l, i, j));
    std::vector<std::string> records;
    format_write(l.format, values, records);
    print_trimmed(records.empty() ? std::string(" ") : records.front());
}

void print_title(const MatrixPrintRequest& r) {
    const char level = option(r, 19);
    const bool block = level >= '1' && level <= '9';
    if (block) HBEGIN(level - '0');
    // The leading 0 is the carriage control for double spacing.
    print_trimmed("0" + std::string(r.title));
    if (block) HEND();
}

}  // namespace

// The outer loop takes the columns slice by slice, the inner one the rows page by page. Each pass
// checks the page, prints what is due above the table, repeats the heading and then writes the
// rows that fit.
void MATPRT(const MatrixPrintRequest& r) {
    if (r.rows <= 0 || r.columns <= 0) return;
    const Layout l = lay_out(r);
    const bool tight = option(r, 13) == '2';
    // The mode is also the number of lines it adds to the page request: 3 with a title, 1 for a
    // blank line, 0 for nothing. A title of one character counts as none.
    int32_t title_mode = r.title.size() > 1 ? 3 : tight ? 0 : 1;

    for (int32_t first = 1; first <= r.columns;) {
        const int32_t count = std::min(l.per_slice, r.columns - first + 1);
        // In a packed triangle the rows above the slice's first column have no elements in it and
        // are skipped.
        int32_t row = r.packed ? first : 1;
        while (row <= r.rows) {
            const int32_t remaining = r.rows - row + 1;
            if (PAGFIT(title_mode + remaining + 2)) {
                // If the whole slice does not fit, a smaller block is tried before ejecting. With
                // a title and 60 rows, 65 lines are asked for first, then 20; if those fit, the
                // slice starts here and breaks later.
                int32_t n = std::min(title_mode + remaining + 2, kKeepTogether);
                if (r.packed) n = std::min(n, title_mode + count + 2);
                if (PAGFIT(n)) PAGEJ();
            }
            if (title_mode == 3) print_title(r);
            if (title_mode > 0) {
                SKPLIN(1);
                // The title is thus printed once, before the first slice.
                title_mode = tight ? 0 : 1;
            }
            // The lines left are read after the title, which has used some. With 50 rows to go and
            // 30 lines left, 28 are printed and the rest wait for the next pass; at least one row
            // is taken so that the loop ends.
            const int32_t here =
                remaining + 2 <= LINLFT() ? remaining : std::max(1, LINLFT() - 2);
            if (l.column_width > 0) print_heading(r, l, first, count);
            for (int32_t i = row; i < row + here; ++i) {
                // A packed row stops at its diagonal element.
                const int32_t last = r.packed ? std::min(first + count - 1, i)
                                              : std::min(first + count - 1, r.columns);
                print_row(r, l, i, first, last);
            }
            row += here;
        }
        first += count;
    }
}

}  // namespace korva

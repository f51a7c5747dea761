// CONCHECK's report: the header of a failing case (identification or case number, and the
// VARS values), the test line and the test's CVAR values, each value in a field that its
// variable's type, width and decimals give; and the summary line of one test. Lines hold 80
// columns with the carriage control in column 1, and never run past them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/concheck/concheck_state.h"

namespace korva::concheck {

namespace {

constexpr int32_t kAlphabeticType = 1;
constexpr int32_t kFloatingType = 3;
constexpr float kMissing1 = 1.5e9f;
constexpr float kMissing2 = 1.6e9f;
constexpr int kLabelWidth = 6;
constexpr int kIdentifierKind = 3;  // V12 or R12, left-justified
// Room kept after a label for its value before a line is wrapped: VARS lines, CVAR lines.
constexpr int32_t kShownRoom = 15;
constexpr int32_t kCvarRoom = 16;
constexpr int32_t kShownIndent = 20;
constexpr int32_t kCvarIndent = 3;
constexpr int32_t kValueColumn = 7;

// One report line being filled from column 1 (the carriage control).
class ReportLine {
public:
    explicit ReportLine(char control) { text_[0] = control; }

    // Places text from column at; a value that would run past the line fills the rest of it
    // with '*', any other text is cut at the line's end.
    void place(int32_t at, std::string_view text, bool value = false) {
        if (value && at + int32_t(text.size()) - 1 > kLineWidth) {
            for (int32_t c = at; c <= kLineWidth; ++c) text_[size_t(c - 1)] = '*';
            return;
        }
        for (size_t i = 0; i < text.size() && at + int32_t(i) <= kLineWidth; ++i)
            text_[size_t(at - 1) + i] = text[i];
    }
    // Prints columns 1..last (at least the carriage control), then clears the line for a
    // continuation with a blank carriage control.
    void print(int32_t last) {
        bool full = false;
        SKIPCC(text_, std::clamp(last, 1, kLineWidth), full);
        text_.assign(size_t(kLineWidth), kBlank);
    }
    std::string_view text() const { return text_; }

private:
    std::string text_ = std::string(size_t(kLineWidth), kBlank);
};

int32_t number_at(const ConcheckState& s, int32_t k) { return s.needed[size_t(k - 1)]; }

std::string identifier(int32_t number) {
    FixedText<kLabelWidth> text;
    const int n = VARID(number, text, kLabelWidth, kIdentifierKind, 1);
    return std::string(text.str().substr(0, size_t(std::clamp(n, 0, kLabelWidth))));
}

std::string label(const ConcheckState& s, Workspace& W, int32_t k) {
    if (!s.names) return identifier(number_at(s, k));
    FixedText<24> name;
    VARNAM(s.dataset, W, k, name);
    const TextView first = name.view().sub(1, kLabelWidth);
    return std::string(first.str().substr(0, size_t(std::max(first.trimmed_size(), 1))));
}

// The value of needed variable k in its report field.
std::string value_field(const ConcheckState& s, Workspace& W, TextView values, int32_t k) {
    const int32_t type = VARTYP(s.dataset, W, k);
    const int32_t w = VARWID(s.dataset, W, k);
    const int32_t d = std::max(VARDEC(s.dataset, W, k), 0);
    const char* value = values.data() + 4 * (k - 1);
    if (type == kAlphabeticType) return std::string(value, size_t(std::clamp(w, 1, 4)));
    const int32_t width = (type == kFloatingType ? d + 8 : w) + (d > 0 ? 1 : 0);
    // A field copied from the data is shown exactly; a recode value is the 4-byte real.
    const std::optional<double> copied = copied_value(s.dataset, k, W);
    const double x = copied ? *copied : double(load_f32(value));
    char text[64] = "";
    const int n = std::isfinite(x) ? std::snprintf(text, sizeof text, "%*.*f", int(width), int(d),
                                                   x)
                                   : -1;
    if (n >= 0 && n <= width) return text;
    const bool missing = float(x) == kMissing1 || float(x) == kMissing2;
    return std::string(size_t(width), missing ? kBlank : '*');
}

// The values of variables at positions (from 1) of the needed list as label=value, separated
// by FILL, from column start; a line is printed and continued at indent when the next label
// would leave less than room columns for its value. The first line keeps line's carriage
// control.
template <class Positions>
void print_values(const ConcheckState& s, Workspace& W, TextView values,
                  const Positions& positions, ReportLine& line, int32_t start, int32_t indent,
                  int32_t room) {
    const std::string_view fill = s.fill.str().substr(0, size_t(s.fill_length));
    int32_t col = start;
    for (const int32_t k : positions) {
        const std::string name = label(s, W, k);
        if (int32_t(name.size()) + col + s.fill_length + room > kWrapWidth && col > indent) {
            line.print(col - 1);
            col = indent;
        }
        line.place(col, name + "=");
        col += int32_t(name.size()) + 1;
        const std::string field = value_field(s, W, values, k);
        line.place(col, field, true);
        col += int32_t(field.size());
        line.place(col, fill);
        col += s.fill_length;
    }
    line.print(col - 1 - s.fill_length);
}

void print_case_header(const ConcheckState& s, Workspace& W, TextView values, int32_t number) {
    ReportLine line('0');
    if (s.id_count > 0) {
        line.place(1, "0ID = ");
        const std::string_view fill = s.fill.str().substr(0, size_t(s.fill_length));
        int32_t col = kValueColumn;
        for (int32_t i = 0; i < s.id_count; ++i) {
            const std::string field = value_field(s, W, values, s.ids[size_t(i)]);
            if (col + int32_t(field.size()) > kWrapWidth && col > kValueColumn) {
                line.print(col - 1 - s.fill_length);
                col = kValueColumn;
            }
            line.place(col, field, true);
            col += int32_t(field.size());
            if (i + 1 < s.id_count) {
                line.place(col, fill);
                col += s.fill_length;
            }
        }
        line.print(col - 1);
    } else {
        line.place(1, "0Case ");
        const std::string digits = std::to_string(number);
        line.place(kValueColumn, digits.size() > 6 ? std::string(6, '*') : digits);
        line.print(kLineWidth);
    }
    if (s.shown_count == 0) return;
    ReportLine shown(kBlank);
    print_values(s, W, values,
                 std::span<const int16_t>(s.shown.data(), size_t(s.shown_count)), shown, 2,
                 kShownIndent, kShownRoom);
}

}  // namespace

void CCKRPT(const ConcheckState& s, Workspace& W, TextView values, int32_t t, ReportState& r) {
    const TestTables& tables = s.tables;
    if (LINLFT() < 8) PAGEJ();
    if (r.case_number != r.last_reported) {
        r.last_reported = r.case_number;
        ++r.failing_cases;
        print_case_header(s, W, values, r.case_number);
    }
    ReportLine line('0');
    line.place(1, "0test ");
    line.place(kValueColumn, std::to_string(W.i16(tables.number, t)));
    const std::string id = identifier(number_at(s, W.i16(tables.variable, t)));
    line.place(kValueColumn + 6 + 8 - int32_t(id.size()), id);
    line.place(kValueColumn + 14, ": ");
    line.place(kValueColumn + 16, W.text(tables.names + (t - 1) * kNameWidth / 4, kNameWidth).str());
    int32_t last = TextView(line.text()).trimmed_size();
    if (last == kValueColumn + 14) --last;  // the ':' of an empty name
    line.print(last);

    const int32_t count = W.i16(tables.cvar_count, t);
    if (count == 0) return;
    std::vector<int32_t> positions(static_cast<size_t>(count));
    const int32_t first = W.i16(tables.first_cvar, t);
    for (int32_t c = 0; c < count; ++c) positions[size_t(c)] = W.i16(tables.cvars, first + c);
    ReportLine cvar('0');
    print_values(s, W, values, positions, cvar, kCvarIndent, kCvarIndent, kCvarRoom);
}

void print_test_line(const ConcheckState& s, Workspace& W, int32_t t, bool& full) {
    const TestTables& tables = s.tables;
    char text[96];
    const std::string name(W.text(tables.names + (t - 1) * kNameWidth / 4, kNameWidth).str());
    std::snprintf(text, sizeof text, " %5d  %s%7d", int(W.i16(tables.number, t)), name.c_str(),
                  int(W.i32(tables.failures + t - 1)));
    std::string line(text);
    line.erase(line.find_last_not_of(' ') + 1);
    SKIPCC(line, int32_t(line.size()), full);
}

}  // namespace korva::concheck

// LIST's format form: the layout program placed on the lines of a case, the heading (variable
// numbers, none, or the heading statement), and the cases, each group of lines ending with the
// case number at the right margin. The case lines are written straight to the listing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

using program::Printing;

using Line = FixedText<kHeadingWidth>;

constexpr int32_t kFirstColumn = 5;
// An item may start up to this column, and must end within the line.
constexpr int32_t kLastStart = 120;
// The case number's columns on a case's last line.
constexpr int32_t kNumberColumn = 125;
constexpr int32_t kNumberWidth = 4;
constexpr int32_t kLargestNumber = 9999;
// Heading texts stand from column 2 and are cut at this column.
constexpr int32_t kHeadingEnd = 128;
constexpr int32_t kPageCases = 55;
constexpr int32_t kVariableKind = 2;  // "V12" / "R12", right-justified
constexpr int32_t kLabelWidth = 4;

// One item of the layout placed on its line.
struct Placed {
    int32_t line = 0;  // from 0
    int32_t column = 0;
    int32_t width = 0;
    int32_t entry = 0;  // variable list position; 0 for a text
    int32_t text = 0;   // text number (from 0) for a text
};

// Places every item of the layout program; false after reporting one that does not fit.
bool place_items(const ListState& s, Workspace& W, std::vector<Placed>& items) {
    const LayoutProgram& l = s.layout;
    int32_t column = kFirstColumn;
    int32_t line = 0;
    int32_t entry = 0;
    int32_t text = 0;
    for (int32_t k = 0; k <= l.operation_count; ++k) {
        if (column > kLastStart) {
            program::fail(Printing::Paged, msg::kLstItemBeyond, {kLastStart});
            return false;
        }
        const int16_t op = l.operations[size_t(k)];
        if (op == kOpEnd) break;
        if (op == kOpNewLine) {
            ++line;
            column = kFirstColumn;
            continue;
        }
        Placed p;
        p.line = line;
        p.column = column;
        if (op == kOpVariable) {
            p.entry = ++entry;
            p.width = WRKWID(s.dataset, W, p.entry);
        } else {
            p.text = text++;
            p.width = l.text_length[size_t(p.text)];
        }
        // A wide item would run past the line it is built in.
        if (column + p.width - 1 > kHeadingWidth) {
            program::fail(Printing::Paged, msg::kLstItemPastLine, {kHeadingWidth});
            return false;
        }
        items.push_back(p);
        column += p.width + s.spacing;
    }
    return true;
}

void advance() { TOKCOM.code = GETTOK(); }

// Parses the heading statement into heading lines; false after reporting an error.
bool parse_heading(LayoutProgram& l) {
    place_statement(l.heading_statement);
    advance();
    if (TOKCOM.code != kTokQuoted) {
        program::fail(Printing::Paged, msg::kLstHeadingNotQuoted);
        return false;
    }
    l.heading_count = 0;
    while (true) {
        if (l.heading_count == kHeadingLines) {
            program::fail(Printing::Paged, msg::kLstTooManyHeadingLines);
            return false;
        }
        Line& line = l.heading[size_t(l.heading_count++)];
        line.ref().fill(kBlank);
        int32_t at = 2;
        while (TOKCOM.code == kTokQuoted) {
            const TextView text(TOKCOM.text.data(),
                                int(strnlen(TOKCOM.text.data(), TOKCOM.text.size())));
            if (at <= kHeadingEnd)
                line.ref().sub(at, std::min(text.size(), kHeadingEnd - at + 1)).assign(text);
            at += text.size();
            advance();
        }
        if (TOKCOM.code == kTokEnd) return true;
        EXPECT(kTokSlash);
        if (TOKCOM.code != kTokQuoted) {
            program::fail(Printing::Paged, msg::kLstHeadingNotQuoted);
            return false;
        }
    }
}

void write_lines(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        write_listing_record(line.view().sub(1, std::max(line.view().trimmed_size(), 1)));
    }
}

// The lines of the layout, blank, the first with carriage control "0".
std::vector<Line> blank_lines(const ListState& s) {
    std::vector<Line> lines(size_t(s.layout.line_breaks + 1));
    lines[0].set(1, '0');
    return lines;
}

void print_heading(const ListState& s, const std::vector<Placed>& items) {
    if (s.heading == kHeadNone) {
        SPACE(2);
        return;
    }
    if (s.heading == kHeadSupplied) {
        for (int32_t k = 0; k < s.layout.heading_count; ++k)
            print_full(s.layout.heading[size_t(k)]);
        return;
    }
    std::vector<Line> lines = blank_lines(s);
    for (const Placed& p : items) {
        if (p.entry == 0) continue;
        VARID(s.variables[size_t(p.entry - 1)], lines[size_t(p.line)], kLabelWidth, kVariableKind,
              p.column);
    }
    write_lines(lines);
}

void write_case(const ListState& s, Workspace& W, const std::vector<Placed>& items) {
    std::vector<Line> lines = blank_lines(s);
    for (const Placed& p : items) {
        const TextView value =
            p.entry > 0
                ? s.record.view().sub(WRKLOC(s.dataset, W, p.entry), p.width)
                : s.layout.text_area.view().sub(s.layout.text_start[size_t(p.text)], p.width);
        lines[size_t(p.line)].ref().sub(p.column, p.width).assign(value);
    }
    char number[16];
    if (s.cases_read > kLargestNumber) {
        std::snprintf(number, sizeof number, "****");
    } else {
        std::snprintf(number, sizeof number, "%4d", int(s.cases_read));
    }
    lines.back().ref().sub(kNumberColumn, kNumberWidth).assign(TextView(number, kNumberWidth));
    write_lines(lines);
}

int32_t cases_per_page(const ListState& s) {
    const int32_t lines = s.layout.line_breaks + 1;
    int32_t n = kPageCases / lines;
    if (lines <= 2) ++n;
    if (s.heading == kHeadNumbers) --n;
    return std::max(n, 1);
}

}  // namespace

int32_t LSTFMT(ListState& s, Workspace& W) {
    std::vector<Placed> items;
    if (!place_items(s, W, items)) return 1;
    if (s.heading == kHeadSupplied && !parse_heading(s.layout)) return 1;
    const int32_t per_page = cases_per_page(s);
    bool first_page = true;
    bool headed = false;
    int32_t on_page = per_page;
    int32_t status = 0;
    // With SKIP=0 every case is listed and the case limit does not apply.
    while (s.skip == 0 || !limit_reached(s)) {
        status = next_case(s, W);
        if (status != 0) break;
        if (on_page >= per_page) {
            open_page(s, msg::kLstFormatFirstPage, first_page);
            print_heading(s, items);
            HEND();
            headed = true;
            on_page = 0;
        }
        write_case(s, W, items);
        ++s.cases_listed;
        ++on_page;
        if (s.end_flag) break;
    }
    if (!headed) {
        open_page(s, msg::kLstFormatFirstPage, first_page);
        print_heading(s, items);
        HEND();
    }
    SPACE(1);
    if (status == 2) return 1;
    if (s.cases_listed == 0) {
        write_message(kResultsUnit, msg::kLstFormatNoCase);
        return 0;
    }
    program::show(Printing::Paged, msg::kLstFormatSummary);
    program::show(Printing::Paged, msg::kLstFormatEnd);
    program::show(Printing::Paged, msg::kLstFormatCasesRead, {s.cases_read});
    program::show(Printing::Paged, msg::kLstFormatCasesListed, {s.cases_listed});
    return 0;
}

}  // namespace korva::list

// LIST's column form: one line per case, the variables in columns under their identifiers,
// the identification columns (and sequence number) first on every line. Variables that do not
// fit on one line are listed in bands, the data being read again for every band.
#include <algorithm>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

using program::Printing;

constexpr int32_t kHeaderWidth = 136;
constexpr int32_t kDataLineWidth = 128;
// Lines of a page that are not data lines: the heading block's.
constexpr int32_t kPageHeadingLines = 4;
// Width of the sequence number, and the header over it.
constexpr int32_t kSequenceWidth = 8;
// Eight characters, so SEQ ends over the last digit of a number right-justified in kSequenceWidth.
constexpr std::string_view kSequenceHeader = "     SEQ";
constexpr int32_t kVariableKind = 2;  // "V12" / "R12", right-justified
constexpr int32_t kAlphabetic = 1;
// An alphabetic column this wide or wider carries its label on the left.
constexpr int32_t kLeftLabelWidth = 5;

using Header = FixedText<kHeaderWidth>;
using DataLine = FixedText<kDataLineWidth>;

// One column as laid out on a line. Heading and data lines both step by width plus spacing, so
// each value lands under its label.
struct Column {
    int16_t number = 0;
    int32_t entry = 0;  // position in the variable list
    // Width of the value alone; width below is the larger of this and label_length.
    int32_t value_width = 0;
    int32_t label_length = 0;
    int32_t width = 0;
    bool label_left = false;
};

// j counts from 1 in the variable list. The label is a letter plus the digits of the number
// without its sign: 7 takes 2 characters, -12 takes 3 and 1000 takes 5. A value 1 wide with number
// -12 therefore gets a column 3 wide.
Column column_of(const ListState& s, Workspace& W, int32_t j) {
    Column c;
    c.entry = j;
    c.number = s.variables[size_t(j - 1)];
    c.value_width = WRKWID(s.dataset, W, j);
    const int32_t magnitude = c.number < 0 ? -c.number : c.number;
    c.label_length = magnitude <= 9 ? 2 : magnitude <= 99 ? 3 : magnitude <= 999 ? 4 : 5;
    c.width = std::max(c.value_width, c.label_length);
    c.label_left = VARTYP(s.dataset, W, j) == kAlphabetic && c.value_width >= kLeftLabelWidth;
    return c;
}

// A right-hand label ends on the column's last position: with p 10, width 8 and a label of 3 it
// starts at 15 and ends at 17.
void put_label(TextRef header, int32_t p, const Column& c) {
    const int32_t at = c.label_left ? p : p + c.width - c.label_length;
    VARID(c.number, header, c.label_length, kVariableKind, at);
}

void put_value(const ListState& s, Workspace& W, TextRef text, int32_t p, const Column& c,
               bool identification) {
    // A value narrower than its label is moved right, so both end at the same position.
    TextRef to = text.sub(p + c.width - c.value_width, c.value_width);
    if (identification)
        identification_value(s, W, c.entry, to);
    else
        to.assign(s.record.view().sub(WRKLOC(s.dataset, W, c.entry), c.value_width));
}

// One band: the columns first..last and the widths of its header.
struct Band {
    int32_t first = 0;
    int32_t last = 0;
    Header header;
    int32_t width = 0;
};

// The identification columns: their header and the width they take on each line.
struct Identification {
    Header header;
    bool shown = false;
    std::vector<Column> columns;
};

// Also sets s.id_width, which lay_out_band and print_page_heading rely on, so it must run before
// them.
Identification identification_columns(ListState& s, Workspace& W) {
    Identification id;
    id.shown = s.sequence || s.id_count > 0;
    if (s.sequence) {
        id.header.ref().sub(1, kSequenceWidth).assign(kSequenceHeader);
        s.id_width = kSequenceWidth + 1;
    }
    if (s.id_count == 0) return id;
    // Header positions are one less than line positions, since column 1 of a line is kept for the
    // carriage control. Here spacing + 10 matches the spacing + 11 where print_case puts its first
    // column after the sequence number.
    int32_t p = s.sequence ? s.spacing + kSequenceWidth + 2 : 1;
    for (int32_t k = 0; k < s.id_count; ++k) {
        const Column c = column_of(s, W, s.id_positions[size_t(k)]);
        put_label(id.header, p, c);
        id.columns.push_back(c);
        p += c.width + s.spacing;
    }
    // With a sequence number the gap after the last identification column is left out here,
    // because lay_out_band starts the band with that gap. Without one the gap is counted here and
    // the band starts at 1.
    s.id_width = s.sequence ? p - s.spacing - 1 : p - 1;
    return id;
}

// Lays out the band that starts at first; false after reporting a column that cannot fit.
bool lay_out_band(const ListState& s, Workspace& W, Band& band, std::vector<Column>& columns) {
    columns.clear();
    int32_t p = s.sequence ? s.spacing + 1 : 1;
    const int32_t room = s.line_width - s.id_width;
    // Stays before first until a column is accepted.
    band.last = band.first - 1;
    for (int32_t j = band.first; j <= s.variable_count; ++j) {
        const Column c = column_of(s, W, j);
        // One more spacing is kept free after the column: with spacing 2, a column of width 8 at
        // position 1 needs a room of 11.
        const bool beyond = s.spacing + p + c.width > room;
        // A column too wide for a whole line is refused wherever it stands; one that merely lacks
        // room is refused only as the band's first. Any other starts the next band, so a
        // successful band holds at least one column and the loop in LSTCOL advances.
        if (s.spacing + c.width >= s.line_width || (j == band.first && beyond)) {
            program::fail(Printing::Paged, msg::kLstColumnTooWide, {c.number});
            return false;
        }
        if (beyond) break;
        put_label(band.header, p, c);
        columns.push_back(c);
        p += c.width + s.spacing;
        band.last = j;
    }
    band.width = p - 1;
    return true;
}

void print_page_heading(const ListState& s, const Identification& id, const Band& band,
                        bool& first_page) {
    open_page(s, msg::kLstColumnsFirstPage, first_page);
    // Room for the carriage control column and both headers at full width.
    FixedText<1 + 2 * kHeaderWidth> line;
    int32_t at = 2;
    if (id.shown) {
        line.ref().sub(at, s.id_width).assign(id.header.view().sub(1, s.id_width));
        at += s.id_width;
    }
    line.ref().sub(at, band.width).assign(band.header.view().sub(1, band.width));
    PRTLIN(line);
    SPACE(1);
    // Closes the heading block that open_page began.
    HEND();
}

void print_case(const ListState& s, Workspace& W, const Identification& id,
                const std::vector<Column>& columns) {
    DataLine line;
    line.set(1, s.carriage);
    int32_t p = 2;
    if (s.sequence) {
        int32_t status = 0;
        // The number is the case's place in the data, not a count of listed lines: with SKIP=5 the
        // lines show 1, 6, 11 and so on.
        I2FLD(s.cases_read, line, 2, kSequenceWidth, status);
        p = s.spacing + kSequenceWidth + 3;
    }
    for (const std::vector<Column>* part : {&id.columns, &columns}) {
        for (const Column& c : *part) {
            put_value(s, W, line, p, c, part == &id.columns);
            p += c.width + s.spacing;
        }
    }
    print_full(line);
}

}  // namespace

// Makes one pass over the data per band. Returns 1 when a column cannot fit or reading fails, by
// which time earlier bands may already be printed, and 0 otherwise, also when there are no cases.
int32_t LSTCOL(ListState& s, Workspace& W) {
    const int32_t lines_per_page = s.page_lines - kPageHeadingLines;
    const Identification id = identification_columns(s, W);
    Band band;
    // With given variables the first id_count entries of the list are the identification columns
    // and are not repeated in the bands.
    band.first = s.selection == kGivenVariables ? s.id_count + 1 : 1;
    std::vector<Column> columns;
    bool first_page = true;
    bool last_pass_listed = false;
    while (band.first <= s.variable_count) {
        // The band object is reused, and put_label writes only the label positions, so old labels
        // would otherwise remain.
        band.header.ref().fill(kBlank);
        if (!lay_out_band(s, W, band, columns)) return 1;
        // Zero makes next_case open the dataset again, and zero cases listed makes it take the
        // first case alone before reading in SKIP groups.
        s.cases_read = 0;
        s.cases_listed = 0;
        int32_t status = 0;
        // Starts as a full page so that the first case opens one. The heading waits for a case
        // that was really read, so data ending on a full page leaves no empty page behind.
        int32_t on_page = lines_per_page;
        bool headed = false;
        while (true) {
            status = next_case(s, W);
            if (status == 0 && on_page == lines_per_page) {
                print_page_heading(s, id, band, first_page);
                headed = true;
                on_page = 0;
            }
            if (status != 0) break;
            print_case(s, W, id, columns);
            ++s.cases_listed;
            ++on_page;
            if (s.end_flag || limit_reached(s)) break;
        }
        // No case was read: the heading is still printed, so that the message below stands under
        // it.
        if (!headed) print_page_heading(s, id, band, first_page);
        bool more = true;
        if (status != 0 || s.end_flag) {
            SPACE(1);
            if (status == 2) return 1;
            if (s.cases_read == 0) {
                write_message(kResultsUnit, msg::kLstColumnsNoCase);
                // The other bands would find no cases either.
                more = false;
            } else {
                program::show(Printing::Paged, msg::kLstColumnsEnd);
            }
        }
        // Left set, it would end the next band's pass after its first case.
        s.end_flag = false;
        if (limit_reached(s)) program::show(Printing::Paged, msg::kLstCaseLimit);
        // Closed after every pass, also one stopped by the case limit, since the next band reads
        // from the first case again.
        CLSDS(s.dataset, 0, W);
        last_pass_listed = s.cases_read > 0 && s.cases_listed > 0;
        if (!more) break;
        band.first = band.last + 1;
    }
    // The counters restart with each band, so the summary gives the counts of the last pass, not a
    // sum over the bands.
    if (last_pass_listed) {
        program::show(Printing::Paged, msg::kLstColumnsSummary);
        program::show(Printing::Paged, msg::kLstColumnsCasesRead, {s.cases_read});
        program::show(Printing::Paged, msg::kLstColumnsCasesListed, {s.cases_listed});
    }
    return 0;
}

}  // namespace korva::list

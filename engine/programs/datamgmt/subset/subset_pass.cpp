// SUBSET's pass: every case that passes the filter written as its output fields, and with
// SORT the check of the cases' ascending key order, with equal keys reported as runs of
// duplicates and kept or dropped.
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_search.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva::subset {

namespace {

using program::Printing;

// Lines of the key display: the first in its message, the rest under it.
constexpr int32_t kDisplayLine = 100;
constexpr int32_t kDisplayIndent = 12;
constexpr int32_t kTypeAlphabetic = 1;  // VARTYP: 0 character, 1 alphabetic, 2-3 binary

// Reads the next case into the working record: 0 a case, 1 end of data, 2 stopped. Character
// and alphabetic fields are copied values: they take the data file's characters exactly
// (binary fields and recode variables keep their working digits).
int32_t read_case(SubsetState& s, Workspace& W) {
    int32_t status = 0;
    RDCASE(s.dataset, s.record.ref().sub(1, s.record_length), status, W);
    if (status != 0) return status;
    for (int32_t k = 1; k <= s.read_count; ++k) {
        if (VARTYP(s.dataset, W, k) > kTypeAlphabetic) continue;
        copied_text(s.dataset, k, W, s.record.ref().sub(WRKLOC(s.dataset, W, k), WRKWID(s.dataset, W, k)));
    }
    return status;
}

void write_case(SubsetState& s) {
    DDWRITE(s.data_file, s.record.ref().sub(1, s.output_length), s.output_length);
    ++s.data_records;
}

// -1, 0 or 1 as the current case's key compares with the previous key, field by field.
int compare_key(const SubsetState& s, Workspace& W) {
    int at = 1;
    for (int32_t k = 0; k < s.key_count; ++k) {
        const int32_t p = s.key_positions[size_t(k)];
        const int32_t width = WRKWID(s.dataset, W, p);
        const int c = CMPTXT(s.record, WRKLOC(s.dataset, W, p), s.previous_key, at, width);
        if (c != 0) return c;
        at += width;
    }
    return 0;
}

// The current case's key becomes the previous key, joined and as the display.
void keep_key(SubsetState& s, Workspace& W) {
    int at = 1;
    int shown = 1;
    s.key_display.ref().fill(kBlank);
    for (int32_t k = 0; k < s.key_count; ++k) {
        const int32_t p = s.key_positions[size_t(k)];
        const int32_t width = WRKWID(s.dataset, W, p);
        const TextView field = TextView(s.record).sub(WRKLOC(s.dataset, W, p), width);
        s.previous_key.ref().sub(at, width).assign(field);
        s.key_display.ref().sub(shown, width).assign(field);
        at += width;
        shown += width + 1;
    }
}

// The lines of the key display beyond its first hundred characters.
void show_display_rest(const SubsetState& s) {
    const int32_t length = s.key_length + s.key_count - 1;
    for (int32_t from = kDisplayLine + 1; from <= length; from += kDisplayLine) {
        const int32_t n = from > 2 * kDisplayLine ? length - from + 1 : kDisplayLine;
        std::string line(size_t(kDisplayIndent), kBlank);
        line += TextView(s.key_display).sub(from, n).str();
        write_unit_record(kResultsUnit, line);
    }
}

// Message 1476 for the pending run of duplicates whose first case is `first`.
void report_duplicates(SubsetState& s, int32_t first) {
    if (s.run_duplicates == 0) return;
    program::show(Printing::Direct, msg::kSubDuplicates,
                  {s.run_duplicates, first, TextView(s.key_display).sub(1, kDisplayLine).str()});
    show_display_rest(s);
    s.run_duplicates = 0;
}

bool limit_reached(const SubsetState& s, int32_t count) {
    return s.case_limit >= 0 && count >= s.case_limit;
}

void copy_all(SubsetState& s, Workspace& W) {
    while (!limit_reached(s, s.data_records)) {
        const int32_t status = read_case(s, W);
        if (status == 1) return;
        if (status == 2) end_step();
        write_case(s);
    }
}

void copy_checked(SubsetState& s, Workspace& W) {
    int32_t status = read_case(s, W);
    if (status == 2) end_step();
    if (status != 0) return;
    s.cases_read = 1;
    keep_key(s, W);
    write_case(s);
    while (!limit_reached(s, s.cases_read)) {
        status = read_case(s, W);
        if (status == 1) break;
        if (status == 2) end_step();
        ++s.cases_read;
        const int c = compare_key(s, W);
        if (c == 0) {
            ++s.run_duplicates;
            ++s.all_duplicates;
            if (s.duplicates == Duplicates::Keep) write_case(s);
            continue;
        }
        if (c < 0) {
            EBEGIN(1);
            program::show(Printing::Direct, msg::kSubOutOfOrder, {s.cases_read});
            EEND();
            program::show(Printing::Direct, msg::kSubPreviousKey,
                          {TextView(s.key_display).sub(1, kDisplayLine).str()});
            show_display_rest(s);
        }
        report_duplicates(s, s.cases_read - s.run_duplicates - 1);
        keep_key(s, W);
        write_case(s);
    }
    report_duplicates(s, s.cases_read - s.run_duplicates);
}

}  // namespace

void copy_cases(SubsetState& s, Workspace& W) {
    if (!s.sorted)
        copy_all(s, W);
    else
        copy_checked(s, W);
}

int32_t key_length(const SubsetState& s, Workspace& W) {
    int32_t length = 0;
    for (int32_t k = 0; k < s.key_count; ++k)
        length += WRKWID(s.dataset, W, s.key_positions[size_t(k)]);
    return length;
}

}  // namespace korva::subset

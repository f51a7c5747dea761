// BLDDAT: the conversion of the raw data case by case into the packed output records, with the
// check and repair of every character-number field (FLDCHK) and the report of bad cases. The
// raw case, the output record and the statuses are the step's fixed buffers: nothing is
// allocated per case.
#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/data/raw_case_field.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/build/build_error_report.h"
#include "engine/programs/datamgmt/build/build_state.h"

namespace korva::build {

namespace {

using program::Printing;

// CNVNUM's results, and its reasons when it refuses a field.
constexpr int32_t kValid = 0, kAmpersands = 1, kMinuses = 2, kBlankField = 3, kBadChar = 4,
                  kTooWide = 5, kInnerBlank = 6;
// A number whose raw field the end of its line cuts: some of its digits may be there, but
// not the number (the blanks a short line is padded with are no columns of the data).
constexpr int32_t kCutField = 7;
constexpr int32_t kDataLines = 3;  // lines the heading leaves on the page
constexpr int32_t kNarrowRuler = 80, kWideRuler = 100;

struct Conversion {
    CaseText raw;
    CaseText out;
    std::array<int16_t, kMaxVariables> statuses{};
    ErrorLine report;
    int32_t read = 0;
    int32_t written = 0;
    int32_t bad = 0;
    int32_t raw_length = 0;  // records per case times LREC
    int32_t ruler = kNarrowRuler;
    CaseLines lines;         // where the lines of the raw case ended
};

// Reads the records of one case; false at the end of the data (633 when it ends inside one).
bool read_case(const BuildState& s, DdfcbRecord& in, Conversion& c) {
    c.lines.record_length = s.record_length;
    c.lines.lengths.resize(size_t(s.descriptor.records_per_case));
    for (int32_t r = 0; r < s.descriptor.records_per_case; ++r) {
        int32_t length = 0, end = 0;
        DDREAD(in, c.raw.ref().sub(r * s.record_length + 1, s.record_length), length, end);
        c.lines.lengths[size_t(r)] = in.text_length;
        if (end == 0) continue;
        if (r > 0) {
            EBEGIN(1);
            print_message(msg::kBldIncompleteCase);
            EEND();
        }
        return false;
    }
    // A case of full lines keeps no lengths, as the case reader's own: no field of it asks.
    const auto full = [&](int32_t length) { return length >= s.record_length; };
    if (std::all_of(c.lines.lengths.begin(), c.lines.lengths.end(), full)) c.lines.lengths.clear();
    return true;
}

// Repairs the bad fields of the case; sets bad and replaced.
void repair(const BuildState& s, Conversion& c, bool& bad, bool& replaced) {
    for (int32_t k = 1; k <= s.variables; ++k) {
        const VariableEntry& e = s.table[size_t(k - 1)];
        const int32_t status = c.statuses[size_t(k - 1)];
        if (status == kValid) continue;
        TextRef field = c.out.ref().sub(e.out_location, e.out_width);
        int32_t code = kReportBad;
        if (status == kBlankField) {
            if (e.replaced != 0) {
                field.assign(s.replacement.view().sub(e.out_location, e.out_width));
                if (!s.list_replaced) continue;
                replaced = true;
                code = kReportReplaced;
            } else {
                field.fill(kBlank);
                bad = true;
                code = kReportBlank;
            }
        } else {
            field.fill('9');
            bad = true;
            if (status == kTooWide) code = kReportWide;
            if (status == kInnerBlank) code = kReportInnerBlank;
            if (status == kCutField) code = kReportCut;
        }
        BLDERR(c.report, c.read, e.number, code);
    }
    BLDFLS(c.report);
}

void list_raw_case(const Conversion& c) {
    PRTRUL(c.raw.view().sub(1, c.raw_length), c.ruler, c.raw_length);
    SPACE(1);
}

// Converts the cases; false when the bad cases exceed MAXE.
bool convert(BuildState& s, DdfcbRecord& in, Conversion& c) {
    const std::span<const VariableEntry> entries(s.table.data(), size_t(s.variables));
    while (read_case(s, in, c)) {
        if (c.read == s.max_cases) {
            print_message(msg::kBldCaseLimitReached, {c.read});
            return true;
        }
        ++c.read;
        for (const VariableEntry& e : entries)
            MOVFLD(c.raw, e.in_location, e.in_width, c.out, e.out_location, e.out_width, kBlank,
                   1);
        bool bad = false;
        bool replaced = false;
        int32_t worst = FLDCHK(c.out, entries, c.statuses);
        // A field wholly past its line's end is blank, and FLDCHK says so.
        for (size_t k = 0; k < entries.size(); ++k) {
            const VariableEntry& e = entries[k];
            if (e.type == 0 && c.lines.ends_inside(e.in_location, e.in_width)) {
                c.statuses[k] = kCutField;
                worst = kCutField;
            }
        }
        if (worst > kValid) repair(s, c, bad, replaced);
        if (bad) {
            ++c.bad;
            list_raw_case(c);
            if (c.bad > s.max_errors) {
                program::fail(Printing::Paged, msg::kBldTooManyBadCases);
                s.error = true;
                return false;
            }
        } else if (replaced) {
            list_raw_case(c);
        }
        DDWRITE(s.data_out, c.out, s.output_length);
        ++c.written;
        BLDFLS(c.report);
    }
    print_message(msg::kBldEndOfData, {c.read});
    return true;
}

// Opens the raw data; false after 638 when its records are not LREC long. An empty file has no
// record to measure and is no length error.
bool open_raw_data(BuildState& s, DdfcbRecord& in, Conversion& c) {
    int32_t maximum = kCaseMax, reclen = 0;
    DDOPEN(program::dataset_ddname("DATA", s.in_suffix), in, maximum, reclen, 1, 1);
    // Every record must be LREC long: a length left open is measured on the longest line.
    reclen = fix_longest_line_length(in, 1);
    if (reclen == s.record_length) return true;
    int32_t measured = reclen;
    if (DDLRECL(in.slot) == -1) {
        int32_t length = 0, end = 0;
        DDREAD(in, c.raw, length, end);
        if (end != 0) return true;
        measured = 0;  // an empty first line
    }
    program::fail(Printing::Paged, msg::kBldRecordLength, {s.record_length, measured});
    s.error = true;
    return false;
}

}  // namespace

int32_t field_status(TextRef record, int32_t location, int32_t width, int32_t decimals) {
    const int result = CNVNUM(record, location, width, static_cast<int16_t>(decimals));
    return result == kBadChar ? CNVRC : result;
}

int32_t FLDCHK(TextRef record, std::span<const VariableEntry> entries,
               std::span<int16_t> statuses) {
    int32_t largest = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const VariableEntry& e = entries[k];
        int32_t status = 0;
        if (e.type == 0) status = field_status(record, e.out_location, e.out_width, e.decimals);
        statuses[k] = static_cast<int16_t>(status);
        if (status > largest) largest = status;
    }
    return largest;
}

void BLDDAT(BuildState& s) {
    program::open_section(msg::kBldDataSection);
    HBEGIN(2);
    print_message(msg::kBldDataHeading);
    HEND();
    SETLIN(kDataLines);
    // The cases are large: kept off the stack.
    auto c = std::make_unique<Conversion>();
    c->ruler = s.record_length == kNarrowRuler ? kNarrowRuler : kWideRuler;
    c->raw_length = s.descriptor.records_per_case * s.record_length;
    BLDERI(c->report);
    DdfcbRecord in;
    const bool opened = open_raw_data(s, in, *c);
    if (opened && convert(s, in, *c)) {
        DDCLOSE(s.data_out);
        DDCLOSE(in);
        BLDFLS(c->report);
        print_message(msg::kBldSummary, {c->bad, c->written});
        // Raw data without a case leave an empty dataset: a step without a case to work on.
        if (c->read == 0) {
            program::no_case(Printing::Paged, 0);
            s.error = true;
        }
        return;
    }
    DDCLOSE(s.data_out);
    DDCLOSE(in);
}

}  // namespace korva::build

// MERCHECK's checking pass: reads the input record by record, builds each record's key, drops
// records without the constant and hands the others to the case builder; ends with the summary.
// A stop inside the pass fails the step: the output then holds only the cases before it.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/merchecking/mercheck_state.h"

namespace korva::mercheck {

namespace {

using program::Printing;

constexpr int32_t kBadRecordUnit = 2;
constexpr int32_t kFixedKind = 1;
constexpr int32_t kVariableKind = 3;
// Three blanks and the apostrophe, then the longest record.
constexpr int32_t kPrintedWidth = 4 + kRecordMax;

FixedText<8> definition_name(const FixedText<4>& suffix) {
    return FixedText<8>(TextView(std::string("DATA") + std::string(suffix.str())));
}

// Needs the record length found in set_up, which both the input and the output are given here.
void open_files(MercheckState& s) {
    int32_t maximum = kRecordMax;
    int32_t reclen = 0;
    DDOPEN(definition_name(s.options.in_suffix), s.in, maximum, reclen, kFixedKind, 1);
    // The layout's record length is the longest line's when the definition left it open.
    fit_record_length(s.in, s.layout.record_length);
    maximum = s.layout.record_length;
    // Each record as long as its line was (Slot).
    DDOPEN(definition_name(s.options.out_suffix), s.out, maximum, reclen, kVariableKind, 0);
    if (s.options.write_bad) UOPEN(kBadRecordUnit, 'W', 'F');
}

// Called only when a constant was given, so its columns have been checked. Only as many characters
// as the columns hold are compared: with columns 5 to 7, the constant ABCD matches a record with
// ABC there.
bool has_constant(const MercheckState& s) {
    const Options& o = s.options;
    const int32_t length = o.const_last - o.const_first + 1;
    return s.slots[0].view().sub(o.const_first, length).str() ==
           o.constant.view().sub(1, length).str();
}

void summary(const MercheckState& s) {
    const Counters& c = s.counts;
    // The line of totals is left out when all four counts are zero.
    if (c.missing + c.unidentified + c.repeats + c.sort_errors > 0) {
        program::show(Printing::Direct, msg::kMrcTotals,
                      {c.missing, c.unidentified, c.repeats, c.sort_errors});
    }
    program::show(Printing::Direct, msg::kMrcSummary,
                  {c.records, c.cases, c.written, c.deleted, c.bad, c.no_constant});
}

void close_files(MercheckState& s) {
    DDCLOSE(s.in);
    DDCLOSE(s.out);
    // Must have the same condition as the UOPEN in open_files.
    if (s.options.write_bad) UCLOSE(kBadRecordUnit, 'K');
}

}  // namespace

// Keys are built in IDLO order, not column order. With a record length of 80 and fields 10-12 and
// 1-2, columns 10 to 12 go to 81 to 83 and columns 1 to 2 to 84 to 85.
void MRCKEY(MercheckState& s) {
    Slot& slot = s.slots[0];
    int32_t at = s.layout.record_length + 1;
    for (int i = 0; i < s.options.fields; ++i) {
        const int32_t width = s.options.field_last[i] - s.options.field_first[i] + 1;
        slot.ref().sub(at, width).assign(slot.view().sub(s.options.field_first[i], width));
        at += width;
    }
}

// The reverse of MRCKEY; it must walk the fields in the same order and with the same widths, or
// the pieces land in the wrong fields.
void MRCPUT(MercheckState& s, int32_t n) {
    Slot& slot = s.slots[size_t(n)];
    int32_t at = s.layout.record_length + 1;
    for (int i = 0; i < s.options.fields; ++i) {
        const int32_t width = s.options.field_last[i] - s.options.field_first[i] + 1;
        slot.ref().sub(s.options.field_first[i], width).assign(slot.view().sub(at, width));
        at += width;
    }
}

void MRCPRT(TextView record, int32_t length) {
    FixedText<kPrintedWidth> line;
    line.set(4, '\'');
    // The cap keeps the key area off the line when a whole slot is passed in.
    line.ref().sub(5, kRecordMax).assign(record.sub(1, std::min(length, kRecordMax)));
    write_listing_record(line);
}

// Needs the unit that open_files opens only when the write_bad option is set.
void MRCBAD(TextView record, int32_t length) {
    write_unit_record(kBadRecordUnit, record.sub(1, length));
}

void check_records(MercheckState& s) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kMrcPassSection), 0, 0);
    HBEGIN(2);
    program::show(Printing::Direct, msg::kMrcPassHeading);
    HEND();
    open_files(s);
    const int32_t reclen = s.layout.record_length;
    program::show(Printing::Direct, msg::kMrcPassRecordLength, {reclen});
    s.state = kLooking;
    s.counts = Counters();

    int32_t result = kContinue;
    while (result == kContinue) {
        int32_t length = 0;
        int32_t end = 0;
        // Only the record's columns are read into; the key area is filled by MRCKEY afterwards.
        DDREAD(s.in, s.slots[0].ref().sub(1, reclen), length, end);
        s.slots[0].line_length = s.in.text_length;
        if (end != 0) {
            // The state is set before the last MRCCAS call, which is made without a new record or
            // a new key.
            s.state = kEnded;
            // Records without the constant are not in this count, so a file made up entirely of
            // them also fails here.
            if (s.counts.records == 0) {
                close_files(s);
                program::fail_step(Printing::Direct, msg::kMrcNoRecords);
            }
            MRCCAS(s, result);
            break;
        }
        MRCKEY(s);
        if (s.options.has_constant && !has_constant(s)) {
            ++s.counts.no_constant;
            // The limit is the number tolerated: with 0 the first such record stops the pass, with
            // 2 the third does.
            if (s.counts.no_constant > s.options.max_no_constant) {
                program::fail(Printing::Direct, msg::kMrcTooManyNoConstant,
                              {s.options.max_no_constant});
                result = kStop;
                break;
            }
            if (s.options.print_no_constant) {
                EBEGIN(1);
                program::show(Printing::Direct, msg::kMrcNoConstant);
                EEND();
                MRCPRT(s.slots[0], reclen);
            }
            // Such a record never reaches MRCCAS and leaves result at kContinue, so reading goes
            // on.
            continue;
        }
        MRCCAS(s, result);
        // Counted after the call: a record on which MRCCAS answers kEnd is left out, one on which
        // it answers kStop is included.
        if (result != kEnd) ++s.counts.records;
    }
    // Slot 0 is printed as the place where the pass stopped.
    if (result == kStop) {
        program::show(Printing::Direct, msg::kMrcStoppedAt);
        MRCPRT(s.slots[0], reclen);
    }
    summary(s);
    close_files(s);
    // Comes last, so that the summary is printed and the files are closed before the step ends.
    if (result == kStop) end_step();
}

}  // namespace korva::mercheck

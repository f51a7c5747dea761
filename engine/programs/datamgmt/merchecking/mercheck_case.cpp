// MERCHECK's case builder: consecutive records with equal keys form a case; each record is
// classified by its type, repeats and unidentified records become extra records, and closing
// a case pads or deletes what is missing, reports it and writes one record per type.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/merchecking/mercheck_state.h"

namespace korva::mercheck {

namespace {

using program::Printing;

constexpr int32_t kMissingPerLine = 10;
constexpr int32_t kRepeatsPerLine = 9;
constexpr int32_t kKeyWords = 10;  // a key is shown as ten cells of four characters

// Compares only the first key_length characters, as text and not as numbers: "10" comes before
// "9". Callers use just the sign of the result.
int compare_keys(const MercheckState& s, const Key& a, const Key& b) {
    const int32_t n = s.layout.key_length;
    return a.view().sub(1, n).str().compare(b.view().sub(1, n).str());
}

// The first type whose identifier characters all stand in the record; 0 for none.
int32_t record_type(const MercheckState& s, const Slot& record) {
    for (int32_t t = 1; t <= s.options.types; ++t) {
        // Types are tried in ascending order and the first match wins, so when two types could
        // match the same record, their order decides. A type with no identifier characters matches
        // whatever record reaches it.
        const RecordType& type = s.types[size_t(t)];
        bool match = true;
        for (int32_t k = 0; k < type.chars && match; ++k)
            match = record(type.char_column[size_t(k)]) == type.char_text[size_t(k)];
        if (match) return t;
    }
    return 0;
}

// Places a record among the case's extra records; false when the case has no slot left.
bool add_extra(MercheckState& s, const Slot& record) {
    CaseState& c = s.current;
    // Slot 0 holds the incoming record, slots 1 to types hold one record per type, and the extras
    // follow. c.slots is the highest slot in use.
    if (c.slots >= kMaxSlots) return false;
    ++c.slots;
    s.slots[size_t(c.slots)] = record;
    return true;
}

// Adds the record in slot 0 to the case; false when it could not be placed.
bool add_record(MercheckState& s) {
    CaseState& c = s.current;
    const Slot& record = s.slots[0];
    const int32_t t = record_type(s, record);
    if (t == 0) {
        ++c.unidentified;
        return add_extra(s, record);
    }
    // Example with keep_occurrence 3 and four records of one type: the first goes to the type's
    // slot; the second moves a copy of the first to the extras and joins it there; the third takes
    // the type's slot; the fourth becomes an extra. The case ends with the third in place and 1, 2
    // and 4 as extras.
    const size_t i = size_t(t);
    if (c.status[i] == kAbsent) {
        s.slots[i] = record;
        c.status[i] = kPresent;
        return true;
    }
    // The counts rise before a slot is sought, so a record that finds no room is still counted as
    // a repeat.
    ++c.repeats;
    const int32_t occurrence = ++c.occurrences[i];
    const int32_t keep = s.options.keep_occurrence;
    if (occurrence > keep) return add_extra(s, record);
    // The first occurrence gives way once a later one is to be kept.
    if (occurrence == 2 && !add_extra(s, s.slots[i])) return false;
    if (occurrence == keep) {
        s.slots[i] = record;
        c.status[i] = kPresent;
        return true;
    }
    // Too few occurrences so far: the type's slot still holds the first record, which is now among
    // the extras as well. If no later record reaches keep_occurrence, this status makes close_case
    // delete the case.
    c.status[i] = kRepeatedShort;
    return add_extra(s, record);
}

// Slots 1 to types are reserved from the start, so extras begin at types + 1. Occurrences begin at
// 1, so the first repeat counts as 2. The slots keep the previous case's records; the status and
// c.slots decide which of them may be read.
void new_case(MercheckState& s) {
    CaseState& c = s.current;
    c = CaseState();
    c.slots = s.options.types;
    c.key = s.key;
    for (int32_t t = 1; t <= s.options.types; ++t) c.occurrences[size_t(t)] = 1;
}

std::string identifier_list(const MercheckState& s, int32_t from, int32_t count) {
    std::string text;
    for (int32_t k = 0; k < count; ++k)
        text += std::string(s.types[size_t(from + k)].id.str()) + " ";
    return text;
}

void report_missing(const MercheckState& s) {
    std::string line;
    int32_t on_line = 0;
    for (int32_t t = 1; t <= s.options.types; ++t) {
        const int16_t st = s.current.status[size_t(t)];
        if (st != kPadded && st != kMissingDeleted) continue;
        line += identifier_list(s, t, 1);
        // Flushing at ten and resetting the count avoids an empty last line: 23 types give lines
        // of 10, 10 and 3, and exactly 10 give one line.
        if (++on_line == kMissingPerLine) {
            program::show(Printing::Direct, msg::kMrcMissingTypes, {std::string_view(line)});
            line.clear();
            on_line = 0;
        }
    }
    if (on_line > 0)
        program::show(Printing::Direct, msg::kMrcMissingTypes, {std::string_view(line)});
    program::show(Printing::Direct, msg::kMrcMissingPadded);
}

void report_repeats(const MercheckState& s) {
    const CaseState& c = s.current;
    std::string line;
    int32_t on_line = 0;
    for (int32_t t = 1; t <= s.options.types; ++t) {
        const int16_t n = c.occurrences[size_t(t)];
        if (n < 2) continue;
        // A type that fell short of the occurrence to keep gets its own message and stays out of
        // the collected list.
        if (c.disposition == 1 && c.status[size_t(t)] == kRepeatedShort) {
            program::show(Printing::Direct, msg::kMrcTooFewRepeats,
                          {int32_t(n), t, s.options.keep_occurrence});
            continue;
        }
        char count[12];
        // The number includes the first record, so "(3) " means two repeats. A 16-bit count needs
        // at most eight characters here plus the NUL, which fits the buffer.
        std::snprintf(count, sizeof count, "(%d) ", int(n));
        line += std::string(s.types[size_t(t)].id.str()) + count;
        if (++on_line == kRepeatsPerLine) {
            program::show(Printing::Direct, msg::kMrcRepeatedTypes, {std::string_view(line)});
            line.clear();
            on_line = 0;
        }
    }
    if (on_line > 0)
        program::show(Printing::Direct, msg::kMrcRepeatedTypes, {std::string_view(line)});
    program::show(Printing::Direct, msg::kMrcRepeatsDropped);
}

bool any_status(const MercheckState& s, int16_t status) {
    for (int32_t t = 1; t <= s.options.types; ++t) {
        if (s.current.status[size_t(t)] == status) return true;
    }
    return false;
}

void report_case(const MercheckState& s) {
    const CaseState& c = s.current;
    const Options& o = s.options;
    program::show(Printing::Direct, msg::kMrcCase, {s.counts.cases, c.key.str()});
    if (c.unidentified > 0)
        program::show(Printing::Direct, msg::kMrcUnidentified, {c.unidentified});
    if (c.missing > 0 && c.disposition != 2) report_missing(s);
    if (c.repeats > 0) report_repeats(s);
    if (c.disposition == 2) program::show(Printing::Direct, msg::kMrcAllMissing, {o.types});
    if (c.disposition == 3) program::show(Printing::Direct, msg::kMrcAnyMissing, {c.missing});
}

void list_case(const MercheckState& s) {
    const CaseState& c = s.current;
    const Options& o = s.options;
    const int32_t reclen = s.layout.record_length;
    // All types are missing only when each record of the case was unidentified. The type slots of
    // such a deleted case then hold nothing read from the input, so the listing of case records is
    // left out.
    const bool all_missing = c.missing == o.types && (c.disposition == 2 || c.disposition == 3);
    if (o.print_good && !all_missing && (c.disposition != 1 || any_status(s, kPresent))) {
        program::show(Printing::Direct, msg::kMrcCaseRecords);
        for (int32_t t = 1; t <= o.types; ++t) {
            const int16_t st = c.status[size_t(t)];
            // Types with status kRepeatedShort are passed over because their records, the first
            // included, are all among the extras.
            if (st == kPresent || st == kPadded) MRCPRT(s.slots[size_t(t)], reclen);
        }
    }
    if (o.print_bad && c.slots > o.types) {
        program::show(Printing::Direct, msg::kMrcExtraRecords);
        for (int32_t k = o.types + 1; k <= c.slots; ++k) MRCPRT(s.slots[size_t(k)], reclen);
    }
}

void write_bad_records(const MercheckState& s) {
    const CaseState& c = s.current;
    const int32_t reclen = s.layout.record_length;
    // In a deleted case the records in the type slots are rejected too, but padded ones are not,
    // since they never came from the input. In a case that is kept, only the extras are written
    // here.
    if (c.disposition > 0) {
        for (int32_t t = 1; t <= s.options.types; ++t) {
            if (c.status[size_t(t)] == kPresent) MRCBAD(s.slots[size_t(t)], reclen);
        }
    }
    for (int32_t k = s.options.types + 1; k <= c.slots; ++k) MRCBAD(s.slots[size_t(k)], reclen);
}

// The steps build on each other: missing types are settled first, then whether the case is bad,
// then its disposition, which the reports and the final write both read.
void close_case(MercheckState& s) {
    CaseState& c = s.current;
    const Options& o = s.options;
    const int32_t reclen = s.layout.record_length;
    ++s.counts.cases;
    for (int32_t t = 1; t <= o.types; ++t) {
        const size_t i = size_t(t);
        if (c.status[i] != kAbsent) continue;
        ++c.missing;
        // No pad is built here because a missing type under this option always leads to deletion,
        // so the unfilled slot is never written.
        if (o.deletion == kAnyMissing) {
            c.status[i] = kMissingDeleted;
            continue;
        }
        s.slots[i] = s.types[i].pad;
        // The key sits directly behind the record's own characters: with a record length of 80 and
        // a key of 5 it takes places 81 to 85. It comes from c.key, because s.key may already
        // belong to the next case's record.
        s.slots[i].ref().sub(reclen + 1, s.layout.key_length).assign(c.key);
        MRCPUT(s, t);
        c.status[i] = kPadded;
    }
    c.bad = c.slots >= kMaxSlots || c.repeats > 0 || c.unidentified > 0 || c.missing > 0;
    if (c.bad) ++s.counts.bad;
    // The order matters: a case with both a short repeat and a missing type gets disposition 1,
    // which report_repeats needs in order to name the short types.
    if (any_status(s, kRepeatedShort)) {
        c.disposition = 1;
    } else if (o.deletion == kAllMissing && c.missing == o.types) {
        c.disposition = 2;
    } else if (o.deletion == kAnyMissing && c.missing > 0) {
        c.disposition = 3;
    }
    if (c.bad) {
        // A threshold must be exceeded: with repeat_threshold 2, two repeats are not over it and
        // three are. Without print_errors each bad case goes to list_case, whatever the
        // thresholds.
        const bool over = c.unidentified > o.extra_threshold || c.repeats > o.repeat_threshold ||
                          c.missing > o.pad_threshold;
        if (o.print_errors && over) report_case(s);
        if (!o.print_errors || over) list_case(s);
        if (o.write_bad) write_bad_records(s);
    }
    if (c.disposition > 0) {
        ++s.counts.deleted;
        return;
    }
    // With disposition 0 each type slot is either present or padded, so the case always gives
    // exactly one record per type, in type order. A negative line_length means the full record
    // length.
    for (int32_t t = 1; t <= o.types; ++t) {
        const Slot& record = s.slots[size_t(t)];
        DDWRITE(s.out, record, record.line_length < 0 ? reclen : record.line_length);
    }
    ++s.counts.written;
}

// After a case is closed: the run's limits, the end, or the next case.
int32_t after_case(MercheckState& s) {
    const Counters& n = s.counts;
    // The limits are tested before the totals below are raised, so a stopped run leaves its last
    // case out of the missing, repeat and unidentified totals. With max_bad 5 the sixth bad case
    // stops the run.
    if (n.bad > s.options.max_bad) {
        program::fail(Printing::Direct, msg::kMrcTooManyBadCases);
        return kStop;
    }
    if (s.current.slots >= kMaxSlots) {
        program::fail(Printing::Direct, msg::kMrcCaseTooLarge);
        return kStop;
    }
    if (n.sort_errors > s.options.max_sort_errors) {
        program::fail(Printing::Direct, msg::kMrcTooManySortErrors);
        return kStop;
    }
    s.counts.missing += s.current.missing;
    s.counts.repeats += s.current.repeats;
    s.counts.unidentified += s.current.unidentified;
    if (s.state == kEnded) {
        program::show(Printing::Direct, msg::kMrcEndOfInput);
        return kEnd;
    }
    if (s.counts.cases == s.options.max_cases) {
        program::show(Printing::Direct, msg::kMrcCaseLimit, {s.options.max_cases});
        return kEnd;
    }
    // Slot 0 still holds the record whose key closed the old case, and it opens the new one. A
    // record refused for lack of a slot does not get here, because the slot test above has stopped
    // the run.
    new_case(s);
    // A new case has room for its first record.
    add_record(s);
    return kContinue;
}

void report_start(const MercheckState& s) {
    program::show(Printing::Direct, msg::kMrcSkipped, {s.counts.skipped});
    const bool page = s.options.print_low && s.counts.skipped > 0;
    write_listing_record(TextView(std::string_view(page ? "1" : "0")));
}

// Messages show at most 40 characters, while compare_keys uses the whole key length, so two keys
// can look alike in a message and still differ.
std::string_view key_cells(const Key& key) { return key.str().substr(0, 4 * kKeyWords); }

}  // namespace

// Handles one record per call, taken from slot 0 with its key behind it, and needs a last call
// with state kEnded to close the open case. The state goes from kLooking to kGrouping at the first
// key not below the start key.
void MRCCAS(MercheckState& s, int32_t& result) {
    // The old key must be saved before the new one replaces it, since the order test below
    // compares the two.
    s.previous = s.key;
    if (s.state == kEnded) {
        if (s.in_case) {
            close_case(s);
            result = after_case(s);
        } else {
            report_start(s);
            result = kEnd;
        }
        return;
    }
    const int32_t reclen = s.layout.record_length;
    s.key.ref().assign(s.slots[0].view().sub(reclen + 1, s.layout.key_length));
    if (s.state == kLooking) {
        // Low keys are skipped only until the first case begins; after that a lower key counts as
        // a sort error.
        if (compare_keys(s, s.options.start, s.key) > 0) {
            ++s.counts.skipped;
            if (s.options.print_low) {
                program::show(Printing::Direct, msg::kMrcBelowStart);
                MRCPRT(s.slots[0], reclen);
            }
            result = kContinue;
            return;
        }
        report_start(s);
        s.in_case = true;
        s.state = kGrouping;
        s.counts.missing = s.counts.unidentified = s.counts.repeats = 0;
        new_case(s);
        add_record(s);
        result = kContinue;
        return;
    }
    const int order = compare_keys(s, s.key, s.previous);
    if (order == 0) {
        // A record that finds no slot closes its case at once, without it.
        if (add_record(s)) {
            result = kContinue;
            return;
        }
    } else if (order < 0) {
        // A key out of order still starts a new case and does not rejoin an earlier one: keys 5,
        // 7, 5 give three cases and one sort error.
        ++s.counts.sort_errors;
        if (s.options.print_sort) {
            program::fail(Printing::Direct, msg::kMrcOutOfOrder,
                          {key_cells(s.key), key_cells(s.previous)});
        }
    }
    close_case(s);
    result = after_case(s);
}

}  // namespace korva::mercheck

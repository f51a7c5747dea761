// MERGE's matching pass: datasets A and B read side by side, both sorted on their match keys,
// one output record per matched pair and, as the match mode asks, per unmatched case with the
// other side padded; the sort order of both checked, runs of duplicate keys reported, the
// counts printed at the end. An order error, keys too wide or bad data under STOP end the pass
// at once; the records written stay and the step fails.
#include <algorithm>
#include <cstring>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

// What reading a side gave.
enum class Read { Case, Ended, Fatal };

constexpr int32_t kCaseDelivered = 0;
constexpr int32_t kDataEnded = 1;

struct SideMessages {
    int32_t duplicate_run, duplicate, out_of_order, key_too_long, padded, padded_at_end;
};
constexpr SideMessages kMessages[2] = {
    {msg::kMrgADuplicateRun, msg::kMrgADuplicate, msg::kMrgAOutOfOrder, msg::kMrgAKeyTooLong,
     msg::kMrgAPadded, msg::kMrgAPaddedAtEnd},
    {msg::kMrgBDuplicateRun, msg::kMrgBDuplicate, msg::kMrgBOutOfOrder, msg::kMrgBKeyTooLong,
     msg::kMrgBPadded, msg::kMrgBPaddedAtEnd},
};

int32_t key_location(const Pair& p, int32_t s) { return s == kSideA ? p.a_location : p.b_location; }

// The match keys of side s's current case laid end to end.
std::string current_key(const MergeState& m, int32_t s) {
    std::string key;
    for (const Pair& p : m.pairs)
        key.append(m.side[size_t(s)].record, size_t(key_location(p, s) - 1), size_t(p.width));
    return key;
}

void close_duplicate_run(MergeState& m, int32_t s) {
    Side& side = m.side[size_t(s)];
    if (side.duplicates > 0)
        program::show(Printing::Paged, kMessages[s].duplicate_run, {side.duplicates + 1});
    side.duplicates = 0;
}

// The next case of side s with its order checked against the previous one.
Read read_case(MergeState& m, int32_t s, Workspace& W) {
    Side& side = m.side[size_t(s)];
    int32_t status = 0;
    RDCASE(side.dataset, TextRef(side.record.data(), side.record_length), status, W);
    if (status == kDataEnded) {
        close_duplicate_run(m, s);
        side.ended = true;
        return Read::Ended;
    }
    // A case the case reader stopped on is no end of the data: the output would be short.
    if (status != kCaseDelivered) return Read::Fatal;
    std::string key = current_key(m, s);
    if (int32_t(key.size()) > kMaxKey) {
        program::fail(Printing::Paged, kMessages[s].key_too_long);
        return Read::Fatal;
    }
    if (side.first_case) {
        side.first_case = false;
        side.saved_key = std::move(key);
        return Read::Case;
    }
    const int order = std::memcmp(key.data(), side.saved_key.data(), key.size());
    if (order < 0) {
        program::show(Printing::Paged, kMessages[s].out_of_order);
        MRGKEY(m, s);
        MRGREC(side.record);
        return Read::Fatal;
    }
    if (order > 0) {
        close_duplicate_run(m, s);
        side.saved_key = std::move(key);
        return Read::Case;
    }
    if (s == kSideB && m.duplicates_b) return Read::Case;
    if (side.duplicates++ == 0) {
        MRGKEY(m, s);
        program::show(Printing::Paged, kMessages[s].duplicate);
    }
    return Read::Case;
}

int compare_keys(const MergeState& m) {
    for (const Pair& p : m.pairs) {
        const int c = std::memcmp(m.side[kSideA].record.data() + p.a_location - 1,
                                  m.side[kSideB].record.data() + p.b_location - 1, size_t(p.width));
        if (c != 0) return c;
    }
    return 0;
}

// Builds and writes one output record; real[s] false: side s is padded.
void write_record(MergeState& m, bool a_real, bool b_real) {
    const bool real[2] = {a_real, b_real};
    std::string out(size_t(m.record_length), ' ');
    for (const Segment& g : m.segments) {
        const std::string& from = real[g.side] ? m.side[size_t(g.side)].record : m.pad_record;
        const int32_t at = real[g.side] ? g.first : g.column;
        out.replace(size_t(g.column - 1), size_t(g.width), from, size_t(at - 1), size_t(g.width));
    }
    // A padded side's output key fields show the partner's key, not the pad code.
    for (const Pair& p : m.pairs) {
        if (a_real && !b_real && p.b_column > 0)
            out.replace(size_t(p.b_column - 1), size_t(p.width), m.side[kSideA].record,
                        size_t(p.a_location - 1), size_t(p.width));
        if (!a_real && b_real && p.a_column > 0)
            out.replace(size_t(p.a_column - 1), size_t(p.width), m.side[kSideB].record,
                        size_t(p.b_location - 1), size_t(p.width));
    }
    DDWRITE(m.output, std::string_view(out), m.record_length);
    ++m.written;
}

// A case of side s without a partner: written with the other side padded when the mode keeps
// such cases, else dropped; listed as the listing options say.
void unmatched(MergeState& m, int32_t s, int32_t padded_message) {
    Side& side = m.side[size_t(s)];
    if (side.consumed) return;
    side.consumed = true;
    ++side.unmatched;
    if (m.writes_unmatched(s)) {
        if (m.list_padded) {
            MRGKEY(m, s);
            program::show(Printing::Paged, padded_message);
            if (m.print_records[size_t(s)]) MRGREC(side.record);
        }
        write_record(m, s == kSideA, s == kSideB);
    } else if (m.list_dropped[size_t(s)]) {
        MRGKEY(m, s);
        if (m.print_records[size_t(s)]) MRGREC(side.record);
    }
}

bool limit_reached(const MergeState& m) {
    if (m.case_limit < 0 || m.side[kSideA].cases_read != m.case_limit) return false;
    SPACE(2);
    program::show(Printing::Paged, msg::kMrgCaseLimit, {m.case_limit});
    return true;
}

// The next case of side s (for A within MAXC); Ended also when MAXC is reached.
Read next(MergeState& m, int32_t s, Workspace& W) {
    if (s == kSideA && limit_reached(m)) return Read::Ended;
    const Read r = read_case(m, s, W);
    if (r == Read::Case) {
        ++m.side[size_t(s)].cases_read;
        m.side[size_t(s)].consumed = false;
    }
    return r;
}

// One side has ended: the rest of the other is written padded or dropped.
bool drain(MergeState& m, int32_t s, Workspace& W) {
    for (;;) {
        unmatched(m, s, kMessages[s].padded_at_end);
        const Read r = next(m, s, W);
        if (r == Read::Fatal) return false;
        if (r == Read::Ended) return true;
    }
}

void print_summary(const MergeState& m) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kMrgSummarySection), 0, 0);
    HBEGIN(2);
    program::show(Printing::Paged, msg::kMrgSummaryHeading);
    HEND();
    program::show(Printing::Paged, msg::kMrgACasesRead, {m.side[kSideA].cases_read});
    program::show(Printing::Paged, msg::kMrgBCasesRead, {m.side[kSideB].cases_read});
    program::show(Printing::Paged, msg::kMrgAUnmatched, {m.side[kSideA].unmatched});
    program::show(Printing::Paged, msg::kMrgBUnmatched, {m.side[kSideB].unmatched});
    program::show(Printing::Paged, msg::kMrgRecordsWritten, {m.written});
}

// The pass up to the end of one side; false at a fatal condition. ended OUT: the side that
// ended first.
bool match(MergeState& m, Workspace& W, int32_t& ended) {
    for (;;) {
        // Both current cases are consumed here: read one of each.
        Read r = next(m, kSideA, W);
        if (r != Read::Case) {
            ended = kSideA;
            return r != Read::Fatal;
        }
        r = next(m, kSideB, W);
        if (r != Read::Case) {
            ended = kSideB;
            return r != Read::Fatal;
        }
        for (;;) {
            const int c = compare_keys(m);
            int32_t advance = kSideA;
            if (c < 0) {
                unmatched(m, kSideA, kMessages[kSideA].padded);
            } else if (c > 0) {
                unmatched(m, kSideB, kMessages[kSideB].padded);
                advance = kSideB;
            } else {
                m.side[kSideA].consumed = m.side[kSideB].consumed = true;
                write_record(m, true, true);
                if (!m.duplicates_b) break;
                advance = kSideB;
            }
            r = next(m, advance, W);
            if (r != Read::Case) {
                ended = advance;
                return r != Read::Fatal;
            }
        }
    }
}

}  // namespace

void MRGLOP(MergeState& m, Workspace& W) {
    for (Side& side : m.side) {
        side.consumed = true;
        side.key_line.clear();
    }
    int32_t ended = kSideA;
    if (!match(m, W, ended)) end_step();
    // The other side's rest: after the end of A the B cases, after the end of B the A cases.
    const int32_t rest = ended == kSideA ? kSideB : kSideA;
    if (!(ended == kSideA && m.side[kSideB].ended) && !drain(m, rest, W)) end_step();
    print_summary(m);
    // No case of A, none kept by a filter, or no pair matched: no result to give.
    if (m.written == 0) program::fail_step(Printing::Paged, msg::kMrgNoCaseWritten);
}

void MRGEND(MergeState& m, Workspace& W) {
    if (m.output_open) DDCLOSE(m.output);
    m.output_open = false;
    const int32_t filter_messages[2] = {msg::kMrgAFilterBad, msg::kMrgBFilterBad};
    const int32_t bad_messages[2] = {msg::kMrgABadData, msg::kMrgBBadData};
    for (int32_t s : {kSideA, kSideB}) {
        Side& side = m.side[size_t(s)];
        if (side.dataset < 1) continue;
        if (const int32_t passed_over = DSNBAD(side.dataset, W); passed_over != 0) {
            SPACE(2);
            program::show(Printing::Paged, filter_messages[s], {passed_over});
        }
        if (const int32_t bad = CLSDS(side.dataset, 1, W); bad != 0) {
            EBEGIN(1);
            program::show(Printing::Paged, bad_messages[s], {bad});
            EEND();
        }
        side.dataset = -1;
    }
}

}  // namespace korva::merge

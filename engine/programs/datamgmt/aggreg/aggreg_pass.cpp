// AGGREG's grouping pass: the cases cut into runs of equal ID fields, each aggregated value
// read from its character field and accumulated in exact whole numbers, the cut-off of
// missing values applied at each group's end and the group stored on the work unit; with the
// group listing (kept on unit 49 until the pass ends) and the missing-data table.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_search.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/files/logical_units.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"
#include "engine/programs/datamgmt/aggreg/aggreg_stats.h"

namespace korva::aggreg {

namespace {

using program::Printing;

// Lines of the group listing are written in 132 columns.
constexpr int32_t kGroupLineWidth = 132;
// The missing-data table: three variables to a line in blocks of 39 columns.
constexpr int32_t kTableBlock = 39;
constexpr int32_t kBlocksPerLine = 3;
constexpr int kRightJustifiedV = 2;  // VARID: "V12" right-justified
constexpr int32_t kStartMinimum = INT32_MAX;
constexpr int32_t kStartMaximum = INT32_MIN;
constexpr int32_t kTypeAlphabetic = 1;  // VARTYP of an alphabetic variable
enum BadData : int32_t { kStop = 1, kSkip = 2, kUseMd1 = 3, kUseMd2 = 4 };

// The message of a bad value of variable number, which stops the pass.
void report_bad_value(int32_t number) {
    FixedText<5> identifier;
    VARID(number, identifier.ref(), 5, kRightJustifiedV, 1);
    program::show(Printing::Paged, msg::kAggBadValue, {identifier.str()});
}

// A numeric ID field that holds no number (a letter, a blank field) under the bad-data option:
// 0 kept (MD1 or MD2 put in its place, as a number of the field), 1 the case is passed over, 2
// the pass stops. Its text would else make a group of its own in a numeric output field.
int32_t bad_identifier(AggregState& s, int32_t k, TextRef field, Workspace& W) {
    if (VARTYP(s.dataset, W, k) == kTypeAlphabetic || holds_number(TextView(field))) return 0;
    if (s.bad_data == kSkip) return 1;
    if (s.bad_data == kUseMd1 || s.bad_data == kUseMd2) {
        const int32_t code = s.bad_data == kUseMd1 ? VARMD1(s.dataset, W, k) : VARMD2(s.dataset, W, k);
        if (code != kMd1Absent && code != kMd2Absent && put_whole_number(code, field, 1, field.size()))
            return 0;
    }
    report_bad_value(s.variables[size_t(k - 1)]);
    return 2;
}

// A case RDCASE read into the record: 0 to take, 2 the pass stops, kPassedOver a case that
// BADD=SKIP passes over for its ID. The ID and transferred fields are copied values: they take
// the data file's characters exactly. A number among them that a short line cuts stops the
// pass: it would form a group, or be written, as other digits.
constexpr int32_t kPassedOver = 3;
int32_t copy_values(AggregState& s, Workspace& W) {
    const TextRef record(s.record.data(), s.record_length);
    for (int32_t k = 1; k <= s.total; ++k) {
        if (s.kinds[size_t(k - 1)] > 0) continue;
        const TextRef field = record.sub(WRKLOC(s.dataset, W, k), WRKWID(s.dataset, W, k));
        copied_text(s.dataset, k, W, field);
        if (field_cut(s.dataset, k, W)) {
            report_bad_value(s.variables[size_t(k - 1)]);
            return 2;
        }
        if (s.kinds[size_t(k - 1)] != kIdKind) continue;
        const int32_t bad = bad_identifier(s, k, field, W);
        if (bad == 2) return 2;
        if (bad == 1) return kPassedOver;
    }
    return 0;
}

bool same_key(const AggregState& s) {
    int32_t at = 1;
    const TextView record(s.record);
    for (int32_t k = 0; k < s.id_count; ++k) {
        if (CMPTXT(record, s.id_location[size_t(k)], s.key, at, s.id_width[size_t(k)]) != 0)
            return false;
        at += s.id_width[size_t(k)];
    }
    return true;
}

void write_group_line(TextView text) {
    std::string line(text.str());
    line.resize(size_t(kGroupLineWidth), kBlank);
    UWRITL(kGroupListUnit, line);
}

void open_group_list(AggregState& s) {
    UOPEN(kGroupListUnit, 'W', 'S');
    s.group_list_open = true;
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    FixedText<kSectionLineWidth> section;
    int32_t length = 0;
    SECLIN(tag, 3, parent, message_text(msg::kAggGroupSection), 0, 0, section.ref(), length);
    UWRITL(kGroupListUnit, TextView(section).sub(1, length).str());
    FixedText<kMarkupLineWidth> marker;
    HBGLIN(2, marker.ref());
    write_group_line(TextView(marker).sub(1, TextView(marker).trimmed_size()));
    write_group_line(format_message(msg::kAggGroupHeading));
    HENLIN(marker.ref());
    write_group_line(TextView(marker).sub(1, TextView(marker).trimmed_size()));
    write_group_line(format_message(msg::kAggGroupColumns));
}

void close_group_list(AggregState& s, bool copy) {
    if (!s.group_list_open) return;
    UCLOSE(kGroupListUnit, copy ? 'K' : 'D');
    s.group_list_open = false;
    if (!copy) return;
    UOPEN(kGroupListUnit, 'R', 'S');
    std::array<char, kPrintLineWidth + 2> line{};
    while (UREADL(kGroupListUnit, line, kPrintLineWidth)) {
        const TextView text(line.data(), int(std::char_traits<char>::length(line.data())));
        if (text(1) == '*') {
            write_listing_record(text);
        } else {
            PRTLIN(text);
        }
        line.fill(kNul);
    }
    UCLOSE(kGroupListUnit, 'D');
}

void start_group(AggregState& s) {
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        Accumulator& a = s.group[size_t(i)];
        a = Accumulator{};
        a.minimum = kStartMinimum;
        a.maximum = kStartMaximum;
    }
    s.group_cases = 1;
    int32_t at = 1;
    const TextView record(s.record);
    for (int32_t k = 0; k < s.id_count; ++k) {
        s.key.ref().sub(at, s.id_width[size_t(k)])
            .assign(record.sub(s.id_location[size_t(k)], s.id_width[size_t(k)]));
        at += s.id_width[size_t(k)];
    }
    at = 1;
    for (int32_t k = 0; k < s.transfer_count; ++k) {
        s.transfer.ref().sub(at, s.transfer_width[size_t(k)])
            .assign(record.sub(s.transfer_location[size_t(k)], s.transfer_width[size_t(k)]));
        at += s.transfer_width[size_t(k)];
    }
}

bool is_missing(const Aggregated& v, int32_t value) {
    return value == v.md1 || (v.md2 >= 0 && value >= v.md2) || (v.md2 < 0 && value <= v.md2);
}

// The bad-data option on a value that is no number: 1 skip the rest of the case, 0 the
// value (replaced by a missing-data code) is used, -1 stop the pass.
int32_t AGGBAD(const AggregState& s, const Aggregated& v, int32_t& value) {
    switch (s.bad_data) {
        case kSkip:
            return 1;
        case kUseMd1:
            value = v.md1;
            return 0;
        case kUseMd2:
            value = v.md2;
            return 0;
        default:
            report_bad_value(v.number);
            return -1;
    }
}

void add_value(const Aggregated& v, Accumulator& a, int32_t value) {
    if (is_missing(v, value)) {
        ++a.missing;
        return;
    }
    ++a.valid;
    if (value < a.minimum) a.minimum = value;
    if (value > a.maximum) a.maximum = value;
    a.sum += value;
    a.squares += __int128(value) * value;
}

// Adds the aggregated values of the case RDCASE read to the group; false when the pass must
// stop. A value whose field a short line cuts is no number, whatever digits the line holds.
bool accumulate(AggregState& s, Workspace& W) {
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        const Aggregated& v = s.aggregated[size_t(i)];
        int32_t value = 0;
        const int32_t status =
            field_cut(s.dataset, v.entry, W) ? -1 : field_value(v, TextView(s.record), value);
        if (status != 0) {
            const int32_t bad = AGGBAD(s, v, value);
            if (bad < 0) return false;
            if (bad == 1) {
                ++s.skipped;
                return true;
            }
        }
        add_value(v, s.group[size_t(i)], value);
    }
    return true;
}

// Adds the values the read threads made of a case (whole_case_work) to the group.
void accumulate_made(AggregState& s, const char* values) {
    for (int32_t i = 0; i < s.aggregated_count; ++i)
        add_value(s.aggregated[size_t(i)], s.group[size_t(i)], load_i32(values + 4 * i));
}

void print_missing_heading(const AggregState& s) {
    FixedText<kPrintLineWidth> line;
    line.ref().assign(format_message(msg::kAggMissingColumns));
    for (int32_t b = 1; b < kBlocksPerLine && b < s.aggregated_count; ++b)
        line.ref().sub(1 + b * kTableBlock, kTableBlock).assign(TextView(line).sub(1, kTableBlock));
    PRTLIN(TextView(line).sub(1, TextView(line).trimmed_size()));
}

void print_missing_table(const AggregState& s) {
    FixedText<kPrintLineWidth> line;
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        const int32_t b = i % kBlocksPerLine;
        if (b == 0) line.ref().fill(kBlank);
        const Aggregated& v = s.aggregated[size_t(i)];
        const Accumulator& a = s.group[size_t(i)];
        const int32_t at = 1 + b * kTableBlock;
        VARID(v.number, line.ref(), 7, kRightJustifiedV, at);
        VARID(v.first_output, line.ref(), 8, kRightJustifiedV, at + 7);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, "%8d%11.1f", a.valid,
                      100.0 * a.missing / s.group_cases);
        line.ref().sub(at + 15, 19).assign(std::string_view(numbers, 19));
        if (b == kBlocksPerLine - 1 || i == s.aggregated_count - 1)
            PRTLIN(TextView(line).sub(1, TextView(line).trimmed_size()));
    }
}

void finish_group(AggregState& s) {
    ++s.groups;
    if (s.group_list_open) {
        char text[32];
        std::snprintf(text, sizeof text, "%7d%20d", s.groups, s.group_cases);
        write_group_line(std::string_view(text));
    }
    for (int32_t i = 0; i < s.aggregated_count; ++i) {
        Accumulator& a = s.group[size_t(i)];
        const double fraction = double(a.missing) / s.group_cases;
        // A group whose values were all skipped has no value either, whatever the cut-off.
        a.marked_missing = a.valid == 0 || fraction >= s.cutoff;
    }
    if (s.list_missing) {
        AGGIDT(s);
        program::show(Printing::Paged, msg::kAggGroupLine,
                      {s.groups, s.group_cases, s.id_line.str()});
        print_missing_heading(s);
        print_missing_table(s);
    }
    write_group(s);
}

// The output number of each aggregated variable's first statistic.
void number_outputs(AggregState& s) {
    int32_t n = s.first_number;
    int32_t i = 0;
    for (int32_t k = 0; k < s.total; ++k) {
        if (s.kinds[size_t(k)] <= 0) {
            ++n;
            continue;
        }
        s.aggregated[size_t(i++)].first_output = n;
        n += s.per_variable;
    }
}

// The cases in order: those the read threads made whole (their record and values ready),
// every other one as RDCASE reads it.
int32_t group_cases(AggregState& s, Workspace& W) {
    bool started = false;  // a group is in progress
    bool stopped = false;
    const TextRef record(s.record.data(), s.record_length);
    // Without the read threads' work (one thread, a filter, ...) a run of cases holds plain
    // working records.
    const bool worked = open_worked_cases(s.dataset, whole_case_bytes(s), whole_case_work(s, W), W);
    auto take = [&](const char* working) {
        const bool made = worked && working != record.data();
        int32_t status = 0;
        if (made) {
            std::memcpy(record.data(), working, size_t(s.record_length));
        } else {
            status = copy_values(s, W);
        }
        if (status == 2) {
            stopped = true;
            return false;
        }
        ++s.cases_read;
        if (status == kPassedOver) {
            ++s.skipped;
            return true;
        }
        if (!started) {
            start_group(s);
            started = true;
        } else if (same_key(s)) {
            ++s.group_cases;
        } else {
            finish_group(s);
            start_group(s);
        }
        if (made) {
            accumulate_made(s, working + s.record_length);
        } else if (!accumulate(s, W)) {
            stopped = true;
            return false;
        }
        return true;
    };
    const CasesEnd end = take_cases(s.dataset, record, s.case_limit > 0 ? s.case_limit : -1,
                                    CaseRecord::Fields, W, take);
    if (stopped || end == CasesEnd::Failed) return 1;
    if (end == CasesEnd::Taken) {
        program::show(Printing::Paged, msg::kAggCaseLimit, {s.case_limit});
        // The group of the last cases read is written, as those cases alone would give it.
        if (started) finish_group(s);
        return 0;
    }
    if (!started) return program::fail(Printing::Paged, msg::kAggNoCases) != 0;
    finish_group(s);
    return 0;
}

}  // namespace

int32_t AGGPAS(AggregState& s, Workspace& W) {
    s.cases_read = s.groups = s.skipped = 0;
    s.key_length = 0;
    for (int32_t k = 0; k < s.id_count; ++k) s.key_length += s.id_width[size_t(k)];
    s.transfer_length = 0;
    for (int32_t k = 0; k < s.transfer_count; ++k) s.transfer_length += s.transfer_width[size_t(k)];
    if (s.key_length > kMaxKeyLength || s.transfer_length > kMaxTransferLength)
        return program::fail(Printing::Paged, msg::kAggKeyTooLong) != 0;
    number_outputs(s);
    if (s.list_groups) open_group_list(s);
    if (s.list_missing) {
        program::open_section(msg::kAggMissingSection);
        HBEGIN(2);
        program::show(Printing::Paged, msg::kAggMissingHeading);
        HEND();
        program::show(Printing::Paged, msg::kAggMissingNote);
    }
    const int32_t result = group_cases(s, W);
    close_group_list(s, result == 0);
    if (result != 0) return 1;
    UCLOSE(kWorkUnit, 'K');
    UOPEN(kWorkUnit, 'R', 'U');
    return 0;
}

}  // namespace korva::aggreg

// AGGREG's output data: each group read back from the work unit and written as one record in
// the layout of the output dictionary, a value that does not fit its field written as the
// field's MD1 code and counted; the optional listing of every group's values and the counts of the run.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"
#include "engine/programs/datamgmt/aggreg/aggreg_stats.h"

namespace korva::aggreg {

namespace {

using program::Printing;

// Turns the groups delivered by read_group into fixed-column output records. For each group AGGDAT
// walks the sorted variable list while a RecordBuilder appends field after field at its moving
// column; the builder also remembers the values of the current aggregated variable, which the
// listing functions print. Widths, decimals, record length and the open data file come from
// AGGDIC, which must run first, and fields must be written here in the order AGGDIC described
// them. Overflows are counted in the shared state and reported after the last group.
constexpr int32_t kCountWidth = 4;
constexpr int32_t kLargestCount = 9999;
constexpr int32_t kLabelWidth = 8;
// The data listing: identifiers, then each value in 15 columns from column 23.
constexpr int32_t kValueColumn = 23;
constexpr int32_t kValueWidth = 15;
constexpr int32_t kIdTextFirst = 80;

// A field's whole number with its decimals, for the data listing.
struct ShownValue {
    __int128 value;
    int32_t decimals;
};

// The record is not cleared between groups: the same fields cover the same columns in each group,
// so setting at back to 1 is enough. shown holds the values of one aggregated variable at a time.
struct RecordBuilder {
    AggregState& s;
    FixedText<kMaxRecord> record;
    int32_t at = 1;
    std::vector<ShownValue> shown;

    // value in the next field of width columns; its MD1 code when it does not fit (nines up to
    // 7 columns, wider -999999: the nines of a wider field would be a valid value).
    void put(__int128 value, int32_t width, int32_t decimals) {
        if (!put_whole_number(value, record.ref(), at, width)) {
            // The code replaces value itself, so the listing shows what the record holds. In 4
            // columns 12345 becomes 9999 and counts as one overflow.
            value = all_nines_code(width);
            put_whole_number(value, record.ref(), at, width);
            ++s.overflows;
        }
        shown.push_back({value, decimals});
        at += width;
    }

    void put_text(TextView text, int32_t width) {
        record.ref().sub(at, width).assign(text.sub(1, width));
        at += width;
    }

    // Writes the base statistics, the count, then minimum and maximum, the order AGGDIC uses for
    // the variable records and label_list for the columns. A statistic not requested takes no
    // columns.
    void put_aggregated(const Aggregated& v, const Accumulator& a) {
        shown.clear();
        for (int32_t t = 0; t < kBaseStatistics; ++t) {
            if (!s.requested[size_t(t)]) continue;
            const int32_t width = v.stat_width[size_t(t)];
            // A statistic without a value gets the same code as an overflow, but is written
            // directly instead of through put, so it does not raise the overflow count.
            if (a.marked_missing || !has_value(Statistic(t), a, s.divide_less_one)) {
                put_whole_number(all_nines_code(width), record.ref(), at, width);
                shown.push_back({all_nines_code(width), v.extreme_decimals});
                at += width;
                continue;
            }
            put(scaled_statistic(Statistic(t), a, v.decimals, v.stat_decimals[size_t(t)],
                                 s.divide_less_one),
                width, v.stat_decimals[size_t(t)]);
        }
        if (s.requested[kCount]) {
            if (a.valid > kLargestCount) {
                // 9999 fits the four columns, so put sees no overflow and the count is raised
                // here; a valid count of 12000 is stored as 9999.
                put(kLargestCount, kCountWidth, 0);
                ++s.overflows;
            } else {
                put(a.valid, kCountWidth, 0);
            }
        }
        for (const Statistic extreme : {kMinimum, kMaximum}) {
            if (!s.requested[size_t(extreme)]) continue;
            if (a.valid == 0) {
                put_whole_number(all_nines_code(v.extreme_width), record.ref(), at, v.extreme_width);
                ++s.overflows;
                at += v.extreme_width;
                shown.push_back({0, v.extreme_decimals});
                continue;
            }
            // The extremes are kept with the decimals of the input. rescaled matters for a recode,
            // whose output extremes have 0 decimals in AGGDIC; for other variables both decimals
            // come from WRKDEC and agree.
            const int32_t value = extreme == kMinimum ? a.minimum : a.maximum;
            put(rescaled(value, v.decimals, v.extreme_decimals), v.extreme_width,
                v.extreme_decimals);
        }
    }
};

std::string value_text(const ShownValue& v) {
    const bool negative = v.value < 0;
    __int128 m = negative ? -v.value : v.value;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    if (v.decimals > 0) {
        // Adds zeros until one digit stands before the point: -5 with 2 decimals goes from 5 to
        // 005, then 0.05, then -0.05.
        if (int32_t(digits.size()) <= v.decimals)
            digits.insert(0, size_t(v.decimals + 1 - int32_t(digits.size())), '0');
        digits.insert(digits.size() - size_t(v.decimals), 1, '.');
    }
    if (negative) digits.insert(0, 1, '-');
    return digits;
}

void list_group_heading(AggregState& s, TextView labels) {
    AGGIDT(s);
    SPACE(1);
    program::show(Printing::Paged, msg::kAggDataGroup,
                  {s.groups_written, TextView(s.id_line).sub(1, kIdTextFirst).str()});
    std::string rest(31, kBlank);
    rest += TextView(s.id_line).sub(kIdTextFirst + 1, kIdLineWidth - kIdTextFirst).str();
    PRTLIN(rest);
    program::show(Printing::Paged, msg::kAggDataLabels, {labels.str()});
}

// Must follow put_aggregated for the same variable, since the next call clears shown. After the
// input number comes the range of output numbers: a first_output of 12 with 3 statistics ends at
// 12 + 3 - 1 = 14.
void list_aggregated(const AggregState& s, const Aggregated& v, const RecordBuilder& b) {
    FixedText<kPrintLineWidth> line;
    VARID(v.number, line.ref(), 6, 2, 2);
    VARID(v.first_output, line.ref(), 9, 2, 8);
    line.ref().set(17, '-');
    VARID(v.first_output + s.per_variable - 1, line.ref(), 5, 2, 18);
    int32_t column = kValueColumn;
    for (const ShownValue& value : b.shown) {
        const std::string text = value_text(value);
        // Right-justifies the text: 5 characters in the first value column start at 23 + 15 - 5 =
        // 33 and end at 37.
        line.ref().sub(column + kValueWidth - int32_t(text.size()), int32_t(text.size()))
            .assign(text);
        column += kValueWidth;
    }
    PRTLIN(TextView(line).sub(1, TextView(line).trimmed_size()));
}

// The labels of the requested statistics, each in the 15 columns of its values.
std::string label_list(const AggregState& s) {
    constexpr int32_t kLabels[kStatistics] = {
        msg::kAggLabelSum,   msg::kAggLabelMean,    msg::kAggLabelVariance, msg::kAggLabelDeviation,
        msg::kAggLabelCount, msg::kAggLabelMinimum, msg::kAggLabelMaximum};
    std::string labels;
    for (int32_t t = 0; t < kStatistics; ++t) {
        if (!s.requested[size_t(t)]) continue;
        std::string label = message_text(kLabels[t]);
        label.resize(size_t(kLabelWidth), kBlank);
        labels += std::string(size_t(kValueWidth - kLabelWidth), kBlank) + label;
    }
    return labels;
}

void report(AggregState& s, Workspace& W) {
    program::show(Printing::Paged, msg::kAggCasesRead, {s.cases_read});
    if (s.overflows > 0) program::show_in_block(1, Printing::Paged, msg::kAggOverflows, {s.overflows});
    // groups_written is AGGDAT's loop counter and stands one past groups by now, so the total is
    // taken from groups.
    program::show(Printing::Paged, msg::kAggGroupsWritten, {s.groups});
    SPACE(1);
    if (s.skipped > 0) program::show(Printing::Paged, msg::kAggSkippedCases, {s.skipped});
    if (const int32_t passed_over = DSNBAD(s.dataset, W); passed_over > 0)
        program::show(Printing::Paged, msg::kAggFilterBad, {passed_over});
}

}  // namespace

int32_t AGGDAT(AggregState& s, Workspace& W) {
    const std::string labels = label_list(s);
    if (s.list_data) {
        program::open_section(msg::kAggDataSection);
        HBEGIN(2);
        program::show(Printing::Paged, msg::kAggDataHeading);
        HEND();
    }
    auto b = std::make_unique<RecordBuilder>(RecordBuilder{s, {}, 1, {}});
    for (s.groups_written = 1; s.groups_written <= s.groups; ++s.groups_written) {
        // A group that cannot be read ends the run with 1; the file is closed with the records
        // written so far and the run counts are not printed.
        if (!read_group(s)) {
            program::fail(Printing::Paged, msg::kAggWorkFileShort);
            DDCLOSE(s.data_file);
            return 1;
        }
        if (s.list_data) list_group_heading(s, labels);
        b->at = 1;
        int32_t ids = 0, transfers = 0, aggregated = 0;
        int32_t key_at = 1, transfer_at = 1;
        // The key and transfer texts hold their values joined in this same sorted order, so key_at
        // and transfer_at advance by the field width: IDs 3 and 2 wide are read from columns 1 and
        // 4.
        for (int32_t k = 0; k < s.total; ++k) {
            const int16_t kind = s.kinds[size_t(k)];
            if (kind == kIdKind) {
                const int32_t w = s.id_width[size_t(ids++)];
                b->put_text(TextView(s.key).sub(key_at, w), w);
                key_at += w;
            } else if (kind == kTransferKind) {
                const int32_t w = s.transfer_width[size_t(transfers++)];
                b->put_text(TextView(s.transfer).sub(transfer_at, w), w);
                transfer_at += w;
            } else {
                const Aggregated& v = s.aggregated[size_t(aggregated)];
                b->put_aggregated(v, s.group[size_t(aggregated++)]);
                if (s.list_data) list_aggregated(s, v, *b);
            }
        }
        for (int32_t p = 0; p < s.pad_count; ++p) {
            const TextView pad = s.pads[size_t(p)];
            // An all-blank pad still takes one column. put_pad in the dictionary computes the same
            // width, and the two must agree or the record no longer matches its description.
            b->put_text(pad, std::max(pad.trimmed_size(), 1));
        }
        DDWRITE(s.data_file, b->record, s.output_length);
    }
    report(s, W);
    DDCLOSE(s.data_file);
    return 0;
}

}  // namespace korva::aggreg

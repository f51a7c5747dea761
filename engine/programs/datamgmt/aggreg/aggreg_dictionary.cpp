// AGGREG's output dictionary: the ID and transferred variables as their working fields with
// their code labels, one variable per requested statistic of each aggregated variable, the
// pad variables; the output record laid out and the data file opened.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"
#include "engine/programs/datamgmt/aggreg/aggreg_stats.h"

namespace korva::aggreg {

namespace {

using program::Printing;

// Describes the output record, one dictionary record per output variable, and opens the data file
// for AGGDAT. AGGDIC writes a header record with the number range, then a DictionaryWriter goes
// through the sorted list, copying ID and transferred variables with their labels and turning an
// aggregated one into a variable per requested statistic; pads come last. Widths and decimals
// chosen on the way stay in the Aggregated entries of the state, from which AGGDAT formats its
// values. A missing label or too long a record ends the step before the data file is opened.
constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;
constexpr int32_t kTypeAlphabetic = 1;
constexpr int32_t kCountWidth = 4;
constexpr int32_t kCountCode = 9999;
// Character 24 of a SUM, MEAN, VARI, SD name; characters 23-24 of COUN, MIN, MAX.
constexpr char kBaseLetters[kBaseStatistics] = {'S', 'M', 'V', 'D'};
constexpr std::string_view kPadName = "Pad variable";
// The name has 12 characters, so column 13 stays blank and the number fills columns 14 to 16.
constexpr int32_t kPadNumberColumn = 14;
constexpr int kNumberOnly = 0;  // VARID: the number right-justified, no letter

// The fields a variable record is built from.
struct VariableFields {
    FixedText<kNameWidth> name;
    int32_t type = 0;
    int32_t width = 0, decimals = 0;
    int32_t md1 = kMd1Absent, md2 = kMd2Absent;
    FixedText<4> reference, study;
};

struct DictionaryWriter {
    AggregState& s;
    Workspace& W;
    DdfcbRecord file;
    int32_t number = 0;    // output number of the next variable
    int32_t location = 1;  // its location
    // Kept because put_copied takes columns from it for the label records that follow.
    DictRecord card;       // the last variable record written

    void write(TextView record) { DDWRITE(file, record, kDictRecordWidth); }

    // Builds, writes and lists the next output variable.
    void put_variable(const VariableFields& f) {
        DictRecord image;
        TRCBLD(image.ref(), int16_t(number), f.name, f.type, location, f.width, f.decimals, f.md1,
               f.md2, 0, f.reference, f.study);
        int32_t status = 0;
        TRCPRS(image.ref(), '1', '3', status);
        TRCTXT(image, card.ref());
        write(card);
        if (s.output_listing != 0) DICLST(image);
        ++number;
    }

    // k is the place in the opened variable list, counted from 1. Width and decimals come from the
    // same WRKWID and WRKDEC calls as in AGGOPN, so the description agrees with the fields AGGDAT
    // copies.
    VariableFields input_fields(int32_t k) {
        VariableFields f;
        VARNAM(s.dataset, W, k, f.name.ref());
        DictRecord record;
        if (GTCARD(s.dataset, W, k, record.ref()) == 1)
            f.study.ref().assign(TextView(record).sub(73, 3));
        // The output field is the working field: characters, a binary field as its digits.
        f.type = VARTYP(s.dataset, W, k) == kTypeAlphabetic ? kTypeAlphabetic : 0;
        f.width = WRKWID(s.dataset, W, k);
        f.decimals = WRKDEC(s.dataset, W, k);
        f.md1 = VARMD1(s.dataset, W, k);
        f.md2 = VARMD2(s.dataset, W, k);
        char reference[4];
        store_i32(reference, VARREF(s.dataset, W, k));
        f.reference.ref().assign(TextView(reference, 4));
        return f;
    }

    // An ID or transferred variable and its code labels; false when a label is missing.
    bool put_copied(int32_t k) {
        put_variable(input_fields(k));
        const int32_t count = VARNCL(s.dataset, W, k);
        const int32_t first = VARFCL(s.dataset, W, k);
        DictRecord label;
        // Label numbers run on from first. put_variable has just set card, so its columns 2-5 and
        // 59-62 tie the label to the output variable instead of the input one. A variable without
        // labels skips the loop.
        for (int32_t n = 0; n < count; ++n) {
            if (GTCRDN(first + n, label.ref()) != 1) return false;
            label.ref().sub(2, 4).assign(TextView(card).sub(2, 4));
            label.ref().sub(6, 4).assign(TextView(card).sub(59, 4));
            write(label);
            if (s.output_listing == 2) DICLST(label);
        }
        return true;
    }

    void put_aggregated(int32_t k, Aggregated& v) {
        VariableFields f = input_fields(k);
        f.type = 0;
        f.md2 = kMd2Absent;
        const int32_t w = v.recode ? kRecodeWidth : f.width;
        const int32_t d = v.recode ? 0 : f.decimals;
        for (int32_t t = 0; t < kBaseStatistics; ++t) {
            if (!s.requested[size_t(t)]) continue;
            const bool sum = t == kSum;
            // statistic_field leaves its results in v, where AGGDAT finds the width to write. The
            // sum passes 3 and 0 where the other statistics pass the requested extra decimals
            // twice.
            statistic_field(w, d, sum ? 3 : s.extra_decimals, sum ? 0 : s.extra_decimals,
                            v.stat_width[size_t(t)], v.stat_decimals[size_t(t)]);
            VariableFields stat = f;
            stat.name.ref().set(kNameWidth, kBaseLetters[t]);
            stat.width = v.stat_width[size_t(t)];
            stat.decimals = v.stat_decimals[size_t(t)];
            // AGGDAT takes the code for a missing or overflowing value from the same function, so
            // both must stay on it: 5 columns give 99999, 8 columns give -999999.
            stat.md1 = int32_t(all_nines_code(stat.width));
            put_variable(stat);
        }
        if (s.requested[kCount]) {
            VariableFields count = f;
            count.name.ref().sub(kNameWidth - 1, 2).assign(std::string_view("CT"));
            count.width = kCountWidth;
            count.decimals = 0;
            count.md1 = kCountCode;
            put_variable(count);
        }
        // Set even when no extreme is requested, because AGGDAT also lists a missing base
        // statistic with extreme_decimals.
        v.extreme_width = w;
        v.extreme_decimals = d;
        for (const auto& [statistic, letters] :
             {std::pair{kMinimum, std::string_view("MN")}, std::pair{kMaximum, std::string_view("MX")}}) {
            if (!s.requested[size_t(statistic)]) continue;
            VariableFields extreme = f;
            extreme.name.ref().sub(kNameWidth - 1, 2).assign(letters);
            extreme.width = w;
            extreme.decimals = d;
            extreme.md1 = int32_t(all_nines_code(w));
            put_variable(extreme);
        }
    }

    void put_pad(int32_t p) {
        const TextView text = s.pads[size_t(p)];
        VariableFields f;
        f.name.ref().assign(kPadName);
        FixedText<3> digits;
        VARID(p + 1, digits.ref(), 3, kNumberOnly, 1);
        f.name.ref().sub(kPadNumberColumn, 3).assign(TextView(digits));
        f.width = std::max(text.trimmed_size(), 1);
        char real[4];
        int32_t status = 0;
        // A trial conversion whose number is not used: a pad that converts becomes a numeric
        // variable with both codes 0, while another becomes alphabetic and keeps its codes absent.
        CNVFLD(text, 1, f.width, 0, 'C', TextRef(real, 4), 1, 4, 0, 'F', TextView(), status);
        if (status == 0) {
            f.md1 = f.md2 = 0;
        } else {
            f.type = kTypeAlphabetic;
        }
        put_variable(f);
    }
};

}  // namespace

int32_t AGGDIC(AggregState& s, Workspace& W) {
    DictionaryWriter d{s, W, {}, s.first_number, 1, {}};
    if (s.output_listing != 0) {
        program::open_section(msg::kAggDictionarySection);
        LSTTTL(1, message_text(msg::kAggDictionaryTitle));
    }
    int32_t maximum = kDictRecordWidth;
    int32_t length = 0;
    DDOPEN(program::dataset_ddname("DICT", s.output_suffix), d.file, maximum, length, kTextRecords, kOutput);
    // The header record precedes the variables, so the last number is computed in advance: from 1,
    // with 2 IDs, 1 transfer, 1 pad and 3 aggregated variables of 2 statistics, it is 1 + 2 + 1 +
    // 1 + 6 - 1 = 10. AGGLST has already refused a number above the limit.
    const int32_t last = s.first_number + s.id_count + s.transfer_count + s.pad_count +
                         s.aggregated_count * s.per_variable - 1;
    DictRecord binary;
    DRCSET(binary.ref(), 1, s.first_number, last, 1);
    DRCBLD(binary, d.card.ref());
    d.write(d.card);
    int32_t aggregated = 0;
    for (int32_t k = 1; k <= s.total; ++k) {
        // A positive kind is an aggregated variable, since AGGOPN has put the field width there. k
        // counts from 1 for the dictionary calls, kinds from 0.
        if (s.kinds[size_t(k - 1)] > 0) {
            d.put_aggregated(k, s.aggregated[size_t(aggregated++)]);
        } else if (!d.put_copied(k)) {
            program::fail(Printing::Paged, msg::kAggLabelMissing);
            DDCLOSE(d.file);
            return 1;
        }
    }
    for (int32_t p = 0; p < s.pad_count; ++p) d.put_pad(p);
    program::show(Printing::Paged, msg::kAggOutputNumbers, {s.first_number, d.number - 1});
    s.output_length = d.location - 1;
    DDCLOSE(d.file);
    // AGGDAT's record buffer holds kMaxRecord characters. At this point the dictionary is already
    // written and closed.
    if (s.output_length > kMaxRecord)
        return program::fail(Printing::Paged, msg::kAggRecordTooLong, {s.output_length}) != 0;
    program::show(Printing::Paged, msg::kAggRecordLength, {s.output_length});
    maximum = s.output_length;
    // Stays open on return; AGGDAT writes to it and closes it.
    DDOPEN(program::dataset_ddname("DATA", s.output_suffix), s.data_file, maximum, length, kTextRecords, kOutput);
    return 0;
}

}  // namespace korva::aggreg

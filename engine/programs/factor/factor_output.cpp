// The output datasets of the first analysis: FAOUTO the valid cases (identifying and
// transferred variables, then the factor coordinates), FAOUTV the variables (their numbers,
// then their coordinates). A coordinate the 7-column field cannot hold is written as the
// missing code and counted in a warning, so that no case is lost.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/run_flags.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/output_dataset.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

constexpr int32_t kFactorWidth = 7;
constexpr int32_t kFactorDecimals = 5;
// The field's range in units of the last decimal; its top value is the missing code.
constexpr double kLowestField = -999999;
constexpr double kHighestField = 9999998;

// Names <FNAM>FACTnnnn of the factor variables, 24 characters each.
std::string factor_names(const FactorRun& s) {
    std::string names;
    for (int32_t f = 1; f <= s.nfac; ++f) {
        std::string name = std::string(s.fnam.str()) + "FACT" + std::string(I2CH4(f).str());
        name.resize(kNameWidth, ' ');
        names += name;
    }
    return names;
}

void start_factor_variables(const FactorRun& s, int32_t dataset, Workspace& W) {
    const std::string names = factor_names(s);
    const int32_t code = std::bit_cast<int32_t>(kFactorMissing);
    APOUT(dataset, W, s.nfac, kFactorWidth, kFactorDecimals, code, code, 1, 0, TextView(names));
}

// The coordinate as the output field holds it; out-of-field values become the missing code.
int32_t field_word(float value, int32_t& outside) {
    const double units = std::nearbyint(double(value) * 1e5);
    if (value == kFactorMissing) return std::bit_cast<int32_t>(value);
    if (!(units >= kLowestField && units <= kHighestField)) {
        ++outside;
        return std::bit_cast<int32_t>(kFactorMissing);
    }
    return std::bit_cast<int32_t>(value);
}

int32_t finish(const FactorRun& s, int32_t written_message, int32_t count, int32_t outside,
               TextView suffix) {
    APCLOS();
    program::show(program::Printing::Layout, written_message, {count, suffix.str()});
    if (outside > 0) {
        EBEGIN(1);
        program::show(program::Printing::Layout, msg::kFacOutOfField, {outside, suffix.str()});
        EEND();
    }
    (void)s;
    return 0;
}

}  // namespace

int32_t FAOUTO(FactorRun& s, Workspace& W) {
    const int32_t nt = s.ntran + 1;
    std::vector<int16_t> transfer, reading(s.reading.begin(), s.reading.end());
    std::vector<int32_t> md1, md2;
    std::vector<float> nudge;
    for (int32_t k = 1; k <= nt; ++k) {
        transfer.push_back(int16_t(s.reading[size_t(k - 1)]));
        md1.push_back(VARMD1(s.dataset, W, k));
        md2.push_back(VARMD2(s.dataset, W, k));
        // Where the case reader has no exact value, moving the 4-byte real away from zero by
        // a tenth of its last decimal keeps the digits it holds just below them.
        const bool text = VARTYP(s.dataset, W, k) == 1;
        nudge.push_back(text ? 0.0f : float(std::pow(0.1, VARDEC(s.dataset, W, k) + 1)));
    }
    start_factor_variables(s, s.dataset, W);
    int32_t result = 0;
    APDICT(s.dataset, W, result, transfer, nt, reading, int32_t(reading.size()), md1, md2, s.maxb,
           s.out_dict_print, s.outf);
    if (result != 0)
        return program::fail_phase(program::Printing::Layout, msg::kFacOutputFailed,
                                   {s.outf.str()});
    std::vector<int32_t> values(size_t(nt + s.nfac));
    int32_t count = 0, outside = 0;
    for (int32_t i = 1; i <= s.cases.count() && i <= s.scores.count(); ++i) {
        const std::span<const std::optional<double>> copied(
            s.copied.data() + size_t(i - 1) * size_t(nt), size_t(nt));
        const auto record = s.cases.record(i);
        const auto scores = s.scores.record(i);
        for (int32_t k = 0; k < nt; ++k) {
            float v = record[size_t(k)];
            if (nudge[size_t(k)] > 0) v += v < 0 ? -nudge[size_t(k)] : nudge[size_t(k)];
            values[size_t(k)] = std::bit_cast<int32_t>(v);
        }
        for (int32_t f = 1; f <= s.nfac; ++f)
            values[size_t(nt + f - 1)] = field_word(scores[size_t(2 + f)], outside);
        APCASE(values, copied, result);
        if (result != 0) {
            APCLOS();
            return program::fail_phase(program::Printing::Layout, msg::kFacOutputFailed,
                                       {s.outf.str()});
        }
        ++count;
    }
    return finish(s, msg::kFacCasesWritten, count, outside, s.outf);
}

int32_t FAOUTV(FactorRun& s, Workspace& W) {
    // The dictionary of the variables' dataset: one variable, their numbers in 5 columns.
    std::string dict_name = "DICT" + std::string(s.outv.str());
    dict_name.erase(dict_name.find_last_not_of(' ') + 1);
    DdfcbRecord fcb;
    int32_t maximum = kDictRecordWidth, reclen = 0;
    DDOPEN(TextView(dict_name), fcb, maximum, reclen, 1, 0);
    DictRecord record;
    DRCSET(record.ref(), 0, 1, 1, 1);
    DDWRITE(fcb, record, kDictRecordWidth);
    int32_t location = 1;
    record.ref().fill(' ');
    TRCBLD(record.ref(), 1, TextView(std::string_view("VARIABLE NO.")), 0, location, 5, 0,
           kMd1Absent, kMd2Absent, 0, TextView(), TextView());
    DDWRITE(fcb, record, kDictRecordWidth);
    DDCLOSE(fcb);

    const RunflgRecord saved = RUNFLG;
    RUNFLG.recode_active = 0;
    int32_t dataset = dataset_suffix(s.outv);
    int32_t length = 0, nv = 1, bad = 1, recode = 0;
    std::vector<int16_t> list{1};
    OPNDIC(dataset, TextView(std::string_view("111010")), 0, length, nv, list, 'F', bad, 0, 0, recode, W);
    RUNFLG = saved;
    if (dataset <= 0)
        return program::fail_phase(program::Printing::Layout, msg::kFacOutputFailed,
                                   {s.outv.str()});
    SETDIC(dataset, reclen, W);
    const std::vector<int32_t> md1{VARMD1(dataset, W, 1)}, md2{VARMD2(dataset, W, 1)};
    start_factor_variables(s, dataset, W);
    int32_t result = 0;
    APDICT(dataset, W, result, list, 1, list, 1, md1, md2, s.maxb, s.out_dict_print, s.outv);
    if (result != 0) {
        CLSDS(dataset, -1, W);
        return program::fail_phase(program::Printing::Layout, msg::kFacOutputFailed,
                                   {s.outv.str()});
    }
    std::vector<int32_t> values(size_t(1 + s.nfac));
    int32_t count = 0, outside = 0;
    for (int32_t i = 1; i <= s.variables.count(); ++i) {
        const auto r = s.variables.record(i);
        values[0] = std::bit_cast<int32_t>(r[0] == 0 ? 0.0f : r[0] + 0.1f);
        for (int32_t f = 1; f <= s.nfac; ++f)
            values[size_t(f)] = field_word(r[size_t(2 + f)], outside);
        APCASE(values, result);
        if (result != 0) {
            APCLOS();
            CLSDS(dataset, -1, W);
            return program::fail_phase(program::Printing::Layout, msg::kFacOutputFailed,
                                       {s.outv.str()});
        }
        ++count;
    }
    finish(s, msg::kFacVariablesWritten, count, outside, s.outv);
    CLSDS(dataset, -1, W);
    return 0;
}

}  // namespace korva::factor

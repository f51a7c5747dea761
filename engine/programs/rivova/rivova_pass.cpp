// RIVOVA's data pass (PSCPAS): the dataset opened with the read list, whose analysis and filter
// variables must be numeric; each case kept or left out by its missing data, its analysis
// values range-checked (a missing value is kept as a mark, never as a number in the slot), its
// subgroup found for every statement with a filter, and the subgroup sizes counted.
#include <bit>
#include <cmath>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/field_numbers.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/rivova/rivova_filters.h"
#include "engine/programs/rivova/rivova_state.h"

namespace korva::rivova {

namespace {

constexpr int32_t kAlphabetic = 1;
// The reals that round into a 16-bit slot, halves away from zero as the rounding goes.
constexpr double kLowestKept = -32768.5, kHighestKept = 32767.5;

float code_of(int32_t word) { return std::bit_cast<float>(word); }

bool fits_slot(float v) { return v > kLowestKept && v < kHighestKept; }

// The record of a case, or a failure message (0 none).
int32_t build_record(const RivovaRun& s, const std::vector<float>& values, Workspace& W,
                     CaseRecord& r) {
    r.values.assign(size_t(s.analysis_count), 0);
    r.missing.assign(size_t(s.analysis_count), 0);
    for (int32_t k = 1; k <= s.analysis_count; ++k) {
        const float v = values[size_t(k - 1)];
        if (s.handling != kNoMissing &&
            is_missing(v, code_of(VARMD1(s.dataset, W, k)), code_of(VARMD2(s.dataset, W, k)),
                       s.codes)) {
            r.missing[size_t(k - 1)] = 1;
            continue;
        }
        if (!fits_slot(v)) return msg::kPscValueOutside;
        r.values[size_t(k - 1)] = RDRFLD(v);
    }
    return 0;
}

}  // namespace

bool is_missing(float value, float md1, float md2, int32_t codes) {
    if ((codes == kBothCodes || codes == kMd1Only) && value == md1) return true;
    if (codes == kBothCodes || codes == kMd2Only) return md2 >= 0 ? value >= md2 : value <= md2;
    return false;
}

std::vector<float> analysis_values(const RivovaRun& s, const std::vector<char>& record,
                                   Workspace& W) {
    std::vector<float> values(size_t(s.before_id));
    for (int32_t p = 1; p <= s.before_id; ++p)
        values[size_t(p - 1)] = load_f32(record.data() + WRKLOC(s.dataset, W, p) - 1);
    return values;
}

bool case_left_out(const RivovaRun& s, const std::vector<float>& values, Workspace& W) {
    if (s.handling != kByCase) return false;
    for (int32_t k = 1; k <= s.analysis_count; ++k)
        if (is_missing(values[size_t(k - 1)], code_of(VARMD1(s.dataset, W, k)),
                       code_of(VARMD2(s.dataset, W, k)), s.codes))
            return true;
    return false;
}

int32_t PSCPAS(RivovaRun& s, Workspace& W) {
    const int32_t dataset = program::open_real_input(
        s.input_suffix, s.dictionary_print, msg::kPscDictionarySection, s.read_list,
        s.read_list_count(), s.bad_data, s.run_filter, s.record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t p = 1; p <= s.before_id; ++p)
        if (VARTYP(dataset, W, p) == kAlphabetic) end_step(fail(msg::kPscAlphabetic));
    if (s.case_limit == 0) return 2;

    std::vector<std::vector<Condition>> conditions;
    for (const LocalFilter& f : s.filters) {
        if (check_subgroup_filter(f.compiled) != 0) end_step(fail(msg::kPscFilterNotUsable));
        conditions.push_back(filter_conditions(f.compiled));
    }
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    for (;;) {
        int32_t status = 0;
        RDCASE(dataset, TextRef(record.data(), int(record.size())), status, W);
        if (status > 1) end_step();
        if (status == 1) {
            if (s.cases_read == 0) end_step(fail(msg::kPscNoCases));
            show(msg::kPscEndOfData, {s.cases_read});
            break;
        }
        ++s.cases_read;
        const std::vector<float> values = analysis_values(s, record, W);
        if (!case_left_out(s, values, W)) {
            CaseRecord r;
            if (const int32_t error = build_record(s, values, W, r)) end_step(fail(error));
            for (size_t k = 0; k < s.orderings.size(); ++k) {
                const Ordering& o = s.orderings[k];
                if (o.filter == 0) {
                    r.subgroup[k] = -1;
                    continue;
                }
                const LocalFilter& f = s.filters[size_t(o.filter - 1)];
                const int32_t position = f.compiled.var_index(1);
                const int32_t g =
                    subgroup_of(conditions[size_t(o.filter - 1)], values[size_t(position - 1)]);
                r.subgroup[k] = g;
                if (g > 0) ++s.subgroup_sizes[k][size_t(g)];
            }
            s.cases.push_back(std::move(r));
        }
        if (s.cases_read == s.case_limit) {
            show(msg::kPscCaseLimit, {s.case_limit});
            break;
        }
    }
    show(msg::kPscCasesKept, {int32_t(s.cases.size())});
    if (const int32_t bad = DSNBAD(dataset, W); bad != 0) show(msg::kPscBadValues, {bad});
    const int32_t read = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (read != 0) show(msg::kPscCasesReadFile, {read});
    // MDHA=CASE may leave out every case read: then nothing is compared and no score given.
    if (s.cases.empty()) end_step(fail(msg::kPscNoCaseKept));
    return 0;
}

}  // namespace korva::rivova

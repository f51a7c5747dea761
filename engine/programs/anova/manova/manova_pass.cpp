// MANOVA's data pass: the dataset opened with the variable list, which must be numeric, and
// every case without a missing value written to the case work file, up to the case limit (each
// case's values and missing-data test made on the read threads where they read it).
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/step_failure.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/anova/manova/manova_cell_sums.h"
#include "engine/programs/anova/manova/manova_cells.h"
#include "engine/programs/anova/manova/manova_state.h"
#include "engine/programs/common/fixed_count.h"

namespace korva::manova {

namespace {

constexpr int32_t kAlphabeticType = 1;

// The missing-data test of one variable as bounds: a value is missing when equal to equal, at
// least from or at most to; a test the choice leaves out (or a second code of 0, never tested)
// compares with NaN, which nothing equals or passes.
struct MissingTest {
    float equal, from, to;
};

MissingTest missing_test(float md1, float md2, int32_t choice) {
    constexpr float kNever = std::numeric_limits<float>::quiet_NaN();
    const bool first = choice == kMd1Only || choice == kMdBoth;
    const bool second = choice == kMd2Only || choice == kMdBoth;
    return {first ? md1 : kNever, second && md2 > 0 ? md2 : kNever,
            second && md2 < 0 ? md2 : kNever};
}

// The case record of a case: its cell (-1 none), then the values of the analysed variables;
// false when a value of the list is missing.
struct CaseValues {
    std::vector<int32_t> at;
    std::vector<MissingTest> test;
    CellOfCase cell_of;
    size_t analysed = 0;
    bool make(const char* working, char* out) const {
        bool dropped = false;
        std::array<float, kMaxList> values;
        for (size_t k = 0; k < at.size(); ++k) {
            const float v = load_f32(working + at[k]);
            values[k] = v;
            dropped |= v == test[k].equal || v >= test[k].from || v <= test[k].to;
        }
        if (dropped) return false;
        store_i32(out, cell_of(values.data()));
        std::memcpy(out + 4, values.data(), 4 * analysed);
        return true;
    }
};

// The kept cases, in case order, onto the work file and into the cells' sums, of V analysed
// values (0: any number).
template <int32_t V>
CasesEnd take_kept_cases(ManovaRun& s, int32_t dataset, const CaseValues& values_of, bool worked,
                         std::vector<char>& record, Workspace& W) {
    const size_t bytes = 4 + 4 * size_t(V > 0 ? V : s.analysed());
    std::vector<char> made(bytes);
    CellSums<V> sums(s.design, s.analysed());
    auto take_case = [&](const char* working) {
        const char* case_record = made.data();
        if (worked && working != record.data()) {
            if (working[0] == 0) return true;
            case_record = working + 1;
        } else if (!values_of.make(working, made.data())) {
            return true;
        }
        ++s.kept;
        if (load_i32(case_record) < 0) return true;
        char* const room = s.cases->add_room();
        if (room == nullptr) return false;
        std::memcpy(room, case_record, bytes);
        sums.add(case_record);
        return true;
    };
    // The limit counts the cases kept, one at most of each case read: no more cases are taken
    // at once than are still to be kept, so none is read past the limit.
    CasesEnd end = CasesEnd::Taken;
    do {
        const int32_t most = s.case_limit < 0 ? -1 : s.case_limit - s.kept;
        end = take_cases(dataset, TextRef(record.data(), int(record.size())), most,
                         CaseRecord::Fields, W, take_case);
    } while (end == CasesEnd::Taken && s.kept != s.case_limit && s.cases->written());
    sums.finish();
    return end;
}

}  // namespace

int32_t pass_data(ManovaRun& s, Workspace& W) {
    const int32_t count = int32_t(s.list.size());
    const int32_t dataset =
        program::open_real_input(s.suffix, s.dictionary_print, msg::kMnvDictionarySection, s.list,
                                 count, s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) return 1;
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t k = 1; k <= count; ++k)
        if (VARTYP(dataset, W, k) == kAlphabeticType) {
            MNVMSG(kResultsUnit, kAlphabetic);
            return 1;
        }
    if (s.case_limit == 0) return 0;
    std::vector<int32_t> locations(static_cast<size_t>(count));
    std::vector<MissingTest> tests(static_cast<size_t>(count));
    for (int32_t k = 1; k <= count; ++k) {
        locations[size_t(k - 1)] = WRKLOC(dataset, W, k) - 1;
        tests[size_t(k - 1)] = missing_test(std::bit_cast<float>(VARMD1(dataset, W, k)),
                                            std::bit_cast<float>(VARMD2(dataset, W, k)), s.missing);
    }
    // The read threads make each case of a whole line into its values and whether it is
    // dropped.
    // A case outside the cells is counted and left there.
    const size_t bytes = 4 + 4 * size_t(s.analysed());
    s.cases = std::make_unique<WorkRecords>(ManovaRun::kCaseUnit, bytes);
    start_cells(s);
    std::vector<std::vector<float>> codes;
    for (const Factor& f : s.factors) codes.push_back(f.codes);
    const CaseValues values_of{locations, tests, CellOfCase(codes, size_t(s.analysed())),
                               size_t(s.analysed())};
    const bool worked = open_worked_cases(
        dataset, int32_t(bytes + 1),
        [values_of](const char* working, std::string_view, char* result) {
            result[0] = values_of.make(working, result + 1) ? 1 : 0;
            return true;
        },
        W);
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    const CasesEnd end =
        program::with_fixed_count<kMostFixedAnalysed>(s.analysed(), [&](auto analysed) {
            return take_kept_cases<analysed>(s, dataset, values_of, worked, record, W);
        });
    if (!s.cases->rewind()) end_step();
    if (end == CasesEnd::Failed) return 1;
    show(end == CasesEnd::EndOfData ? msg::kMnvEndOfData : msg::kMnvCaseLimit, {s.kept});
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0) show(msg::kMnvBadValues, {bad});
    s.dataset_open = false;
    if (const int32_t bad = CLSDS(dataset, 1, W); bad != 0) show(msg::kMnvBadCases, {bad});
    if (s.kept == 0) {
        MNVMSG(kResultsUnit, kNoCases);
        return 1;
    }
    return 0;
}

}  // namespace korva::manova

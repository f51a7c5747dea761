// MANOVA's data pass: the dataset opened with the variable list, which must be numeric, and
// every case without a missing value kept (the run's case records), up to the case limit.
#include <bit>
#include <limits>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/anova/manova/manova_state.h"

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
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::vector<float> values(static_cast<size_t>(count));
    // The pass's own copies, which the case records' growth cannot move.
    const int32_t* const at = locations.data();
    const MissingTest* const test = tests.data();
    float* const value = values.data();
    auto take_case = [&](const char* working) {
        bool dropped = false;
        for (int32_t k = 0; k < count; ++k) {
            const float v = load_f32(working + at[k]);
            value[k] = v;
            dropped |= v == test[k].equal || v >= test[k].from || v <= test[k].to;
        }
        if (!dropped) {
            s.cases.insert(s.cases.end(), value, value + count);
            ++s.kept;
        }
        return true;
    };
    // The limit counts the cases kept, one at most of each case read: no more cases are taken
    // at once than are still to be kept, so none is read past the limit.
    CasesEnd end = CasesEnd::Taken;
    do {
        const int32_t most = s.case_limit < 0 ? -1 : s.case_limit - s.kept;
        end = take_cases(dataset, TextRef(record.data(), int(record.size())), most,
                         CaseRecord::Fields, W, take_case);
    } while (end == CasesEnd::Taken && s.kept != s.case_limit);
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

// MANOVA's data pass: the dataset opened with the variable list, which must be numeric, and
// every case without a missing value kept (the run's case records), up to the case limit.
#include <bit>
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

struct MissingCodes {
    float md1 = 0, md2 = 0;
};

// A second code of 0 is never tested.
bool missing(float v, const MissingCodes& m, int32_t choice) {
    if ((choice == kMd1Only || choice == kMdBoth) && v == m.md1) return true;
    if (choice == kMd2Only || choice == kMdBoth) {
        if (m.md2 > 0) return v >= m.md2;
        if (m.md2 < 0) return v <= m.md2;
    }
    return false;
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
    std::vector<MissingCodes> codes(static_cast<size_t>(count));
    for (int32_t k = 1; k <= count; ++k) {
        locations[size_t(k - 1)] = WRKLOC(dataset, W, k) - 1;
        codes[size_t(k - 1)] = MissingCodes{std::bit_cast<float>(VARMD1(dataset, W, k)),
                                            std::bit_cast<float>(VARMD2(dataset, W, k))};
    }
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::vector<float> values(static_cast<size_t>(count));
    auto take_case = [&](const char* working) {
        bool dropped = false;
        for (int32_t k = 0; k < count; ++k) {
            values[size_t(k)] = load_f32(working + locations[size_t(k)]);
            dropped = dropped || missing(values[size_t(k)], codes[size_t(k)], s.missing);
        }
        if (!dropped) {
            s.cases.insert(s.cases.end(), values.begin(), values.end());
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

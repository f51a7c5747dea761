// ONEWAY's data pass: the dataset opened with the requested variables, which must be numeric,
// and every case added to every table at once (the tables' sums are all held, so one pass
// serves any number of tables); and the per-table tests of a case.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

namespace {

constexpr int32_t kAlphabetic = 1;

float md_value(int32_t word) { return std::bit_cast<float>(word); }

// The test of codes under the choice (none: never missing).
program::MissingBounds bounds_of(const MissingCodes& c, int32_t choice) {
    return program::missing_bounds(c.md1, c.md2, choice == kBoth || choice == kMd1Only,
                                   choice == kBoth || choice == kMd2Only);
}

bool within(const RangeFilter& f, int32_t position, const std::vector<float>& values) {
    if (position == 0) return true;
    const float x = values[size_t(position - 1)];
    return f.low <= x && x <= f.high;
}

}  // namespace

void put(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
}

void ONECAS(OnewayRun& s, const std::vector<float>& values) {
    for (Table& t : s.tables) {
        if (!within(t.filter1, t.f1, values) || !within(t.filter2, t.f2, values)) continue;
        const float y = values[size_t(t.dependent - 1)];
        if (t.dependent_test.missing(y)) continue;
        const float control = values[size_t(t.control - 1)];
        if (t.control_test.missing(control)) continue;
        // Codes 0 up to but excluding 100, fractions dropped.
        const double g = std::trunc(double(control) + 1);
        if (!(g >= 1 && g <= kGroups)) {
            ++t.code_rejects;
            continue;
        }
        double w = 1;
        if (t.weight != 0) {
            w = values[size_t(t.weight - 1)];
            const float md1 = t.weight_codes.md1, md2 = t.weight_codes.md2;
            if (w <= 0 || float(w) == md1 || (md2 >= 0 && w >= md2)) {
                ++t.weight_rejects;
                continue;
            }
        }
        if (!t.shifted) {
            t.shift = y;
            t.shifted = true;
        }
        const double d = double(y) - t.shift;
        GroupSums& sums = t.groups[size_t(g) - 1];
        ++sums.n;
        sums.w += w;
        sums.s += w * d;
        sums.q += w * d * d;
    }
}

int32_t ONEPAS(OnewayRun& s, Workspace& W) {
    const int32_t count = int32_t(s.requested.size());
    const int32_t dataset =
        program::open_real_input(s.suffix, s.dictionary_print, msg::kOneDictionarySection,
                                 s.requested, count, s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t p = 1; p <= count; ++p)
        if (VARTYP(dataset, W, p) == kAlphabetic)
            program::fail_step(program::Printing::Direct, msg::kOneAlphabetic);
    if (s.case_limit == 0) {
        program::show(program::Printing::Direct, msg::kOneParametersOnly);
        return 1;
    }
    std::vector<int32_t> locations(static_cast<size_t>(count));
    for (int32_t p = 1; p <= count; ++p) locations[size_t(p - 1)] = WRKLOC(dataset, W, p) - 1;
    auto codes_of = [&](int32_t p) {
        return p == 0 ? MissingCodes{}
                      : MissingCodes{md_value(VARMD1(dataset, W, p)), md_value(VARMD2(dataset, W, p))};
    };
    for (Table& t : s.tables) {
        t.dependent_test = bounds_of(codes_of(t.dependent), t.missing);
        // Missing control codes kept: their cases go by their codes.
        t.control_test = bounds_of(codes_of(t.control), t.keep_missing_controls == 0 ? t.missing : kNone);
        t.weight_codes = codes_of(t.weight);
    }
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::vector<float> values(size_t(count), 0.0f);
    auto take_case = [&](const char* working) {
        for (int32_t p = 0; p < count; ++p) values[size_t(p)] = load_f32(working + locations[size_t(p)]);
        ++s.cases_used;
        ONECAS(s, values);
        return true;
    };
    const CasesEnd end = take_cases(dataset, TextRef(record.data(), int(record.size())),
                                    s.case_limit, CaseRecord::Fields, W, take_case);
    if (end == CasesEnd::Failed) end_step();
    program::show(program::Printing::Direct,
                  end == CasesEnd::EndOfData ? msg::kOneEndOfData : msg::kOneCaseLimit,
                  {s.cases_used});
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0)
        program::show(program::Printing::Direct, msg::kOneBadValues, {bad});
    const int32_t read = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (read != 0) program::show(program::Printing::Direct, msg::kOneCasesRead, {read});
    if (s.cases_used == 0) end_step(program::no_case(program::Printing::Direct, read));
    program::open_section(msg::kOneResultsSection);
    TAGLEV(4);
    return 0;
}

}  // namespace korva::oneway

// ONEWAY's data pass: the dataset opened with the requested variables, which must be numeric,
// and every case added to every table at once (the tables' sums are all held, so one pass
// serves any number of tables); and the per-table tests of a case.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/cache_lines_apart.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/prepared_cases.h"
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

bool within(const RangeFilter& f, int32_t position, const float* values) {
    if (position == 0) return true;
    const float x = values[position - 1];
    return f.low <= x && x <= f.high;
}

// The group (from 0) of the case (requested values in list order) in the table, or why the
// table leaves it out.
constexpr int32_t kNotTaken = -1, kCodeRejected = -2, kWeightRejected = -3;
[[gnu::always_inline]] inline int32_t case_group(const Table& t, const float* values) {
    if (!within(t.filter1, t.f1, values) || !within(t.filter2, t.f2, values)) return kNotTaken;
    if (t.dependent_test.missing(values[t.dependent - 1])) return kNotTaken;
    const float control = values[t.control - 1];
    if (t.control_test.missing(control)) return kNotTaken;
    // Codes 0 up to but excluding 100, fractions dropped.
    const double g = std::trunc(double(control) + 1);
    if (!(g >= 1 && g <= kGroups)) return kCodeRejected;
    if (t.weight != 0) {
        const float w = values[t.weight - 1];
        const float md1 = t.weight_codes.md1, md2 = t.weight_codes.md2;
        if (w <= 0 || w == md1 || (md2 >= 0 && w >= md2)) return kWeightRejected;
    }
    return int32_t(g) - 1;
}

// Adds the case, whose group case_group gave, to the table.
[[gnu::always_inline]] inline void add_case(Table& t, int32_t group, const float* values) {
    if (group == kNotTaken) return;
    if (group == kCodeRejected) {
        ++t.code_rejects;
        return;
    }
    if (group == kWeightRejected) {
        ++t.weight_rejects;
        return;
    }
    const float y = values[t.dependent - 1];
    const double w = t.weight != 0 ? double(values[t.weight - 1]) : 1;
    if (!t.shifted) {
        t.shift = y;
        t.shifted = true;
    }
    const double d = double(y) - t.shift;
    GroupSums& sums = t.groups[size_t(group)];
    ++sums.n;
    sums.w += w;
    sums.s += w * d;
    sums.q += w * d * d;
}

// The read threads take each case of a whole line into its values and its group in each
// table (after them, a byte a table): the pass adds. False: the cases come as working records.
bool open_grouped_cases(int32_t dataset, const std::vector<Table>& tables,
                        const std::vector<int32_t>& locations, Workspace& W) {
    // The read threads read it on every case: apart from what the pass's thread writes.
    struct alignas(kCacheLine) Grouping {
        ApartVector<Table> tables;
        ApartVector<int32_t> locations;
    };
    auto grouping = std::make_shared<const Grouping>(
        Grouping{ApartVector<Table>(tables.begin(), tables.end()),
                 ApartVector<int32_t>(locations.begin(), locations.end())});
    // Only the one pointer is held: the call's own state stays on the cache lines above.
    auto group_case = [grouping](const char* working, std::string_view, char* result) {
        std::array<float, kMaxRequested> x;
        const ApartVector<int32_t>& where = grouping->locations;
        for (size_t p = 0; p < where.size(); ++p) x[p] = load_f32(working + where[p]);
        const size_t value_bytes = 4 * where.size();
        std::memcpy(result, x.data(), value_bytes);
        for (size_t t = 0; t < grouping->tables.size(); ++t)
            result[value_bytes + t] = char(case_group(grouping->tables[t], x.data()));
        return true;
    };
    const auto result_bytes = int32_t(4 * locations.size() + tables.size());
    return open_worked_cases(dataset, result_bytes, std::move(group_case), W);
}

}  // namespace

void put(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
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
    // Written for every case while the read threads work: on cache lines of its own (on some
    // heap layouts a line it shared with what they read made both sides wait).
    ApartVector<float> values(size_t(count), 0.0f);
    const size_t tables_count = s.tables.size();
    const size_t value_bytes = 4 * values.size();
    const bool worked = program::cases_prepared_ahead(program::kLeastThreadsForLightPreparation) &&
                        open_grouped_cases(dataset, s.tables, locations, W);
    auto take_case = [&](const char* working) {
        ++s.cases_used;
        if (worked && working != record.data()) {
            std::memcpy(values.data(), working, value_bytes);
            for (size_t t = 0; t < tables_count; ++t)
                add_case(s.tables[t], static_cast<signed char>(working[value_bytes + t]), values.data());
            return true;
        }
        float* const v = values.data();
        for (int32_t p = 0; p < count; ++p) v[p] = load_f32(working + locations[size_t(p)]);
        for (Table& t : s.tables) add_case(t, case_group(t, v), v);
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

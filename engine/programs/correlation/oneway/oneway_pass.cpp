// ONEWAY's data pass: the dataset opened with the requested variables, which must be numeric,
// and every case added to every table (the tables' sums are all held, so one pass serves any
// number of tables).
#include <algorithm>
#include <bit>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/prepared_cases.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"
#include "engine/programs/correlation/oneway/oneway_table_cases.h"

namespace korva::oneway {

namespace {

constexpr int32_t kAlphabetic = 1;

float md_value(int32_t word) { return std::bit_cast<float>(word); }

// The test of codes under the choice (none: never missing).
program::MissingBounds bounds_of(const MissingCodes& c, int32_t choice) {
    return program::missing_bounds(c.md1, c.md2, choice == kBoth || choice == kMd1Only,
                                   choice == kBoth || choice == kMd2Only);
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
    // Only the one pointer is held, itself on cache lines of its own where the std::function
    // keeps it: the read threads read both on every line.
    auto group_case =
        ApartCallable{[grouping](const char* working, std::string_view, char* result) {
            prepare_case(working, grouping->locations.data(), grouping->locations.size(),
                         grouping->tables.data(), grouping->tables.size(), result);
            return true;
        }};
    const auto result_bytes = int32_t(prepared_bytes(locations.size(), tables.size()));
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
    const size_t tables_count = s.tables.size();
    const bool worked = program::cases_prepared_ahead(program::kLeastThreadsForLightPreparation) &&
                        open_grouped_cases(dataset, s.tables, locations, W);
    CaseBlock block(size_t(count), tables_count, worked);
    std::vector<char> prepared(prepared_bytes(size_t(count), tables_count));
    auto take_case = [&](const char* working) {
        ++s.cases_used;
        if (!worked) {
            block.hold(working, locations.data());
        } else if (working != record.data()) {
            block.hold_prepared(working);
        } else {
            // A case the read threads left to RDCASE is prepared here.
            prepare_case(working, locations.data(), size_t(count), s.tables.data(), tables_count,
                         prepared.data());
            block.hold_prepared(prepared.data());
        }
        if (block.full()) block.add_to(s.tables);
        return true;
    };
    const CasesEnd end = take_cases(dataset, TextRef(record.data(), int(record.size())),
                                    s.case_limit, CaseRecord::Fields, W, take_case);
    block.add_to(s.tables);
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

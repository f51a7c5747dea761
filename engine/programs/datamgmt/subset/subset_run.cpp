// SUBSET: copies chosen variables and the cases that pass the filter into a new dataset, with
// a new dictionary, optionally renumbered, and optionally checks the cases' order by key
// variables, keeping or dropping duplicates. This frame orders the phases, closes what is
// open on every path and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/output_variables.h"
#include "engine/programs/datamgmt/subset/subset_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace subset {

namespace {

using program::Printing;

constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;

int32_t output_length(const SubsetState& s, Workspace& W) {
    int32_t length = 0;
    for (int32_t k = 1; k <= s.output_count; ++k) length += WRKWID(s.dataset, W, k);
    return length;
}

void report_counts(SubsetState& s, Workspace& W) {
    program::open_section(msg::kSubSection);
    program::show(Printing::Direct, msg::kSubRecordsWritten,
                  {s.dictionary_records, s.data_records});
    if (s.sorted) {
        program::show(Printing::Direct, msg::kSubCasesRead, {s.cases_read});
        program::show(Printing::Direct,
                      s.duplicates == Duplicates::Drop ? msg::kSubDuplicatesDroppedCount
                                                       : msg::kSubDuplicatesKeptCount,
                      {s.all_duplicates});
    }
    if (const int32_t passed_over = DSNBAD(s.dataset, W); passed_over > 0)
        program::show(Printing::Direct, msg::kSubFilterBad, {passed_over});
}

// The phases after the parameters, with the dataset open; the step ends when one fails. The
// dataset is left open for the caller to close (the case reader may have closed it already).
void run_open(SubsetState& s, Workspace& W) {
    const int32_t last = s.output_count;
    // The dictionary's variable numbers have four columns.
    if (s.first_number != 0 && !program::output_numbers_fit(s.first_number, last))
        program::fail_step(Printing::Paged, msg::kSubNumberRange, {s.first_number, last});
    const auto [first_out, last_out] = output_number_range(s);
    program::show(Printing::Direct, msg::kSubNumbers,
                  {s.variables[0], s.variables[size_t(last - 1)], first_out, last_out});
    if (s.case_limit != 0 && SUBDIC(s, W) != 0) end_step();
    s.output_length = output_length(s, W);
    if (s.output_length > kMaxRecord)
        program::fail_step(Printing::Direct, msg::kSubRecordTooLong, {s.output_length});
    program::show(Printing::Direct, msg::kSubRecordLength, {s.output_length});
    if (s.case_limit == 0) {
        program::show(Printing::Paged, msg::kSubNothingWritten);
        return;
    }
    int32_t maximum = s.output_length;
    int32_t length = 0;
    DDOPEN(program::dataset_ddname("DATA", s.output_suffix), s.data_file, maximum, length, kTextRecords, kOutput);
    if (s.sorted) s.key_length = key_length(s, W);
    program::run_then_close([&] {
        if (s.key_length > kMaxKeyLength)
            program::fail_step(Printing::Direct, msg::kSubKeyTooLong, {s.key_length});
        copy_cases(s, W);
    }, [&] { DDCLOSE(s.data_file); });
    report_counts(s, W);
}

}  // namespace

}  // namespace subset

void SUBSET(Workspace& W, int32_t& rc) {
    rc = 0;
    program::open_centred_program(msg::kSubHeading, msg::kSubBanner, msg::kSubPurpose);
    // The working record and the key texts are a few kilobytes: kept off the stack.
    auto s = std::make_unique<subset::SubsetState>();
    int32_t status = 0;
    RDFILT(s->title, W, s->filter, status);
    if (status % 2 != 0) end_step();
    program::show(program::Printing::Paged, msg::kSubTitle, {s->title.str()});
    subset::read_subset_parameters(*s);
    const int32_t opened = subset::open_subset_input(*s, W);
    if (opened != 0) {
        if (opened == 1) CLSDS(s->dataset, 1, W);
        end_step();
    }
    program::run_then_close([&] { subset::run_open(*s, W); },
                            [&] { CLSDS(s->dataset, 1, W); });
}

}  // namespace korva

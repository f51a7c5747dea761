// LIST's opening of its input dataset: the requested variables (or all of the dictionary) in
// character-decimal working form, the working record bound, and the places of the
// identification variables in the list.
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

using program::Printing;

// Keep names, list the dictionary under its own title; the other option places have no effect.
constexpr std::string_view kOpenOptions = "101011";

// Places the identification variables in the complete list of the dataset; false after
// reporting one that is not there.
bool find_identifiers(ListState& s) {
    for (int32_t k = 0; k < s.id_count; ++k) {
        int32_t at = 0;
        for (int32_t j = 1; j <= s.variable_count && at == 0; ++j) {
            if (s.variables[size_t(j - 1)] == s.id_numbers[size_t(k)]) at = j;
        }
        if (at == 0) {
            program::show(Printing::Paged, msg::kLstIdNotInDataset, {s.id_numbers[size_t(k)]});
            return false;
        }
        s.id_positions[size_t(k)] = at;
    }
    return true;
}

}  // namespace

int32_t LSTOPN(ListState& s, Workspace& W, int32_t dictionary_option) {
    DICCOM.failed = DICCOM.failed2 = false;
    if (dictionary_option != 0) {
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kLstDictionarySection), 0, 0);
    }
    // A negative count asks the opener for every variable of the dictionary, at most 1000,
    // written into the list.
    if (s.selection == kAllVariables) s.variable_count = -kMaxVariables;
    int32_t dataset = dataset_suffix(s.suffix);
    int32_t length = 0;
    int32_t recode = 0;
    OPNDIC(dataset, kOpenOptions, dictionary_option, length, s.variable_count, s.variables, 'D',
           s.bad_data, 0, s.filter, recode, W);
    if (dataset == -1) return 2;
    s.dataset = dataset;
    SETDIC(s.dataset, s.record_length, W);
    if (s.record_length > kRecordLimit) {
        program::fail(Printing::Paged, msg::kLstRecordTooLong, {s.record_length, kRecordLimit});
        return 1;
    }
    s.cases_read = 0;
    s.cases_listed = 0;
    if (s.selection == kFormatStatement) return 0;
    if (s.selection == kGivenVariables) {
        for (int32_t k = 0; k < s.id_count; ++k) s.id_positions[size_t(k)] = k + 1;
    } else if (!find_identifiers(s)) {
        return 1;
    }
    s.id_width = 0;
    for (int32_t k = 0; k < s.id_count; ++k)
        s.id_width += WRKWID(s.dataset, W, s.id_positions[size_t(k)]);
    return 0;
}

}  // namespace korva::list

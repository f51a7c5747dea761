// SUBSET's keyword table, the reading of its parameter statement into the run state, the
// checks that need no dataset, and the option lines printed after it.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva::subset {

namespace {

using program::Printing;

constexpr auto kTable = program::keyword_table(
    program::integer_keyword("SORT", kMaxKeys, 0),
    program::choice_keyword("DUPL", {{"KEEP", 0}, {"DELE", 1}}),
    program::word_set_keyword("PRIN", {"OUTD", "OUTC", "NOOU", "VARN"}),
    program::integer_keyword("VSTA", 1, 0),
    program::choice_keyword("REFN", {{"OLDR", 0}, {"VARN", 1}}),
    program::output_buffer_keyword(),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::integer_keyword("OUTV", kMaxOutput, 0),
    program::case_limit_keyword());
constexpr int32_t kEntries = kTable.entry_count();
// leading_values may read kMaxOutput words from vOutv on and kMaxKeys words from vSort on, so the
// array has to reach past both lists; raising either maximum means checking this size.
constexpr int32_t kValueWords = 1150;
// Room for two suffixes of four characters: INFI's text is taken from the start and OUTF's from
// offset 4.
constexpr int32_t kStringChars = 8;
constexpr int vSort = kTable.value("SORT"), vDupl = kTable.value("DUPL"),
              vPrin = kTable.value("PRIN"), vVsta = kTable.value("VSTA"),
              vRefn = kTable.value("REFN"), vMaxb = kTable.value("MAXB"),
              vInfi = kTable.value("INFI"), vOutf = kTable.value("OUTF"),
              vOutv = kTable.value("OUTV"), vMaxc = kTable.value("MAXC");
// Offsets from vPrin in the order of the PRIN words above, counted from 0; reordering that list
// means changing these. OUTD, at 0, is not tested because listing the variables is what remains
// when neither NOOU nor OUTC is given.
constexpr int pCodeLabels = 1, pNothing = 2, pTable = 3;

using Values = std::array<int32_t, kValueWords>;

// The leading non-zero values of a list keyword.
int32_t leading_values(const Values& v, int first, int count, std::span<int16_t> out) {
    int32_t n = 0;
    // A zero ends the list, so 5, 7, 0, 9 yields 5 and 7 and returns 2. The count is tested first,
    // so a completely filled list does not run on into the next keyword's values.
    while (n < count && v[size_t(first + n)] != 0) {
        out[size_t(n)] = int16_t(v[size_t(first + n)]);
        ++n;
    }
    return n;
}

void take_suffix(FixedText<4>& suffix, int32_t given, const char* text, std::string_view fallback) {
    suffix.ref().assign(given > 0 ? TextView(text, 4) : TextView(fallback));
}

void print_options(const SubsetState& s) {
    program::show(Printing::Direct, msg::kSubOptions,
                  {s.input_suffix.str(), s.input_suffix.str(), s.output_suffix.str(),
                   s.output_suffix.str()});
    OPTRNU(kResultsUnit, 0, TextView(), s.case_limit, 0, s.dictionary_print);
    if (s.sorted) {
        program::show(Printing::Direct, msg::kSubSequenceCheck);
        program::show(Printing::Direct, s.duplicates == Duplicates::Drop
                                            ? msg::kSubDuplicatesDropped
                                            : msg::kSubDuplicatesKept);
    }
    if (s.renumbering_table) program::show(Printing::Direct, msg::kSubTableRequested);
    // Zero means the input numbers are kept. Otherwise output_number counts up from this number:
    // with 10, the third output variable becomes 12.
    if (s.first_number != 0) {
        program::show(Printing::Direct, msg::kSubFirstNumber, {s.first_number});
    } else {
        program::show(Printing::Direct, msg::kSubNumbersKept);
    }
    program::show(Printing::Paged,
                  s.new_references ? msg::kSubReferencesNew : msg::kSubReferencesKept);
}

}  // namespace

void read_subset_parameters(SubsetState& s) {
    std::array<int32_t, kEntries> slots{};
    Values v{};
    std::array<char, kStringChars> strings{};
    // A failed read ends the step before any value reaches the run state.
    if (!program::read_parameter_statement(msg::kSubParameters, msg::kSubNoParameters, kTable.words(),
                                           slots, v, strings))
        end_step();

    // Without keys the run counts as unsorted, and copy_cases then copies the cases without
    // comparing them.
    s.key_count = leading_values(v, vSort, kMaxKeys, s.keys);
    s.sorted = s.key_count > 0;
    s.output_count = leading_values(v, vOutv, kMaxOutput, s.variables);
    // When this is false, open_subset_input fills the variable list and its count from the
    // dictionary.
    s.given_output = s.output_count > 0;
    s.duplicates = v[vDupl] == 1 ? Duplicates::Drop : Duplicates::Keep;
    // NOOU is tested first and so wins over OUTC when both are given.
    s.dictionary_print = v[vPrin + pNothing] != 0     ? kPrintNone
                         : v[vPrin + pCodeLabels] != 0 ? kPrintLabels
                                                       : kPrintVariables;
    s.renumbering_table = v[vPrin + pTable] != 0;
    s.first_number = v[vVsta];
    s.new_references = v[vRefn] == 1;
    s.block_limit = v[vMaxb];
    take_suffix(s.input_suffix, v[vInfi], strings.data(), "IN");
    take_suffix(s.output_suffix, v[vOutf], strings.data() + 4, "OUT");
    // The pass takes a negative limit as no limit.
    s.case_limit = v[vMaxc];

    // Printed ahead of the check on DUPL, so the listing shows the options even when that check
    // fails the step.
    print_options(s);
    if (s.sorted) {
        program::show(Printing::Paged, msg::kSubKeyVariables);
        PRTVLS(s.keys, 1, s.key_count);
    } else if (s.duplicates == Duplicates::Drop) {
        // Duplicates are found only by comparing a case's key with the previous one, so dropping
        // them needs SORT keys.
        program::fail_step(Printing::Paged, msg::kSubDeleteWithoutSort);
    }
    if (s.given_output) {
        program::show(Printing::Paged, msg::kSubOutputVariables);
        // The list still stands in the order given; open_subset_input sorts it later, when the
        // numbers are kept.
        PRTVLS(s.variables, 1, s.output_count);
    } else {
        program::show(Printing::Paged, msg::kSubAllVariables);
    }
}

}  // namespace korva::subset

// SUBSET's keyword table, the reading of its parameter statement into the run state, the
// checks that need no dataset, and the option lines printed after it.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva::subset {

namespace {

using program::Printing;

// Value words (from 0): SORT 0-19, DUPL 20, PRIN 21-24 (OUTD OUTC NOOU VARN), VSTA 25,
// REFN 26, MAXB 27, INFI 28, OUTF 29, OUTV 30-1029, MAXC 1030. Strings: INFI 1-4, OUTF 5-8.
constexpr int32_t kTable[] = {
    kKwInts,   key_word("SORT"), kMaxKeys,         0,
    kKwChoice, key_word("DUPL"), 2,                key_word("KEEP"), 0, key_word("DELE"), 1,
    kKwSet,    key_word("PRIN"), 4,                key_word("OUTD"), key_word("OUTC"),
    key_word("NOOU"),            key_word("VARN"),
    kKwInts,   key_word("VSTA"), 1,                0,
    kKwChoice, key_word("REFN"), 2,                key_word("OLDR"), 0, key_word("VARN"), 1,
    kKwInts,   key_word("MAXB"), 1,                3520,
    kKwText,   key_word("INFI"), 4,
    kKwText,   key_word("OUTF"), 4,
    kKwInts,   key_word("OUTV"), kMaxOutput,       0,
    kKwInts,   key_word("MAXC"), 1,                -999999,
};
constexpr int32_t kEntries = 10;
constexpr int32_t kValueWords = 1150;
constexpr int32_t kStringChars = 8;
constexpr int vSort = 0, vDupl = 20, vPrin = 21, vVsta = 25, vRefn = 26, vMaxb = 27, vInfi = 28,
              vOutf = 29, vOutv = 30, vMaxc = 1030;
constexpr int pCodeLabels = 1, pNothing = 2, pTable = 3;

using Values = std::array<int32_t, kValueWords>;

// The leading non-zero values of a list keyword.
int32_t leading_values(const Values& v, int first, int count, std::span<int16_t> out) {
    int32_t n = 0;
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
    if (s.first_number != 0) {
        program::show(Printing::Direct, msg::kSubFirstNumber, {s.first_number});
    } else {
        program::show(Printing::Direct, msg::kSubNumbersKept);
    }
    program::show(Printing::Paged,
                  s.new_references ? msg::kSubReferencesNew : msg::kSubReferencesKept);
}

}  // namespace

int32_t read_subset_parameters(SubsetState& s) {
    std::array<int32_t, kEntries> slots{};
    Values v{};
    std::array<char, kStringChars> strings{};
    if (!program::read_parameter_statement(msg::kSubParameters, msg::kSubNoParameters, kTable,
                                           slots, v, strings))
        return kStepFailed;

    s.key_count = leading_values(v, vSort, kMaxKeys, s.keys);
    s.sorted = s.key_count > 0;
    s.output_count = leading_values(v, vOutv, kMaxOutput, s.variables);
    s.given_output = s.output_count > 0;
    s.duplicates = v[vDupl] == 1 ? Duplicates::Drop : Duplicates::Keep;
    s.dictionary_print = v[vPrin + pNothing] != 0     ? kPrintNone
                         : v[vPrin + pCodeLabels] != 0 ? kPrintLabels
                                                       : kPrintVariables;
    s.renumbering_table = v[vPrin + pTable] != 0;
    s.first_number = v[vVsta];
    s.new_references = v[vRefn] == 1;
    s.block_limit = v[vMaxb];
    take_suffix(s.input_suffix, v[vInfi], strings.data(), "IN");
    take_suffix(s.output_suffix, v[vOutf], strings.data() + 4, "OUT");
    s.case_limit = v[vMaxc];

    print_options(s);
    if (s.sorted) {
        program::show(Printing::Paged, msg::kSubKeyVariables);
        PRTVLS(s.keys, 1, s.key_count);
    } else if (s.duplicates == Duplicates::Drop) {
        return program::fail(Printing::Paged, msg::kSubDeleteWithoutSort);
    }
    if (s.given_output) {
        program::show(Printing::Paged, msg::kSubOutputVariables);
        PRTVLS(s.variables, 1, s.output_count);
    } else {
        program::show(Printing::Paged, msg::kSubAllVariables);
    }
    return 0;
}

}  // namespace korva::subset

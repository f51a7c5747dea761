// MERGE's keyword table, the reading and checking of its parameter statement and the option
// lines printed after it.
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

// Value words: MATC 0, NODU/DUPB 1, VSTA 2, APAD 3, BPAD 4, X/XX 5, PRIN 6-17, MAXB 18,
// INAF 19, INBF 20, OUTF 21, MAXC 22, the bad-data choice 23. Strings: INAF 1-4, INBF 5-8,
// OUTF 9-12. The bad-data entry has no name: it always keeps STOP.
constexpr int32_t kTable[] = {
    kKwChoice, key_word("MATC"), 5, key_word("X"), kModeX, key_word("INTE"), kModeInte,
    key_word("UNIO"), kModeUnion, key_word("A"), kModeA, key_word("B"), kModeB,
    kKwBare, 2, key_word("NODU"), 0, key_word("DUPB"), 1,
    kKwInts, key_word("VSTA"), 1, 1,
    kKwChoice, key_word("APAD"), 2, key_word("MD1"), 1, key_word("MD2"), 2,
    kKwChoice, key_word("BPAD"), 2, key_word("MD1"), 1, key_word("MD2"), 2,
    kKwBare, 2, key_word("X"), 0, key_word("XX"), 1,
    kKwSet, key_word("PRIN"), 12, key_word("PAD"), key_word("NOPA"), key_word("ADEL"),
    key_word("NOAD"), key_word("BDEL"), key_word("NOBD"), key_word("VARN"), key_word("A"),
    key_word("B"), key_word("OUTD"), key_word("OUTC"), key_word("NOOU"),
    kKwInts, key_word("MAXB"), 1, 3520,
    kKwText, key_word("INAF"), 4,
    kKwText, key_word("INBF"), 4,
    kKwText, key_word("OUTF"), 4,
    kKwInts, key_word("MAXC"), 1, -999999,
    kKwChoice, key_word(""), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
    key_word("MD2"), 4,
};
constexpr int32_t kEntries = 13;
constexpr int32_t kValueWords = 24;
constexpr int32_t kSuffixWidth = 4;
constexpr int vMatch = 0, vDup = 1, vFirst = 2, vPadA = 3, vPadB = 4, vX = 5, vPrint = 6;
constexpr int vMaxLine = 18, vCaseLimit = 22;
// Words of PRIN by their place.
constexpr int pNoPadded = 1, pNoDropA = 3, pNoDropB = 5, pVariables = 6, pRecordsA = 7,
              pRecordsB = 8, pCodeLabels = 10, pNoDictionary = 11;
constexpr int32_t kModeText = 25;

void take_suffix(FixedText<4>& target, const std::array<char, 3 * kSuffixWidth>& strings,
                 int32_t k, std::string_view fallback) {
    const TextView given(strings.data() + k * kSuffixWidth, kSuffixWidth);
    target.ref().assign(given.trimmed_size() == 0 ? TextView(fallback) : given);
}

std::string mode_text(int32_t mode) {
    // X matches as INTE does and is shown with its text.
    const int32_t number = mode == kModeUnion ? msg::kMrgModeUnion
                           : mode == kModeA   ? msg::kMrgModeA
                           : mode == kModeB   ? msg::kMrgModeB
                                              : msg::kMrgModeInte;
    std::string text = message_text(number);
    text.resize(kModeText, ' ');
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void print_options(const MergeState& m) {
    program::show(Printing::Paged, msg::kMrgOptions);
    program::show(Printing::Paged, msg::kMrgInputNames,
                  {m.side[kSideA].suffix.str(), m.side[kSideB].suffix.str()});
    const int32_t dictionary_choice = m.dictionary_listing < 0 ? 0 : m.dictionary_listing + 1;
    OPTRUN(0, 0, m.case_limit, m.max_line, dictionary_choice);
    program::show(Printing::Paged, msg::kMrgMode, {std::string_view(mode_text(m.mode))});
    program::show(Printing::Paged, m.duplicates_b ? msg::kMrgDuplicatesB : msg::kMrgNoDuplicates);
    program::show(Printing::Paged, msg::kMrgPadA,
                  {std::string_view(m.pad[kSideA] == 1 ? "MD1" : "MD2")});
    program::show(Printing::Paged, msg::kMrgPadB,
                  {std::string_view(m.pad[kSideB] == 1 ? "MD1" : "MD2")});
    program::show(Printing::Paged, msg::kMrgListings);
    if (m.list_padded) program::show(Printing::Paged, msg::kMrgListPadded);
    if (m.list_dropped[kSideA]) program::show(Printing::Paged, msg::kMrgListDroppedA);
    if (m.list_dropped[kSideB]) program::show(Printing::Paged, msg::kMrgListDroppedB);
    if (m.print_records[kSideA]) program::show(Printing::Paged, msg::kMrgPrintARecords);
    if (m.print_records[kSideB]) program::show(Printing::Paged, msg::kMrgPrintBRecords);
    if (m.variable_table) program::show(Printing::Paged, msg::kMrgListVariables);
    program::show(Printing::Paged, msg::kMrgOptionsEnd);
}

}  // namespace

int32_t MRGPAR(MergeState& m) {
    program::show(Printing::Paged, msg::kMrgParameters);
    SPACE(1);
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 3 * kSuffixWidth> strings{};
    strings.fill(' ');
    const int32_t result = program::read_parameters(kTable, slots, values, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(Printing::Paged, msg::kMrgNoParameters);

    m.mode = values[vMatch];
    m.duplicates_b = values[vDup] == 1;
    m.first_number = std::max(values[vFirst], 1);
    m.pad = {values[vPadA], values[vPadB]};
    m.x_allowed = values[vX] == 1;
    m.max_line = values[vMaxLine];
    m.case_limit = values[vCaseLimit];
    take_suffix(m.side[kSideA].suffix, strings, 0, "INA");
    take_suffix(m.side[kSideB].suffix, strings, 1, "INB");
    take_suffix(m.output_suffix, strings, 2, "OUT");
    const auto word = [&](int p) { return values[size_t(vPrint + p)] != 0; };
    m.list_padded = !word(pNoPadded);
    m.list_dropped = {!(word(pNoDropA) && !word(pRecordsA)), !(word(pNoDropB) && !word(pRecordsB))};
    m.print_records = {word(pRecordsA), word(pRecordsB)};
    m.variable_table = word(pVariables);
    m.dictionary_listing = word(pNoDictionary) ? -1 : word(pCodeLabels) ? 1 : 0;

    if (m.mode == kModeX && !m.x_allowed) return program::fail(Printing::Paged, msg::kMrgXWithoutXX);
    print_options(m);
    return MRGVAR(m);
}

}  // namespace korva::merge

// MERGE's keyword table, the reading and checking of its parameter statement and the option
// lines printed after it.
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

// The bad-data entry has no name: it always keeps STOP.
constexpr auto kTable = program::keyword_table(
    program::choice_keyword("MATC", {{"X", kModeX}, {"INTE", kModeInte}, {"UNIO", kModeUnion},
        {"A", kModeA}, {"B", kModeB}}),
    program::bare_keyword({{"NODU", 0}, {"DUPB", 1}}),
    program::integer_keyword("VSTA", 1, 1),
    program::choice_keyword("APAD", {{"MD1", 1}, {"MD2", 2}}),
    program::choice_keyword("BPAD", {{"MD1", 1}, {"MD2", 2}}),
    program::bare_keyword({{"X", 0}, {"XX", 1}}),
    program::word_set_keyword("PRIN", {"PAD", "NOPA", "ADEL", "NOAD", "BDEL", "NOBD", "VARN", "A",
        "B", "OUTD", "OUTC", "NOOU"}),
    program::output_buffer_keyword(),
    program::text_keyword("INAF", 4),
    program::text_keyword("INBF", 4),
    program::output_suffix_keyword(),
    program::case_limit_keyword(),
    program::choice_keyword("", {{"STOP", 1}, {"SKIP", 2}, {"MD1", 3}, {"MD2", 4}}));
// Sizes the slots array that MRGPAR hands to the reader, so a new keyword in the table enlarges it
// by itself.
constexpr int32_t kEntries = kTable.entry_count();
// Must exceed the highest index used on the values array: MAXC is at 22, so 24 words leave one
// more after it.
constexpr int32_t kValueWords = 24;
constexpr int32_t kSuffixWidth = 4;
// Each index is looked up in the table by keyword at compile time. A bare group is found by its
// first word, so vDup covers both NODU and DUPB.
constexpr int vMatch = kTable.value("MATC"), vDup = kTable.bare_value("NODU"),
              vFirst = kTable.value("VSTA"), vPadA = kTable.value("APAD"),
              vPadB = kTable.value("BPAD"),
              vX = kTable.bare_value("X"), vPrint = kTable.value("PRIN");
constexpr int vMaxLine = kTable.value("MAXB"), vCaseLimit = kTable.value("MAXC");
// Words of PRIN by their place.
constexpr int pNoPadded = kTable.offset("PRIN", "NOPA"), pNoDropA = kTable.offset("PRIN", "NOAD"),
              pNoDropB = kTable.offset("PRIN", "NOBD"), pVariables = kTable.offset("PRIN", "VARN"),
              pRecordsA = kTable.offset("PRIN", "A"), pRecordsB = kTable.offset("PRIN", "B"),
              pCodeLabels = kTable.offset("PRIN", "OUTC"),
              pNoDictionary = kTable.offset("PRIN", "NOOU");
constexpr int32_t kModeText = 25;

// The strings hold three fields of four characters end to end, and k counts from 0: k = 1 takes
// characters 4 to 7. A blank field counts as not given and yields the fallback.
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
    // Cuts a longer text at 25 characters and fills a shorter one with blanks, which the next step
    // strips again. An all-blank text becomes empty, because npos + 1 wraps to 0.
    text.resize(kModeText, ' ');
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void print_options(const MergeState& m) {
    program::show(Printing::Paged, msg::kMrgOptions);
    program::show(Printing::Paged, msg::kMrgInputNames,
                  {m.side[kSideA].suffix.str(), m.side[kSideB].suffix.str()});
    // Shifts the listing choice up by one: -1 (none) becomes 0, 0 becomes 1 and 1 becomes 2.
    const int32_t dictionary_choice = m.dictionary_listing < 0 ? 0 : m.dictionary_listing + 1;
    OPTRUN(0, 0, m.case_limit, m.max_line, dictionary_choice);
    // The view points into a temporary string that lives only until this statement ends.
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

// Pins the positions the table yields. Inserting or reordering keywords or PRIN words that moves
// one of them stops the build here; the twelve words of PRIN, for instance, come before MAXB at
// 18.
static_assert(vDup == 1 && vFirst == 2 && vPadA == 3 && vPadB == 4 && vMaxLine == 18 && vCaseLimit == 22 && pNoPadded == 1 && pNoDropA == 3 && pNoDropB == 5 && pVariables == 6 && pRecordsA == 7 && pRecordsB == 8 && pCodeLabels == 10 && pNoDictionary == 11);  // CHECK-REWRITE
}  // namespace

void MRGPAR(MergeState& m) {
    program::show(Printing::Paged, msg::kMrgParameters);
    SPACE(1);
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 3 * kSuffixWidth> strings{};
    // Blanks mark a suffix as not given, so a field left unfilled gets its fallback in
    // take_suffix.
    strings.fill(' ');
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(Printing::Paged, msg::kMrgNoParameters);

    m.mode = values[vMatch];
    // Under DUPB the pass moves only B on after a match, so one A case can pair with several B
    // cases of equal key; otherwise both sides move on.
    m.duplicates_b = values[vDup] == 1;
    // A start number of zero or below is raised to 1.
    m.first_number = std::max(values[vFirst], 1);
    m.pad = {values[vPadA], values[vPadB]};
    m.x_allowed = values[vX] == 1;
    m.max_line = values[vMaxLine];
    // A negative limit means no limit in the matching pass, while 0 makes the run skip that pass
    // altogether.
    m.case_limit = values[vCaseLimit];
    take_suffix(m.side[kSideA].suffix, strings, 0, "INA");
    take_suffix(m.side[kSideB].suffix, strings, 1, "INB");
    take_suffix(m.output_suffix, strings, 2, "OUT");
    // Each word of PRIN has its own value, nonzero when in force, at vPrint plus its offset.
    const auto word = [&](int p) { return values[size_t(vPrint + p)] != 0; };
    m.list_padded = !word(pNoPadded);
    // NOAD loses its effect when A is also given, and NOBD likewise with B: the records of dropped
    // cases are printed only inside that listing. NOAD alone gives false, NOAD with A gives true.
    m.list_dropped = {!(word(pNoDropA) && !word(pRecordsA)), !(word(pNoDropB) && !word(pRecordsB))};
    m.print_records = {word(pRecordsA), word(pRecordsB)};
    m.variable_table = word(pVariables);
    // NOOU wins over OUTC when both are given.
    m.dictionary_listing = word(pNoDictionary) ? -1 : word(pCodeLabels) ? 1 : 0;

    // Mode X is accepted only together with the bare word XX. The test comes before the option
    // lines, so a refused run does not print them.
    if (m.mode == kModeX && !m.x_allowed) program::fail_step(Printing::Paged, msg::kMrgXWithoutXX);
    print_options(m);
    MRGVAR(m);
}

}  // namespace korva::merge

// SORMER's keyword table and the reading of its parameter statement.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva::sormer {

namespace {

using program::Printing;

constexpr auto kTable = program::keyword_table(
    program::bare_keyword({{"SORT", kOperationSort}, {"MERG", kOperationMerge}}),
    program::choice_keyword("ORDE", {{"A", 1}, {"D", 2}}),
    program::choice_keyword("PRIN", {{"", 0}, {"CDIC", 2}, {"DICT", 1}}),
    program::integer_keyword("KEYV", kMaxSortKeys, 0),
    program::integer_keyword("KEYL", 2 * kMaxSortKeys, 0),
    program::input_suffix_keyword(),
    program::output_suffix_keyword());
constexpr int32_t kEntries = kTable.entry_count();
constexpr int32_t kValueWords = 41;
constexpr int32_t kSuffixWidth = 4;
// The bare SORT/MERG keyword has no name to look up, so its index is fixed at 0 and holds only
// while that entry stays first in kTable.
constexpr int vOperation = 0,
    vOrder = kTable.value("ORDE"),
    vPrint = kTable.value("PRIN"),
    vKeyv = kTable.value("KEYV"),
    vKeyl = kTable.value("KEYL");
constexpr int32_t kDescending = 2;

}  // namespace

void read_request(SormerRequest& r) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 2 * kSuffixWidth> strings{};
    // Blanks rather than zero bytes, so that a suffix left out is seen as blank below.
    strings.fill(' ');
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(Printing::Paged, msg::kSrmNoParameters);
    r.operation = values[vOperation];
    r.descending = values[vOrder] == kDescending;
    r.listing = values[vPrint];
    r.key_variable_count = 0;
    // The list ends at its first 0: KEYV=3,0,5 gives one key variable, 3. The bound is tested
    // first, so a full list never reads past its own words.
    for (int32_t k = 0; k < kMaxSortKeys && values[size_t(vKeyv + k)] != 0; ++k)
        r.key_variables[size_t(r.key_variable_count++)] = values[size_t(vKeyv + k)];
    // Copied with its zeros, since keys_from_columns stops at the first pair whose first column is
    // 0.
    for (int32_t k = 0; k < 2 * kMaxSortKeys; ++k)
        r.key_columns[size_t(k)] = values[size_t(vKeyl + k)];
    r.columns_given = r.key_columns[0] != 0;
    // The two suffixes lie in strings in the order of their entries in kTable, four characters
    // each.
    const TextView infi(strings.data(), kSuffixWidth);
    const TextView outf(strings.data() + kSuffixWidth, kSuffixWidth);
    // A blank INFI becomes IN, making the dictionary name DICTIN; a blank OUTF stays blank and
    // means no copy.
    r.input_suffix.ref().assign(infi.trimmed_size() == 0 ? TextView(std::string_view("IN")) : infi);
    r.copy_dictionary = outf.trimmed_size() != 0;
    r.output_suffix.ref().assign(outf);
}

}  // namespace korva::sormer

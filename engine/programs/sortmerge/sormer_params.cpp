// SORMER's keyword table and the reading of its parameter statement.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva::sormer {

namespace {

using program::Printing;

// Value words: operation 0, ORDE 1, PRIN 2, KEYV 3-14, KEYL 15-38, INFI 39, OUTF 40. Strings:
// INFI 1-4, OUTF 5-8.
constexpr int32_t kTable[] = {
    kKwBare,   2, key_word("SORT"), kOperationSort, key_word("MERG"), kOperationMerge,
    kKwChoice, key_word("ORDE"), 2, key_word("A"), 1, key_word("D"), 2,
    kKwChoice, key_word("PRIN"), 3, key_word(""), 0, key_word("CDIC"), 2, key_word("DICT"), 1,
    kKwInts,   key_word("KEYV"), kMaxSortKeys, 0,
    kKwInts,   key_word("KEYL"), 2 * kMaxSortKeys, 0,
    kKwText,   key_word("INFI"), 4,
    kKwText,   key_word("OUTF"), 4,
};
constexpr int32_t kEntries = 7;
constexpr int32_t kValueWords = 41;
constexpr int32_t kSuffixWidth = 4;
constexpr int vOperation = 0, vOrder = 1, vPrint = 2, vKeyv = 3, vKeyl = 15;
constexpr int32_t kDescending = 2;

}  // namespace

int32_t read_request(SormerRequest& r) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 2 * kSuffixWidth> strings{};
    strings.fill(' ');
    const int32_t result = program::read_parameters(kTable, slots, values, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(Printing::Paged, msg::kSrmNoParameters);
    r.operation = values[vOperation];
    r.descending = values[vOrder] == kDescending;
    r.listing = values[vPrint];
    r.key_variable_count = 0;
    for (int32_t k = 0; k < kMaxSortKeys && values[size_t(vKeyv + k)] != 0; ++k)
        r.key_variables[size_t(r.key_variable_count++)] = values[size_t(vKeyv + k)];
    for (int32_t k = 0; k < 2 * kMaxSortKeys; ++k)
        r.key_columns[size_t(k)] = values[size_t(vKeyl + k)];
    r.columns_given = r.key_columns[0] != 0;
    const TextView infi(strings.data(), kSuffixWidth);
    const TextView outf(strings.data() + kSuffixWidth, kSuffixWidth);
    r.input_suffix.ref().assign(infi.trimmed_size() == 0 ? TextView(std::string_view("IN")) : infi);
    r.copy_dictionary = outf.trimmed_size() != 0;
    r.output_suffix.ref().assign(outf);
    return 0;
}

}  // namespace korva::sormer

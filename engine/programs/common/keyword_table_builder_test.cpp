// Keyword tables built by name: the words laid out as the reader takes them, the positions of
// values, set words and texts found by name, and the defaults the reader stores from them.
#include "engine/programs/common/keyword_table_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/programs/common/common_keywords.h"

namespace korva::program {
namespace {

constexpr auto kExample = keyword_table(
    input_suffix_keyword(), bad_data_keyword(), word_set_keyword("PRIN", {"DICT", "CDIC", "TIME"}),
    integer_keyword("ROWV", 5, 0), bare_keyword({{"SAMP", 0}, {"POPU", 1}}),
    real_keyword("CRIT", 2, 0.5f), text_keyword("TITL", 12), case_limit_keyword());

// Positions are constant expressions: a name the table lacks would not compile here.
static_assert(kExample.value("INFI") == 0);
static_assert(kExample.value("BADD") == 1);
static_assert(kExample.value("PRIN") == 2 && kExample.value("PRIN", "TIME") == 4);
static_assert(kExample.offset("PRIN", "CDIC") == 1);
static_assert(kExample.value("ROWV") == 5);
static_assert(kExample.bare_value("POPU") == 10);
static_assert(kExample.value("CRIT") == 11 && kExample.value("TITL") == 13);
static_assert(kExample.value("MAXC") == 14 && kExample.value_count() == 15);
static_assert(kExample.text_start("INFI") == 0 && kExample.text_start("TITL") == 4);
static_assert(kExample.text_length() == 16);
static_assert(kExample.entry_count() == 8 && kExample.entry_number("CRIT") == 6);

TEST(KeywordTableBuilder, LaysOutTheWordsAsTheReaderTakesThem) {
    const std::vector<int32_t> want = {
        kKwText, key_word("INFI"), 4,
        kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
        key_word("MD2"), 4,
        kKwSet, key_word("PRIN"), 3, key_word("DICT"), key_word("CDIC"), key_word("TIME"),
        kKwInts, key_word("ROWV"), 5, 0,
        kKwBare, 2, key_word("SAMP"), 0, key_word("POPU"), 1,
        kKwReals, key_word("CRIT"), 2, real_word(0.5f),
        kKwText, key_word("TITL"), 12,
        kKwInts, key_word("MAXC"), 1, kEveryCase,
    };
    const KeywordTable words = kExample.words();
    EXPECT_EQ(std::vector<int32_t>(words.begin(), words.end()), want);
}

TEST(KeywordTableBuilder, TheReaderStoresTheDefaultsWhereTheNamesSay) {
    std::array<int32_t, kExample.entry_count()> slots{};
    std::array<int32_t, kExample.value_count()> values{};
    std::string strings(size_t(kExample.text_length()), 'x');
    PARDEF(kExample.words(), slots, kExample.entry_count(), values, strings);
    EXPECT_EQ(values[size_t(kExample.value("BADD"))], 1);  // the first option: STOP
    EXPECT_EQ(values[size_t(kExample.value("PRIN", "CDIC"))], 0);
    EXPECT_EQ(values[size_t(kExample.value("ROWV") + 4)], 0);
    EXPECT_EQ(values[size_t(kExample.bare_value("SAMP"))], 0);
    EXPECT_EQ(word_real(values[size_t(kExample.value("CRIT") + 1)]), 0.5f);
    EXPECT_EQ(values[size_t(kExample.value("MAXC"))], kEveryCase);
    EXPECT_EQ(strings, std::string(16, ' '));
    // Each entry's slot points at its first value (from 1).
    EXPECT_EQ(slots[size_t(kExample.entry_number("CRIT") - 1)], kExample.value("CRIT") + 1);
}

}  // namespace
}  // namespace korva::program

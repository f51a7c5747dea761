/*
 * Runs read_categories over a table of statement texts and compares the returned error and, where
 * the table lists entries, the variable and code of each one in order. A separate test builds a
 * statement one entry past the limit for the whole list.
 */
#include "engine/programs/regression/regressn/regressn_categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::regressn {
namespace {

// Each pair is variable then code, an R variable being a negative number. An accepted case with an
// empty list has only its error checked, as with V4(1-12), which sits exactly at the limit of
// codes for one variable.
struct Case {
    std::string text;
    CategoryError error;
    std::vector<std::pair<int, int>> entries;
};

TEST(CategoryStatement, ReadsEntriesOrRefusesTheStatement) {
    const Case cases[] = {
        {"V4(1-3),V9(2)", CategoryError::None, {{4, 1}, {4, 2}, {4, 3}, {9, 2}}},
        {"V12(1,2,5-7),R3(0)", CategoryError::None, {{12, 1}, {12, 2}, {12, 5}, {12, 6}, {12, 7}, {-3, 0}}},
        {"4(7)", CategoryError::None, {{4, 7}}},
        {"-3(1)", CategoryError::None, {{-3, 1}}},
        {"V4(1,2)V9(2)", CategoryError::Syntax, {}},
        {"V4(1,2", CategoryError::Syntax, {}},
        {"V4(1,2,", CategoryError::Syntax, {}},
        {"V4(3-1)", CategoryError::Syntax, {}},
        {"V4(1-)", CategoryError::Syntax, {}},
        {"V4()", CategoryError::Syntax, {}},
        {"V(1)", CategoryError::Syntax, {}},
        {"V4(1)(2)", CategoryError::Syntax, {}},
        {"V4(1),", CategoryError::Syntax, {}},
        {"V4(1),V", CategoryError::Syntax, {}},
        {"V4(1x)", CategoryError::Syntax, {}},
        {"V4(1(2))", CategoryError::Syntax, {}},
        {"V4(1-12)", CategoryError::None, {}},
        {"V4(1-13)", CategoryError::TooManyCodes, {}},
    };
    for (const Case& c : cases) {
        std::vector<CategoryEntry> entries;
        EXPECT_EQ(read_categories(c.text, entries), c.error) << c.text;
        if (c.error != CategoryError::None || c.entries.empty()) continue;
        // A length mismatch ends the test here, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(entries.size(), c.entries.size()) << c.text;
        for (size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k].variable, c.entries[k].first) << c.text;
            EXPECT_EQ(entries[k].code, c.entries[k].second) << c.text;
        }
    }
}

TEST(CategoryStatement, MoreThanNinetyNineEntriesAreRefused) {
    std::string text;
    // Eleven codes each stay under the limit per variable, so 9 x 11 = 99 entries are accepted and
    // the next one meets the total limit instead.
    for (int v = 1; v <= 9; ++v) text += "V" + std::to_string(v) + "(1-11),";
    text += "V10(1)";  // 100th entry
    std::vector<CategoryEntry> entries;
    EXPECT_EQ(read_categories(text, entries), CategoryError::TooManyEntries);
}

}  // namespace
}  // namespace korva::regressn

// Column elements of the dictionary access routines: texts of any width that start inside a
// word, up to the last one of a column that ends with the workspace.
#include "engine/data/dictionary_access.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/workspace.h"

namespace korva {
namespace {

TEST(DictionaryAccess, TextElementsOfAColumn) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWX";
    Workspace W(static_cast<int32_t>(letters.size()) / Workspace::kWordBytes);
    W.text(1, static_cast<int32_t>(letters.size())).assign(TextView(letters));
    const struct {
        const char* label;
        int32_t n, k;
        std::string_view want;
    } rows[] = {
        {"first of width 8", 8, 1, "ABCDEFGH"},
        {"last of width 8, ending with the workspace", 8, 3, "QRSTUVWX"},
        {"width 3, inside a word", 3, 3, "GHI"},
        {"width 5 across two words", 5, 3, "KLMNO"},
        {"width 6 from inside a word to the end", 6, 4, "STUVWX"},
        {"width 24, the whole column", 24, 1, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"width 1", 1, 24, "X"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FixedText<24> text;
        NAMEEL(TextRef(text.data(), row.n), row.n, 1, row.k, W);
        EXPECT_EQ(text.view().sub(1, row.n).str(), row.want);
    }
}

}  // namespace
}  // namespace korva

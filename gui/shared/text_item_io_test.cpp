/*
 * Checks the byte form of a text item against literal bytes, then reads it back, and tries items
 * cut short. Comparing bytes as well as values catches a change made alike in writer and reader,
 * which a round trip alone would miss.
 */
#include <gtest/gtest.h>

#include "gui/shared/text_item_io.h"

namespace korva::gui {
namespace {

TEST(TextItem, IsWrittenAsLengthCharactersIndexAndValueAndReadsBackEqual) {
    BinaryWriter out;
    WriteTextItem({"Margins", -1, 0xC0C0C0}, out);
    // 4 + 7 + 4 + 4 = 19 bytes. The size is given because the literal holds NULs, at which a plain
    // C string would end.
    const std::string expected("\x07\0\0\0Margins\xff\xff\xff\xff\xc0\xc0\xc0\0", 19);
    EXPECT_EQ(out.bytes(), expected);
    BinaryReader in(out.bytes());
    CTextItem item;
    ASSERT_TRUE(ReadTextItem(item, in));
    EXPECT_EQ(item.text, "Margins");
    EXPECT_EQ(item.index, -1);
    EXPECT_EQ(item.value, 0xC0C0C0u);
    EXPECT_EQ(in.Left(), 0u);
}

TEST(TextItem, AnEmptyTextIsItsLengthZeroThenIndexAndValue) {
    BinaryWriter out;
    WriteTextItem({"", 3, 7}, out);
    EXPECT_EQ(out.bytes(), std::string("\0\0\0\0\x03\0\0\0\x07\0\0\0", 12));
    BinaryReader in(out.bytes());
    // Starts with other values, so the checks show that each was overwritten.
    CTextItem item{"old", 1, 2};
    ASSERT_TRUE(ReadTextItem(item, in));
    EXPECT_EQ(item.text, "");
    EXPECT_EQ(item.index, 3);
    EXPECT_EQ(item.value, 7u);
}

TEST(TextItem, AShortFileFailsAndLeavesTheItemAsItWas) {
    BinaryWriter out;
    WriteTextItem({"Diagonal cells", -1, 0xFFFFFF}, out);
    const std::string whole = out.bytes();
    // The whole is 26 bytes: the cuts leave nothing, part of the length, part of the text, and all
    // but the last byte of the value.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{10}, whole.size() - 1}) {
        BinaryReader in(whole.substr(0, cut));
        CTextItem item{"kept", 5, 9};
        EXPECT_FALSE(ReadTextItem(item, in)) << cut;
        EXPECT_EQ(item.text, "kept");
        EXPECT_EQ(item.index, 5);
        EXPECT_EQ(item.value, 9u);
    }
    BinaryReader huge(std::string("\xff\xff\xff\x7f", 4));
    CTextItem item;
    EXPECT_FALSE(ReadTextItem(item, huge));  // a length past the file's end
}

}  // namespace
}  // namespace korva::gui

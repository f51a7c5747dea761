// Format texts as the catalogue uses them: what parses, the items taken, carriage control.

#include "tools/msgdb/format_shape.h"

#include <gtest/gtest.h>

namespace korva::msgdb {
namespace {

std::string items_of(const FormatShape& shape) {
    std::string out;
    for (ItemKind kind : shape.data_items)
        out += kind == ItemKind::kInteger ? 'I' : kind == ItemKind::kReal ? 'R' : 'A';
    return out;
}

struct GoodFormat {
    const char* label;
    const char* text;
    const char* items;
    bool carriage;
};

TEST(FormatShape, ParsesItemsAndRecordStarts) {
    const GoodFormat cases[] = {
        {"literal only", "('0***W* RUN004 --- skipped')", "", true},
        {"blank then repeat", "(1X,3I5)", "III", true},
        {"every edit item", "('0x',I5.2,F10.3,E12.4,G12.4,A8,A)", "IRRRAA", true},
        {"group repeat", "(' ',I10,5X,10(I10))", "IIIIIIIIIII", true},
        {"blanks between items", "( '0' , I5 )", "I", true},
        {"doubled apostrophe", "('0it''s',I2)", "I", true},
        {"hollerith literal", "(3H0ab,I2)", "I", true},
        {"slash without commas", "('0a'/' b'/A)", "A", true},
        {"tab past column one", "(T4,'x',I3)", "I", true},
        {"scale factor before its item", "(' p',3PF5.0,T7,' ')", "R", true},
        {"scale factor as an item", "(' p',2P,F5.0,I3)", "RI", true},
        {"caller text first", "(A)", "A", true},
        {"repeated literal is not carriage", "(70('*'))", "", false},
        {"letter first", "('abc')", "", false},
        {"tab to column one", "(T1,'x')", "", false},
        {"number first", "(I5)", "I", false},
        {"number after slash", "('0a'/I5)", "I", false},
        {"empty last record", "('0a'/)", "", false},
        {"empty format", "()", "", false},
    };
    for (const auto& c : cases) {
        FormatShape shape = analyse_format(c.text);
        EXPECT_TRUE(shape.parsed) << c.label << ": " << shape.fault;
        EXPECT_EQ(items_of(shape), c.items) << c.label;
        EXPECT_EQ(shape.carriage_control, c.carriage) << c.label << ": " << shape.carriage_fault;
    }
}

TEST(FormatShape, RefusesMalformedTexts) {
    const char* cases[] = {
        "'0abc'",        // no parentheses
        "('0abc'",       // closing parenthesis missing
        "('0abc')x",     // text after the format
        "(I)",           // width missing
        "(F10)",         // decimals missing
        "(F5.5)",        // decimals not below the width
        "(I5.6)",        // more digits than the width
        "(X)",           // X without its count
        "('abc)",        // quoted text not closed
        "(I5 I5)",       // comma missing
        "(I5,)",         // item missing after a comma
        "(0I5)",         // zero repeat
        "(5H0ab)",       // nH past the end
        "(Q5)",          // unknown item
        "(2(I5)",        // group not closed
        "(i5)",          // items are upper case
        "(99999999I5)",  // repeat count out of bounds
    };
    for (const char* text : cases) {
        FormatShape shape = analyse_format(text);
        EXPECT_FALSE(shape.parsed) << text;
        EXPECT_FALSE(shape.fault.empty()) << text;
    }
}

TEST(FormatShape, BoundsTheExpansion) {
    FormatShape shape = analyse_format("(1000(1000(I1)))");
    EXPECT_FALSE(shape.parsed);
    EXPECT_NE(shape.fault.find("too large"), std::string::npos) << shape.fault;
}

}  // namespace
}  // namespace korva::msgdb

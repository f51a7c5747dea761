/*
 * Checks the parsing of fixed-column dictionary cards: a card's text goes in, and a struct comes
 * back with the fields read and a list of the problems met. Variable cards have two layouts,
 * chosen by a context that also carries the start record from one card to the next. Further tests
 * cover code labels, card kinds, long lines and shared columns. Problems are compared as whole
 * lists, so their order counts.
 */
#include "platform/fileformat/dictionary_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::fileformat {
namespace {

std::vector<CardReason> reasons(const CardProblems& p) { return {p.begin(), p.end()}; }

// A card with each text placed at its first column.
struct Placed {
    int column;
    const char* text;
};
// Columns count from 1; a column of 0 would wrap round in the cast. The text grows with blanks
// only when a part ends past it: "T   2 SAME RECORD" is 17 characters, and "12" at column 34 makes
// it 35, with columns 18 to 33 blank.
std::string card(std::initializer_list<Placed> parts) {
    std::string out;
    for (const Placed& p : parts) {
        const std::string t = p.text;
        if (out.size() < static_cast<size_t>(p.column - 1) + t.size())
            out.resize(static_cast<size_t>(p.column - 1) + t.size(), ' ');
        out.replace(static_cast<size_t>(p.column - 1), t.size(), t);
    }
    return out;
}

TEST(DictionaryCards, DescriptorColumns) {
    const DescriptorCard d = parse_descriptor("   3   1   8   1   1");
    EXPECT_TRUE(d.problems.empty());
    EXPECT_EQ(d.first, 1);
    EXPECT_EQ(d.last, 8);
    EXPECT_EQ(d.records_per_case, 1);
    EXPECT_EQ(d.format, CardFormat::kLocationWidth);

    // The two fields left off read as blank: the missing record count is reported but does not
    // refuse the card, and 1 is used in its place. A blank format means the record and column
    // form.
    const DescriptorCard blank = parse_descriptor("   3   1   8");
    EXPECT_EQ(reasons(blank.problems), std::vector{CardReason::kRecordsPerCaseZero});
    EXPECT_FALSE(refuses(CardReason::kRecordsPerCaseZero));
    EXPECT_EQ(blank.records_per_case, 1);
    EXPECT_EQ(blank.format, CardFormat::kRecordColumn);

    // Each bad field adds its own problem, in card order: type 2, last 8 below first 9, 51
    // records, format x.
    const DescriptorCard bad = parse_descriptor("   2   9   8  51   x");
    EXPECT_EQ(reasons(bad.problems),
              (std::vector{CardReason::kDictionaryType, CardReason::kLastBeforeFirst,
                           CardReason::kRecordsPerCaseTooMany, CardReason::kFormatColumn}));
}

struct VariableRow {
    const char* card;
    int32_t number, location, width, decimals;
    char type;
    std::vector<CardReason> problems;
};

TEST(DictionaryCards, VariableCardsInLocationAndWidthForm) {
    // Location stands in columns 32 to 35, width in 36 to 39, decimals in 40 and type in 41, so
    // the 62 of INCOME is width 6 with 2 decimals. Type blank or 0 gives C, 1 gives A, 3 gives F,
    // and an unknown 7 is kept as written. An R card's number comes back negative, and its
    // location 0 is no problem.
    const VariableRow rows[] = {
        {"T   1 HOUSEHOLD                   1   4", 1, 1, 4, 0, 'C', {}},
        {"T   2 MARK                        3", 2, 3, 1, 0, 'C', {}},  // a blank width reads 1
        {"T   3 MARK                        3   0", 3, 3, 1, 0, 'C', {}},
        {"T   4 INCOME                     11   62", 4, 11, 6, 2, 'C', {}},
        {"T   8 INTERVIEWER                18   6 1", 8, 18, 6, 0, 'A', {}},
        {"R   9 RECODED                     0   4 3", -9, 0, 4, 0, 'F', {}},
        {"T  10 TYPE ZERO                   5   2 0", 10, 5, 2, 0, 'C', {}},  // a number, as a blank
        {"T   5 BAD                         x   2 7", 5, 0, 2, 0, '7',
         {CardReason::kTypeUnknown, CardReason::kLocationBelowOne}},
        {"T   6 NARROW                      1   13", 6, 1, 1, 3, 'C',
         {CardReason::kWidthBelowDecimals}},
        {"Tabcd                             1   1", 0, 1, 1, 0, 'C', {CardReason::kNumberUnreadable}},
    };
    for (const VariableRow& r : rows) {
        SCOPED_TRACE(r.card);
        const VariableCard v = parse_variable(r.card, {});
        EXPECT_EQ(v.number, r.number);
        EXPECT_EQ(v.width, r.width);
        EXPECT_EQ(v.decimals, r.decimals);
        EXPECT_EQ(v.type, r.type);
        if (r.problems.empty() || r.problems[0] != CardReason::kLocationUnreadable) {
            EXPECT_EQ(v.location, r.location);
        }
        std::vector<CardReason> got = reasons(v.problems);
        // "x" in the location columns is unreadable too: the first problem.
        if (std::string(r.card).find(" x ") != std::string::npos) {
            // front() and erase() need an element, so an empty list must stop the test here.
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.front(), CardReason::kLocationUnreadable);
            got.erase(got.begin());
        }
        EXPECT_EQ(got, r.problems);
    }
}

TEST(DictionaryCards, MissingCodesOfNumbersAndOfText) {
    const VariableCard n = parse_variable("T   4 AGE OF HEAD                 7   21         99   -1.5", {});
    EXPECT_TRUE(n.has_md1);
    EXPECT_EQ(n.md1, 99);
    EXPECT_TRUE(n.has_md2);
    EXPECT_EQ(n.md2, -2);  // a written point rounded, halves away from zero
    // Type 1 makes the missing codes text, given left-aligned and filled to four characters.
    const VariableCard a = parse_variable(card({{1, "T   8"}, {32, "  18   2 1"}, {50, "XX"}, {57, "YZ"}}), {});
    EXPECT_EQ(a.md1_text, "XX  ");
    EXPECT_EQ(a.md2_text, "YZ  ");
    EXPECT_TRUE(a.has_md1);
    const VariableCard none = parse_variable("T   4 AGE OF HEAD                 7   2", {});
    EXPECT_FALSE(none.has_md1);
    EXPECT_FALSE(none.has_md2);
}

TEST(DictionaryCards, RecordAndColumnForm) {
    VariableContext context{CardFormat::kRecordColumn, 2, 1};
    // Columns 32 to 39 hold start record, start column, end record and end column, two columns
    // each. Record 2, column 5 lies at (2 - 1) * 80 + 5 = 85, and columns 5 to 9 make a width of
    // 5.
    const VariableCard v = parse_variable(card({{1, "T   1 FIRST"}, {32, " 2 5 2 9"}}), context);
    EXPECT_TRUE(v.problems.empty());
    EXPECT_EQ(v.location, 85);
    EXPECT_EQ(v.width, 5);
    EXPECT_EQ(v.start_record, 2);
    // A card with a blank record stays on the record before it, which the caller must pass on:
    // column 12 of record 2 gives 80 + 12 = 92, and no end column gives width 1.
    context.start_record = v.start_record;
    const VariableCard w = parse_variable(card({{1, "T   2 SAME RECORD"}, {34, "12"}}), context);
    EXPECT_EQ(w.location, 92);
    EXPECT_EQ(w.width, 1);
    const VariableCard x = parse_variable(card({{1, "T   3 PAST"}, {32, " 3 1"}}), context);
    EXPECT_EQ(reasons(x.problems), std::vector{CardReason::kStartRecordPastCase});
}

TEST(DictionaryCards, CodeLabels) {
    const CodeLabelCard c = parse_code_label("C   2             1  NORTH", 2, 4);
    EXPECT_TRUE(c.problems.empty());
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.label.substr(0, 5), "NORTH");
    const CodeLabelCard d = parse_code_label("C   3         xx", 2, 2);
    EXPECT_EQ(reasons(d.problems), (std::vector{CardReason::kLabelNumberMismatch,
                                                CardReason::kLabelCodeUnreadable,
                                                CardReason::kLabelBeforeVariable}));
}

TEST(DictionaryCards, CardKindsAreUpperCaseOnly) {
    EXPECT_EQ(card_kind("T   1"), CardKind::kVariable);
    EXPECT_EQ(card_kind("t   1"), CardKind::kOther);
    EXPECT_EQ(card_kind("C   1"), CardKind::kCodeLabel);
    EXPECT_EQ(card_kind("R   1"), CardKind::kRecode);
    EXPECT_EQ(card_kind(""), CardKind::kOther);
}

TEST(DictionaryCards, LongLinesAndReasonNames) {
    // Blanks past column 80 do not count, but a T in column 82 does.
    EXPECT_FALSE(card_overflows(std::string(80, 'x') + "   "));
    EXPECT_TRUE(card_overflows(std::string(81, ' ') + "T"));
    EXPECT_EQ(card_reason_name(CardReason::kLabelBeforeVariable), "LabelBeforeVariable");
    EXPECT_EQ(card_reason_name(CardReason::kNone), "None");
    EXPECT_EQ(card_reason_name(CardReason::kWidthBelowDecimals), "WidthBelowDecimals");
}

TEST(DictionaryCards, OverlapsNameEachFieldOnce) {
    // Each span is a start and a width. Earlier and later are positions in this list, not columns:
    // field 1 starts at 5 and field 2 at 3, yet field 1 is the earlier. Width 0 takes no columns.
    const FieldSpan fields[] = {{1, 4}, {5, 2}, {3, 3}, {7, 1}, {10, 6}, {12, 1}, {20, 0}};
    const std::vector<FieldOverlap> got = find_overlaps(fields);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].earlier, 0u);  // 3-5 over 1-4
    EXPECT_EQ(got[0].later, 2u);
    EXPECT_EQ(got[1].earlier, 1u);  // 5-6 over 3-5
    EXPECT_EQ(got[1].later, 2u);
    EXPECT_EQ(got[2].earlier, 4u);  // 12 inside 10-15
    EXPECT_EQ(got[2].later, 5u);
    // Columns 1-2 and 3-4 touch but share none.
    const FieldSpan apart[] = {{1, 2}, {3, 2}};
    EXPECT_TRUE(find_overlaps(apart).empty());
}

// A variable numbered below 1 takes no value: its columns are no field, and share none.
TEST(DictionaryCards, AVariableNumberedBelowOneSharesNoColumns) {
    EXPECT_TRUE(takes_no_value(0));
    EXPECT_TRUE(takes_no_value(-3));
    EXPECT_FALSE(takes_no_value(1));
    // numbers runs parallel to fields. Variable 0 on 3-4 would share columns with both 1-4 and
    // 2-3; with it left out, only 2-3 over 1-4 remains, the later variable named first.
    const FieldSpan fields[] = {{1, 4}, {3, 2}, {2, 2}, {5, 1}};
    const int32_t numbers[] = {1, 0, 2, -4};
    EXPECT_EQ(overlap_pairs(fields, numbers), "variable 2 with variable 1");
}

}  // namespace
}  // namespace korva::fileformat

// Dictionary files and the dictionary model: reading cards, values of the current record, record
// and label lists, pending changes, and writing cards back.
#include "libs/korvac/dictionary.h"

#include <gtest/gtest.h>

#include "libs/korvac/test_files.h"
#include "libs/korvac/test_ui_log.h"

namespace korvac {
namespace {

using testing::Card;
using testing::Lines;
using testing::Log;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Type 3 in column 4, variables 1 to 3, one record per case, and 1 in column 20 for the
// location-and-width form. Because it announces three variables, a file that describes just
// variable 1 under it would draw the range warning, so tests with fewer variables build their own
// descriptor.
const std::string kDescriptor = Card({{4, "3"}, {8, "1"}, {12, "3"}, {16, "1"}, {20, "1"}});

// Six lines: the descriptor, three variables and two labels of variable 2. The fields lie side by
// side (columns 1-4, 5-6 and 7-12) and the numbers match the descriptor, so reading it gives no
// overlap or range warning. INCOME starts with a lowercase t to show that the library takes it as
// a variable record. Its code "-1.00" is read as the whole number -1 in units of the last decimal,
// so with 2 decimals the record holds -0.01.
std::string survey_dictionary(const std::string& eol) {
    return Lines({kDescriptor, Card({{1, "T"}, {5, "1"}, {7, "ID"}, {35, "1"}, {39, "4"}}, false),
                  Card({{1, "T"},
                        {5, "2"},
                        {7, "AGE"},
                        {35, "5"},
                        {39, "2"},
                        {50, "99"},
                        {57, "98"},
                        {59, "R001"},
                        {73, "S01"}}),
                  Card({{1, "C"}, {5, "2"}, {15, "98"}, {22, "Refused"}}),
                  Card({{1, "C"}, {5, "2"}, {15, "99"}, {22, "Not asked"}}),
                  Card({{1, "t"},
                        {5, "3"},
                        {7, "INCOME"},
                        {35, "7"},
                        {39, "6"},
                        {40, "2"},
                        {41, "3"},
                        {47, "-1.00"}})},
                 eol);
}

class DictionaryFile : public ::testing::Test {
protected:
    // The message log outlives a test, so it is emptied before each one. Tests that loop over
    // cases empty it again themselves, since they compare the whole log or its size.
    void SetUp() override { testing::ResetUiLog(); }
    TempDir dir;
};

TEST_F(DictionaryFile, ReadsLfAndCrLfAlike) {
    // The same cards are read with both line ends. A carriage return left on a line would show up
    // in the label and identifier comparisons below.
    for (const char* eol : {"\n", "\r\n"}) {
        WriteFile(dir / "s.dic", survey_dictionary(eol));
        CDictionary d;
        ASSERT_EQ(d.Open(dir / "s.dic", false), 1);
        ASSERT_EQ(d.Count(), 3);
        EXPECT_EQ(d.GetDRecord().last, 3);
        // No Seek is needed first: a successful Open makes record 0 current. The name keeps its
        // trailing blanks to the full 24 columns.
        EXPECT_EQ(d.GetValue(CDictionary::kName), "ID" + std::string(22, ' '));
        const CTRecord& age = *d.GetAt(1);
        EXPECT_EQ(age.loc, 5);
        EXPECT_EQ(age.width, 2);
        // AGE has a blank decimals column, which reads as 0, so the card's 99 is the value 99.
        // With 1 decimal the same digits would be 9.9.
        EXPECT_EQ(age.md1, 99.0f);
        EXPECT_EQ(age.md2, 98.0f);
        EXPECT_EQ(age.refno, "R001");
        EXPECT_EQ(age.stid, "S01");
        ASSERT_EQ(age.labels.Count(), 2);
        // A label's code and text are cut from the card as they stand, so both keep their padding:
        // 5 columns for the code and 51 for the text.
        EXPECT_EQ(age.labels.At(1)->code, "99   ");
        EXPECT_EQ(age.labels.At(1)->label, "Not asked" + std::string(42, ' '));
        const CTRecord& income = *d.GetAt(2);
        EXPECT_EQ(income.type, 'F');
        EXPECT_EQ(income.dec, 2);
        // Blank columns give the absent marker, not a code of 0, which would be a real
        // missing-data value.
        EXPECT_EQ(income.md2, kAbsentMd2);
        EXPECT_EQ(d.GetAt(0)->md1, kAbsentMd1);
        EXPECT_TRUE(Log().messages.empty());
    }
}

// Covers refusals made before a variable record has been read, and the neighbouring files that
// must still open.
TEST_F(DictionaryFile, RejectsWhatIsNotADictionary) {
    struct Case {
        const char* label;
        std::string bytes;
        const char* message;  // "" none
        int foreignOk;
    };
    // Despite its name this line is not blank: the x makes it count as a foreign line, while a
    // line of blanks is left out of the count that is reported.
    const std::string blank = " x";
    std::string ten, eleven;
    // Ten lines are the most accepted before the first variable record; the eleventh makes the
    // reader give up.
    for (int k = 0; k < 10; ++k) ten += blank + "\n";
    eleven = ten + blank + "\n";
    const std::string var = Card({{1, "T"}, {5, "1"}, {35, "1"}, {39, "1"}}) + "\n";
    // Announces variable 1 alone, matching the single variable card of the accepted cases, so the
    // range warning does not add a second message.
    const std::string one = Card({{4, "3"}, {8, "1"}, {12, "1"}, {16, "1"}, {20, "1"}});
    // An empty file is read as one blank card, which has no type 3, so it gets the same message as
    // type 2. The 22 lines after a variable are accepted because the limit of ten applies just
    // until the first variable record. The last row changes eleven in place; braced initialisers
    // are evaluated in order, so the rows above it have already used the unchanged text.
    const Case cases[] = {
        {"type 2", Card({{4, "2"}}) + "\n", "is not an KORVA Dictionary (type 3)", 0},
        {"empty file", "", "is not an KORVA Dictionary (type 3)", 0},
        {"eleven foreign lines first", kDescriptor + "\n" + eleven + var, "is probably not", 0},
        {"ten foreign lines first", one + "\n" + ten + var,
         "10 lines are neither T nor C records and are skipped (the first is line 2)", 1},
        {"foreign lines after a variable", one + "\n" + var + eleven + eleven,
         "22 lines are neither T nor C records and are skipped (the first is line 3)", 1},
        {"blank lines say nothing", one + "\n" + var + "\n\n", "", 1},
        {"R lines are foreign", kDescriptor + "\n" + eleven.replace(0, 1, "R") + var,
         "is probably not", 0},
    };
    for (const Case& c : cases) {
        testing::ResetUiLog();
        WriteFile(dir / "x.dic", c.bytes);
        CDictionary d;
        // foreignOk doubles as the result expected from Open: 1 for a file that opens and 0 for
        // one that is refused.
        EXPECT_EQ(d.Open(dir / "x.dic", false), c.foreignOk) << c.label;
        if (c.foreignOk == 1) {
            // The exact count matters as much as the text: skipped lines are summed up in one
            // message at the end of the read, however many there are.
            EXPECT_EQ(Log().messages.size(), *c.message == '\0' ? 0u : 1u) << c.label;
            if (!Log().messages.empty()) {
                EXPECT_NE(Log().messages[0].find(c.message), std::string::npos) << c.label;
            }
            EXPECT_EQ(d.Count(), 1) << c.label;
        } else {
            ASSERT_EQ(Log().messages.size(), 1u) << c.label;
            EXPECT_NE(Log().messages[0].find(c.message), std::string::npos) << c.label;
            EXPECT_NE(Log().messages[0].find(dir / "x.dic"), std::string::npos) << c.label;
            EXPECT_EQ(d.Count(), 0) << c.label;
            // A refused file leaves no current record, whereas a descriptor without variables
            // opens with record 0 current.
            EXPECT_EQ(d.Current(), -1) << c.label;
        }
    }
    testing::ResetUiLog();
    CDictionary d;
    EXPECT_EQ(d.Open(dir / "missing.dic", false), 0);
    // Code 2 is ENOENT. It comes from errno, so the reader must take it right after the failed
    // open, before another call can change it.
    EXPECT_EQ(Log().messages,
              std::vector<std::string>{"KORVAC_DLL|Dictionary " + dir / "missing.dic" +
                                       " cannot be opened for reading. Code: 2"});
}

// Damaged variable cards: columns that are no number (a width not right-justified among them),
// a location or width below 1, a width below its decimals, refuse the dictionary as the file
// format's rule does; a location and codes may stand anywhere in their columns.
TEST_F(DictionaryFile, DamagedVariableCardsAreRefused) {
    struct Case {
        const char* label;
        std::initializer_list<std::pair<int, std::string>> pieces;  // besides T, number 1, name
        const char* message;                                        // "" when it opens
    };
    // The pieces are laid over a card by column. The location stands in columns 32-35 and the
    // width in 36-39. A 5 in column 32 is read as location 5 although blanks follow it, but a 3 in
    // column 36 followed by blanks is refused, since a width must end in its last column. "-3"
    // from column 38 is a readable number, so it is reported as below 1 and not as unreadable.
    const Case cases[] = {
        {"letters in the location", {{32, "ab"}, {39, "2"}}, "line 2: the location cannot be read"},
        {"letters in the width", {{35, "1"}, {38, "w"}}, "line 2: the width cannot be read"},
        {"letters in the decimals", {{35, "1"}, {39, "3"}, {40, "x"}},
         "line 2: the number of decimals cannot be read"},
        {"letters in md1", {{35, "1"}, {39, "3"}, {47, "abc"}},
         "line 2: the first missing-data code cannot be read"},
        {"letters in md2", {{35, "1"}, {39, "3"}, {54, "9x"}},
         "line 2: the second missing-data code cannot be read"},
        {"letters in the number", {{35, "1"}, {39, "3"}, {3, "a"}},
         "line 2: the variable number cannot be read"},
        {"location 0", {{35, "0"}, {39, "3"}}, "line 2: the location is below 1"},
        {"location blank", {{39, "3"}}, "line 2: the location cannot be read"},
        {"width below 1", {{35, "1"}, {38, "-3"}}, "line 2: the width is below 1"},
        {"a width not right-justified", {{35, "1"}, {36, "3"}}, "line 2: the width cannot be read"},
        {"a width below its decimals", {{35, "1"}, {39, "2"}, {40, "3"}},
         "line 2: the width is below the number of decimals"},
        {"location and codes justified either way", {{32, "5"}, {39, "3"}, {45, "99"}}, ""},
    };
    // Announces 1 to 1, so the one case that opens has no range warning and can require an empty
    // log.
    const std::string descriptor = Card({{4, "3"}, {8, "1"}, {12, "1"}, {16, "1"}, {20, "1"}});
    for (const Case& c : cases) {
        testing::ResetUiLog();
        std::string card = Card({{1, "T"}, {5, "1"}, {7, "V"}});
        // Columns count from 1 and string positions from 0. As many characters are replaced as are
        // put in, so the later columns stay where they are.
        for (const auto& [column, text] : c.pieces)
            card.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        WriteFile(dir / "x.dic", Lines({descriptor, card}));
        CDictionary d;
        const int opened = d.Open(dir / "x.dic", false);
        if (*c.message == '\0') {
            ASSERT_EQ(opened, 1) << c.label;
            EXPECT_TRUE(Log().messages.empty()) << c.label;
            EXPECT_EQ(d.GetAt(0)->loc, 5) << c.label;
            EXPECT_EQ(d.GetAt(0)->width, 3) << c.label;
            EXPECT_EQ(d.GetAt(0)->md1, 99.0f) << c.label;
            // The refusal checks below do not apply to the case that opens.
            continue;
        }
        EXPECT_EQ(opened, 0) << c.label;
        EXPECT_EQ(d.Count(), 0) << c.label;
        // Reading stops at the first fault, so a damaged card gives one message and not a list.
        ASSERT_EQ(Log().messages.size(), 1u) << c.label;
        EXPECT_EQ(Log().messages[0], "KORVAC_DLL|Dictionary " + dir / "x.dic" + ", " + c.message +
                                         "; the dictionary is not opened")
            << c.label;
    }
}

// Damaged dictionaries that can still be used open with a warning, as the engine's reader gives.
TEST_F(DictionaryFile, DoubtfulDictionariesOpenWithAWarning) {
    // Each case is built to cause exactly one warning, so the fields do not overlap and the ranges
    // match except where that is the point.
    struct Case {
        const char* label;
        std::string descriptor;
        std::vector<std::string> cards;
        int count;
        std::string message;
    };
    // Fields are one column wide, so different locations are enough to keep them from overlapping.
    const auto var = [](const char* kind, const char* number, const char* loc) {
        return Card({{1, kind}, {5, number}, {7, "V"}, {35, loc}, {39, "1"}});
    };
    const std::string one_to_two = Card({{4, "3"}, {8, "1"}, {12, "2"}, {16, "1"}, {20, "1"}});
    // In the duplicate case the numbers 1, 2 and 2 still run from 1 to 2 as announced, so the
    // repeated number alone is reported. In the last case "20" starts in column 11 and fills
    // columns 11-12 of the last number: 20 - 1 + 1 = 20 variables announced against nine
    // described.
    const Case cases[] = {
        {"a record neither T nor C",
         one_to_two,
         {var("T", "1", "1"), var("X", "2", "2"), var("T", "2", "3")},
         2,
         "Dictionary " + dir / "x.dic" +
             ": 1 lines are neither T nor C records and are skipped (the first is line 3)"},
        {"a label before any variable",
         one_to_two,
         {Card({{1, "C"}, {5, "1"}, {15, "1"}}), var("T", "1", "1"), var("T", "2", "3")},
         2,
         "Dictionary " + dir / "x.dic" +
             ": 1 code-label records come before any variable record and are skipped (the "
             "first is line 2)"},
        {"a number used twice",
         one_to_two,
         {var("T", "1", "1"), var("T", "2", "2"), var("T", "2", "3")},
         3,
         "Dictionary " + dir / "x.dic" +
             ", line 4: variable number 2 is used by an earlier variable record"},
        {"20 announced for 9",
         Card({{4, "3"}, {8, "1"}, {11, "20"}, {16, "1"}, {20, "1"}}),
         {var("T", "1", "1"), var("T", "2", "2"), var("T", "3", "3"), var("T", "4", "4"),
          var("T", "5", "5"), var("T", "6", "6"), var("T", "7", "7"), var("T", "8", "8"),
          var("T", "9", "9")},
         9,
         "Dictionary " + dir / "x.dic" +
             ": the descriptor announces 20 variables (1 to 20); the dictionary describes 9 (1 "
             "to 9)"},
    };
    for (const Case& c : cases) {
        testing::ResetUiLog();
        std::string bytes = c.descriptor + "\n";
        for (const std::string& card : c.cards) bytes += card + "\n";
        WriteFile(dir / "x.dic", bytes);
        CDictionary d;
        EXPECT_EQ(d.Open(dir / "x.dic", false), 1) << c.label;
        EXPECT_EQ(d.Count(), c.count) << c.label;
        // Comparing the whole list also proves that no further warning was given.
        EXPECT_EQ(Log().messages, std::vector<std::string>{"KORVAC_DLL|" + c.message}) << c.label;
    }
}

// Column 20 is blank here, so the cards give a record and a column, which the reader turns into a
// location and a width.
TEST_F(DictionaryFile, RecordAndColumnForm) {
    WriteFile(dir / "rc.dic",
              Lines({Card({{4, "3"}, {8, "1"}, {12, "4"}, {16, "2"}}),
                     Card({{1, "T"}, {5, "1"}, {32, "01"}, {34, "05"}}),
                     Card({{1, "T"}, {5, "2"}, {34, "10"}}),
                     Card({{1, "T"}, {5, "3"}, {32, "02"}, {34, "03"}, {36, "02"}, {38, "07"}}),
                     Card({{1, "T"}, {5, "4"}, {34, " 9"}})}));
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "rc.dic", false), 1);
    // Location and width of each variable. A record has 80 columns, so record 2, column 3 is 80 +
    // 3 = 83, and ending at column 7 makes it 5 wide. A blank starting record takes over the
    // previous card's: variable 2 stays on record 1, and variable 4 on record 2, giving 80 + 9 =
    // 89. A blank end means one column.
    const int expected[][2] = {{5, 1}, {10, 1}, {83, 5}, {89, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.GetAt(i)->loc, expected[i][0]) << i;
        EXPECT_EQ(d.GetAt(i)->width, expected[i][1]) << i;
    }
    // Stored, the locations stay (in location-and-width form) even though tformat is not 1.
    ASSERT_EQ(d.Store(dir / "out.dic"), 1);
    EXPECT_TRUE(Log().messages.empty());
    CDictionary back;
    ASSERT_EQ(back.Open(dir / "out.dic", false), 1);
    // The writer puts 1 in column 20 whatever the dictionary was read from, because its variable
    // cards always carry location and width.
    EXPECT_EQ(back.GetDRecord().tformat, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.GetAt(i)->loc, expected[i][0]) << i;
        EXPECT_EQ(back.GetAt(i)->width, expected[i][1]) << i;
    }
}

// The descriptor announces 1 to 3 and nothing is described, yet this is no range mismatch to the
// reader: the range is compared once at least one variable has been read.
TEST_F(DictionaryFile, DescriptorOnlyOpensWithANewRecord) {
    WriteFile(dir / "e.dic", kDescriptor + "\r\n");
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "e.dic", false), 1);
    EXPECT_EQ(d.Count(), 0);
    // The new record is current at index 0 while the list is still empty. It exists as a pending
    // change until something copies it back.
    EXPECT_EQ(d.Current(), 0);
    EXPECT_EQ(d.GetValue(CDictionary::kMd2), "       ");
    d.SetValue(CDictionary::kName, "FIRST");
    d.SetValue(CDictionary::kLoc, "1");
    // Storing copies the pending record into the list first, which is why the count goes from 0 to
    // 1.
    ASSERT_EQ(d.Store(dir / "e.dic"), 1);
    EXPECT_EQ(d.Count(), 1);
}

// Labels before the first variable belong to nothing: skipped, however many, never a reason to
// refuse the file as foreign lines are.
TEST_F(DictionaryFile, LabelsBeforeAnyVariableAreSkipped) {
    std::vector<std::string> cards{Card({{4, "3"}, {8, "1"}, {12, "1"}, {16, "1"}, {20, "1"}})};
    // Eleven is one more than the foreign lines allowed at this place, so the file would be
    // refused if labels were counted with them.
    for (int k = 0; k < 11; ++k) cards.push_back(Card({{1, "C"}, {5, "1"}, {15, "1"}}));
    cards.push_back(Card({{1, "T"}, {5, "1"}, {35, "1"}, {39, "1"}}));
    std::string bytes;
    for (const std::string& card : cards) bytes += card + "\n";
    WriteFile(dir / "c.dic", bytes);
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "c.dic", false), 1);
    // The skipped labels carry number 1, the same as the variable after them. Labels belong to the
    // variable record they follow; the number on a label card is not used to match them.
    EXPECT_EQ(d.GetAt(0)->labels.Count(), 0);
    ASSERT_EQ(Log().messages.size(), 1u);
    EXPECT_NE(Log().messages[0].find(": 11 code-label records come before any variable record"),
              std::string::npos);
}

TEST_F(DictionaryFile, StoreWritesCardsWithCrLf) {
    WriteFile(dir / "s.dic", survey_dictionary("\n"));
    CDictionary d;
    // Opened read-only: that bars changes to values, not storing the dictionary to a file.
    ASSERT_EQ(d.Open(dir / "s.dic", true), 1);
    ASSERT_EQ(d.Store(dir / "o.dic"), 1);
    // The output is in the writer's own form, not a copy of the input. Blank decimals become 0,
    // the lowercase t becomes T, and label cards take the study identifier of their variable.
    // INCOME's code is written as -1, the same count of hundredths that was read from "-1.00".
    const std::string expected =
        Lines({kDescriptor, Card({{1, "T"}, {5, "1"}, {7, "ID"}, {35, "1"}, {39, "4"}, {40, "0"}}),
               Card({{1, "T"},
                     {5, "2"},
                     {7, "AGE"},
                     {35, "5"},
                     {39, "2"},
                     {40, "0"},
                     {50, "99"},
                     {57, "98"},
                     {59, "R001"},
                     {73, "S01"}}),
               Card({{1, "C"}, {5, "2"}, {15, "98"}, {22, "Refused"}, {73, "S01"}}),
               Card({{1, "C"}, {5, "2"}, {15, "99"}, {22, "Not asked"}, {73, "S01"}}),
               Card({{1, "T"},
                     {5, "3"},
                     {7, "INCOME"},
                     {35, "7"},
                     {39, "6"},
                     {40, "2"},
                     {41, "3"},
                     {50, "-1"}})},
              "\r\n");
    EXPECT_EQ(ReadFile(dir / "o.dic"), expected);
}

// A caller that writes the file itself gets the bytes Store writes, pending changes included, and
// no file is made; a record whose card would not read back gives nothing, with Store's message.
TEST_F(DictionaryFile, StoreTextIsWhatStoreWritesAndMakesNoFile) {
    WriteFile(dir / "s.dic", survey_dictionary("\n"));
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "s.dic", false), 1);
    ASSERT_EQ(d.SetValue(CDictionary::kName, "IDENT"), 1);
    const std::optional<std::string> text = d.StoreText(dir / "t.dic");
    EXPECT_FALSE(std::filesystem::exists(dir / "t.dic"));
    ASSERT_TRUE(text.has_value());
    // The first line takes 80 columns and two line-end bytes, so the variable card starts at byte
    // 82. The name begins in column 7, which is 6 bytes further.
    EXPECT_EQ(text->substr(82 + 6, 24), "IDENT" + std::string(19, ' ')) << "the pending change";
    ASSERT_EQ(d.Store(dir / "o.dic"), 1);
    EXPECT_EQ(ReadFile(dir / "o.dic"), *text);
    EXPECT_TRUE(Log().messages.empty());

    // The tab is put straight into the record, past SetValue. It must be caught before a card is
    // made, since the reader would widen it and find the later columns elsewhere.
    d.GetAt(1)->name = "AGE\tIN YEARS";
    EXPECT_FALSE(d.StoreText(dir / "t.dic").has_value());
    EXPECT_FALSE(std::filesystem::exists(dir / "t.dic"));
    ASSERT_EQ(Log().messages.size(), 1u);
    // The record is named by its index from 0 and the variable by its number, so index 1 is
    // variable 2.
    EXPECT_NE(Log().messages[0].find("t.dic is not written: record 1 (variable 2): the name holds a tab"),
              std::string::npos)
        << Log().messages[0];
}

TEST_F(DictionaryFile, MissingCodesAreWrittenInUnitsOfTheLastDecimalOrRefused) {
    struct Case {
        const char* label;
        float md;
        int width, dec;
        const char* columns;  // columns 45-51; null: the store is refused
    };
    // The code is the value times 10 to the number of decimals, and it must be whole and fit 7
    // columns. 9.5 with 1 decimal is 95, and 99999.5 with 2 is 9999950, just seven digits. 1234567
    // with 2 would need nine digits, and 0.25 with 1 would be 2.5 units, so both are refused.
    const Case cases[] = {
        {"fits", 9.5f, 4, 1, "     95"},
        {"seven digits of units", 99999.5f, 12, 2, "9999950"},
        {"negative", -1.0f, 3, 2, "   -100"},
        {"units beyond 7 columns", 1234567.0f, 8, 2, nullptr},
        {"integer too wide", 12345678.0f, 8, 0, nullptr},
        {"a fraction of a unit", 0.25f, 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        testing::ResetUiLog();
        // Known content stands in the file beforehand, so a refused store can be shown to have
        // left it alone.
        WriteFile(dir / "m.dic", "old");
        CDictionary d;
        auto* r = new CTRecord();
        r->number = 1;
        r->loc = 1;
        r->width = c.width;
        r->dec = static_cast<std::uint8_t>(c.dec);
        r->md1 = c.md;
        r->md2 = kAbsentMd2;
        // The dictionary takes the record over, so the test does not delete it.
        d.Append(r);
        const std::string text_before = ReadFile(dir / "m.dic");
        if (c.columns == nullptr) {
            EXPECT_EQ(d.Store(dir / "m.dic"), 0) << c.label;
            EXPECT_EQ(ReadFile(dir / "m.dic"), "old") << c.label;
            ASSERT_EQ(Log().messages.size(), 1u) << c.label;
            continue;
        }
        ASSERT_EQ(d.Store(dir / "m.dic"), 1) << c.label;
        const std::string text = ReadFile(dir / "m.dic");
        // Column 45 is offset 44 in the card, and the 82 bytes before it are the descriptor line.
        // The comparison includes the leading blanks, since the code is right-justified.
        EXPECT_EQ(text.substr(82 + 44, 7), c.columns) << c.label;
        EXPECT_EQ(text.substr(82 + 51, 7), "       ") << c.label;
        CDictionary back;
        ASSERT_EQ(back.Open(dir / "m.dic", true), 1) << c.label;
        // Exact equality is meant: a code is written when it reads back as the same
        // single-precision value, and is otherwise refused.
        EXPECT_EQ(back.GetAt(0)->md1, c.md) << c.label << ": read back as stored";
    }
}

TEST_F(DictionaryFile, FailedStoreKeepsTheOldFileAndReports) {
    WriteFile(dir / "s.dic", survey_dictionary("\n"));
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "s.dic", false), 1);
    // The directory does not exist, so the store fails when it opens its output, before a byte is
    // written.
    EXPECT_EQ(d.Store(dir / "no-such-dir/o.dic"), 0);
    ASSERT_EQ(Log().messages.size(), 1u);
    EXPECT_EQ(Log().messages[0], "KORVAC_DLL|Error opening file for writing. Code: 2");
    // A target that cannot be replaced (a directory holding a file): the rename fails.
    std::filesystem::create_directories(dir / "busy.dic");
    WriteFile(dir / "busy.dic/keep", "old");
    EXPECT_EQ(d.Store(dir / "busy.dic"), 0);
    EXPECT_EQ(ReadFile(dir / "busy.dic/keep"), "old");
    // The two entries are s.dic and busy.dic. A leftover from either failed store in this
    // directory would make it three.
    EXPECT_EQ(dir.Entries(), 2) << "no temporary file is left beside the target";
}

TEST_F(DictionaryFile, StoreReplacesAnExistingFileWhole) {
    WriteFile(dir / "s.dic", survey_dictionary("\n"));
    // Much longer than the new text, so writing over it in place without cutting it off would
    // leave a tail of z.
    WriteFile(dir / "o.dic", std::string(5000, 'z'));
    CDictionary d;
    ASSERT_EQ(d.Open(dir / "s.dic", false), 1);
    ASSERT_EQ(d.Store(dir / "o.dic"), 1);
    // Six cards of 80 columns, each with a two-byte line end: 492 bytes.
    EXPECT_EQ(ReadFile(dir / "o.dic").size(), 6u * 82u);
    EXPECT_EQ(dir.Entries(), 2);
}

// Starts each test with the survey dictionary open for changes and record 0 current, so the tests
// can call SetValue without a Seek.
class DictionaryModel : public DictionaryFile {
protected:
    void SetUp() override {
        // The base step must be called explicitly, as an override replaces it; without it messages
        // from an earlier test would still be in the log.
        DictionaryFile::SetUp();
        WriteFile(dir / "s.dic", survey_dictionary("\n"));
        ASSERT_EQ(d.Open(dir / "s.dic", false), 1);
    }
    CDictionary d;
};

TEST_F(DictionaryModel, ValuesAsText) {
    ASSERT_EQ(d.Seek(1), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kNumber), "2");
    EXPECT_EQ(d.GetValue(CDictionary::kLoc), "5");
    EXPECT_EQ(d.GetValue(CDictionary::kWidth), "2");
    EXPECT_EQ(d.GetValue(CDictionary::kType), "N");
    EXPECT_EQ(d.GetValue(CDictionary::kMd1), "99");
    EXPECT_EQ(d.GetValue(CDictionary::kRefe), "R001");
    EXPECT_EQ(d.GetValue(CDictionary::kStId), "S01");
    // A field index that names nothing gives empty text, and SetValue at the end of this test
    // refuses it with 0.
    EXPECT_EQ(d.GetValue(10), "");
    EXPECT_EQ(d.GetValue(-1), "");
    ASSERT_EQ(d.Seek(0), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kMd1), "       ");
    // The decimals are set before the code because they decide how the code is shown. Here "-1" is
    // the value itself and comes back as "-1.00"; on a card with 2 decimals the same digits would
    // mean -0.01.
    EXPECT_EQ(d.SetValue(CDictionary::kDec, "2"), 1);
    EXPECT_EQ(d.SetValue(CDictionary::kMd1, "-1"), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kMd1), "-1.00");
    // Blanks and empty text both remove the code, which then shows as the 7 blank columns of an
    // absent one.
    EXPECT_EQ(d.SetValue(CDictionary::kMd1, "   "), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kMd1), "       ");
    EXPECT_EQ(d.SetValue(CDictionary::kMd2, ""), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kMd2), "       ");
    EXPECT_EQ(d.SetValue(CDictionary::kName, std::string(30, 'n')), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kName), std::string(24, 'n'));
    // The decimals are kept in one byte, so 300 wraps to 300 - 256 = 44 and is not refused.
    EXPECT_EQ(d.SetValue(CDictionary::kDec, "300"), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kDec), "44");
    // Leading blanks are passed over and reading stops at the first character that is no digit,
    // leaving -7.
    EXPECT_EQ(d.SetValue(CDictionary::kNumber, "  -7x"), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kNumber), "-7");
    EXPECT_EQ(d.SetValue(CDictionary::kType, ""), 1);
    EXPECT_EQ(d.GetValue(CDictionary::kType), "");
    EXPECT_EQ(d.SetValue(10, "x"), 0);
}

TEST_F(DictionaryModel, ReadOnlyRefusesValues) {
    CDictionary ro;
    ASSERT_EQ(ro.Open(dir / "s.dic", true), 1);
    EXPECT_EQ(ro.SetValue(CDictionary::kName, "X"), 0);
    EXPECT_EQ(ro.GetValue(CDictionary::kName).substr(0, 2), "ID");
}

TEST_F(DictionaryModel, SeekCopiesBackAndMakesNewRecords) {
    // With three records, index 3 asks for a new one and 4 is already too far. A refused Seek
    // leaves record 0 current, so the name set next goes to it.
    EXPECT_EQ(d.Seek(4), 0);
    EXPECT_EQ(d.Seek(-1), 0);
    d.SetValue(CDictionary::kName, "IDENT");
    ASSERT_EQ(d.Seek(3), 1);  // a new blank record
    EXPECT_EQ(d.GetAt(0)->name, "IDENT");
    EXPECT_EQ(d.GetValue(CDictionary::kMd1), "       ");
    EXPECT_EQ(d.GetValue(CDictionary::kType), "N");
    d.SetValue(CDictionary::kNumber, "4");
    // Moving away is what adds the new record to the list, as its fourth entry.
    ASSERT_EQ(d.Seek(0), 1);
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d.GetAt(3)->number, 4);
    EXPECT_EQ(d.GetAt(3)->md1, kAbsentMd1);
    EXPECT_TRUE(Log().messages.empty());
}

TEST_F(DictionaryModel, ListChangesKeepPendingChanges) {
    d.SetValue(CDictionary::kName, "CHANGED");
    // The result is the new count. The pending name is copied back before the list changes,
    // because afterwards no record is current to receive it.
    EXPECT_EQ(d.Append(new CTRecord()), 4);
    EXPECT_EQ(d.Current(), -1);
    EXPECT_EQ(d.GetAt(0)->name, "CHANGED");
    ASSERT_EQ(d.Seek(1), 1);
    EXPECT_TRUE(Log().messages.empty());
    // A new record being edited is appended before the list changes.
    ASSERT_EQ(d.Seek(4), 1);
    d.SetValue(CDictionary::kNumber, "9");
    // Two records are added by this one call: the one being edited goes to the end, making five,
    // then the new one goes in front, making six. That moves number 9 from index 4 to index 5.
    EXPECT_EQ(d.InsertNewBefore(0), 1);
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.GetAt(5)->number, 9);
}

// After a record-list change no record is current: the values of the record that was are no
// longer given, and a change, which would belong to no record, is refused and said.
TEST_F(DictionaryModel, ChangesWithNoCurrentRecordAreRefusedAndSaid) {
    const std::string kNoRecord =
        "KORVAC_DLL|No record is current (a record-list change leaves none): DictSeek a record "
        "first; nothing is changed";
    ASSERT_EQ(d.Seek(1), 1);
    // The result is the number of records left.
    ASSERT_EQ(d.RemoveAt(1), 2);
    EXPECT_EQ(d.Current(), -1);
    EXPECT_EQ(d.GetValue(CDictionary::kName), "") << "the removed record's name";
    EXPECT_EQ(d.GetLabelCount(), 0);
    EXPECT_EQ(d.GetLabelAt(0), nullptr);
    EXPECT_EQ(d.SetValue(CDictionary::kName, "LOST"), 0);
    auto* label = new CCRecord();
    EXPECT_EQ(d.AppendLabel(label), 0) << "not taken";
    // A refused label still belongs to the caller, who must delete it.
    delete label;
    EXPECT_EQ(d.InsertNewLabelBefore(0), 0);
    EXPECT_EQ(d.RemoveLabelAt(0), 0);
    // One message for each refused change: the value, the appended label, the inserted label and
    // the removed label. The reads above, which have nothing to lose, are silent.
    EXPECT_EQ(Log().messages, std::vector<std::string>(4, kNoRecord));
    ASSERT_EQ(d.Store(dir / "o.dic"), 1);
    EXPECT_EQ(Log().messages.size(), 4u) << "nothing pending is dropped";
    for (int i = 0; i < d.Count(); ++i) EXPECT_NE(d.GetAt(i)->name, "LOST");
    ASSERT_EQ(d.Seek(0), 1);
    EXPECT_EQ(d.SetValue(CDictionary::kName, "KEPT"), 1);
}

// A file DictStore writes always opens: a descriptor of more records per case than a
// dictionary gives (every reader refuses it) is not written.
TEST_F(DictionaryModel, StoreRefusesMoreThanFiftyRecordsPerCase) {
    // 50 is the last number accepted and 51 the first refused. 9999 is the largest that fits the
    // descriptor's 4 columns, so it still reaches this limit; a fifth digit would be refused
    // earlier, with the message about columns.
    for (const int nrec : {50, 51, 9999}) {
        testing::ResetUiLog();
        d.GetDRecord().nrec = nrec;
        const int stored = d.Store(dir / "n.dic");
        EXPECT_EQ(stored, nrec <= 50 ? 1 : 0) << nrec;
        if (stored == 1) {
            CDictionary back;
            EXPECT_EQ(back.Open(dir / "n.dic", true), 1) << nrec;
            continue;
        }
        EXPECT_EQ(Log().messages,
                  (std::vector<std::string>{"KORVAC_DLL|Dictionary " + (dir / "n.dic") +
                                            " is not written: " + std::to_string(nrec) +
                                            " records per case, and a dictionary gives at most 50"}))
            << nrec;
    }
}

TEST_F(DictionaryModel, RecordListIndexes) {
    auto* front = new CTRecord();
    front->number = 100;
    // An index outside the list is not refused when inserting: before a bad index means the front,
    // and after one, as with 17 below, means the end.
    EXPECT_EQ(d.InsertBefore(-5, front), 1);
    EXPECT_EQ(d.GetAt(0), front);
    auto* back = new CTRecord();
    back->number = 200;
    EXPECT_EQ(d.InsertAfter(17, back), 1);
    EXPECT_EQ(d.GetAt(4), back);
    // The list owns its records, so holding one twice would delete it twice.
    EXPECT_EQ(d.InsertAfter(0, front), 0) << "a record already held is refused";
    EXPECT_EQ(d.Append(nullptr), 0);
    auto* other = new CTRecord();
    EXPECT_EQ(d.SetAt(1, other), 1);
    EXPECT_EQ(d.GetAt(1), other);
    // Must not delete the old entry first, since here it is also the new one.
    EXPECT_EQ(d.SetAt(1, other), 1) << "the same object changes nothing";
    EXPECT_EQ(d.SetAt(2, front), 0);
    auto* spare = new CTRecord();
    EXPECT_EQ(d.SetAt(9, spare), 0) << "an index naming nothing takes nothing";
    // Not taken, so it is still the test's to delete.
    delete spare;
    EXPECT_EQ(d.RemoveAt(0), 4);
    // Four records remain with indexes 0 to 3, so 4 now names nothing.
    EXPECT_EQ(d.RemoveAt(4), 0);
    EXPECT_EQ(d.GetAt(4), nullptr);
}

TEST_F(DictionaryModel, LabelsOfTheCurrentRecord) {
    ASSERT_EQ(d.Seek(1), 1);
    EXPECT_EQ(d.GetLabelCount(), 2);
    auto* first = new CCRecord();
    first->code = "1";
    // Index 5 is past the two labels, and the label goes to the front, by the same rule as for
    // records.
    EXPECT_EQ(d.InsertLabelBefore(5, first), 1);
    EXPECT_EQ(d.GetLabelAt(0), first);
    // The new label must not land in front: the check at the end still expects code "1" first
    // after the label at index 1 is removed.
    EXPECT_EQ(d.InsertNewLabelAfter(-1), 1);
    EXPECT_EQ(d.GetLabelCount(), 4);
    EXPECT_EQ(d.AppendLabel(first), 0);
    // Gives 1 for success, unlike RemoveAt for records, which gives the number left.
    EXPECT_EQ(d.RemoveLabelAt(1), 1);
    ASSERT_EQ(d.Seek(0), 1);  // label changes mark the record: they are copied back
    EXPECT_EQ(d.GetAt(1)->labels.Count(), 3);
    EXPECT_EQ(d.GetAt(1)->labels.At(0)->code, "1");
}

TEST(Records, CopiesOwnTheirLabels) {
    CTRecord a;
    a.name = "A";
    auto* label = new CCRecord();
    label->label = "x";
    a.labels.Append(label);
    CTRecord b(a);
    ASSERT_EQ(b.labels.Count(), 1);
    // A copy makes its own label objects. Sharing them would let both records delete the same
    // label, and an edit to one would show in the other.
    EXPECT_NE(b.labels.At(0), label);
    b.labels.At(0)->label = "y";
    EXPECT_EQ(a.labels.At(0)->label, "x");
    CTRecord& self = a;
    // Assigning a record to itself must keep its labels: emptying the list before copying would
    // destroy what is to be copied. The same label pointer afterwards shows that nothing was
    // rebuilt.
    a = self;
    EXPECT_EQ(a.labels.At(0), label);
    a.Clear();
    EXPECT_EQ(a.labels.Count(), 0);
    EXPECT_EQ(a.type, 'N');
    EXPECT_EQ(a.md1, kAbsentMd1) << "a new record has no missing-data codes";
    EXPECT_EQ(a.md2, kAbsentMd2);
}

}  // namespace
}  // namespace korvac

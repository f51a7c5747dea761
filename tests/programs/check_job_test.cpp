// CHECK jobs on the people dataset (inline dictionary and data): valid codes from code labels
// (left- and right-justified) and from statements, the report of each bad case, MAXE, STAR
// and MAXC, and the statement and set-up errors that fail the step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/check/agreement_files.h"

namespace korva::jobtest::check_job {
namespace {

// A code-label record of variable 2 with its code ending in column 15 + shift.
std::string label(const std::string& code, const std::string& name, size_t shift = 0) {
    std::string card = "C   2";
    // The code starts in column 15 + shift: "1" with shift 4 stands in column 19, and "01" with
    // shift 0 takes columns 15 and 16. The caller has to pick a shift that suits the length of the
    // code.
    card.resize(14 + shift, ' ');
    card += code;
    // The name starts in column 22. A code that ran past column 21 would be cut here.
    card.resize(21, ' ');
    return card + name;
}

// The shift moves only the codes of the two REGION labels, so a job must report the same cases for
// shift 0 as for shift 4.
std::vector<std::string> people_dictionary(size_t shift = 0) {
    return {"   3   1   5   1   1",
            "T   1 ID                          1   3",
            "T   2 REGION                      4   1",
            label("1", "NORTH", shift),
            label("2", "SOUTH", shift),
            "T   3 AGE                         5   2          99",
            "T   4 INCOME                      7   51",
            "T   5 NAME                       12   4 1"};
}

// By the dictionary above, columns 1-3 are ID, 4 REGION, 5-6 AGE, 7-11 INCOME and 12-15 NAME. The
// regions are 1, 1, 2, 2, all with a label, and the ages are 20, 30, 99, 40, so a test of V3=20-35
// leaves out cases 003 and 004.
const std::vector<std::string> kPeople = {"00112001000ANNA", "00213002000BOB ",
                                          "00329903000CARL", "00424004000DORA"};

class CheckJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // A CHECK step: the statements after the run title (the parameter statement first).
    Listing run_check(const std::vector<std::string>& statements,
                      const std::vector<std::string>& dictionary = people_dictionary(),
                      const std::vector<std::string>& data = kPeople) {
        std::vector<std::string> setup = {"$RUN CHECK", "$SETUP", "PEOPLE CHECK"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        setup.push_back("$DICT");
        setup.insert(setup.end(), dictionary.begin(), dictionary.end());
        setup.push_back("$DATA");
        setup.insert(setup.end(), data.begin(), data.end());
        job.run(setup);
        return job.listing();
    }

    // Identification lines start with a blank and close with a star after the last value, as in "
    // V1=003*". Callers pass the star themselves.
    static std::string id_line(const std::string& text) { return " " + text; }

    // Googletest builds a new fixture object for each test, so the jobs run in one test's loop
    // share this directory and different tests do not.
    JobDirectory job;
};

TEST_F(CheckJob, ReportsTheCasesWithInvalidValues) {
    for (const size_t shift : {size_t(0), size_t(4)}) {
        const Listing l = run_check({"IDVA=V1 VARS=V2", "V3=20-35"}, people_dictionary(shift));
        const std::string label = shift == 0 ? "left-justified" : "right-justified";
        const int first = l.find(id_line("V1=003*"));
        ASSERT_GE(first, 0) << label;
        // The reason must stand on the line right after the identification. Cases 003 and 004 have
        // the labelled region 2, so a label that was not matched would put a message for variable
        // 2 here instead.
        EXPECT_EQ(l.lines[size_t(first + 1)], message_line(msg::kChkInvalidValue, {3, "99"}));
        const int second = l.find(id_line("V1=004*"));
        ASSERT_GE(second, 0) << label;
        EXPECT_EQ(l.lines[size_t(second + 1)], message_line(msg::kChkInvalidValue, {3, "40"}));
        // Both cases have region 1 and an age within 20-35. They would show up if the code of the
        // NORTH label were missed in either position.
        EXPECT_FALSE(l.has(id_line("V1=001*")));
        EXPECT_FALSE(l.has(id_line("V1=002*")));
        EXPECT_TRUE(l.has(message_line(msg::kChkEndOfData, {4})));
        EXPECT_TRUE(l.has(step_ended("CHECK"))) << label;
    }
}

// A field that is not a number is an invalid code, not bad data that stops the run.
TEST_F(CheckJob, AnyTextOfANumericFieldIsTested) {
    std::vector<std::string> data = kPeople;
    // The record now reads V2 = X and V3 = -1, with every other field in its old column.
    data[0] = "001X-101000ANNA";
    const Listing l = run_check({"IDVA=V1", "V2=1,2", "V3=20-35"}, people_dictionary(), data);
    const int first = l.find(id_line("V1=001*"));
    ASSERT_GE(first, 0);
    // A case has one identification line, followed by one line for each invalid value, here V2
    // before V3. The value follows the message text after one blank, so it can be appended as here
    // or passed as an argument as on the next line.
    EXPECT_EQ(l.lines[size_t(first + 1)], message_line(msg::kChkInvalidValue, {2}) + " X");
    EXPECT_EQ(l.lines[size_t(first + 2)], message_line(msg::kChkInvalidValue, {3, "-1"}));
    EXPECT_TRUE(l.has(step_ended("CHECK")));
}

// A variable record: number, name, location, width, type code (' ' character number).
std::string variable(int number, const std::string& name, int location, int width,
                     char type = ' ') {
    char card[81];
    // The number goes to columns 2-5, the name to 7-30, the location to 32-35, the width to 36-39
    // and the type to 41. The name is padded but not cut, so more than 24 characters would push
    // the later fields out of their columns.
    std::snprintf(card, sizeof card, "T%4d %-24s %4d%4d %c", number, name.c_str(), location,
                  width, type);
    return card;
}

std::string header(int last, int records = 1) {
    char card[81];
    // Fields of four columns: variables run from 1 to last, and each case has the given number of
    // records. header(12) gives "   3   1  12   1   1".
    std::snprintf(card, sizeof card, "   3   1%4d%4d   1", last, records);
    return card;
}

// ID (3), V2-V9 (2 each, V2 with code labels 01 and 02), V10 text (4), V11 signed (3), V12 a
// binary integer (2).
std::vector<std::string> codes_dictionary() {
    std::vector<std::string> d = {header(12), variable(1, "ID", 1, 3)};
    for (int v = 2; v <= 9; ++v) {
        // Location 2 * v puts V2 in columns 4-5, right after ID, and V9 in columns 18-19, right
        // before V10 at 20. Changing the count or width of these variables means moving V10 to V12
        // and the record built in codes_data.
        d.push_back(variable(v, "V" + std::to_string(v), 2 * v, 2));
        if (v == 2) {
            d.push_back(label("01", "ONE"));
            // Shift 1 puts the 2 in column 16 with a blank before it, while the data hold 02. Case
            // 002 is valid by its labels only if the blank counts as a zero.
            d.push_back(label("2", "TWO", 1));
        }
    }
    d.push_back(variable(10, "TEXT", 20, 4, '1'));
    d.push_back(variable(11, "SIGNED", 24, 3));
    d.push_back(variable(12, "BINARY", 27, 2, '2'));
    return d;
}

// Cases 001-004: V2 = 01-04, V3 = 20, 30, 40, 50, V4-V9 = 05, then V10, V11 and V12.
std::vector<std::string> codes_data() {
    const char* text[] = {"AB  ", "X Y ", "ZZ  ", "AB  "};
    const char* signed_values[] = {"-05", "-12", "010", "-01"};
    std::vector<std::string> data;
    for (int k = 1; k <= 4; ++k) {
        char line[64];
        // Each record has 28 characters. Case 2 is 002, 02, 30, six times 05, "X Y ", -12 and 00.
        // V2 is 03 and 04 in the last two cases, which have no label, so testing V2 by its labels
        // reports 003 and 004.
        std::snprintf(line, sizeof line, "%03d%02d%02d050505050505%s%s00", k, k, 10 + 10 * k,
                      text[k - 1], signed_values[k - 1]);
        data.push_back(line);
    }
    return data;
}

// An empty bad list is a demand that no case is reported, while an empty messages list asks for
// nothing.
struct EdgeCase {
    std::vector<std::string> statements;
    std::vector<std::string> bad;       // identification lines of the cases reported
    std::vector<std::string> messages;  // listing lines that must appear
    bool ends_normally;
};

TEST_F(CheckJob, EdgeCasesOfStatementsAndLimits) {
    auto m = [](int32_t number, std::initializer_list<FormatValue> items = {}) {
        return message_line(number, items);
    };
    // Expected beside the specific message where a statement is rejected. Not every failing row
    // has it: overlapping codes stop the step with their own message, and the reversed range V9-V4
    // gives a message but the step still ends normally.
    const std::string errors = m(msg::kChkStatementErrors);
    // V11 holds -5, -12, 10 and -1, so "-9--1" means -9 to -1 and leaves out 002 and 003; "<>"
    // turns that into 001 and 004. A later statement replaces earlier codes: V3=30 after
    // V3=20,30,40,50 accepts case 002 alone, and V2=01 overrides the labels. STAR=3 skips the
    // first two cases, though the end-of-data message still counts 4. MAXE is the number of bad
    // cases tolerated: with three bad cases, MAXE=3 ends normally, while MAXE=0 fails after
    // reporting 002.
    const std::vector<EdgeCase> cases = {
        {{"IDVA=V1", "V3=1-50,30"}, {}, {m(msg::kChkOverlap, {3})}, false},
        {{"IDVA=V1", "V3=1-3,5-7"}, {"001", "002", "003", "004"}, {m(msg::kChkEndOfData, {4})}, true},
        {{"IDVA=V1", "V9-V4=01-05"}, {}, {m(msg::kChkRangeReversed, {9, 4})}, true},
        {{"IDVA=V1", "V99=1", "V3=20"}, {}, {m(msg::kChkUnknownVariable, {99}), errors}, false},
        {{"IDVA=V1", "V3=1,,2"}, {}, {m(msg::kChkSyntax), errors}, false},
        {{"IDVA=V1", "V3="}, {}, {m(msg::kChkSyntax), errors}, false},
        {{"IDVA=V1", "V3=123"}, {}, {m(msg::kChkCodeTooLong, {2}), errors}, false},
        {{"IDVA=V1", "3=1"}, {}, {m(msg::kChkNoFirstV), errors}, false},
        {{"IDVA=V1", "V3X=1"}, {}, {m(msg::kChkBadDigit), errors}, false},
        {{"IDVA=V1", "V3,V10=1"}, {}, {m(msg::kChkWidthsDiffer), errors}, false},
        {{"IDVA=V1", "V3='20"}, {}, {m(msg::kChkSyntax), errors}, false},
        {{"IDVA=V1", "V3=20,30,40,50,"}, {}, {m(msg::kChkEndOfData, {4})}, true},
        {{"IDVA=V1", "V3=20,30,40,50", "V3=30"}, {"001", "003", "004"}, {}, true},
        {{"IDVA=V1 VARS=V2", "V2=01"}, {"002", "003", "004"}, {}, true},
        {{"IDVA=V1 VARS=V2"}, {"003", "004"}, {}, true},
        {{"IDVA=V1 STAR=3", "V3=20"}, {"003", "004"}, {m(msg::kChkEndOfData, {4})}, true},
        {{"IDVA=V1 STAR=3 MAXC=2", "V3=20"}, {}, {m(msg::kChkCaseLimit, {2})}, true},
        {{"IDVA=V1 STAR=0", "V3=20"}, {}, {m(msg::kChkStartNotReached, {0, 0})}, false},
        {{"IDVA=V1 MAXC=0", "V3=20"}, {}, {m(msg::kChkNoCases)}, true},
        {{"IDVA=V1 MAXE=0", "V3=20"}, {"002"}, {m(msg::kChkTooManyBad)}, false},
        {{"IDVA=V1 MAXE=3", "V3=20"}, {"002", "003", "004"}, {}, true},
        {{"IDVA=V1", "V10='AB','X Y'"}, {"003"}, {}, true},
        {{"IDVA=V1", "V11=-9--1"}, {"002", "003"}, {}, true},
        {{"IDVA=V1", "V11<>-9--1"}, {"001", "004"}, {}, true},
        {{"IDVA=V1", "V11=-15--10,10"}, {"001", "004"}, {}, true},
        {{"IDVA=V1", "V12=1"}, {}, {m(msg::kChkBinaryVariable, {12}), errors}, false},
        {{"IDVA=V1 VARS=V12"}, {}, {m(msg::kChkBinaryVariable, {12})}, false},
        {{"IDVA=(V1,V77)", "V3=20"}, {}, {m(msg::kChkNotInDataset, {77})}, false},
        {{"IDVA=V1"}, {}, {m(msg::kChkNoCodes)}, false},
        {{"VARS=V2"}, {}, {m(msg::kChkNoIdentification)}, false},
    };
    for (const EdgeCase& c : cases) {
        const Listing l = run_check(c.statements, codes_dictionary(), codes_data());
        // The trace needs the listing, so it can only be set after the run.
        SCOPED_TRACE(row_trace(c.statements, l));
        std::string label;
        for (const std::string& s : c.statements) label += s + " | ";
        std::vector<std::string> bad;
        // The prefix " V1=" has four characters and ID three, so " V1=002*" yields "002".
        // Comparing the whole list also catches a case reported twice or out of order.
        for (const std::string& line : l.lines)
            if (line.rfind(" V1=", 0) == 0) bad.push_back(line.substr(4, 3));
        EXPECT_EQ(bad, c.bad) << label;
        for (const std::string& want : c.messages) EXPECT_TRUE(l.has(want)) << label << want;
        EXPECT_TRUE(l.has(c.ends_normally ? step_ended("CHECK") : step_failed("CHECK"))) << label;
    }
}

// Twenty identification fields of 30 characters (a text of over 700 characters), a tested
// value of 300 characters and a working record of 4601 characters, from cases of two records
// of 2600 characters.
TEST_F(CheckJob, LongIdentificationValuesAndRecordsArePrintedWhole) {
    std::vector<std::string> dictionary = {header(23, 2)};
    std::string record(5200, '0');
    std::string ids = "IDVA=(";
    std::string text;
    for (int v = 1; v <= 20; ++v) {
        // Locations count from 1 and string offsets from 0: V2 is at location 31, and its value is
        // written at offset 30 below. The twenty fields fill columns 1-600.
        dictionary.push_back(variable(v, "ID" + std::to_string(v), 30 * (v - 1) + 1, 30, '1'));
        const std::string value(30, char('A' + v - 1));
        record.replace(size_t(30 * (v - 1)), 30, value);
        ids += (v > 1 ? ",V" : "V") + std::to_string(v);
        text += "V" + std::to_string(v) + "=" + value + (v < 20 ? "," : "*");
    }
    dictionary.push_back(variable(21, "DIGIT", 5100, 1));
    dictionary.push_back(variable(22, "LONG", 601, 300, '1'));
    dictionary.push_back(variable(23, "LONGER", 901, 3700, '1'));
    const std::string long_value(300, 'Y');
    record.replace(600, 300, long_value);
    // Offset 5099 is column 5100, the location of V21, which falls in the second record of the
    // case.
    record[5099] = '2';
    // Both files must be written and defined before the run, since this setup has no $DICT or
    // $DATA section.
    job.write_lines("long.dat", {record.substr(0, 2600), record.substr(2600)});
    job.define("DATAIN", "long.dat", 2600);
    job.write_lines("long.dic", dictionary);
    job.define("DICTIN", "long.dic");
    job.run({"$RUN CHECK", "$SETUP", "LONG CASES", ids + ")", "V21=1", "V22='X'"});
    const Listing l = job.listing();

    const int first = l.find_prefix(" V1=AAA");
    ASSERT_GE(first, 0);
    std::string shown;
    int line = first;
    // Continuation lines also start with a blank, which is dropped before joining. The loop stops
    // once the full length is collected and leaves line on the first line after the
    // identification, where the message for V21 is expected.
    for (; line < int(l.lines.size()) && shown.size() < text.size(); ++line)
        shown += l.lines[size_t(line)].substr(1);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(l.lines[size_t(line)], message_line(msg::kChkInvalidValue, {21}) + " 2");
    std::string value = l.lines[size_t(line + 1)];
    ASSERT_EQ(value.rfind(message_line(msg::kChkInvalidValue, {22}), 0), 0u) << value;
    // The extra 1 skips the blank between the message and the value. The assertion before it
    // guarantees the prefix is there to be removed.
    value = value.substr(message_line(msg::kChkInvalidValue, {22}).size() + 1);
    // A listing that ends too early makes at() throw instead of letting the loop run past the last
    // line.
    for (int next = line + 2; value.size() < long_value.size(); ++next)
        value += l.lines.at(size_t(next)).substr(1);
    EXPECT_EQ(value, long_value);
    EXPECT_TRUE(l.has(message_line(msg::kChkEndOfData, {1})));
    EXPECT_TRUE(l.has(step_ended("CHECK")));
}

std::string trimmed(std::string s) {
    // For a text of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The bad cases and invalid values of 2000 random cases agree with an awk reading of the
// fields (tests/programs/check: make_dataset.awk, expected.awk -> expected.txt).
TEST_F(CheckJob, AgreesWithTheIndependentReadingOfRandomCases) {
    const Listing l = run_check(agreement_lines("check_statements.txt"),
                                agreement_lines("checks.dic"),
                                agreement_lines("checks.dat"));
    std::vector<std::string> want;
    for (const std::string& line : agreement_lines("expected.txt")) {
        if (line.rfind("BAD ", 0) == 0) want.push_back(id_line("V1=" + line.substr(4) + "*"));
        if (line.rfind("VALUE ", 0) != 0) continue;
        // The search starts after "VALUE ". In "VALUE 3  7" it finds the blank behind the 3, and
        // the value taken below is " 7", its own leading blank kept.
        const size_t blank = line.find(' ', 6);
        const int32_t v = std::stoi(line.substr(6, blank - 6));
        // Trimming lets a value that ends in blanks, or has nothing else, match its listing line.
        want.push_back(trimmed(message_line(msg::kChkInvalidValue, {v}) + " " +
                               line.substr(blank + 1)));
    }
    // The first 12 characters must end before the variable number, so that one prefix selects the
    // lines of every variable.
    const std::string value_prefix = message_line(msg::kChkInvalidValue, {0}).substr(0, 12);
    std::vector<std::string> got;
    // Identification and value lines stay in one list in listing order, so the comparison also
    // checks that each value stands under its own case.
    for (const std::string& line : l.lines)
        if (line.rfind(" V1=", 0) == 0 || line.rfind(value_prefix, 0) == 0) got.push_back(line);
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    EXPECT_TRUE(l.has(message_line(msg::kChkEndOfData, {2000})));
    EXPECT_TRUE(l.has(step_ended("CHECK")));
}

}  // namespace
}  // namespace korva::jobtest::check_job

namespace korva::jobtest::check_job {
namespace {

// A numeric field's value and a code label compare as numbers: blanks before the number and
// its sign are the zeros a code is written with (` 5` is the code 5, as `005` is).
TEST_F(CheckJob, ANumericValueIsComparedWithTheCodesAsANumber) {
    const std::vector<std::string> dictionary = {"   3   1   2   1   1", "T   1 ID                          1   1",
                                                 "T   2 SCORE                       2   3", label("5", "FIVE"),
                                                 label("-3", "MINUS THREE")};
    // The codes are 5 and -3. "  7" is a number without a label; "5  " is refused because blanks
    // after the digits are not accepted.
    const struct {
        const char* value;
        bool valid;
    } cases[] = {{"  5", true}, {"005", true}, {" +5", true}, {" -3", true}, {"-03", true},
                 {"  7", false}, {"5  ", false}, {"-5 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Listing l = run_check({"IDVA=V1 VARS=V2"}, dictionary, {std::string("1") + c.value});
        // A valid value must leave neither the identification nor the message, and an invalid one
        // must leave both.
        EXPECT_EQ(l.has(id_line("V1=1*")), !c.valid);
        std::string reported = message_line(msg::kChkInvalidValue, {2}) + " " + c.value;
        // The listing line has no trailing blanks, so "5  " is expected as "5".
        reported.erase(reported.find_last_not_of(' ') + 1);
        EXPECT_EQ(l.has(reported), !c.valid);
        EXPECT_TRUE(l.has(step_ended("CHECK")));
    }
}

}  // namespace
}  // namespace korva::jobtest::check_job

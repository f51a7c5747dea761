// CORRECT jobs: correction statements applied to the people dataset and to a generated one
// (correct/cases.awk writes it with its statements, correct/expected.awk applies them), the
// dictionary copied unchanged, and the statement and order faults that fail the step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::correct_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/correct/";

// Cases given inline come back as records of 80 columns, so an expected case is filled with blanks
// to that width. The text may hold at most 80 characters: the subtraction is unsigned, and a
// longer text would ask for an enormous string.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The people dataset: ID 1-3, REGION 4 with two labels, AGE 5-6 (MD1 99), INCOME 7-11 with
// one decimal, NAME 12-15 alphabetic.
const std::vector<std::string> kPeopleDictionary = {
    descriptor(1, 5, 1),
    variable(1, "ID", 1, 3),
    variable(2, "REGION", 4, 1),
    card({{1, "C"}, {2, number(2)}, {15, "1"}, {22, "NORTH"}}),
    card({{1, "C"}, {2, number(2)}, {15, "2"}, {22, "SOUTH"}}),
    variable(3, "AGE", 5, 2, {{45, number(99, 7)}}),
    variable(4, "INCOME", 7, 5, {{40, "1"}}),
    variable(5, "NAME", 12, 4, {{41, "1"}}),
};
// Read through the dictionary above, the second line is ID 002, REGION 1, AGE 30, INCOME 02000 and
// NAME BOB with a blank. The IDs ascend without repeats, as the step demands; the tests of case
// order bring their own lines.
const std::vector<std::string> kPeopleData = {"00112001000ANNA", "00213002000BOB ",
                                              "00329903000CARL", "00424004000DORA"};

// Runs within one test share the inherited job directory, so a file written for an earlier run is
// still there for a later one.
class CorrectJob : public DatasetStepJob {
protected:
    // A CORRECT step on the dictionary in in.dic and the data given as $DATA lines, or in
    // in.dat when data is empty; the statements after the title.
    Listing run_correct(const std::vector<std::string>& dictionary,
                        const std::vector<std::string>& data,
                        const std::vector<std::string>& statements,
                        const std::vector<std::string>& after = {}) {
        // Written anew on each call, so a table of cases may change the dictionary from row to
        // row.
        job.write_lines("in.dic", dictionary);
        std::vector<std::string> setup = {"$RUN CORRECT", "$FILES",
                                          "DICTIN = '" + job.path("in.dic") + "'",
                                          "DICTOUT = '" + job.path("out.dic") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'"};
        // An empty data list selects the file. DATAIN has to be added here, while the lines still
        // belong to $FILES and before $SETUP opens the next section.
        if (data.empty()) setup.push_back("DATAIN = '" + job.path("in.dat") + "'");
        setup.push_back("$SETUP");
        setup.push_back("CORRECT TEST");
        setup.insert(setup.end(), statements.begin(), statements.end());
        if (!data.empty()) {
            setup.push_back("$DATA");
            setup.insert(setup.end(), data.begin(), data.end());
        }
        // These lines stand behind the statements and any inline data, so they must open with
        // their own $RUN to count as a further step of the job.
        setup.insert(setup.end(), after.begin(), after.end());
        job.run(setup);
        return job.listing();
    }
};

TEST_F(CorrectJob, ExampleCorrectsOneCaseAndDeletesAnother) {
    // ID=002 changes columns 5-6 from 30 to 31 and leaves the rest of its record alone, and ID=004
    // drops its case. Four cases are read and three written, which are the counts the messages
    // below carry.
    const Listing l = run_correct(kPeopleDictionary, kPeopleData,
                                  {"IDVA=V1 PRIN=(DELE,CORR)", "ID=002,V3=31", "ID=004,DELETE"});
    EXPECT_EQ(job.read("out.dat"), lines({padded("00112001000ANNA"), padded("00213102000BOB"),
                                          padded("00329903000CARL")}));
    EXPECT_EQ(job.read("out.dic"), job.read("in.dic"));
    EXPECT_TRUE(l.has(message_line(msg::kCrrCorrected)));
    EXPECT_TRUE(l.has(message_line(msg::kCrrDeleted)));
    EXPECT_TRUE(l.has(message_line(msg::kCrrEndOfData, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kCrrCasesWritten, {3})));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

// The generated dataset of correct/cases.awk: two records per case.
const std::vector<std::string> kGeneratedDictionary = {
    descriptor(1, 7, 2),
    variable(1, "ID", 1, 4),
    variable(2, "AGE", 6, 3),
    variable(3, "INCOME", 10, 6, {{40, "2"}}),
    variable(4, "NAME", 20, 10, {{41, "1"}}),
    variable(5, "SCORE", 85, 4, {{40, "1"}}),
    variable(6, "CITY", 100, 8, {{41, "1"}}),
    variable(7, "FLAG", 150, 1),
};

TEST_F(CorrectJob, GeneratedStatementsAgreeWithTheAwkReading) {
    // The file has to be there before the run, because the empty data list passed below makes the
    // step read in.dat.
    job.write_lines("in.dat", source_lines(kFixtures + "cases.dat"));
    std::vector<std::string> statements = {"IDVA=V1"};
    for (const std::string& line : source_lines(kFixtures + "statements.txt"))
        statements.push_back(line);
    const Listing l = run_correct(kGeneratedDictionary, {}, statements);
    EXPECT_EQ(job.read("out.dat"), lines(source_lines(kFixtures + "expected.dat")));
    EXPECT_EQ(job.read("out.dic"), job.read("in.dic"));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

TEST_F(CorrectJob, NumbersAreNormalisedIntoTheirFields) {
    // A number is right-justified with zeros, so 7 and 007 both give 07 in the two columns of V3.
    // V4 has one decimal: a value without a point is taken in units of the last digit (-3 gives
    // -0003), while 1.25 is scaled to 12.5 and rounded to 00013. A minus sign on zero is dropped.
    // Quoted text goes even into a numeric field, and in values an underscore stands for an
    // apostrophe and a bar for a comma.
    const struct {
        std::string statement;
        std::string record;  // the corrected second case
    } cases[] = {
        {"ID=002,V3=7", "00210702000BOB "},
        {"ID=002,V3=007", "00210702000BOB "},
        {"ID=002,V4=-3", "002130-0003BOB "},
        {"ID=002,V4=1.25", "00213000013BOB "},
        {"ID=002,V3=-0", "00210002000BOB "},
        {"ID=002,V3='AB'", "0021AB02000BOB "},
        {"ID=002,V5='A_B|'", "00213002000A'B,"},
        {"ID = 002 , V3 = 31 , V5 = EVE_", "00213102000EVE'"},
    };
    for (const auto& c : cases) {
        run_correct(kPeopleDictionary, kPeopleData, {"IDVA=V1", c.statement});
        const std::string out = job.read("out.dat");
        // A record takes 80 columns and a line end of two characters, so the second case begins at
        // offset 82 and two cases need 164 characters. The size is asserted first because substr
        // throws when it starts beyond the end.
        ASSERT_GE(out.size(), 164u) << c.statement;
        EXPECT_EQ(out.substr(82, 15), c.record.substr(0, 15)) << c.statement;
    }
}

TEST_F(CorrectJob, EmptyDataAndAFilterDroppingAllGiveEmptyDataThatTheNextStepReads) {
    // The step names no files of its own: INFI=OUT points it at the output of the CORRECT step
    // before it, so it ends well only if empty data can be read back.
    const std::vector<std::string> list = {"$RUN LIST", "$SETUP", "LIST OF THE OUTPUT",
                                           "INFI=OUT"};
    job.write_bytes("in.dat", "");
    Listing l = run_correct(kPeopleDictionary, {}, {"IDVA=V1"}, list);
    EXPECT_TRUE(job.exists("out.dat"));
    EXPECT_EQ(job.read("out.dat"), "");
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
    EXPECT_TRUE(l.has(step_ended("LIST")));

    job.write_lines("in.dat", kPeopleData);
    // Written out by hand because INCLUDE has to stand before the title, where run_correct has no
    // place for it. REGION is 1 or 2 in the four cases, so V2=9 keeps none of them. The dictionary
    // in.dic is still there from the run above.
    std::vector<std::string> setup = {"$RUN CORRECT", "$FILES",
                                      "DICTIN = '" + job.path("in.dic") + "'",
                                      "DATAIN = '" + job.path("in.dat") + "'",
                                      "DICTOUT = '" + job.path("out.dic") + "'",
                                      "DATAOUT = '" + job.path("out.dat") + "'",
                                      "$SETUP", "INCLUDE V2=9", "CORRECT TEST", "IDVA=V1"};
    setup.insert(setup.end(), list.begin(), list.end());
    job.run(setup);
    l = job.listing();
    EXPECT_EQ(job.read("out.dat"), "");
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(CorrectJob, CaseOfTwoLongRecordsIsWrittenAsItsRecords) {
    const std::vector<std::string> dictionary = {
        descriptor(1, 2, 2), variable(1, "ID", 1, 3),
        variable(2, "TAIL", 5990, 10, {{41, "1"}})};
    const std::string first = "001" + std::string(2997, 'a');
    // Both records are 3000 characters long. Columns are counted on through the case, so column
    // 5990 is column 2990 of this record, offset 2989. The closing c at column 6000 shows whether
    // the correction runs past its ten columns.
    const std::string second = std::string(2989, 'b') + "0123456789" + "c";
    job.write_lines("in.dat", {first, second});
    const Listing l = run_correct(dictionary, {}, {"IDVA=V1", "ID=001,V2=ABCDEFGHIJ"});
    std::string corrected = second;
    corrected.replace(2989, 10, "ABCDEFGHIJ");
    EXPECT_EQ(job.read("out.dat"), lines({first, corrected}));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

// Each faulty setup, statement or data order fails the step with its message.
TEST_F(CorrectJob, EachFaultIsReportedAndFailsTheStep) {
    const std::vector<std::string> binary = {
        descriptor(1, 2, 1), variable(1, "ID", 1, 3), variable(2, "BIN", 4, 2, {{41, "2"}})};
    // Five text identifiers placed every 20 columns. A last width of 21 brings their total to 101
    // characters, one more than the limit of 100 that LimitsAndWarningsKeepTheStep reaches
    // exactly.
    auto ids = [](int last_width) {
        std::vector<std::string> d = {descriptor(1, 5, 1)};
        for (int v = 1; v <= 5; ++v)
            d.push_back(variable(v, "ID", 1 + 20 * (v - 1), v == 5 ? last_width : 20, {{41, "1"}}));
        return d;
    };
    // V6 lies in columns 20-24, while the people lines end at column 15. Its row in the table
    // leaves data empty so that the lines are read from in.dat at their own length; inline they
    // would be 80 columns wide and would contain the field.
    std::vector<std::string> short_dictionary = kPeopleDictionary;
    short_dictionary[0] = descriptor(1, 6, 1);
    short_dictionary.push_back(variable(6, "EXTRA", 20, 5, {{41, "1"}}));
    // Empty data stands for the people lines in in.dat, and want need only be the beginning of a
    // listing line. Near misses to note: ID=000 lies before the first case and ID=009 after the
    // last, which are different faults; a quoted value must fill its field, so three characters
    // are refused for the four of V5; 107 has one digit too many for V3. Variable names in
    // messages are filled to six characters.
    const struct {
        std::vector<std::string> dictionary;
        std::vector<std::string> data;
        std::vector<std::string> statements;
        std::string want;
    } cases[] = {
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,LIST", "ID=001,LIST"},
         message_line(msg::kCrrStatementOrder)},
        {kPeopleDictionary, {"001", "003", "002"}, {"IDVA=V1"},
         message_line(msg::kCrrCaseOrder, {3})},
        {kPeopleDictionary, {"001", "002", "002", "003"}, {"IDVA=V1"},
         message_line(msg::kCrrCaseOrder, {3})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=000,LIST"},
         message_line(msg::kCrrNoSuchCase)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=009,LIST"},
         message_line(msg::kCrrStatementLeft)},
        {binary, {"00112"}, {"IDVA=V2"},
         message_line(msg::kCrrIdType, {std::string_view("V2    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V9"},
         message_line(msg::kCrrIdNotFound, {std::string_view("V9    ")})},
        {ids(21), {"1"}, {"IDVA=(V1,V2,V3,V4,V5)"}, printed_line("0***E* CRR105 --- ")},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,"}, message_line(msg::kCrrNoAction)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,LISTX"},
         message_line(msg::kCrrAfterList)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,DELETE,V3=1"},
         message_line(msg::kCrrAfterDelete)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,X3=1"},
         message_line(msg::kCrrNotVariable)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V3"}, message_line(msg::kCrrNoEquals)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V0=1"},
         message_line(msg::kCrrBadNumber)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V3+1"},
         message_line(msg::kCrrEqualsMissing)},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V9=1"},
         message_line(msg::kCrrNoVariable, {std::string_view("V9    ")})},
        {binary, {"00112"}, {"IDVA=V1", "ID=001,V2=1"},
         message_line(msg::kCrrBinaryVariable, {std::string_view("V2    ")})},
        {short_dictionary, {}, {"IDVA=V1", "ID=002,V6=ABCDE"},
         message_line(msg::kCrrBeyondCase, {std::string_view("V6    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V3="},
         message_line(msg::kCrrEmptyValue, {std::string_view("V3    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V5='AB'C"},
         message_line(msg::kCrrValueQuote, {std::string_view("V5    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V5='A''B'"},
         message_line(msg::kCrrValueApostrophe, {std::string_view("V5    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V5='ABC'"},
         message_line(msg::kCrrValueWidth, {std::string_view("V5    ")})},
        {kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V3=107"},
         message_line(msg::kCrrValueNumber, {std::string_view("V3    ")})},
    };
    for (const auto& c : cases) {
        // Has to precede the run, since run_correct names in.dat as DATAIN when the row has no
        // lines of its own.
        if (c.data.empty()) job.write_lines("in.dat", kPeopleData);
        const Listing l = run_correct(c.dictionary, c.data, c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        // A prefix search, because the row with 101 identifier characters gives the message number
        // without its text.
        EXPECT_GE(l.find_prefix(c.want), 0) << c.want;
        EXPECT_TRUE(l.has(step_failed("CORRECT"))) << c.want;
    }
}

TEST_F(CorrectJob, OrderFaultsStopOrCopy) {
    // A case below the one before stops the pass; a second case of one identifier is copied.
    run_correct(kPeopleDictionary, {"001", "003", "002"}, {"IDVA=V1"});
    // The case out of order is not written itself, but the cases before it remain in the output.
    EXPECT_EQ(job.read("out.dat"), lines({padded("001"), padded("003")}));
    // The repeated 002 is copied unchanged: the correction is used up by the first of the two,
    // whose NAME is then found in columns 12-15 behind eight blanks.
    run_correct(kPeopleDictionary, {"001", "002", "002", "003"}, {"IDVA=V1", "ID=002,V5=ZZZZ"});
    EXPECT_EQ(job.read("out.dat"),
              lines({padded("001"), padded("002        ZZZZ"), padded("002"), padded("003")}));
}

TEST_F(CorrectJob, AStatementLeftAfterMaxcFailsTheStep) {
    // After MAXC cases a statement for a case not read is a correction not made, as it is when
    // the data end: the cases read are copied and the step fails.
    Listing l = run_correct(kPeopleDictionary, kPeopleData, {"IDVA=V1 MAXC=2", "ID=003,LIST"});
    EXPECT_TRUE(l.has(message_line(msg::kCrrStatementLeft)));
    EXPECT_TRUE(l.has(message_line(msg::kCrrCaseLimit, {2})));
    EXPECT_EQ(job.read("out.dat"), lines({padded(kPeopleData[0]), padded(kPeopleData[1])}));
    EXPECT_TRUE(l.has(step_failed("CORRECT")));
}

TEST_F(CorrectJob, LimitsAndWarningsKeepTheStep) {
    // A comma after a complete correction draws a warning, whereas ID=002 followed by a comma and
    // nothing else is a fault in the table above.
    Listing l = run_correct(kPeopleDictionary, kPeopleData, {"IDVA=V1", "ID=002,V3=31,"});
    EXPECT_TRUE(l.has(message_line(msg::kCrrFinalComma)));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));

    // Five identifiers of 20 characters are the most an identifier holds.
    std::vector<std::string> d = {descriptor(1, 5, 1)};
    for (int v = 1; v <= 5; ++v) d.push_back(variable(v, "ID", 1 + 20 * (v - 1), 20, {{41, "1"}}));
    l = run_correct(d, {"1"}, {"IDVA=(V1,V2,V3,V4,V5)"});
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

TEST_F(CorrectJob, CheckOnlyWritesNothing) {
    // MAXC=0 makes the step check its statements without reading cases, so both output files must
    // be absent, not merely empty as they are after a run on empty data.
    const Listing l =
        run_correct(kPeopleDictionary, kPeopleData, {"IDVA=V1 MAXC=0", "ID=002,V3=31"});
    EXPECT_TRUE(l.has(message_line(msg::kCrrCheckOnly)));
    EXPECT_FALSE(job.exists("out.dat"));
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

TEST_F(CorrectJob, CheckOnlyCaseReachesTheLastField) {
    // Without data the statements are checked against a case as long as the dictionary.
    const Listing l = run_correct(
        {descriptor(1, 2, 2), variable(1, "ID", 1, 3), variable(2, "TAIL", 4500, 5, {{41, "1"}})},
        kPeopleData, {"IDVA=V1 MAXC=0", "ID=001,V2=ABCDE"});
    EXPECT_FALSE(l.has(message_line(msg::kCrrBeyondCase, {std::string_view("V2    ")})));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

}  // namespace
}  // namespace korva::jobtest::correct_job

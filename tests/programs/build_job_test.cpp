// BUILD jobs: a raw dictionary and raw data become a packed dictionary and data of checked
// fields; bad fields are repaired and reported case by case; faults of the raw dictionary are
// reported record by record and fail the step without data. The generated raw data of the
// oracle test and its expected output come from awk (build/raw_cases.awk, build/expected.awk).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::build_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/build/";

class BuildJob : public DatasetStepJob {
protected:
    // A BUILD step on the raw dictionary and data given as $DICT and $DATA lines, and the
    // setup lines after it.
    Listing run_build(const std::vector<std::string>& dictionary,
                      const std::vector<std::string>& data, const std::string& parameters = "",
                      const std::vector<std::string>& after = {}) {
        std::vector<std::string> setup = {"$RUN BUILD", "$FILES",
                                          "DICTOUT = '" + job.path("out.dic") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP",
                                          "BUILD TEST", parameters.empty() ? "MAXE=10" : parameters, "$DICT"};
        setup.insert(setup.end(), dictionary.begin(), dictionary.end());
        // Without data lines the raw data is the file that DATAIN names.
        if (!data.empty()) setup.push_back("$DATA");
        setup.insert(setup.end(), data.begin(), data.end());
        setup.insert(setup.end(), after.begin(), after.end());
        job.run(setup);
        return job.listing();
    }
};

const std::vector<std::string> kExampleDictionary = {
    descriptor(1, 3, 1),
    variable(1, "ID", 1, 3),
    variable(2, "SCORE", 10, 4, {{40, "1"}, {64, "9"}}),
    variable(3, "NAME", 20, 5, {{41, "1"}}),
};
const std::vector<std::string> kExampleData = {
    "001      12.5      ALPHA",
    "002                BETA",
    "003        -3      GAMMA",
};

TEST_F(BuildJob, ExamplePacksTheFieldsAndRepairsTheBlank) {
    const Listing l = run_build(kExampleDictionary, kExampleData);
    EXPECT_EQ(job.read("out.dat"), lines({"0010125ALPHA", "0029999BETA ", "003-003GAMMA"}));
    const std::string t = "T";
    EXPECT_EQ(job.read("out.dic"),
              lines({card({{1, "   300010003   1   1"}}),
                     card({{1, "T0001"}, {7, "ID"}, {32, "000100030"}, {59, "0001"}}),
                     card({{1, "T0002"}, {7, "SCORE"}, {32, "000400041"}, {59, "0002"}}),
                     card({{1, "T0003"}, {7, "NAME"}, {32, "0008000501"}, {59, "0003"}})}));
    EXPECT_TRUE(l.has(message_line(msg::kBldOutputLength, {12})));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {0, 3})));
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

// The raw dictionary of the generated data (build/raw_cases.awk): two records per case.
const std::vector<std::string> kRawDictionary = {
    descriptor(1, 9, 2),
    variable(1, "ID", 1, 5),
    variable(2, "COUNT", 10, 4),
    variable(3, "AMOUNT", 20, 5, {{40, "2"}, {64, "0"}}),
    variable(4, "CODE", 30, 3, {{45, number(999, 7)}, {64, "1"}}),
    variable(5, "RATE", 40, 4, {{40, "1"}, {52, number(-99, 7)}, {64, "2"}}),
    variable(6, "TOTAL", 85, 6, {{64, "9"}}),
    variable(7, "LABEL", 100, 8, {{41, "1"}}),
    variable(8, "SHARE", 120, 5, {{40, "3"}}),
    variable(9, "GROUP", 150, 3, {{64, "9"}}),
};

// The bad-field lines of a listing in the form expected.awk writes them: "case code
// variables", and "+ variables" for a continuation line.
std::vector<std::string> report_lines(const Listing& l) {
    const struct {
        int32_t message;
        int code;
    } kinds[] = {{msg::kBldBlankFields, 1}, {msg::kBldBadFields, 4}, {msg::kBldWideFields, 8},
                 {msg::kBldInnerBlankFields, 9}};
    std::vector<std::string> out;
    bool in_report = false;
    for (const std::string& line : l.lines) {
        std::string numbers;
        std::string lead;
        for (const auto& k : kinds) {
            // The text between the case number and the variables.
            const std::string one = message_line(k.message, {1});
            const std::string tail = one.substr(one.find('1') + 1);
            const size_t at = line.find(tail);
            if (line.rfind(" Case", 0) != 0 || at == std::string::npos) continue;
            lead = std::to_string(std::stoi(line.substr(5, at - 5))) + " " +
                   std::to_string(k.code);
            numbers = line.substr(at + tail.size());
        }
        // A continuation line is numbers in columns of five, none left blank (the column
        // ruler of a listed case has blank ones).
        bool continuation = in_report && lead.empty() && line.size() > 1 &&
                            (line.size() - 1) % 5 == 0 &&
                            line.find_first_not_of(" 0123456789") == std::string::npos;
        for (size_t at = 1; continuation && at < line.size(); at += 5)
            continuation = line[at + 4] != ' ';
        in_report = !lead.empty() || continuation;
        if (continuation) {
            lead = "+";
            numbers = line;
        }
        if (lead.empty()) continue;
        std::istringstream in(numbers);
        for (int v; in >> v;) lead += " " + std::to_string(v);
        out.push_back(lead);
    }
    return out;
}

TEST_F(BuildJob, GeneratedCasesAgreeWithTheAwkReading) {
    const std::vector<std::string> raw = source_lines(kFixtures + "raw.dat");
    job.write_lines("raw.dat", raw);
    job.define("DATAIN", "raw.dat");
    const Listing l = run_build(kRawDictionary, {}, "MAXE=2000");
    EXPECT_EQ(job.read("out.dat"), lines(source_lines(kFixtures + "expected.dat")));
    EXPECT_EQ(job.read("out.dic"), lines(source_lines(kFixtures + "packed.dic")));
    std::vector<std::string> report = source_lines(kFixtures + "report.txt");
    std::istringstream totals(report.back());
    report.pop_back();
    int bad = 0, written = 0;
    totals >> bad >> written;
    EXPECT_EQ(report_lines(l), report);
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {bad, written})));
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

TEST_F(BuildJob, SignedZeroIsTheNumberZero) {
    const Listing l = run_build({descriptor(1, 1, 1), variable(1, "X", 1, 3)}, {" -0", "+00"});
    EXPECT_EQ(job.read("out.dat"), lines({"000", "000"}));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {0, 2})));
}

// A raw number followed by blanks is written in full, as a data file's reader takes it: its
// digits are the value, which the output field holds in units of its last decimal.
TEST_F(BuildJob, ANumberFollowedByBlanksIsTakenAtFaceValue) {
    const struct {
        const char* field;
        const char* decimals;
        const char* written;  // the output field
        bool bad;             // set to nines, a blank inside the number
    } cases[] = {{"80 ", "0", "080", false}, {"12  ", "1", "0120", false},
                 {"-8  ", "0", "-008", false}, {" 7 ", "0", "007", false},
                 {"8 0", "0", "999", true},   {"999 ", "2", "9999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const int width = int(std::string(c.field).size());
        std::string raw = std::string("1") + c.field + "Z";
        raw.resize(80, ' ');
        job.write_lines("raw.dat", {raw});
        job.define("DATAIN", "raw.dat");
        const Listing l = run_build({descriptor(1, 3, 1), variable(1, "ID", 1, 1),
                                     variable(2, "MARK", 2, width, {{40, c.decimals}, {64, "9"}}),
                                     variable(3, "TAG", 2 + width, 1, {{41, "1"}})},
                                    {});
        EXPECT_EQ(job.read("out.dat"), lines({std::string("1") + c.written + "Z"}));
        EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {c.bad ? 1 : 0, 1})));
        EXPECT_TRUE(l.has(step_ended("BUILD")));
    }
}

// A raw line that ends inside a number: the digits before the end are not the number, so the
// field is set to nines and the case counts as bad. A field wholly past the line's end is blank
// and takes its template (9 for SCORE).
TEST_F(BuildJob, ANumberTheLineEndCutsIsSetToNines) {
    std::string full = kExampleData[0];
    full.resize(80, ' ');
    job.write_lines("raw.dat", {full, "002      12", "003"});
    job.define("DATAIN", "raw.dat");
    const Listing l = run_build(kExampleDictionary, {}, "MAXE=10 PRIN=RECO");
    EXPECT_EQ(job.read("out.dat"), lines({"0010125ALPHA", "0029999     ", "0039999     "}))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kBldCutFields, {2, 2})));
    EXPECT_TRUE(l.has(message_line(msg::kBldReplacedFields, {3, 2})));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {1, 3})));
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

// Raw data without a case is a step without a case to work on: it ends with 16 and says so,
// and the empty dataset it leaves is read by the next step.
TEST_F(BuildJob, EmptyRawDataEndsTheStepWithSixteenAndGivesEmptyDataThatTheNextStepReads) {
    job.write_bytes("raw.dat", "");
    job.define("DATAIN", "raw.dat");
    const Listing l = run_build(kExampleDictionary, {}, "MAXE=10",
                                {"$RUN LIST", "$SETUP", "LIST OF THE OUTPUT", "INFI=OUT"});
    EXPECT_TRUE(job.exists("out.dat"));
    EXPECT_EQ(job.read("out.dat"), "");
    EXPECT_FALSE(l.has(message_line(msg::kBldRecordLength, {80, 4096})));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {0, 0})));
    EXPECT_TRUE(l.has(message_line(msg::kNoCaseRead)));
    EXPECT_TRUE(l.has(step_failed("BUILD")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(BuildJob, ListingTheBuiltDatasetShowsTheRawValues) {
    job.write_lines("raw.dat", source_lines(kFixtures + "raw.dat"));
    job.define("DATAIN", "raw.dat");
    const std::vector<std::string> values = source_lines(kFixtures + "list_values.txt");
    const int cases = int(values.size());
    const Listing l = run_build(
        kRawDictionary, {}, "MAXE=2000 MAXC=" + std::to_string(cases),
        {"$RUN LIST", "$SETUP", "BUILT DATASET", "INFI=OUT FORM=LIST SPAC=1 FILL='|' VARS=(V1,V3-V7,V9)"});
    ASSERT_TRUE(l.has(step_ended("LIST")));
    for (int k = 0; k < cases; ++k) {
        // The awk line holds all nine variables; COUNT and SHARE may be blank and are left out.
        std::vector<std::string> v;
        std::istringstream in(values[size_t(k)]);
        for (std::string field; std::getline(in, field, '|');) v.push_back(field);
        const std::string want =
            " " + v[0] + "|" + v[2] + "|" + v[3] + "|" + v[4] + "|" + v[5] + "|" + v[6] + "|" + v[8];
        bool found = false;
        for (const std::string& r : l.records) found |= r == want;
        EXPECT_TRUE(found) << "case " << k + 1 << ": " << want;
    }
}

// One raw dictionary per fault of its records: the code's message, with the record number
// where the code has one, fails the step before any data is written.
TEST_F(BuildJob, RawDataAfterALongChainOfStepsKeepsItsOwnRecordLength) {
    // Twelve SUBSET steps, each reading the dataset the one before wrote, name more files than
    // the table has free units, so the raw data of the BUILD after them is given a unit that
    // a dictionary of 80-character records held before.
    job.write_lines("d0.dic", {descriptor(1, 2, 1), variable(1, "ID", 1, 3),
                               variable(2, "SCORE", 4, 2)});
    std::vector<std::string> data, raw;
    for (int k = 1; k <= 9; ++k) {
        data.push_back(number(k, 3) + number(10 * k, 2));
        raw.push_back(number(k, 3) + "         " + number(k, 4));  // 16 characters
    }
    job.write_lines("d0.dat", data);
    job.write_lines("raw.dat", raw);
    std::vector<std::string> setup;
    const int steps = 12;
    for (int k = 1; k <= steps; ++k) {
        const std::string from = "d" + std::to_string(k - 1), to = "d" + std::to_string(k);
        setup.insert(setup.end(),
                     {"$RUN SUBSET", "$FILES", "DATAIN = '" + job.path(from + ".dat") + "'",
                      "DICTIN = '" + job.path(from + ".dic") + "'",
                      "DATAOUT = '" + job.path(to + ".dat") + "'",
                      "DICTOUT = '" + job.path(to + ".dic") + "'", "$SETUP", "STEP " + to,
                      "OUTV=(V1,V2)"});
    }
    setup.insert(setup.end(),
                 {"$RUN BUILD", "$FILES", "DATAIN = '" + job.path("raw.dat") + "'",
                  "DICTOUT = '" + job.path("out.dic") + "'",
                  "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP", "BUILD AFTER THE CHAIN",
                  "LREC=16", "$DICT", descriptor(1, 2, 1), variable(1, "ID", 1, 3),
                  variable(2, "CODE", 13, 4)});
    job.run(setup);
    const Listing l = job.listing();
    EXPECT_EQ(l.count(step_ended("SUBSET")), steps);
    EXPECT_EQ(job.read("d12.dat"), lines(data));
    EXPECT_FALSE(l.has(message_line(msg::kBldRecordLength, {16, 80})));
    ASSERT_TRUE(l.has(step_ended("BUILD")));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {0, 9})));
    std::vector<std::string> built;
    for (int k = 1; k <= 9; ++k) built.push_back("00" + std::to_string(k) + "000" + std::to_string(k));
    EXPECT_EQ(job.read("out.dat"), lines(built));
}

TEST_F(BuildJob, EachDictionaryFaultIsReportedAndFailsTheStep) {
    const std::string d1 = descriptor(1, 1, 1);
    const std::string d0 = descriptor(1, 1, 1, '0');
    const std::string t = variable(1, "X", 1, 2);
    // A variable record in record-and-column form: start record, column, end record, column.
    auto rc = [](const std::string& sr, const std::string& sc, const std::string& er,
                 const std::string& ec) {
        return card({{1, "T"}, {2, number(1)}, {7, "X"}, {32, sr}, {34, sc}, {36, er}, {38, ec}});
    };
    auto with = [&](int column, const std::string& text) {
        std::string r = t;
        r.replace(size_t(column - 1), text.size(), text);
        return r;
    };
    const struct {
        int code;
        bool item;
        std::vector<std::string> dictionary;
    } cases[] = {
        {1, true, {d1, with(2, "  X1")}},
        {3, true, {d1, with(36, "  X1")}},
        {4, true, {d1, with(32, "  A1")}},
        {5, true, {d0, rc("X1", " 1", "  ", "  ")}},
        {6, true, {d0, rc(" 1", "X1", "  ", "  ")}},
        {7, true, {d0, rc(" 1", " 1", "X1", "  ")}},
        {8, true, {d0, rc(" 1", " 1", "  ", "X1")}},
        {9, true, {d1, with(32, "   0")}},
        {10, true, {d1, with(36, "   0")}},
        {11, true, {d1, with(40, "X")}},
        {12, true, {d1, with(45, "    ABC")}},
        {13, true, {d1, with(52, "    ABC")}},
        {15, false, {card({{1, "   3  X1   1   1"}}), t}},
        {16, false, {card({{1, "   4   1   1   1"}}), t}},
        {17, false, {card({{1, "   3   1   1   1   X"}}), t}},
        {18, false, {descriptor(2, 1, 1), t}},
        {21, true, {descriptor(1, 2, 1), variable(2, "X", 1, 2), variable(1, "Y", 1, 2)}},
        {22, true, {d0, rc(" 2", " 1", "  ", "  ")}},
        {23, true, {d0, rc(" 1", "81", "  ", "  ")}},
        {24, true, {d0, rc(" 1", " 1", " 2", "  ")}},
        {25, true, {d0, rc(" 1", " 1", "  ", "81")}},
        {26, true, {d1, with(40, "3")}},
        {28, true, {d1, t, card({{1, "C  X1"}, {15, "1"}})}},
        {29, true, {d1, t, card({{1, "C   2"}, {15, "1"}})}},
        {30, true, {d1, t, card({{1, "C   1"}, {15, "X"}})}},
        {31, true, {d1, with(41, "X")}},
        {32, true, {d1, with(41, "5")}},
        {33, false, {d1, card({{1, "C   1"}, {15, "1"}}), t}},
        {34, false, {descriptor(5, 5, 1), variable(3, "X", 1, 2)}},
        {35, true, {d1, with(32, "  81")}},
        {36, true, {d1, variable(1, "X", 79, 5)}},
        {37, true, {d0, rc(" 0", " 1", "  ", "  ")}},
        {38, true, {descriptor(1, 1, 2, '0'), rc(" 2", " 1", " 1", " 5")}},
        {39, true, {d0, rc(" 1", "10", "  ", " 5")}},
        {40, true, {d1, t, card({{1, "X   1"}})}},
        {41, false, {card({{1, "   3   0   1   1"}}), t}},
        {42, false, {card({{1, "   3   1   0   1"}}), t}},
        {43, false, {card({{1, "   3   1   1  -1"}}), t}},
    };
    for (const auto& c : cases) {
        const Listing l = run_build(c.dictionary, {"12"});
        SCOPED_TRACE(row_trace(c.dictionary, l));
        const int record = c.code == 40 || (c.code >= 28 && c.code <= 30) ? 3 : c.code == 21 ? 3 : 2;
        const std::string want = c.item ? message_line(87 + c.code, {record})
                                        : message_line(87 + c.code);
        EXPECT_TRUE(l.has(want)) << "code " << c.code << ": " << want;
        EXPECT_TRUE(l.has(step_failed("BUILD"))) << "code " << c.code;
        EXPECT_FALSE(job.exists("out.dat")) << "code " << c.code;
    }
}

// The program's own checks of the dictionary: each message fails the step without data.
TEST_F(BuildJob, EachLayoutFaultFailsTheStep) {
    const std::string t = variable(1, "X", 1, 2);
    const struct {
        std::string parameters;
        std::vector<std::string> dictionary;
        int32_t message;
        int item;  // the variable the message names, 0 for none
    } cases[] = {
        {"LREC=100", {descriptor(1, 1, 2, '0'), t}, msg::kBldRecordFormWidth, 0},
        {"MAXE=10", {descriptor(1, 1, 51), t}, msg::kBldTooManyRecords, 0},
        {"LREC=100", {descriptor(1, 1, 41), t}, msg::kBldCaseTooLong, 0},
        {"VNUM=CONT",
         {descriptor(1, 4, 1), t, variable(2, "Y", 1, 2), variable(4, "Z", 1, 2)},
         msg::kBldNumberOrder, 4},
        {"MAXE=10", {descriptor(1, 20, 1), t}, msg::kBldLastNumber, 0},
        {"MAXE=10", {descriptor(1, 1, 1), variable(1, "X", 1, 2, {{45, number(9999, 7)}})},
         msg::kBldCodeDoesNotFit, 1},
        {"MAXE=10", {descriptor(1, 1, 1), variable(1, "X", 1, 2, {{64, "5"}})},
         msg::kBldBadReplacement, 1},
        {"MAXE=10", {descriptor(1, 1, 1), variable(1, "X", 1, 2, {{64, "1"}})},
         msg::kBldNoMd1Replacement, 1},
        {"MAXE=10", {descriptor(1, 1, 1), variable(1, "X", 1, 2, {{64, "2"}})},
         msg::kBldNoMd2Replacement, 1},
    };
    for (const auto& c : cases) {
        const Listing l = run_build(c.dictionary, {"12"}, c.parameters);
        SCOPED_TRACE(row_trace(c.dictionary, l));
        const std::string want =
            c.item == 0 ? message_line(c.message) : message_line(c.message, {c.item});
        EXPECT_TRUE(l.has(want)) << want;
        EXPECT_TRUE(l.has(step_failed("BUILD"))) << want;
        EXPECT_FALSE(job.exists("out.dat")) << want;
    }
    // Not ascending is all that VNUM=NONC asks.
    const Listing l = run_build(
        {descriptor(1, 4, 1), t, variable(2, "Y", 1, 2), variable(4, "Z", 1, 2)}, {"12"},
        "VNUM=NONC");
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

TEST_F(BuildJob, NoRecordsPerCaseIsAWarning) {
    const Listing l = run_build({card({{1, "   3   1   1   0"}}), variable(1, "X", 1, 2)}, {"12"});
    EXPECT_TRUE(l.has(message_line(msg::kDicNoRecordsPerCase)));
    EXPECT_EQ(job.read("out.dat"), lines({"12"}));
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

TEST_F(BuildJob, ACodeOfThreeDigitsWidensAFieldOfTwo) {
    const Listing l = run_build(
        {descriptor(1, 2, 1), variable(1, "X", 1, 2, {{45, number(999, 7)}, {64, "1"}}),
         variable(2, "Y", 3, 2, {{45, number(99, 7)}, {52, number(-9, 7)}})},
        {"1234", "  56"});
    EXPECT_EQ(job.read("out.dat"), lines({"01234", "99956"}));
    const std::string dictionary = job.read("out.dic");
    EXPECT_NE(dictionary.find(card({{1, "T0001"}, {7, "X"}, {32, "000100030"}, {45, "0000999"},
                                    {59, "0001"}})),
              std::string::npos);
    EXPECT_NE(dictionary.find(card({{1, "T0002"}, {7, "Y"}, {32, "000400020"}, {45, "0000099"},
                                    {52, "-000009"}, {59, "0002"}})),
              std::string::npos);
}

// The tables hold 1600 variables and the output record 4096 columns: the next one is refused
// before anything of it is stored.
TEST_F(BuildJob, TablesAreNeverOverrun) {
    std::vector<std::string> dictionary = {descriptor(1, 1601, 1)};
    for (int v = 1; v <= 1601; ++v) dictionary.push_back(variable(v, "V", 1, 1));
    Listing l = run_build(dictionary, {"1"});
    EXPECT_EQ(l.count(message_line(msg::kBldTooManyVariables)), 1);
    EXPECT_TRUE(l.has(step_failed("BUILD")));

    l = run_build({descriptor(1, 2, 40), variable(1, "X", 1, 3000, {{41, "1"}}),
                   variable(2, "Y", 1, 3000, {{41, "1"}})},
                  {"1"}, "LREC=100");
    EXPECT_TRUE(l.has(message_line(msg::kBldOutputTooLong)));
    EXPECT_TRUE(l.has(step_failed("BUILD")));
}

}  // namespace
}  // namespace korva::jobtest::build_job

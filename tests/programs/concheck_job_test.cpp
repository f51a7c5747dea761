// CONCHECK jobs: consistency tests computed by recode statements on the people dataset, the
// report of each failing case and the summary per test, the MAXE and bad-data stops, the
// limits of tests and needed variables, and report lines that keep to their 80 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/check/agreement_files.h"

namespace korva::jobtest::concheck_job {
namespace {

// A test fails for a case when its variable is not zero. R1 is 1 for IDs 3 and 4, so those two
// cases are reported and 1 and 2 pass.
const std::vector<std::string> kAboveTwo = {" IF V1 GT 2 THEN R1=1 ELSE R1=0"};

// The summary line of a test: number, name and failures.
std::string test_summary(int number, const std::string& name, int failures) {
    char text[96];
    // The number ends in column 6, the name fills columns 9-48 and the count ends in column 55. A
    // test without a name leaves its 40 columns blank.
    std::snprintf(text, sizeof text, " %5d  %s%7d", number, pad(name, 40).c_str(), failures);
    std::string line(text);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The test line of a failure as the listing shows it.
std::string test_line(int number, const std::string& variable, const std::string& name) {
    std::string line = pad(" test " + std::to_string(number), 12);
    // The variable is right-justified in eight columns, so R1 gets six blanks before it. The name
    // must not be longer than 8 characters: the subtraction is unsigned and would wrap to a huge
    // count.
    line += std::string(8 - variable.size(), ' ') + variable;
    if (!name.empty()) line += ": " + name;
    return line;
}

// A variable record of a one-column character number.
std::string digit_variable(int number) {
    char card[81];
    // Variable n is the single column n of the record, so a data string can be read by position.
    // The name is V and the number, padded to 24 characters.
    std::snprintf(card, sizeof card, "T%4d V%-23d %4d   1", number, number, number);
    return card;
}

class ConcheckJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    Listing run_concheck(const std::vector<std::string>& recode,
                         const std::vector<std::string>& statements,
                         const std::vector<std::string>& dictionary = kPeopleDictionary,
                         const std::vector<std::string>& data = kPeopleData) {
        std::vector<std::string> setup = {"$RUN CONCHECK"};
        // Without recode statements the $RECODE card is left out as well, and the tests then work
        // on variables of the dataset. The recode section stands before $SETUP.
        if (!recode.empty()) {
            setup.push_back("$RECODE");
            setup.insert(setup.end(), recode.begin(), recode.end());
        }
        setup.insert(setup.end(), {"$SETUP", "PEOPLE CONSISTENCY"});
        setup.insert(setup.end(), statements.begin(), statements.end());
        setup.push_back("$DICT");
        setup.insert(setup.end(), dictionary.begin(), dictionary.end());
        setup.push_back("$DATA");
        setup.insert(setup.end(), data.begin(), data.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

TEST_F(ConcheckJob, ReportsTheCasesThatFailATest) {
    const Listing l =
        run_concheck(kAboveTwo, {"IDVA=V1 VARS=V2", "TEST=R1 CVAR=(V3,V4) CNAM='ID ABOVE 2'"});
    const int first = l.find(" ID =   3");
    ASSERT_GE(first, 0);
    // These are eight consecutive lines, blank ones and the closing rule included, so the
    // comparison fixes the whole layout of one report. The value of V1 is printed with blanks for
    // its leading zeros.
    const std::vector<std::string> want = {" ID =   3", " V2=2", "", test_line(1, "R1", "ID ABOVE 2"),
                                           "", "  V3=99 V4= 300.0", "", " " + std::string(78, '-')};
    EXPECT_EQ(std::vector<std::string>(l.lines.begin() + first, l.lines.begin() + first + 8), want);
    EXPECT_TRUE(l.has(" ID =   4"));
    EXPECT_TRUE(l.has("  V3=40 V4= 400.0"));
    EXPECT_FALSE(l.has(" ID =   1"));
    EXPECT_FALSE(l.has(" ID =   2"));
    EXPECT_TRUE(l.has(message_line(msg::kCckEndOfData, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kCckCasesRead, {4})));
    // The count of failures and the count of failing cases agree here because there is one test.
    // With several tests a case can add more than one failure.
    EXPECT_TRUE(l.has(message_line(msg::kCckFailures, {2})));
    EXPECT_TRUE(l.has(message_line(msg::kCckFailingCases, {2})));
    EXPECT_TRUE(l.has(test_summary(1, "ID ABOVE 2", 2)));
    EXPECT_TRUE(l.has(step_ended("CONCHECK")));
    EXPECT_FALSE(job.exists("ft03.tmp")) << "the scratch file is deleted";
}

TEST_F(ConcheckJob, TestsWithoutNumberTakeTheirSequenceNumber) {
    // R1 and R2 are 0 for every case, so only the third test can fail, and only for ID 3. The
    // second and third tests get 2 and 3 from their position; the 7 given to the first does not
    // carry on to them.
    const Listing l = run_concheck({" R1=0", " R2=0", " IF V1 EQ 3 THEN R3=1 ELSE R3=0"},
                                   {"FILL='  *' VARS=(V2,V5)", "TEST=R1 CNUM=7", "TEST=R2",
                                    "TEST=R3 CVAR=(V1,V2)"});
    // Without IDVA a case is identified by its sequence number.
    EXPECT_TRUE(l.has(" Case 3"));
    EXPECT_TRUE(l.has(" V2=2  *V5=CARL")) << "FILL of two blanks and a star";
    EXPECT_TRUE(l.has(test_line(3, "R3", "")));
    EXPECT_TRUE(l.has("  V1=  3  *V2=2"));
    EXPECT_TRUE(l.has(test_summary(7, "", 0)));
    EXPECT_TRUE(l.has(test_summary(2, "", 0)));
    EXPECT_TRUE(l.has(test_summary(3, "", 1)));
}

TEST_F(ConcheckJob, MaxeStopsThePassAndKeepsTheSummary) {
    // Every case fails, so the limit of 2 decides where the report ends: cases 1 and 2 are shown
    // and case 3 is not. The totals and the line of the test still follow, although the step
    // fails.
    const Listing l = run_concheck({" R1=1"}, {"MAXE=2", "TEST=R1 CNAM='ALWAYS'"});
    EXPECT_TRUE(l.has(message_line(msg::kCckTooManyFailures)));
    EXPECT_TRUE(l.has(" Case 1"));
    EXPECT_TRUE(l.has(" Case 2"));
    EXPECT_FALSE(l.has(" Case 3"));
    EXPECT_TRUE(l.has(message_line(msg::kCckFailures, {2})));
    EXPECT_TRUE(l.has(message_line(msg::kCckFailingCases, {2})));
    EXPECT_TRUE(l.has(test_summary(1, "ALWAYS", 2)));
    EXPECT_TRUE(l.has(step_failed("CONCHECK")));
}

TEST_F(ConcheckJob, BadDataStopEndsWithoutSummary) {
    std::vector<std::string> data = kPeopleData;
    // AGE now reads X0. Case 2 passes the test, its V1 being 2, so the stop comes from reading V3,
    // which is needed as a CVAR value, and not from a reported failure.
    data[1] = "0021X002000BOB ";
    const Listing l = run_concheck(kAboveTwo, {"BADD=STOP", "TEST=R1 CVAR=V3"}, kPeopleDictionary,
                                   data);
    EXPECT_FALSE(l.has(message_line(msg::kCckCasesRead, {2})));
    // The prefix rules out a summary with any count, where the line above rules out a count of 2
    // alone.
    EXPECT_EQ(l.find_prefix(" Cases read    "), -1);
    EXPECT_TRUE(l.has(step_failed("CONCHECK")));
}

TEST_F(ConcheckJob, CaseLimitZeroOnlyOpensTheDataset) {
    const Listing l = run_concheck(kAboveTwo, {"MAXC=0", "TEST=R1"});
    // A limit of zero is not an error: the step ends normally, but without a summary.
    EXPECT_TRUE(l.has(message_line(msg::kCckNoCases)));
    EXPECT_EQ(l.find_prefix(" Cases read    "), -1);
    EXPECT_TRUE(l.has(step_ended("CONCHECK")));
}

TEST_F(ConcheckJob, MissingStatementsFailTheStep) {
    struct Case {
        std::vector<std::string> statements;
        int32_t message;
    };
    // The rows are parameters without a test, a test statement that lacks TEST, and a setup that
    // stops after its title. Each has its own message.
    const std::vector<Case> cases = {
        {{"IDVA=V1"}, msg::kCckNoTests},
        {{"IDVA=V1", "CVAR=V3"}, msg::kCckNoTestVariable},
        {{}, msg::kCckNoParameters},
    };
    for (const Case& c : cases) {
        const Listing l = run_concheck(kAboveTwo, c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(message_line(c.message))) << c.message;
        EXPECT_TRUE(l.has(step_failed("CONCHECK"))) << c.message;
    }
}

TEST_F(ConcheckJob, MoreThan400TestsAreRefused) {
    std::vector<std::string> statements = {"IDVA=V1"};
    // One test more than the limit. The message names the limit of 400, not the 401 found, and no
    // cases are read.
    for (int t = 1; t <= 401; ++t) statements.push_back("TEST=R1");
    const Listing l = run_concheck(kAboveTwo, statements);
    EXPECT_TRUE(l.has(message_line(msg::kCckTooManyTests, {400})));
    EXPECT_EQ(l.find_prefix(" Cases read    "), -1);
    EXPECT_TRUE(l.has(step_failed("CONCHECK")));
}

TEST_F(ConcheckJob, MoreThan1000NeededVariablesAreRefused) {
    std::vector<std::string> statements = {"IDVA=V1"};
    for (int t = 0; t < 51; ++t) {
        std::string cvar = "TEST=R1 CVAR=(";
        // Each statement names 20 new variables: the first V2-V21, the last V1002-V1021. That
        // makes 1020 different ones, which matters because repeats do not count towards the limit:
        // the test below refers to 40 variables 8000 times and runs.
        for (int c = 1; c <= 20; ++c) cvar += (c > 1 ? ",V" : "V") + std::to_string(20 * t + c + 1);
        statements.push_back(cvar + ")");
    }
    const Listing l = run_concheck(kAboveTwo, statements);
    EXPECT_TRUE(l.has(message_line(msg::kCckTooManyVariables, {1000})));
    EXPECT_TRUE(l.has(step_failed("CONCHECK")));
}

// 400 tests of 20 CVAR each on 40 one-column variables: the tables fit the run's workspace.
TEST_F(ConcheckJob, FourHundredTestsOfTwentyValuesRunToTheSummary) {
    std::vector<std::string> dictionary = {"   3   1  40   1   1"};
    for (int v = 1; v <= 40; ++v) dictionary.push_back(digit_variable(v));
    // The high MAXE keeps the 20 expected failures from stopping the run before the summary.
    std::vector<std::string> statements = {"MAXE=9999"};
    for (int t = 0; t < 400; ++t) {
        std::string cvar = "TEST=V" + std::to_string(1 + t % 40) + " CVAR=(";
        // The 20 values are the variables that follow the tested one, going round from V40 to V1.
        // Test 1 on V1 lists V2-V21, and test 40 on V40 lists V1-V20.
        for (int c = 1; c <= 20; ++c) cvar += (c > 1 ? ",V" : "V") + std::to_string((t + c) % 40 + 1);
        statements.push_back(cvar + ")");
    }
    // Case 2 fails the ten tests of V1 and the ten of V2.
    const std::vector<std::string> data = {std::string(40, '0'), "11" + std::string(38, '0'),
                                           std::string(40, '0')};
    const Listing l = run_concheck({}, statements, dictionary, data);
    EXPECT_TRUE(l.has(message_line(msg::kCckCasesRead, {3})));
    EXPECT_TRUE(l.has(message_line(msg::kCckFailures, {20})));
    EXPECT_TRUE(l.has(message_line(msg::kCckFailingCases, {1})));
    // Test 400 is on V40, which is 0 in all cases. Test 41 is on V1 again and fails once, for case
    // 2.
    EXPECT_TRUE(l.has(test_summary(400, "", 0)));
    EXPECT_TRUE(l.has(test_summary(41, "", 1)));
    EXPECT_TRUE(l.has(step_ended("CONCHECK")));
}

// Long FILL texts, many VARS values and a value wider than a line: no record past column 80.
TEST_F(ConcheckJob, ReportLinesKeepToEightyColumns) {
    std::vector<std::string> dictionary = {"   3   1  22   1   1"};
    for (int v = 1; v <= 20; ++v) dictionary.push_back(digit_variable(v));
    char wide[81];
    // V21 takes columns 21-29 and V22 columns 30-38, behind the twenty single digits, so the
    // record below has 38 characters.
    std::snprintf(wide, sizeof wide, "T%4d %-24s %4d%4d", 21, "WIDE", 21, 9);
    dictionary.push_back(wide);
    std::snprintf(wide, sizeof wide, "T%4d %-24s %4d%4d", 22, "WIDER", 30, 9);
    dictionary.push_back(wide);
    const std::vector<std::string> data = {std::string(20, '1') + "123456789123456789"};
    std::string all = "VARS=(";
    for (int v = 1; v <= 20; ++v) all += (v > 1 ? ",V" : "V") + std::to_string(v);
    const Listing l = run_concheck(
        {" R1=1"},
        {"IDVA=(V21,V22,V21,V22,V21) FILL='--------' " + all + ")",
         "TEST=R1 CNAM='NAME OF FORTY CHARACTERS FOR A TEST LINE' CVAR=(V21,V22,V21,V22,V21,V22,"
         "V21,V22,V21,V22,V1,V2,V3,V4,V5,V6,V7,V8,V9,V10)"},
        dictionary, data);
    EXPECT_TRUE(l.has(message_line(msg::kCckFailures, {1})));
    // The report runs from its heading to the summary.
    const std::string heading = message_line(msg::kCckReportHeading).substr(1);
    const std::string summary = message_line(msg::kCckCasesRead, {1}).substr(1);
    bool inside = false;
    int report = 0;
    for (const std::string& r : l.records) {
        if (r.find(heading) != std::string::npos) inside = true;
        if (r.find(summary) != std::string::npos) inside = false;
        // The flag is set before this check, so the heading record is measured too, while the
        // record with the summary text is not. Records that begin with "* Tag" are left out of the
        // measuring.
        if (!inside || r.rfind("* Tag", 0) == 0) continue;
        EXPECT_LE(r.size(), 80u) << r;
        // A record counts once however many V21 values it holds, so a total of 2 or more means the
        // values are spread over several records.
        report += r.find("V21=") != std::string::npos;
    }
    EXPECT_GE(report, 2) << "the values wrap onto further lines";
}

// The failures of 2000 random cases, their counts and the counts per test agree with an awk
// reading of the fields (tests/programs/check: expected.awk -> expected.txt).
TEST_F(ConcheckJob, AgreesWithTheIndependentReadingOfRandomCases) {
    job.write_lines("checks.dic", agreement_lines("checks.dic"));
    job.write_lines("checks.dat", agreement_lines("checks.dat"));
    job.define("DICTIN", "checks.dic");
    job.define("DATAIN", "checks.dat");
    std::vector<std::string> setup = {"$RUN CONCHECK"};
    for (const std::string& line : agreement_lines("concheck_setup.txt"))
        setup.push_back(line);
    job.run(setup);
    const Listing l = job.listing();

    std::vector<std::string> want;
    // Names and numbers are parallel lists for the three tests of the setup file, the third having
    // number 30 and no name.
    const std::vector<std::string> names = {"UNDER 18", "SCORE ABOVE AGE", ""};
    const std::vector<int> numbers = {1, 2, 30};
    for (const std::string& line : agreement_lines("expected.txt")) {
        std::istringstream in(line);
        std::string kind;
        // Lines carry one to three numbers depending on their kind; those not present stay 0.
        int a = 0, b = 0, c = 0;
        in >> kind >> a >> b >> c;
        if (kind == "FAIL") want.push_back(std::to_string(a) + " " + std::to_string(b));
        if (kind == "COUNT") {
            // A number that is not in the list gives index 3, and names.at then throws instead of
            // picking a wrong name.
            const size_t t = size_t(std::find(numbers.begin(), numbers.end(), a) - numbers.begin());
            EXPECT_TRUE(l.has(test_summary(a, names.at(t), b))) << line;
        }
        if (kind == "TOTALS") {
            EXPECT_TRUE(l.has(message_line(msg::kCckCasesRead, {a})));
            EXPECT_TRUE(l.has(message_line(msg::kCckFailures, {b})));
            EXPECT_TRUE(l.has(message_line(msg::kCckFailingCases, {c})));
        }
    }
    std::vector<std::string> got;
    std::string id;
    for (const std::string& line : l.lines) {
        // The identification comes before the test lines of its case, so the ID is kept until the
        // next one. Going through stoi removes the padding: " ID =    7" becomes "7", the form
        // built from the FAIL lines.
        if (line.rfind(" ID = ", 0) == 0) id = std::to_string(std::stoi(line.substr(6)));
        if (line.rfind(" test ", 0) == 0)
            got.push_back(id + " " + std::to_string(std::stoi(line.substr(6))));
    }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    EXPECT_TRUE(l.has(step_ended("CONCHECK")));
}

}  // namespace
}  // namespace korva::jobtest::concheck_job

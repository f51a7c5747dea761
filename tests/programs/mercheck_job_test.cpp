// MERCHECK jobs: cases grouped from records with equal identification, missing types padded
// or the case deleted, repeats and unidentified records reported, the run stopped (and the step
// failed) by its limits, and the set-up checks of fields, identifiers and record types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::mercheck_job {
namespace {

// Runs the MERCHECK step on small inputs and judges it from the outside: the output file, the
// listing and whether the step ended or failed. A test passes data lines and set-up statements to
// run_check, which writes the input, runs the job and returns its listing; out.dat is then read
// from the job directory. With two_types a record is three columns of identification, one of
// record type, then data. Runs within one test use the same job directory, so the listing and
// files checked after a run must be read before the next one.
class MercheckJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    JobDirectory job;

    // A MERCHECK step on in.dat (the data lines given) writing out.dat; the statements after
    // the title: the parameter statement and the record-type statements.
    Listing run_check(const std::vector<std::string>& data,
                      const std::vector<std::string>& statements) {
        // Each call puts its own data in in.dat, so a test can run several inputs one after the
        // other.
        job.write_lines("in.dat", data);
        std::vector<std::string> setup = {"$RUN MERCHECK",
                                          "$FILES",
                                          "DATAIN = '" + job.path("in.dat") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'",
                                          "$SETUP",
                                          "MERCHECK TEST"};
        // The caller's statements must come after the title line, parameter statement first and
        // then one RECI statement for each record type.
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
    // The output file as its lines.
    std::string lines(const std::vector<std::string>& want) {
        // The expected lines pass through the same write and read as real files, so the comparison
        // with out.dat covers the whole file, line ends included.
        job.write_lines("want.dat", want);
        return job.read("want.dat");
    }
    // Only the first RECI gives RIDL; its column 4 serves type 2 as well. The parameters are
    // appended to the RECO statement, so an empty string leaves the defaults in force.
    static std::vector<std::string> two_types(const std::string& parameters) {
        return {"RECO=2 IDLO=(1,3) " + parameters, "RECI='1' RIDL=4", "RECI='2'"};
    }
};

// Case 001 is complete, 002 lacks type 2 and 003 lacks type 1, so a gap is met both at the end and
// at the start of a case.
const std::vector<std::string> kGapped = {"0011AAAA", "0012BBBB", "0021CCCC", "0032DDDD"};

TEST_F(MercheckJob, MissingTypesArePadded) {
    const Listing l = run_check(kGapped, two_types(""));
    EXPECT_EQ(job.read("out.dat"),
              lines({"0011AAAA", "0012BBBB", "0021CCCC", "0022    ", "0031    ", "0032DDDD"}));
    // Four records form three cases; all three are written, none is deleted and two were
    // incomplete.
    EXPECT_TRUE(l.has(message_line(msg::kMrcSummary, {4, 3, 3, 0, 2, 0})));
    EXPECT_TRUE(l.has(message_line(msg::kMrcTotals, {2, 0, 0, 0})));
    // The listing shows the identification in a field of 40 characters, so the three-character key
    // is followed by 37 blanks.
    const std::string key2 = "002" + std::string(37, ' ');
    const std::string key3 = "003" + std::string(37, ' ');
    EXPECT_TRUE(l.has(message_line(msg::kMrcCase, {2, std::string_view(key2)})));
    EXPECT_TRUE(l.has(message_line(msg::kMrcCase, {3, std::string_view(key3)})));
    EXPECT_TRUE(l.has(message_line(msg::kMrcMissingTypes, {std::string_view("2     ")})));
    EXPECT_TRUE(l.has(step_ended("MERCHECK")));
}

TEST_F(MercheckJob, AnyMissingTypeDeletesTheCase) {
    const Listing l = run_check(kGapped, two_types("DELE=ANYM"));
    EXPECT_EQ(job.read("out.dat"), lines({"0011AAAA", "0012BBBB"}));
    // Same input as the padding test, but of the three cases one is written and two are deleted.
    EXPECT_TRUE(l.has(message_line(msg::kMrcSummary, {4, 3, 1, 2, 2, 0})));
    EXPECT_EQ(l.count(message_line(msg::kMrcAnyMissing, {1})), 2);
    // The padding message is still listed for both incomplete cases, although neither reaches the
    // output.
    EXPECT_EQ(l.count(message_line(msg::kMrcMissingPadded)), 2);
}

TEST_F(MercheckJob, KeptOccurrenceOfARepeatedType) {
    const std::vector<std::string> data = {"0011XXXX", "0011YYYY", "0012BBBB"};
    // Type 1 occurs twice, so DUPK=2 picks 0011YYYY. Type 2 occurs once and is kept all the same:
    // a type that is not repeated is not held to DUPK.
    Listing l = run_check(data, two_types("DUPK=2"));
    EXPECT_EQ(job.read("out.dat"), lines({"0011YYYY", "0012BBBB"})) << "the second is kept";
    EXPECT_TRUE(l.has(message_line(msg::kMrcSummary, {3, 1, 1, 0, 1, 0})));

    l = run_check(data, two_types("DUPK=3"));
    EXPECT_EQ(job.read("out.dat"), "") << "fewer occurrences than DUPK: not written";
    // Type 1 has 2 occurrences where DUPK asks for 3, so the whole case goes, its sound type 2
    // record included.
    EXPECT_TRUE(l.has(message_line(msg::kMrcTooFewRepeats, {2, 1, 3})));
    EXPECT_TRUE(l.has(message_line(msg::kMrcSummary, {3, 1, 0, 1, 1, 0})));
}

TEST_F(MercheckJob, StartIdentificationSkipsLowerKeys) {
    const Listing l =
        run_check({"0051AAAA", "0081AAAA", "0101AAAA", "0102AAAA"}, two_types("BEGI='010'"));
    // Keys 005 and 008 are below 010 and are skipped; a key equal to the start identification is
    // kept.
    EXPECT_TRUE(l.has(message_line(msg::kMrcSkipped, {2})));
    EXPECT_EQ(job.read("out.dat"), lines({"0101AAAA", "0102AAAA"}));
}

TEST_F(MercheckJob, KeyFollowsTheOrderTheFieldsAreGiven) {
    // Keys 1/01 and 2/00: ascending in the order given, descending in column order.
    const Listing l = run_check({"01X1", "00X2"}, {"RECO=1 IDLO=(4,4,1,2)", "RECI='X' RIDL=3"});
    // The keys compare as 101 and 200. Taken in column order they would be 011 and 002, and the
    // second record would be out of order.
    EXPECT_EQ(job.read("out.dat"), lines({"01X1", "00X2"}));
    EXPECT_TRUE(l.has(message_line(msg::kMrcSummary, {2, 2, 2, 0, 0, 0})));
}

TEST_F(MercheckJob, PaddingTemplateTakesThePaddingCharacter) {
    const Listing l =
        run_check({"0011AAAAAA", "0021BBBBBB"},
                  {"RECO=2 IDLO=(1,3) PADC='*'", "RECI='1' RIDL=4", "RECI='2' PAD='9992PQ'"});
    // The padded record is built from the case's key 001 over the template's 999, then 2PQ from
    // the template, then four asterisks to fill the record length of 10.
    EXPECT_EQ(job.read("out.dat"), lines({"0011AAAAAA", "0012PQ****", "0021BBBBBB", "0022PQ****"}))
        << "the case's identification replaces the template's";
}

TEST_F(MercheckJob, BadRecordsGoToTheirFile) {
    const Listing l =
        run_check({"0011AAAA", "0019ZZZZ", "0012BBBB"}, two_types("WRIT=BADR PRIN=BADR"));
    // Type 9 matches neither RECI, so the record is set aside and case 001 still counts as
    // complete with its types 1 and 2.
    EXPECT_EQ(job.read("ft02.tmp"), lines({"0019ZZZZ"}));
    EXPECT_TRUE(l.has(message_line(msg::kMrcUnidentified, {1})));
    EXPECT_TRUE(l.has("   '0019ZZZZ")) << "the extra record is listed";
    EXPECT_EQ(job.read("out.dat"), lines({"0011AAAA", "0012BBBB"}));
}

// A stop inside the pass leaves an output that lacks cases: the step fails.
TEST_F(MercheckJob, StopsInsideThePassFailTheStep) {
    struct Case {
        const char* label;
        std::vector<std::string> data;
        std::string parameters;
        int32_t message;
        std::string stopped_at;
    };
    // One good record and 60 unidentified ones share key 001: records that match no type also
    // count towards the size of a case.
    std::vector<std::string> crowded = {"0011AAAA"};
    for (int i = 0; i < 60; ++i) crowded.push_back("0019ZZZZ");
    // With MAXE=1 the first bad case, 001, is tolerated and 002 exceeds the limit. The stop is
    // reported at 0031AAAA because a case is known to be complete or not only when a record with
    // another key arrives.
    const std::vector<Case> cases = {
        {"out of order",
         {"0051AAAA", "0052AAAA", "0031AAAA", "0032AAAA"},
         "",
         msg::kMrcTooManySortErrors,
         "   '0031AAAA"},
        {"no constant",
         {"0011AAAA", "0012AAAB"},
         "CLOC=(8,8) CONS='A'",
         msg::kMrcTooManyNoConstant,
         "   '0012AAAB"},
        {"bad cases",
         {"0011AAAA", "0021AAAA", "0031AAAA"},
         "MAXE=1",
         msg::kMrcTooManyBadCases,
         "   '0031AAAA"},
        {"case of 60 records", crowded, "", msg::kMrcCaseTooLarge, "   '0019ZZZZ"},
    };
    for (const Case& c : cases) {
        const Listing l = run_check(c.data, two_types(c.parameters));
        // Only the first 20 characters are compared, as the message is built here without its
        // values.
        const int stop = l.find_prefix(message_line(c.message).substr(0, 20));
        EXPECT_GE(stop, 0) << c.label;
        // Each search starts from the line found before it, which checks the order: the reason,
        // the record where the run stopped, then the summary, which is printed even after a stop.
        const int at = l.find(message_line(msg::kMrcStoppedAt), stop);
        EXPECT_GT(at, stop) << c.label;
        // EXPECT_GT does not end the test, so this guards the index below when the line was not
        // found.
        if (at > 0) {
            EXPECT_EQ(l.lines[size_t(at + 1)], c.stopped_at) << c.label;
        }
        EXPECT_GE(
            l.find_prefix(message_line(msg::kMrcSummary, {0, 0, 0, 0, 0, 0}).substr(0, 8), at), 0)
            << c.label;
        EXPECT_TRUE(l.has(step_failed("MERCHECK"))) << c.label;
    }
}

TEST_F(MercheckJob, InputWithoutUsableRecordFails) {
    // Both records lack the constant in column 8. MAXN=5 lets them pass without reaching that
    // limit, so the step fails for having no usable record and not for too many without the
    // constant.
    const Listing l =
        run_check({"        ", "        "}, two_types("CLOC=(8,8) CONS='A' MAXN=5 PRIN=NOCO"));
    EXPECT_TRUE(l.has(message_line(msg::kMrcNoRecords)));
    EXPECT_TRUE(l.has(step_failed("MERCHECK")));
}

TEST_F(MercheckJob, SetUpChecksRefuseTheStep) {
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        std::string message;
    };
    // Every case reads one record of 24 columns, which sets the bounds: a field at 30-32 or an
    // identifier at 30 lies outside it. The identifier AB at column 3 also covers column 4, and so
    // touches the field 4-6 though it starts before it.
    const std::vector<Case> cases = {
        {"constant inside a field",
         {"RECO=1 IDLO=(1,5,20,22) CLOC=(21,21) CONS='X'", "RECI='1' RIDL=10"},
         message_line(msg::kMrcConstantInField, {2})},
        {"identifier inside a field",
         {"RECO=1 IDLO=(4,6)", "RECI='AB' RIDL=3"},
         message_line(msg::kMrcIdInField, {1})},
        {"no record types", {"RECO=0 IDLO=(1,3)"}, message_line(msg::kMrcBadTypeCount)},
        {"too many record types", {"RECO=51 IDLO=(1,3)"}, message_line(msg::kMrcBadTypeCount)},
        {"field past the record",
         {"RECO=1 IDLO=(1,3,30,32)", "RECI='1' RIDL=4"},
         message_line(msg::kMrcFieldPastRecord, {2, 24})},
        {"overlapping fields",
         {"RECO=1 IDLO=(1,3,3,5)", "RECI='1' RIDL=8"},
         message_line(msg::kMrcFieldsOverlap)},
        {"no identification",
         {"RECO=1", "RECI='1' RIDL=8"},
         message_line(msg::kMrcNoIdentification)},
        {"too few record-type statements",
         {"RECO=3 IDLO=(1,3)", "RECI='1' RIDL=4"},
         message_line(msg::kMrcTypesMissing)},
        {"identifier column outside",
         {"RECO=1 IDLO=(1,3)", "RECI='1' RIDL=30"},
         message_line(msg::kMrcBadIdColumn, {1})},
        {"identifier that is a layout mark",
         {"RECO=1 IDLO=(1,3)", "RECI='+' RIDL=5"},
         message_line(msg::kMrcLayoutMark, {1})},
        // Columns at the ends of the 32-bit range: judged without taking a length that
        // overflows.
        {"constant columns from the lowest to the highest integer",
         {"RECO=1 IDLO=(1,3) CLOC=(-2147483648,2147483647) CONS='X'", "RECI='1' RIDL=4"},
         message_line(msg::kMrcBadConstant)},
        {"constant columns from 1 to the highest integer",
         {"RECO=1 IDLO=(1,3) CLOC=(1,2147483647) CONS='X'", "RECI='1' RIDL=4"},
         message_line(msg::kMrcBadConstant)},
        {"a field up to the highest integer",
         {"RECO=1 IDLO=(1,3,5,2147483647)", "RECI='1' RIDL=4"},
         message_line(msg::kMrcKeyTooLong)},
    };
    for (const Case& c : cases) {
        const Listing l = run_check({std::string(24, '1')}, c.statements);
        EXPECT_TRUE(l.has(c.message)) << c.label;
        EXPECT_TRUE(l.has(step_failed("MERCHECK"))) << c.label;
        // The cases share one job directory, so this also shows that no earlier refused run left
        // an output behind.
        EXPECT_FALSE(job.exists("out.dat")) << c.label;
    }
}

TEST_F(MercheckJob, ColumnsPast32BitsAreRefusedNotWrapped) {
    // 2147483648 is one more than the highest 32-bit integer; wrapped, it would become
    // -2147483648.
    const std::string statement = "RECO=1 IDLO=(1,3) CLOC=(2147483648,2147483656) CONS='X'";
    const Listing l = run_check({std::string(24, '1')}, {statement, "RECI='1' RIDL=4"});
    const int first = l.find(text_line(msg::kIntegerBeyond32Bits));
    ASSERT_GE(first, 0) << job.read("ft06.tmp");
    // The two lines after the message are indexed below, so the test ends here if the listing is
    // too short.
    ASSERT_LT(size_t(first) + 2, l.lines.size());
    EXPECT_EQ(l.lines[size_t(first) + 1], " " + statement);
    // The listing puts a blank before the statement, so the number fills offsets 25 to 34 of the
    // printed line and the caret stands under its last digit.
    EXPECT_EQ(l.lines[size_t(first) + 2], std::string(34, ' ') + "^") << "under 2147483648";
    EXPECT_EQ(l.count(text_line(msg::kIntegerBeyond32Bits)), 2) << "each column is refused";
    EXPECT_TRUE(l.has(step_failed("MERCHECK")));
    EXPECT_FALSE(job.exists("out.dat"));
    // The undefined-behaviour sanitizer reports with this text, so in a build that uses it an
    // overflow would show up here.
    EXPECT_EQ(job.read("console.txt").find("runtime error"), std::string::npos);
}

TEST_F(MercheckJob, OnlyTheParametersChecked) {
    // MAXC=0 does not switch off the checks that depend on the data: the record length of 8 is
    // still what refuses column 80.
    const Listing l = run_check(
        {"0011AAAA"}, {"RECO=3 IDLO=(1,3) MAXC=0", "RECI='1' RIDL=80", "RECI='2'", "RECI='3'"});
    // The one column given serves all three types; 80 lies beyond this record of 8.
    EXPECT_TRUE(l.has(message_line(msg::kMrcBadIdColumn, {1})));

    const Listing ok =
        run_check({"0011AAAA"}, {"RECO=2 IDLO=(1,3) MAXC=0", "RECI='1' RIDL=4", "RECI='2'"});
    EXPECT_TRUE(ok.has(message_line(msg::kMrcParametersOnly)));
    EXPECT_TRUE(ok.has(step_ended("MERCHECK")));
    // Neither run may leave an output: the first was refused and the second ended normally without
    // processing cases.
    EXPECT_FALSE(job.exists("out.dat"));
}

}  // namespace
}  // namespace korva::jobtest::mercheck_job

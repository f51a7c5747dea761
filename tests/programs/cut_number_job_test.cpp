// Numbers that the programs copy or read as text themselves: a field that a short line cuts
// (some of its columns after the line's end) is bad data there too, as in every program that
// reads a field through the case reader. AGGREG's sums, SUBSET's and MERGE's copies, and the
// lines CORRECT and MERCHECK write: the fixture's last case, `1 041`, ends inside its 4-column
// VALUE, which must never become the number 41 of a field written in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "platform/line_ends.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::cut_number_job {
namespace {

// KEY in column 1, VALUE in columns 3-6 (MD1 9999).
const std::vector<std::string> kDictionary = {descriptor(1, 2), t_record(1, "KEY", 1, 1),
                                              t_record(2, "VALUE", 3, 4, "", "", "9999")};
const std::vector<std::string> kCutLast = {"1 1000", "1 2000", "1 041"};

std::string bad_value_of_v2(int32_t case_number) {
    return message_line(msg::kBadDataStop, {FormatValue(std::string_view("   V2")), case_number});
}

class CutNumberJob : public DatasetStepJob {
protected:
    Listing run_aggreg(const std::string& parameters) {
        return run_step("AGGREG", "CUT VALUE", {parameters}, {});
    }
};

// AGGREG reads the cut value as no number: its BADD option says what becomes of it, as of a
// value with a letter in it.
TEST_F(CutNumberJob, AggregTakesACutValueAsABadValue) {
    use_input(kDictionary, kCutLast);
    Listing l = run_aggreg("IDVA=V1 AGGV=V2 STAT=(SUM,COUN)");
    EXPECT_TRUE(l.has(message_line(msg::kAggBadValue, {"   V2"}))) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("AGGREG")));

    l = run_aggreg("IDVA=V1 AGGV=V2 STAT=(SUM,COUN) BADD=SKIP");
    EXPECT_TRUE(l.has(message_line(msg::kAggSkippedCases, {1}))) << job.read("ft06.tmp");
    EXPECT_EQ(job.read("out.dat"), lines({"1" "0003000" "0002"}));
    EXPECT_TRUE(l.has(step_ended("AGGREG")));

    // MD1 makes the value missing: left out of the sum, not counted.
    l = run_aggreg("IDVA=V1 AGGV=V2 STAT=(SUM,COUN) BADD=MD1");
    EXPECT_EQ(job.read("out.dat"), lines({"1" "0003000" "0002"})) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_ended("AGGREG")));

    // The same value written in full is summed.
    use_input(kDictionary, {"1 1000", "1 2000", "1 0041"});
    run_aggreg("IDVA=V1 AGGV=V2 STAT=(SUM,COUN)");
    EXPECT_EQ(job.read("out.dat"), lines({"1" "0003041" "0003"})) << job.read("ft06.tmp");
}

// The AGGREG page's job with the survey's line 3 (household 1003, region 3) cut inside its
// income, after 00412: the step stops at the bad value rather than give region 3 the sum 6042
// in place of 9750.
TEST_F(CutNumberJob, TheAggregPageJobStopsAtACutIncome) {
    const std::string examples = std::string(KORVA_SOURCE_DIR) + "/examples/";
    std::vector<std::string> data = split_lines(read_source(examples + "survey.dat"));
    ASSERT_EQ(data[2].substr(0, 4), "1003");
    ASSERT_EQ(data[2].substr(10, 6), "004120");
    data[2].resize(15);
    job.write_lines("survey.dic", split_lines(read_source(examples + "survey.dic")));
    job.write_lines("survey.dat", data);
    job.define("DICTIN", "survey.dic");
    job.define("DATAIN", "survey.dat");
    const int status = job.run({"$RUN SORMER", "$FILES", "SORTIN = survey.dat",
                                "SORTOUT = byregion.dat", "$SETUP", "SURVEY BY REGION",
                                "SORT KEYV=V2", "$RUN AGGREG", "$FILES", "DATAIN = byregion.dat",
                                "DICTOUT = regions.dic", "DATAOUT = regions.dat", "$SETUP",
                                "REGIONS", "IDVA=V2 AGGV=(V5,V6) STAT=(SUM,MEAN,COUN) PRIN=GROU"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kAggBadValue, {"   V6"}))) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("AGGREG")));
    EXPECT_EQ(exit_status(status), 16);
}

// SUBSET reads with BADD=STOP and copies its numbers as they stand (packed end to end): one
// that is no number, or that a short line cuts, stops the copy at its case; the LIST after it
// never sees 41.
TEST_F(CutNumberJob, SubsetStopsAtANumberItCannotCopy) {
    struct Case {
        const char* label;
        std::vector<std::string> data;
        int32_t bad_case;  // 0: none
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"a letter in the number", {"1 2X00"}, 1, {}},
        {"a number the line's end cuts", {"1 4120", "2 041"}, 2, {"14120"}},
        {"numbers written in full", {"1 4120", "2 0041"}, 0, {"14120", "20041"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        use_input(kDictionary, c.data);
        const Listing l = run_step("SUBSET", "COPY VALUES", {"OUTV=(V1,V2)"}, {}, "THE COPY");
        EXPECT_EQ(job.read("out.dat"), c.written.empty() ? "" : lines(c.written))
            << job.read("ft06.tmp");
        EXPECT_EQ(l.has(bad_value_of_v2(c.bad_case)), c.bad_case != 0);
        EXPECT_TRUE(l.has(c.bad_case != 0 ? step_failed("SUBSET") : step_ended("SUBSET")));
        if (c.bad_case == 0) continue;
        for (const std::string& line : l.lines) EXPECT_FALSE(line.ends_with(" 41")) << line;
    }
}

// CORRECT and MERCHECK convert nothing: they write each line as long as it was read, so the cut
// stays a cut and the LIST after them reads it as bad data, not as 41.
TEST_F(CutNumberJob, CorrectAndMercheckKeepACutLineCut) {
    use_input(kDictionary, {"1 1000", "2 041", "3 3000"});
    run_step("CORRECT", "CORRECT ONE", {"IDVA=V1", "ID=3,V2=3500"}, {});
    EXPECT_EQ(job.read("out.dat"), lines({"1 1000", "2 041", "3 3500"})) << job.read("ft06.tmp");

    // The record type (A) in column 2, where the dataset has a blank.
    job.write_lines("in.dat", {"1A1000", "2A041"});
    job.run({"$RUN MERCHECK", "$FILES", "DATAIN = '" + job.path("in.dat") + "'",
             "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP", "ONE RECORD TYPE",
             "RECO=1 IDLO=(1,1)", "RECI='A' RIDL=2"});
    EXPECT_EQ(job.read("out.dat"), lines({"1A1000", "2A041"})) << job.read("ft06.tmp");
    job.write_lines("out.dic", kDictionary);
    job.run({"$RUN LIST", "$FILES", "DICTIN = '" + job.path("out.dic") + "'",
             "DATAIN = '" + job.path("out.dat") + "'", "$SETUP", "THE CHECKED FILE",
             "VARS=(V1,V2)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(bad_value_of_v2(2))) << job.read("ft06.tmp");
}

}  // namespace
}  // namespace korva::jobtest::cut_number_job

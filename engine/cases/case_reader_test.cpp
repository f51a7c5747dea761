// Case reader: values against an independent reading of the survey fixture, filters, the
// BADDATA options, missing-data substitution, incomplete and over-long cases, re-reading, and
// two datasets read alternately.
#include "engine/cases/case_reader.h"

#include <cstring>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/workspace.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/filter_statements.h"
#include "engine/files/little_endian.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::DatasetFixture;
using testing::descriptor;
using testing::kSurveyData;
using testing::kSurveyDictionary;
using testing::t_record;

// One value of one case, both numbered from 1. A text that is not empty marks an alphabetic value
// and is compared instead of the number.
struct Expected {
    int case_number;
    int variable;
    double value;
    const char* text;
};
const Expected kExpected[] = {
#include "engine/data/testdata/survey_expected.inc"
};

class CaseReader : public DatasetFixture {
protected:
    // V1 in column 1, V2 in columns 2-3 with MD1 99 and MD2 -1; one record per case.
    void small_dataset(const std::vector<std::string>& data) {
        put_dataset({descriptor(1, 2, 1), t_record(1, "A", 1, 1),
                     t_record(2, "B", 2, 2, "", "", "99", "-1")},
                    data, 3);
    }
    // The index v counts from 0 in the order the variables were requested, so it is not the
    // variable number: after open({2}), V2 is column 0.
    std::vector<float> column(const std::vector<std::vector<float>>& cases, size_t v) {
        std::vector<float> out;
        for (const auto& c : cases) out.push_back(c[v]);
        return out;
    }
};

TEST_F(CaseReader, ValuesAgreeWithAnIndependentReading) {
    put_dataset(kSurveyDictionary, kSurveyData);
    const int32_t ds = open({1, 2, 3, 4, 5, 6});
    ASSERT_GT(ds, 0);
    // Six variables of 4 bytes each.
    EXPECT_EQ(reclen, 24);
    int32_t status = -1;
    const auto cases = read_all(ds, status, 6);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(cases.size(), 6u);
    for (const Expected& e : kExpected) {
        const float got =
            cases[static_cast<size_t>(e.case_number - 1)][static_cast<size_t>(e.variable - 1)];
        // An alphabetic variable travels in the same 4 bytes as a real, as characters padded with
        // blanks on the right. The bytes are copied out because their value as a float means
        // nothing.
        if (std::strlen(e.text) > 0) {
            char chars[4];
            std::memcpy(chars, &got, 4);
            EXPECT_EQ(std::string(chars, 4), std::string(e.text) + "  ") << e.case_number;
        } else {
            EXPECT_NEAR(got, e.value, 1e-3) << "case " << e.case_number << " V" << e.variable;
        }
    }
    EXPECT_EQ(CLSDS(ds, 1, W), 0);
}

TEST_F(CaseReader, FilterAndTitleKeepTheMatchingCases) {
    put_dataset(kSurveyDictionary, kSurveyData);
    struct Row {
        std::string filter;
        // The first two rows are complements: between them they keep all six cases of the survey,
        // each in file order.
        std::vector<float> ages;  // V2 of the cases kept
    } rows[] = {
        {"INCLUDE V2=30-60", {35, 42, 51}},
        {"EXCLUDE V2=30-60", {19, 67, 28}},
        {"INCLUDE V1=1 AND V2=<30 OR V5=>100", {42, 19, 28, 51}},
        {"INCLUDE V4='SO'", {42, 51}},
    };
    for (const Row& r : rows) {
        SetUp();
        put_dataset(kSurveyDictionary, kSurveyData);
        // RDFILT takes the filter statement and the title after it in one call. The location it
        // returns is what the open needs to apply the filter.
        set_input({r.filter, "'Survey listing'"});
        FixedText<80> title;
        int32_t location = 0, status = -1;
        RDFILT(title, W, location, status);
        EXPECT_EQ(status, 0);
        EXPECT_GT(location, 0);
        EXPECT_EQ(title.view().sub(1, 14).str(), "Survey listing");
        EXPECT_TRUE(listing_has_message(137)) << r.filter;
        bool echoed = false;  // the statement is echoed after message 137
        // The listing may indent the statement, so leading blanks are dropped before comparing.
        // Blank lines are excluded first, because substr would throw on the npos they give.
        for (const std::string& rec : records())
            echoed = echoed || (rec.find_first_not_of(' ') != std::string::npos &&
                                rec.substr(rec.find_first_not_of(' ')).starts_with(r.filter));
        EXPECT_TRUE(echoed) << r.filter;
        // Only V2 is requested, so the rows that test V1, V4 or V5 also show that a filter can use
        // variables that are not delivered.
        const int32_t ds = open({2}, 'F', 2, 0, location);
        ASSERT_GT(ds, 0) << r.filter;
        const auto cases = read_all(ds, status, 1);
        EXPECT_EQ(column(cases, 0), r.ages) << r.filter;
    }
}

TEST_F(CaseReader, IncludeRangeOnTheFirstVariable) {
    // Both ends of the range belong to it: V1 runs 0, 1, 2, 3, and the cases with 1 and 2 are
    // kept, whose V2 is 20 and 30.
    small_dataset({"010", "120", "230", "340"});
    const int32_t ds = open({1, 2}, 'F', 2, 0, filter_block("INCLUDE V1=1-2"));
    int32_t status = 0;
    EXPECT_EQ(column(read_all(ds, status, 2), 1), (std::vector<float>{20, 30}));
}

TEST_F(CaseReader, BaddataOptions) {
    struct Row {
        const char* label;
        int32_t mode;
        std::vector<float> v1, v2;
        // Status 1 is the end of the data and 2 a stop on an error. The bad cases are the count
        // CLSDS returns, which leaves out cases passed over under SKIP.
        int32_t last_status, bad_cases;
    } rows[] = {
        {"SKIP", 2, {1, 3}, {1, 99}, 1, 0},
        {"MD1", 3, {1, 2, 3, 4}, {1, 99, 99, 99}, 1, 2},
        {"MD2", 4, {1, 2, 3, 4}, {1, -1, 99, -1}, 1, 2},
        {"STOP", 1, {1}, {1}, 2, 1},
    };
    for (const Row& r : rows) {
        SetUp();
        // V2 is bad in case 2 (letters) and in case 4 (blank). Case 3 holds a genuine 99, equal to
        // the MD1 code: it is valid data, so SKIP keeps it and MD2 leaves it at 99.
        small_dataset({"101", "2ab", "399", "4  "});
        const int32_t ds = open({1, 2}, 'F', r.mode);
        int32_t status = 0;
        const auto cases = read_all(ds, status, 2);
        EXPECT_EQ(status, r.last_status) << r.label;
        EXPECT_EQ(column(cases, 0), r.v1) << r.label;
        EXPECT_EQ(column(cases, 1), r.v2) << r.label;
        const auto printed = printed_messages();
        const std::string stop = formatted(134, {"   V2", 2});  // the data file's second case
        // Counting, rather than searching, also catches a message printed twice.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), stop), r.mode == 1 ? 1 : 0) << r.label;
        EXPECT_EQ(CLSDS(ds, 1, W), r.bad_cases) << r.label;
    }
}

TEST_F(CaseReader, ANumberOverAShortLinesPaddingIsBadData) {
    // Records of 3 columns: line 2 ends inside B (columns 2-3), line 3 before it; line 4 holds
    // a blank of its own before the digit, which is no padding. Under MD1 the cut fields take
    // the code; the full ones read as they stand.
    struct Row {
        const char* label;
        char conversion;
    } rows[] = {{"as reals", 'F'}, {"as integers", 'I'}};
    for (const Row& r : rows) {
        SetUp();
        small_dataset({"101", "21", "3", "4 5"});
        const int32_t ds = open({1, 2}, r.conversion, 3);
        // Two values of 4 bytes: V1 at offset 0, V2 at offset 4.
        std::string record(8, ' ');
        std::vector<float> v2;
        int32_t status = 0;
        for (RDCASE(ds, record, status, W); status == 0; RDCASE(ds, record, status, W))
            v2.push_back(r.conversion == 'F' ? load_f32(record.data() + 4)
                                             : float(load_i32(record.data() + 4)));
        EXPECT_EQ(v2, (std::vector<float>{1, 99, 99, 5})) << r.label;
        EXPECT_EQ(CLSDS(ds, 1, W), 2) << r.label;
    }
}

// BADDAT is called directly with both codes absent, so the absent code has to go into 3 columns
// that cannot hold it. Run mode 0 fills the field with asterisks and run mode -1 with blanks;
// either way the value is counted as bad.
TEST_F(CaseReader, AbsentCodeInANarrowCharacterField) {
    struct Row {
        int32_t run_mode;
        const char* field;
    } rows[] = {{0, "***"}, {-1, "   "}};
    for (const Row& r : rows) {
        std::string record = "abc";
        int32_t count = 0, last = 99999;
        EXPECT_EQ(
            BADDAT(record, count, 3, 1, kMd1Absent, kMd2Absent, 0, 1, 3, 'C', r.run_mode, last,
                   1),
            0);
        EXPECT_EQ(record, r.field);
        EXPECT_EQ(count, 1);
    }
}

// The last argument of the open turns substitution on. With MD1 9 and MD2 -1, 9 matches MD1, while
// -1 and -3 are at or below the negative MD2; all three become the MD1 absent code. 5 and 0 are
// ordinary values and stay.
TEST_F(CaseReader, MissingDataSubstitution) {
    put_dataset({descriptor(1, 1, 1), t_record(1, "A", 1, 2, "", "", "9", "-1")},
                {" 9", " 5", "-3", " 0", "-1"}, 2);
    const int32_t ds = open({1}, 'I', 2, 1);
    std::string record(4, ' ');
    std::vector<int32_t> values;
    int32_t status = 0;
    for (RDCASE(ds, record, status, W); status == 0; RDCASE(ds, record, status, W))
        values.push_back(load_i32(record.data()));
    EXPECT_EQ(values, (std::vector<int32_t>{kMd1Absent, 5, kMd1Absent, 0, kMd1Absent}));
}

TEST_F(CaseReader, IncompleteLastCase) {
    // Two records make a case, so the third record is half of a second one. It is not delivered:
    // reading ends with the ordinary status 1, and message 133 and the failed flag tell of the
    // loss.
    put_dataset({descriptor(1, 1, 2), t_record(1, "A", 1, 1)}, {"1", "x", "2"}, 1);
    const int32_t ds = open({1});
    int32_t status = 0;
    EXPECT_EQ(read_all(ds, status, 1).size(), 1u);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(listing_has_message(133));
    EXPECT_TRUE(DICCOM.failed);
}

TEST_F(CaseReader, FieldPastTheCaseIsBadData) {
    // Records of 3 bytes and 2 guard bytes: B (columns 3-5) ends on the last guard byte, C
    // (columns 3-6) reaches past the buffer. Neither holds only the case's characters: both are
    // bad data, passed over under SKIP and delivered blank under MD1, the guard never copied.
    struct Case {
        int16_t var;
        size_t width;
        int32_t mode;
        size_t delivered;
    };
    for (const Case& c : {Case{2, 3, 2, 0}, Case{3, 4, 2, 0}, Case{2, 3, 3, 1}, Case{3, 4, 3, 1}}) {
        SCOPED_TRACE("V" + std::to_string(c.var) + " mode " + std::to_string(c.mode));
        SetUp();
        put_dataset({descriptor(1, 3, 1), t_record(1, "A", 1, 1), t_record(2, "B", 3, 3, "", "1"),
                     t_record(3, "C", 3, 4, "", "1")},
                    {"129"}, 3);
        const int32_t ds = open({c.var}, 'O', c.mode);
        // The filler is neither a blank nor data, so blanks found afterwards must have been
        // written by the reader.
        std::string record(8, '#');
        int32_t status = 0;
        size_t n = 0;
        for (RDCASE(ds, record, status, W); status == 0; RDCASE(ds, record, status, W)) ++n;
        EXPECT_EQ(n, c.delivered);
        if (n == 1) {
            // The whole field is blank, including its first column, where the record does hold a
            // 9: a field that is partly outside the case is not delivered in part.
            EXPECT_EQ(record.substr(0, c.width), std::string(c.width, ' '));
        }
    }
}

TEST_F(CaseReader, EndOfDataReopensAtTheFirstCase) {
    small_dataset({"101", "202"});
    const int32_t ds = open({1});
    int32_t status = 0;
    EXPECT_EQ(read_all(ds, status, 1).size(), 2u);
    EXPECT_EQ(status, 1);
    // No new open or SETDIC is needed: the call after the end of the data starts again at case 1.
    const auto again = read_all(ds, status, 1);
    EXPECT_EQ(column(again, 0), (std::vector<float>{1, 2}));
}

TEST_F(CaseReader, ReadingWithoutLayoutSaysSo) {
    small_dataset({"101"});
    int32_t ds = dataset_suffix("IN"sv), length = 0, nv = 1, badmode = 2, recflag = 0;
    std::vector<int16_t> vars = {1};
    // OPNDIC is called directly so that SETDIC can be left out.
    OPNDIC(ds, "010000"sv, 0, length, nv, vars, 'F', badmode, 0, 0, recflag, W);
    std::string record(4, ' ');
    int32_t status = -1;
    RDCASE(ds, record, status, W);
    // The status does not report this error; the listing line and the failed flag do.
    EXPECT_EQ(status, 0);
    const auto lines = records();
    EXPECT_NE(std::find(lines.begin(), lines.end(), " ***** SETDIC NOT CALLED"), lines.end());
    EXPECT_TRUE(DICCOM.failed);
}

TEST_F(CaseReader, TwoDatasetsReadAlternatelyKeepTheirOwnFilters) {
    // Both datasets hold these same cases, with V1 alternating between 1 and 2, so a filter
    // applied to the wrong dataset would show in the values.
    small_dataset({"110", "220", "130", "240", "150"});
    put_bytes("/mem/in2.dic", contents("/mem/in.dic"));
    put_bytes("/mem/in2.dat", contents("/mem/in.dat"));
    define("DICTIN2", "/mem/in2.dic", 80);
    define("DATAIN2", "/mem/in2.dat", 3);
    const int32_t a = open({2}, 'F', 2, 0, filter_block("INCLUDE V1=1"));
    // The suffix IN2 leads the open to DICTIN2 and DATAIN2, which therefore have to be defined
    // before it.
    int32_t b = dataset_suffix("IN2"sv), length = 0, nv = 1, badmode = 2, recflag = 0;
    std::vector<int16_t> vars = {2};
    OPNDIC(b, "010000"sv, 0, length, nv, vars, 'F', badmode, 0, filter_block("INCLUDE V1=2"),
           recflag, W);
    ASSERT_GT(b, 0);
    // A length of its own, so that the fixture's reclen still describes the first dataset.
    int32_t rl = 0;
    SETDIC(b, rl, W);
    std::vector<float> from_a, from_b;
    std::string record(4, ' ');
    // The second dataset has two matching cases and reaches its end on the third round, while the
    // first still delivers 50.
    for (int i = 0; i < 3; ++i) {
        int32_t status = 0;
        RDCASE(a, record, status, W);
        if (status == 0) from_a.push_back(load_f32(record.data()));
        RDCASE(b, record, status, W);
        if (status == 0) from_b.push_back(load_f32(record.data()));
    }
    EXPECT_EQ(from_a, (std::vector<float>{10, 30, 50}));
    EXPECT_EQ(from_b, (std::vector<float>{20, 40}));
}

TEST(CaseReaderBounds, FilterCopyIsCheckedOverItsWholeLength) {
    // A filter index whose block holds the first words of a filter but not all of it.
    Workspace W(200);
    // The dataset's entries are set by hand, without an open, because an open would store a valid
    // filter index.
    const Dataset D(W, 2);
    D.set(STATE, 1);
    // Index 151 is itself inside the workspace of 200, so a check of the first word alone would
    // pass. The call must die on the length of the copy, before anything past the end is read.
    D.set(FILTIX, 151);
    std::string record(4, ' ');
    int32_t status = 0;
    EXPECT_DEATH(RDCASE(2, record, status, W), "calling contract broken");
}

}  // namespace
}  // namespace korva

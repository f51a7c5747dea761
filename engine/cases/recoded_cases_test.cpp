// Recoded cases read through the input dataset: the step's statements compiled onto unit 49,
// the dataset opened with recode variables among its variables, and the cases RDCASE delivers,
// checked against the reference values (engine/recode/testdata/recode_reference.sps); RELEASE
// repeating a case with a carried counter; NAME and MDCODES as the dataset's dictionary shows them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cases/testing/recode_fixture.h"
#include "engine/data/dictionary_access.h"
#include "engine/recode/compiled_program.h"

namespace korva {
namespace {

using testing::descriptor;
using testing::t_record;

struct ReferenceCase {
    int16_t v1, v2;
    int32_t result;
    std::array<float, 9> r;  // R1..R9
};

constexpr ReferenceCase kReference[] = {
#include "engine/recode/testdata/recode_reference.inc"
};

class RecodedCases : public testing::RecodeDatasetFixture {
protected:
    // V1 in columns 1-2, V2 in columns 3-4 (MD1 99), one case per record.
    void dataset(const std::vector<std::string>& data) {
        put_dataset(
            {descriptor(1, 2, 1), t_record(1, "ONE", 1, 2), t_record(2, "TWO", 3, 2, "", "", "99")},
            data, 4);
    }
    static std::string name_of(int32_t ds, Workspace& W, int32_t k) {
        FixedText<24> name;
        VARNAM(ds, W, k, name);
        std::string s(name.str());
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(RecodedCases, DeliveredCasesHoldTheReferenceValues) {
    std::vector<std::string> data;
    for (const ReferenceCase& c : kReference) {
        char line[16];
        std::snprintf(line, sizeof line, "%2d%2d", c.v1, c.v2);
        data.push_back(line);
    }
    dataset(data);
    // The SELECT is guarded: an index out of range would fail the read (the executor's error).
    ASSERT_EQ(compile_recode({" IF V1 EQ 9 THEN REJECT", " R1=RECODE V1 (1-3)=1 (4,5)=2,ELSE=9",
                              " DUMMY R2-R4 USING V1 (1)(2)(3-5) ELSE 9", " R5=COMBINE V1(2),V2(3)",
                              " R6=TABLE(V1,V2,COLS1,2,3,ROWS1(10,20,30),2(40,50,60))",
                              " IF V1 LE 3 THEN SELECT(FROM=R7-R9,BY=V1)=V2"}),
              0);
    const int32_t ds = open({1, 2, -1, -2, -3, -4, -5, -6, -7, -8, -9});
    ASSERT_GT(ds, 0);
    int32_t status = 0;
    const auto cases = read_all(ds, status, 11);
    EXPECT_EQ(status, 1);  // end of the data
    size_t k = 0;
    for (const ReferenceCase& c : kReference) {
        if (c.result == 2) continue;  // rejected: not delivered
        ASSERT_LT(k, cases.size());
        const std::vector<float>& got = cases[k++];
        SCOPED_TRACE(::testing::Message() << "V1 " << c.v1 << " V2 " << c.v2);
        EXPECT_EQ(got[0], c.v1);
        EXPECT_EQ(got[1], c.v2);
        for (size_t r = 0; r < 9; ++r) EXPECT_EQ(got[2 + r], c.r[r]) << "R" << r + 1;
    }
    EXPECT_EQ(k, cases.size());
}

TEST_F(RecodedCases, ReleaseRepeatsTheInputCaseWhileACarriedCounterRises) {
    dataset({" 1 5", " 2 6", " 3 7"});
    ASSERT_EQ(compile_recode(
                  {" CARRY(R2)", " R2=R2+1", " R1=V2*10", " IF V1 EQ 2 AND R2 LT 4 THEN RELEASE"}),
              0);
    const int32_t ds = open({1, -1, -2});
    ASSERT_GT(ds, 0);
    int32_t status = 0;
    const auto cases = read_all(ds, status, 3);
    const std::vector<std::vector<float>> expected = {
        {1, 50, 1}, {2, 60, 2}, {2, 60, 3}, {2, 60, 4}, {3, 70, 5}};
    EXPECT_EQ(cases, expected);
    EXPECT_EQ(status, 1);
}

TEST_F(RecodedCases, NamesAndMissingDataCodesOfTheStatementsOverrideTheDictionary) {
    dataset({" 1 5", " 2 7", " 3 9", " 499"});
    ASSERT_EQ(compile_recode({" MDCODES V2(7)", " NAME V1'FIRST VAR',R1'MISSING TWO'",
                              " IF MDATA(V2) THEN R1=1 ELSE R1=0"}),
              0);
    const int32_t ds = open({1, 2, -1});
    ASSERT_GT(ds, 0);
    EXPECT_EQ(name_of(ds, W, 1), "FIRST VAR");
    EXPECT_EQ(name_of(ds, W, 2), "TWO");
    EXPECT_EQ(name_of(ds, W, 3), "MISSING TWO");
    int32_t status = 0;
    const auto cases = read_all(ds, status, 3);
    ASSERT_EQ(cases.size(), 4u);
    // 7 is V2's missing-data code now; the dictionary's 99 no longer is.
    const std::array<float, 4> missing = {0, 1, 0, 0};
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i][2], missing[i]) << i;
}

}  // namespace
}  // namespace korva

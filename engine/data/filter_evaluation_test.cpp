// Filter evaluation: which values pass compiled INCLUDE and EXCLUDE filters with ranges, "<"
// and ">" items, AND groups joined by OR, and text items against alphabetic values.
#include "engine/data/filter_evaluation.h"

#include "engine/core/testing/jobctl_fixture.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/filter_statements.h"

namespace korva {
namespace {

// Each row's filter statement is compiled by FLTSTR and then evaluated by FLTEVL on lists of
// values, one per term in statement order. FLTEVL reads the filter from FLTCOM, not from the block
// handed to FLTSTR, so a row's values must be tried before the next statement is compiled.
class FilterEvaluation : public JobctlFixture {};

// Packs four characters into a float's bytes, the form in which FLTEVL takes alphabetic values;
// shorter texts need their trailing blanks.
float chars(const char (&text)[5]) {
    float v;
    std::memcpy(&v, text, 4);
    return v;
}

TEST_F(FilterEvaluation, CasesPassingEachFilter) {
    struct Row {
        std::string filter;
        std::vector<std::vector<float>> pass, fail;
    } rows[] = {
        {"INCLUDE V1=1-5", {{1}, {3}, {5}}, {{0.5f}, {6}}},
        {"EXCLUDE V1=1-5", {{0.5f}, {6}}, {{1}, {3}, {5}}},
        {"INCLUDE V1=1 AND V2=2 OR V3=3", {{1, 2, 7}, {8, 8, 3}}, {{1, 9, 9}, {1, 3, 4}}},
        {"INCLUDE V1=1 OR V2=2 AND V3=3", {{1, 7, 7}, {9, 2, 3}}, {{9, 2, 9}, {9, 9, 3}}},
        {"INCLUDE V1=>5,<2", {{6}, {1}}, {{5}, {2}, {3}}},
        {"INCLUDE V1=1,3-4,7", {{1}, {3}, {3.5f}, {4}, {7}}, {{2}, {5}, {4.5f}, {8}}},
        {"INCLUDE V1='AB'", {{chars("AB  ")}}, {{chars("ABC ")}}},
        {"INCLUDE V1='ABC'", {{chars("ABC ")}}, {{chars("AB  ")}}},
        {"EXCLUDE V1=1 AND V2=1", {{1, 2}, {2, 1}}, {{1, 1}}},
    };
    // In "1,3-4,7", 3.5 passes because 3 arms the range and 4 closes it; 4.5 fails because item 4
    // disarms it before 7 is compared.
    for (const Row& r : rows) {
        place_statement(r.filter);
        std::array<unsigned char, kFilterBytes> block{};
        int32_t status = 9;
        FLTSTR(block, static_cast<int32_t>(r.filter.size()), status);
        ASSERT_EQ(status, 0) << r.filter;
        for (const auto& v : r.pass) EXPECT_TRUE(FLTEVL(v)) << r.filter << " " << v[0];
        for (const auto& v : r.fail) EXPECT_FALSE(FLTEVL(v)) << r.filter << " " << v[0];
    }
}

}  // namespace
}  // namespace korva

// Steps left without a case to work on: an empty data file, or a filter that keeps none of the
// cases read, ends CONCHECK, TRANS, IMPEX, TABLES and ONEWAY with return code 16 and the one
// message that says which (DTM485, DTM486); LIST, SUBSET and COPY end normally with an
// empty result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::no_case_job {
namespace {

const std::vector<std::string> kDictionary = {descriptor(1, 3), t_record(1, "ID", 1, 2),
                                              t_record(2, "G", 3, 1), t_record(3, "Y", 4, 2)};
const std::vector<std::string> kData = {"01112", "02115", "03221", "04219"};

class NoCaseJob : public DatasetStepJob {};

struct Step {
    const char* program;
    std::vector<std::string> statements;
    std::vector<std::string> recode;
    bool fails;  // without a case the step ends with 16
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"CONCHECK", {"IDVA=V1 VARS=V2", "TEST=R1 CVAR=(V3) CNAM='NONE'"}, {"$RECODE", " R1 = 0"},
         true},
        {"TRANS", {"OUTV=(V1,V3)"}, {}, true},
        {"IMPEX", {"EXPO=(DATA,NAME) WITH=COMM OUTV=(V1-V3)"}, {}, true},
        {"TABLES", {"MDVA=NONE", "TABLES", "R=V2"}, {}, true},
        {"ONEWAY", {"INFI=IN", "CONV=(2) DEPV=(3)"}, {}, true},
        {"LIST", {"VARS=(V1,V3)"}, {}, false},
        {"SUBSET", {"OUTV=(V1,V3)"}, {}, false},
    };
    return all;
}

TEST_F(NoCaseJob, EmptyDataFile) {
    use_input(kDictionary, {});
    for (const Step& s : steps()) {
        SCOPED_TRACE(s.program);
        const Listing l = run_step(s.program, "NO CASE", s.statements, s.recode);
        EXPECT_EQ(l.has(step_failed(s.program)), s.fails);
        EXPECT_EQ(l.has(step_ended(s.program)), !s.fails);
        EXPECT_EQ(l.has(message_line(msg::kNoCaseRead)), s.fails);
    }
}

TEST_F(NoCaseJob, FilterKeepsNone) {
    use_input(kDictionary, kData);
    for (const Step& s : steps()) {
        SCOPED_TRACE(s.program);
        std::vector<std::string> statements = {"NO CASE KEPT"};
        statements.insert(statements.end(), s.statements.begin(), s.statements.end());
        const Listing l = run_step(s.program, "INCLUDE V2=9", statements, s.recode);
        EXPECT_EQ(l.has(step_failed(s.program)), s.fails);
        EXPECT_EQ(l.has(message_line(msg::kNoCaseKept, {4})), s.fails);
    }
    // A case kept is a result: the step ends normally.
    const Listing kept = run_step("TRANS", "INCLUDE V2=2", {"ONE GROUP", "OUTV=(V1,V3)"}, {});
    EXPECT_TRUE(kept.has(step_ended("TRANS")));
}

}  // namespace
}  // namespace korva::jobtest::no_case_job

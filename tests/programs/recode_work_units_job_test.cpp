// Steps with recode statements whose programs write work files: the compiled recode program
// the step keeps on its work unit never stops a program that writes a work file of its own, in
// any of the listings the program can be asked for. Each row runs on the sample survey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::recode_work_units_job {
namespace {

class RecodeWorkUnitsJob : public DatasetStepJob {
protected:
    void SetUp() override {
        const std::string examples = std::string(KORVA_SOURCE_DIR) + "/examples/";
        job.write_bytes("in.dic", read_source(examples + "survey.dic"));
        job.write_bytes("in.dat", read_source(examples + "survey.dat"));
    }
};

struct Program {
    const char* name;
    std::vector<std::string> statements;  // "@" stands for the PRIN word
    std::vector<std::string> prin;
};

// An unused recode result, as in any step that defines one for another program.
const std::vector<std::string> kRecode = {"$RECODE", " R9 = V1 + 1"};

const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"AGGREG",
         {"IDVA=V2 AGGV=(V5,V6) STAT=(SUM,MEAN,COUN) PRIN=@"},
         {"MDTA", "GROU", "DATA", "CDIC", "DICT", "OUTD", "OUTC", "NOOU"}},
        {"TABLES", {"PRIN=@", "TABLES", "R=V2 C=V3 STAT=CHI"}, {"TIME", "CDIC", "DICT"}},
        {"TABLES",
         {"MAXC=-1", "TABLES", "ROWV=(V2) COLV=(V3) PRIN=@"},
         {"ZERO", "CUM", "SEPA", "NOTA", "N", "WTDN", "NOGR", "MATR", "TABL", "GRID"}},
        {"QUANTILE", {"BADD=SKIP PRIN=@", "QUANTILE", "VAR=6 N=4"}, {"DICT", "CDIC"}},
        {"QUANTILE", {"BADD=SKIP", "QUANTILE", "VAR=6 N=4 PRIN=@"}, {"FLOR", "CLOR"}},
        {"SCAT", {"PRIN=@", "X=5 Y=6"}, {"DICT", "CDIC"}},
        {"CONCHECK",
         {"IDVA=V1 VARS=V2 PRIN=@", "TEST=R9 CVAR=(V5) CNAM='ANY'"},
         {"DICT", "CDIC", "VNAM"}},
        {"SUBSET", {"OUTV=(V1,V2,V5) SORT=V1 PRIN=@"}, {"OUTD", "OUTC", "NOOU", "VARN"}},
        {"IMPEX", {"EXPO=(DATA,NAME) WITH=COMM OUTV=(V1-V7) PRIN=@"}, {"DICT", "CDIC", "NODI",
                                                                       "DATA"}},
        {"PEARSON",
         {"ROWV=(4,5,6) PRIN=@"},
         {"DICT", "CDIC", "PAIR", "REGR", "XPRO", "COVA", "CORR", "NOCO"}},
        {"REGRESSN",
         {"IDVA=1 PRIN=@", "DEPV=5 VARS=(2,3)"},
         {"DICT", "CDIC", "XMOM", "XPRO", "MATR"}},
        {"REGRESSN", {"IDVA=1", "DEPV=5 VARS=(2,3) PRIN=@"}, {"STEP", "RESI", "ERES", "INVE"}},
        {"VIZODU",
         {"DEPV=6 ANAL=MEAN MINC=2 MAXP=2 IDVA=1 PRIN=@", "VARS=(2) TYPE=F CODE=(1,2,3,4)"},
         {"DICT", "CDIC", "TRAC", "FULL", "FIRS", "FINA", "TABL", "TREE", "OUTL"}},
        {"ZOVURUZ",
         {"GRVA=3 GR01=1 GR02=2 VARS=(5,6) IDVA=1 WRIT=DATA PRIN=@"},
         {"DICT", "CDIC", "DATA", "GROU", "OUTD", "OUTC"}},
        {"RIVOVA",
         {"IDVA=1 AUTR=NO OUTF=OUT PRIN=@", "RIVOVA", "ORDE=DEEA DNAM='SIZE SCORE' VARS=(5)"},
         {"DICT", "CDIC", "OUTD", "OUTC", "NOOU"}},
    };
    return all;
}

TEST_F(RecodeWorkUnitsJob, EveryListingOfAProgramWritingWorkFilesEndsNormally) {
    for (const Program& p : programs()) {
        for (const std::string& word : p.prin) {
            SCOPED_TRACE(std::string(p.name) + " PRIN=" + word);
            std::vector<std::string> statements;
            for (std::string s : p.statements) {
                if (size_t at = s.find('@'); at != std::string::npos) s.replace(at, 1, word);
                statements.push_back(s);
            }
            const Listing l = run_step(p.name, "WORK FILES", statements, kRecode);
            EXPECT_TRUE(l.has(step_ended(p.name)));
        }
    }
}

// The group listing's unit is the one the recode program was kept on: the recode result is
// still computed for every case of the pass.
TEST_F(RecodeWorkUnitsJob, GroupListingWithARecodeResultAggregated) {
    const Listing l = run_step("AGGREG", "WORK FILES",
                               {"IDVA=V2 AGGV=(R9) STAT=(SUM,COUN) PRIN=GROU"}, kRecode);
    ASSERT_TRUE(l.has(step_ended("AGGREG")));
    EXPECT_GE(l.find_prefix("   Group               Cases"), 0);
    // The first two households (1001, 1002) are of region 1: R9 sums to 2005 over 2 values.
    const std::string out = job.read("out.dat");
    EXPECT_EQ(out.substr(0, 13), "0000020050002") << out;
}

}  // namespace
}  // namespace korva::jobtest::recode_work_units_job

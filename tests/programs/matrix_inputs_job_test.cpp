// Matrix inputs: a matrix unit defined by a relative name ("FT09 FT09.TMP", completed with
// TempPath) is found by the programs that look for their matrix input before opening it (DADIVU,
// CONFIG and DAZIVIVU on an inline $MATRIX run as they do with the unit's absolute name); the
// one-variable correlation file PEARSON writes is read back by the shared matrix reader, and
// IMPEX's export refuses it with its order status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/matrix_file_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::matrix_inputs_job {
namespace {

std::vector<std::string> fixture(const std::string& path) {
    std::vector<std::string> lines = source_lines(std::string(KORVA_SOURCE_DIR) + path);
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return lines;
}

struct MatrixStep {
    const char* program;
    std::vector<std::string> setup;
};

std::vector<std::string> with_matrix(std::vector<std::string> setup,
                                     const std::vector<std::string>& matrix) {
    setup.push_back("$MATRIX");
    setup.insert(setup.end(), matrix.begin(), matrix.end());
    return setup;
}

TEST(MatrixInputs, RelativeMatrixUnitIsFoundByEveryReader) {
    use_built_catalogue();
    const std::vector<MatrixStep> steps = {
        {"DADIVU",
         with_matrix({"$RUN DADIVU", "$SETUP", "FOUR OBJECTS", "COEF=DISS"},
                     {"   2   4", "#F (10F7.3)", "#F (10F7.3)", "#T   1 A", "#T   2 B", "#T   3 C",
                      "#T   4 D", "  1.000  2.000  3.000", "  1.500  2.500", "  1.200",
                      "  0.000  0.000  0.000  0.000", "  1.000  1.000  1.000  1.000"})},
        {"CONFIG", with_matrix({"$RUN CONFIG", "$SETUP", "A CONFIGURATION", "PRIN=PRIN"},
                               fixture("/tests/programs/config/eight_points.mat"))},
        {"DAZIVIVU",
         with_matrix({"$RUN DAZIVIVU", "$SETUP", "CLUSTERS", "INPU=DISS ANAL=PAM VARS=(1,2,3)"},
                     fixture("/tests/programs/dazivivu/dissimilarities.mat"))},
    };
    for (const MatrixStep& s : steps) {
        SCOPED_TRACE(s.program);
        JobDirectory absolute;
        absolute.run(s.setup);
        const Listing want = absolute.listing();
        ASSERT_TRUE(want.has(step_ended(s.program))) << absolute.read("ft06.tmp");
        JobDirectory relative;
        relative.define_as_written("FT09", "FT09.TMP");
        relative.run(s.setup);
        const Listing got = relative.listing();
        EXPECT_TRUE(got.has(step_ended(s.program))) << relative.read("ft06.tmp");
        EXPECT_EQ(got.lines, want.lines);
    }
}

TEST(MatrixInputs, OneVariableCorrelationFileIsReadBack) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", kPeopleDictionary);
    job.write_lines("in.dat", kPeopleData);
    // PEARSON writes its matrix file on work unit 2; REGRESSN reads one on unit 9.
    job.define("FT02", "one.mat");
    job.define("FT09", "one.mat");
    job.run({"$RUN PEARSON", "$FILES", "DICTIN = '" + job.path("in.dic") + "'",
             "DATAIN = '" + job.path("in.dat") + "'", "$SETUP", "ONE VARIABLE",
             "ROWV=(V4) WRIT=CORR", "$RUN IMPEX", "$FILES",
             "DATAIN = '" + job.path("one.mat") + "'", "DATAOUT = '" + job.path("one.txt") + "'",
             "$SETUP", "EXPORT", "EXPO=(MATR,NAME) WITH=SEMI", "$RUN REGRESSN", "$SETUP",
             "FROM THE MATRIX", "INPU=MATR CASE=5", "DEPV=4 VARS=(V3)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(step_ended("PEARSON"))) << job.read("ft06.tmp");
    // The one name, no correlations, its mean and deviation.
    const std::vector<matrix::Matrix> matrices = matrices_of(job.read("one.mat"));
    ASSERT_EQ(matrices.size(), 1u);
    EXPECT_EQ(matrices[0].kind, matrix::kSquare);
    EXPECT_EQ(matrices[0].rows, 1);
    EXPECT_EQ(matrices[0].names[0].substr(0, 7), "INCOME ");
    EXPECT_TRUE(matrices[0].values.empty());
    EXPECT_EQ(matrices[0].means.size(), 1u);
    EXPECT_EQ(matrices[0].sds.size(), 1u);
    // IMPEX's matrix export takes orders from 2: order 1 is refused as outside its limits.
    EXPECT_TRUE(l.has(" ***E* IMP123 --- " + text_line(msg::kImpMatrixSize)))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("IMPEX")));
    // REGRESSN reads the file and finds its one variable: the predictor asked for is not in it.
    EXPECT_TRUE(l.has(message_line(msg::kRegFileVariableMissing, {3}))) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("REGRESSN")));
}

}  // namespace
}  // namespace korva::jobtest::matrix_inputs_job

// Residual datasets and listings of REGRESSN and MCA identify each case by an alphabetic
// identifier of six characters: every character is kept, in the dataset, its dictionary and
// the listing, so that ALPHA1, ALPHA2 and ALPHA3 stay three cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/job_harness.h"
#include "tests/programs/matrix_file_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::residual_identifiers {
namespace {

const std::vector<std::string> kIdentifiers = {"ALPHA1", "ALPHA2", "ALPHA3", "BETA  ", "GAMMA9", "ALPHA7"};

class ResidualIdentifiersJob : public InputDatasetJob {
protected:
    void SetUp() override {
        dataset({descriptor(1, 5, 1), variable(1, "NAME", 1, 6, {{41, "1"}}), variable(2, "Y", 7, 3),
                 variable(3, "X", 10, 3), variable(4, "G", 13, 1), variable(5, "H", 14, 1)},
                {"ALPHA1  1  211", "ALPHA2  3  312", "ALPHA3  4  521", "BETA    8  622",
                 "GAMMA9  9  811", "ALPHA7 11  922"});
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
    }
};

TEST_F(ResidualIdentifiersJob, AnAlphabeticIdentifierIsKeptWhole) {
    const struct {
        const char* program;
        std::vector<std::string> statements;
        size_t listed_width;  // the listing's identifier column
    } cases[] = {{"REGRESSN", {"IDVA=1", "DEPV=2 VARS=(V3) WRIT=RESI PRIN=RESI"}, 20},
                 {"MCA", {"INFI=IN", "DEPV=2 CONV=(4,5) IDVA=1 WRIT=RESI PRIN=RESI"}, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::vector<std::string> setup = {std::string("$RUN ") + c.program, "$SETUP", "RESIDUAL IDENTIFIERS"};
        setup.insert(setup.end(), c.statements.begin(), c.statements.end());
        EXPECT_EQ(job.run(setup), 0);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(step_ended(c.program)));
        const std::vector<std::string> dictionary = split_lines(job.read("out.dic"));
        ASSERT_GE(dictionary.size(), 2u);
        // Variable 1: location 1, width 6, alphabetic.
        EXPECT_EQ(std::stoi(dictionary[1].substr(31, 4)), 1);
        EXPECT_EQ(std::stoi(dictionary[1].substr(35, 4)), 6);
        EXPECT_EQ(dictionary[1].substr(40, 1), "1");
        const std::vector<std::string> data = split_lines(job.read("out.dat"));
        ASSERT_GE(data.size(), kIdentifiers.size());
        for (size_t k = 0; k < kIdentifiers.size(); ++k) {
            EXPECT_EQ(data[k].substr(0, 6), kIdentifiers[k]);
            EXPECT_GE(l.find_prefix(right(kIdentifiers[k], c.listed_width) + " "), 0) << kIdentifiers[k];
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::residual_identifiers

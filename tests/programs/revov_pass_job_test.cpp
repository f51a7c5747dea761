// REVOV jobs from a key start with one reallocation pass (ITER=2) on R's state.x77
// (tests/programs/revov/states.dat): the distances of the cases to their own group, which
// are their costs in that pass with the group means as the pass leaves them, and the group
// profiles, against revov_pass_reference.R's transcription of the pass in base R; a standard
// deviation of 4.595015 prints as 4.60.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::revov_pass_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/revov/";

// The values revov_pass_reference.R wrote: key, count, values.
std::map<std::string, std::vector<double>> reference() {
    std::map<std::string, std::vector<double>> out;
    std::istringstream in(read_source(kFixtures + "revov_pass_reference.txt"));
    std::string key;
    size_t n = 0;
    while (in >> key >> n) {
        std::vector<double>& v = out[key];
        v.resize(n);
        for (double& x : v) in >> x;
    }
    return out;
}

std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

std::string two_decimals(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

class RevovPassJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_bytes("states.dic", read_source(kFixtures + "states.dic"));
        job.write_bytes("states.dat", read_source(kFixtures + "states.dat"));
        job.define("DICTIN", "states.dic");
        job.define("DATAIN", "states.dat");
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
    }

    Listing run(const std::string& statement) {
        EXPECT_EQ(exit_status(job.run({"$RUN REVOV", "$SETUP", "STATES", statement})), 0);
        return job.listing();
    }

    // The group lines of the distance table and its total line, against R.
    void expect_distances(const Listing& l, const std::string& prefix) {
        const auto& means = want.at(prefix + "_distance_means");
        const auto& sds = want.at(prefix + "_distance_sds");
        const auto& groups = want.at(prefix + "_groups");
        const int at = l.find_prefix("      Group    Weight");
        ASSERT_GE(at, 0) << dump(l);
        for (size_t g = 0; g < means.size(); ++g) {
            const std::vector<double> n = numbers_of(l.lines.at(size_t(at) + 1 + g));
            ASSERT_EQ(n.size(), 4u) << l.lines.at(size_t(at) + 1 + g);
            EXPECT_EQ(n[0], double(g + 1));
            double weight = 0;
            for (double k : groups) weight += k == double(g + 1);
            EXPECT_EQ(n[1], weight) << prefix << " group " << g + 1;
            EXPECT_NEAR(n[2], means[g], 0.0005 + 1e-9) << prefix << " group " << g + 1;
            EXPECT_NEAR(n[3], sds[g], 0.0005 + 1e-9) << prefix << " group " << g + 1;
        }
        const int total = l.find_prefix("     Total ", at);
        ASSERT_GE(total, 0);
        const std::vector<double> n = numbers_of(l.lines[size_t(total)]);
        ASSERT_EQ(n.size(), 3u);
        EXPECT_NEAR(n[1], want.at(prefix + "_distance_total")[0], 0.0005 + 1e-9);
        EXPECT_NEAR(n[2], want.at(prefix + "_distance_total")[1], 0.0005 + 1e-9);
        // The output dataset's groups are R's.
        std::vector<std::string> records;
        std::istringstream file(job.read("out.dat"));
        for (std::string line; std::getline(file, line);) records.push_back(line);
        ASSERT_EQ(records.size(), groups.size());
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(std::stod(records[i].substr(2, 9)), groups[i]) << "case " << i + 1;
    }

    JobDirectory job;
    const std::map<std::string, std::vector<double>> want = reference();
};

TEST_F(RevovPassJob, DistancesAreTheCostsOfTheLastPass) {
    // Eight measures scaled by their deviations: cases move in the pass, so the distances are
    // not those to the final groups' means.
    const Listing l = run("AQNT=(2,3,4,5,6,7,8,9) INIT=KEY KEY=10 ITER=2 FING=3 DTYP=EUCL REDU "
                          "IDVA=1 WRIT=DATA");
    expect_distances(l, "states");
}

TEST_F(RevovPassJob, ProfileDeviationsAreRoundedFromTheirExactValue) {
    const Listing l = run("AQNT=(7,11) INIT=KEY KEY=10 ITER=2 FING=3 DTYP=EUCL IDVA=1 WRIT=DATA");
    expect_distances(l, "hsgrad");
    // The HS GRAD row of the profiles: the group means, then their standard deviations
    // (divisor the group's weight), 4.595015 for the second group.
    int at = -1;
    for (size_t k = 0; k < l.lines.size(); ++k)
        if (l.lines[k].rfind("    1 ", 0) == 0 && l.lines[k].find("HS GRAD") != std::string::npos)
            at = int(k);
    ASSERT_GE(at, 0) << dump(l);
    const std::string& row = l.lines[size_t(at)];
    std::istringstream means(row.substr(row.find("HS GRAD") + 7));
    std::istringstream sds(l.lines.at(size_t(at) + 1));
    const auto& want_means = want.at("hsgrad_means");
    const auto& want_sds = want.at("hsgrad_sdevs");
    for (size_t g = 0; g < 3; ++g) {
        std::string mean, sd;
        means >> mean;
        sds >> sd;
        EXPECT_EQ(mean, two_decimals(want_means[g])) << row;
        EXPECT_EQ(sd, two_decimals(want_sds[g])) << l.lines.at(size_t(at) + 1);
    }
    EXPECT_EQ(two_decimals(want_sds[1]), "4.60");
}

}  // namespace
}  // namespace korva::jobtest::revov_pass_job

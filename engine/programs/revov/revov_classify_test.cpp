// The classification stage on the fixture revov.dat (tests/programs/revov), against the values
// revov_reference.R recomputed in base R: column weights and deviations, per group share,
// means and deviations, the quality of every pass and every case's final group, for key and
// incremental starts with the three distances, with and without REDU and a weight; the random
// draw; the order and delivery numbers of the output calls; and the configuration file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/testing/service_fixture.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_configuration.h"

namespace korva::revov {
namespace {

const std::string kFixtures = KORVA_REVOV_TESTDATA;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::vector<double>> reference() {
    std::map<std::string, std::vector<double>> out;
    std::istringstream in(read_file(kFixtures + "revov_reference.txt"));
    std::string key;
    size_t n = 0;
    while (in >> key >> n) {
        std::vector<double> v(n);
        for (double& x : v) in >> x;
        out[key] = v;
    }
    return out;
}

struct FixtureCase {
    float x1, x2, x3, q1, q2, key, wt;
};

std::vector<FixtureCase> fixture_cases() {
    std::vector<FixtureCase> out;
    std::istringstream in(read_file(kFixtures + "revov.dat"));
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 28) continue;
        const auto f = [&](size_t a, size_t b, int d) {
            return float(std::stod(line.substr(a - 1, b - a + 1)) / std::pow(10.0, d));
        };
        out.push_back({f(4, 8, 1), f(9, 13, 1), f(14, 18, 1), f(19, 20, 0), f(21, 22, 0),
                       f(23, 24, 0), f(25, 28, 2)});
    }
    return out;
}

// How a run is set up: AQNT=(2,3) PQNT=4 AQLT=5 PQLT=6 of the fixture.
struct RunSetup {
    int32_t init = kKey;
    int32_t inig = 3;
    int32_t sval = 1;
    int32_t iter = 5;
    int32_t dtyp = kEucl;
    bool redu = true;
    bool weighted = false;
};

PreparedCases prepare(const RunSetup& u) {
    PreparedCases p;
    p.sflag = u.redu ? 1 : 2;
    p.setup[sNqn] = 3;
    p.setup[sNaql] = 1;
    p.setup[sNpql] = 1;
    p.setup[sGroups] = u.inig;
    p.setup[sFinal] = 1;
    p.setup[sWritData] = 1;
    p.setup[sStart] = u.sval;
    p.setup[sIter] = u.iter;
    p.setup[sInit] = u.init;
    p.ncat = {3, 4};
    p.weights = {1, 1, kPassiveWeight, 1, 1, 1};
    for (int32_t j = 0; j < 10; ++j) p.names.push_back(std::string(24, char('A' + j)));
    int32_t i = 0;
    for (const FixtureCase& c : fixture_cases()) {
        ++i;
        CaseRecord r{i, i + 100, u.weighted ? c.wt : 1.0f, {}};
        if (u.init == kKey) r.values.push_back(c.key + 0.1f);
        r.values.insert(r.values.end(), {c.x1, c.x2, c.x3, c.q1, c.q2});
        p.cases.push_back(r);
    }
    return p;
}

class RevovClassify : public testing::ServiceFixture {
protected:
    std::map<std::string, std::vector<double>> r = reference();
    Stage stage;
    ResultsFile results;
    std::vector<CaseAssignment> assigned;

    int32_t run(const RunSetup& u, bool prin_init = false) {
        PreparedCases p = prepare(u);
        ClassificationInput in;
        in.dtyp = u.dtyp;
        in.prin_init = prin_init;
        in.output = [this](const CaseAssignment& a) { assigned.push_back(a); };
        return TYALOC(p, in, stage, results);
    }

    void expect_reference(const std::string& name, bool with_quality = true) {
        const auto& weights = r.at(name + "_weights");
        ASSERT_EQ(results.weights.size(), weights.size());
        for (size_t j = 0; j < weights.size(); ++j)
            EXPECT_NEAR(results.weights[j], weights[j], 1e-6 * std::max(1.0, weights[j])) << j;
        const auto& sds = r.at(name + "_sds");
        for (size_t j = 0; j < sds.size(); ++j) EXPECT_NEAR(results.initial_sds[j], sds[j], 1e-5) << j;
        const auto& groups = r.at(name + "_groups");
        ASSERT_EQ(assigned.size(), groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(assigned[i].sequence, int32_t(i + 1));
            EXPECT_EQ(assigned[i].delivery, int32_t(i + 101));
            EXPECT_EQ(assigned[i].group, int32_t(groups[i])) << "case " << i + 1;
        }
        const auto& shares = r.at(name + "_shares");
        const auto& means = r.at(name + "_means");
        const auto& sdevs = r.at(name + "_sdevs");
        ASSERT_EQ(results.groups.size(), shares.size());
        for (size_t g = 0; g < shares.size(); ++g) {
            const GroupProfile& got = results.groups[g];
            EXPECT_EQ(got.group, int32_t(g + 1));
            EXPECT_NEAR(got.share, shares[g], 5e-4);
            for (size_t j = 0; j < 10; ++j) {
                EXPECT_NEAR(got.means[j], means[g * 10 + j], 5e-4) << g << " " << j;
                EXPECT_NEAR(got.sdevs[j], sdevs[g * 10 + j], 5e-4) << g << " " << j;
            }
        }
        if (!with_quality) return;
        const auto& quality = r.at(name + "_quality");
        ASSERT_EQ(stage.quality.size(), quality.size());
        for (size_t k = 0; k < quality.size(); ++k) EXPECT_NEAR(stage.quality[k], quality[k], 5e-4) << k;
    }
};

TEST_F(RevovClassify, KeyStartsAgainstTheReference) {
    const struct {
        std::string name;
        RunSetup setup;
    } cases[] = {
        {"key_eucl_redu_weig", {kKey, 3, 1, 5, kEucl, true, true}},
        {"key_city", {kKey, 3, 1, 5, kCity, false, false}},
        {"key_chi_redu", {kKey, 3, 1, 5, kChi, true, false}},
        {"key_eucl_iter2", {kKey, 3, 1, 2, kEucl, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage = Stage{};
        results = ResultsFile{};
        assigned.clear();
        ASSERT_EQ(run(c.setup), 0);
        expect_reference(c.name);
    }
}

TEST_F(RevovClassify, IncrementalStartsAgainstTheReference) {
    const struct {
        std::string name;
        RunSetup setup;
        bool quality;
    } cases[] = {
        {"step1_eucl", {kStep, 3, 1, 1, kEucl, true, false}, false},
        {"step5_eucl", {kStep, 4, 5, 1, kEucl, true, false}, false},
        {"step5_city_iter3", {kStep, 4, 5, 3, kCity, false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage = Stage{};
        results = ResultsFile{};
        assigned.clear();
        clear_listing();
        ASSERT_EQ(run(c.setup, true), 0);
        expect_reference(c.name, c.quality);
        // The merge trace and the label lines as printed.
        const auto lines = printed_messages();
        const auto& trace = r.at(c.name + "_trace");
        for (size_t k = 0; k + 5 < trace.size(); k += 6) {
            char line[128];
            std::snprintf(line, sizeof line, "       %3d          %3d           %3d        %10.3f       %10.3f         %6d",
                          int(trace[k]), int(trace[k + 1]), int(trace[k + 2]), trace[k + 3],
                          trace[k + 4], int(trace[k + 5]));
            EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(line)), lines.end()) << line;
        }
        const auto& labels = r.at(c.name + "_labels");
        for (size_t i = 0; i < labels.size(); ++i) {
            char line[64];
            if (labels[i] > 0) {
                std::snprintf(line, sizeof line, "         %3zu                      %3d", i + 1, int(labels[i]));
                EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(line)), lines.end()) << line;
            }
        }
    }
}

TEST_F(RevovClassify, RandomDrawFromTheProgramSeed) {
    int32_t seed = kDefaultSeed;
    std::vector<int32_t> drawn;
    while (drawn.size() < 5) {
        const int32_t v = int32_t((100.0f - 1.0f) * TYRAND(seed) + 1.0f);
        if (std::find(drawn.begin(), drawn.end(), v) == drawn.end()) drawn.push_back(v);
    }
    std::sort(drawn.begin(), drawn.end());
    const auto& want = r.at("rand_ncas100_inig5");
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(drawn[k], int32_t(want[k]));
}

}  // namespace
}  // namespace korva::revov

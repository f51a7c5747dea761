// The classification stage on the fixture revov.dat (tests/programs/revov), against the values
// revov_reference.R recomputed in base R: column weights and deviations, per group share,
// means and deviations, the quality of every pass and every case's final group, for key and
// incremental starts with the three distances, with and without REDU and a weight; the random
// draw; the order and delivery numbers of the output calls; and the configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_configuration.h"

namespace korva::revov {
namespace {

// Fixture lines become cases in prepare, run_prepared hands these to TYALOC with callbacks that
// feed configuration cards and collect assignments, and the checks then read the return code, the
// stage, the results and the printed listing. Those outputs live in the test object and outlast a
// run, so a test that runs the stage more than once resets the ones it checks again. Two tests go
// around TYALOC and call the configuration writer and reader or the column arithmetic directly.
const std::string kFixtures = KORVA_REVOV_TESTDATA;

// Binary mode keeps the bytes as stored. A file that can't be opened yields an empty string, so
// the failure shows later: no cases, or an exception from r.at on a missing key.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parses a stream of key, count and that many numbers, so line breaks carry no meaning. A key that
// occurs twice keeps its last values.
std::map<std::string, std::vector<double>> reference() {
    std::map<std::string, std::vector<double>> out;
    // The directory and the file name are joined as they stand, so the directory string has to end
    // in a separator.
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

// Category codes and the key are floats as well, because they travel in the same value list as the
// quantitative columns.
struct FixtureCase {
    float x1, x2, x3, q1, q2, key, wt;
};

std::vector<FixtureCase> fixture_cases() {
    std::vector<FixtureCase> out;
    std::istringstream in(read_file(kFixtures + "revov.dat"));
    for (std::string line; std::getline(in, line);) {
        // The weight ends in column 28; a shorter line, such as a blank one at the end, can't hold
        // a full case.
        if (line.size() < 28) continue;
        // Bounds a and b count from 1 and include both ends, and d is the number of implied
        // decimals: f(4, 8, 1) on a field holding 123 gives 12.3. A blank field makes std::stod
        // throw.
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
    // The tests fill this struct by position, so reordering the fields would change their meaning
    // without a compile error.
    int32_t init = kKey;
    int32_t inig = 3;
    int32_t sval = 1;
    int32_t iter = 5;
    int32_t dtyp = kEucl;
    bool redu = true;
    bool weighted = false;
};

// Builds the prepared cases by hand, in the layout the classification expects: three quantitative
// columns, then an active and a passive qualitative variable.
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
    // Three quantitative columns, the third passive, then the three categories of the active
    // qualitative variable. The four categories of the passive variable get no entry.
    p.weights = {1, 1, kPassiveWeight, 1, 1, 1};
    // Ten names for 3 + 3 + 4 columns, each one letter repeated to the 24 characters of a name.
    for (int32_t j = 0; j < 10; ++j) p.names.push_back(std::string(24, char('A' + j)));
    int32_t i = 0;
    for (const FixtureCase& c : fixture_cases()) {
        ++i;
        // The second number is offset by 100 so that a mix-up of sequence and delivery numbers
        // shows up in expect_reference.
        CaseRecord r{i, i + 100, u.weighted ? c.wt : 1.0f, {}};
        // A key start needs the key ahead of the column values; the other starts have no such
        // slot. The added 0.1 makes code 2 arrive as 2.1, and the tests still expect it in group
        // 2.
        if (u.init == kKey) r.values.push_back(c.key + 0.1f);
        r.values.insert(r.values.end(), {c.x1, c.x2, c.x3, c.q1, c.q2});
        p.cases.push_back(r);
    }
    return p;
}

const std::string kKeyName = "KEY" + std::string(21, ' ');

// Three blanks, CODE=, four digits and twelve blanks make 24 characters, the same width as
// kKeyName.
std::string key_label(int32_t g) {
    char label[32];
    std::snprintf(label, sizeof label, "   CODE=%04d            ", g);
    return label;
}

class RevovClassify : public testing::ServiceFixture {
protected:
    // GoogleTest builds a new object per test, so the reference is read again for each test and
    // shared by the runs within it.
    std::map<std::string, std::vector<double>> r = reference();
    Stage stage;
    ResultsFile results;
    // Filled by the output callback and not emptied by run, so a second run appends to the first
    // unless the test clears it.
    std::vector<CaseAssignment> assigned;

    // The cards of a configuration file, as lines.
    std::vector<std::string> cards;
    size_t next_card = 0;

    int32_t run(const RunSetup& u, bool prin_init = false) {
        PreparedCases p = prepare(u);
        return run_prepared(p, u, prin_init);
    }

    // Takes only the distance from u; the start, group count and iterations come from the setup
    // slots of p. A caller that builds p itself must therefore fill those slots.
    int32_t run_prepared(PreparedCases& p, const RunSetup& u, bool prin_init = false) {
        ClassificationInput in;
        // Rewinds the card reader, so that a second run starts at the heading card again.
        next_card = 0;
        // Hands out one card per call and returns false once the vector is used up, which is how
        // the reader learns of the end of the file.
        in.configuration = [this](std::string& card) {
            if (next_card >= cards.size()) return false;
            card = cards[next_card++];
            return true;
        };
        in.dtyp = u.dtyp;
        in.run.key_name = kKeyName;
        for (int32_t g = 1; g <= 3; ++g) in.run.group_labels.push_back(key_label(g));
        in.prin_init = prin_init;
        in.output = [this](const CaseAssignment& a) { assigned.push_back(a); };
        return TYALOC(p, in, stage, results);
    }

    // Compares whole lines, so spacing and trailing characters count too.
    bool printed(const std::string& line) const {
        const auto lines = printed_messages();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Compares one finished run with the reference entries that start with name. A failed ASSERT
    // leaves this helper but not the calling test.
    void expect_reference(const std::string& name, bool with_quality = true) {
        const auto& weights = r.at(name + "_weights");
        ASSERT_EQ(results.weights.size(), weights.size());
        for (size_t j = 0; j < weights.size(); ++j)
            EXPECT_NEAR(results.weights[j], weights[j], 1e-6 * std::max(1.0, weights[j])) << j;
        const auto& sds = r.at(name + "_sds");
        for (size_t j = 0; j < sds.size(); ++j) EXPECT_NEAR(results.initial_sds[j], sds[j], 1e-5) << j;
        const auto& groups = r.at(name + "_groups");
        ASSERT_EQ(assigned.size(), groups.size());
        // Position i counts from 0, while sequence numbers start at 1 and delivery numbers at 101,
        // as prepare gave them. This also pins the order of the output calls.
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
            // The reference stores the groups one after another with ten columns each, so column 3
            // of the second group is at 1 * 10 + 3 = 13.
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
    // Setups read as start, groups, start value, iterations, distance, REDU, weight. The last
    // entry repeats the first with two iterations instead of five.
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
        // Fresh state for each setup; otherwise assigned would hold the cases of earlier runs too
        // and the size check would fail.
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
        // Whether the quality values are compared; in this table that holds only for the run with
        // more than one iteration.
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
        // The listing is searched below, and lines left from the previous setup could satisfy a
        // search that should fail.
        clear_listing();
        ASSERT_EQ(run(c.setup, true), 0);
        expect_reference(c.name, c.quality);
        // The merge trace and the label lines as printed.
        const auto lines = printed_messages();
        const auto& trace = r.at(c.name + "_trace");
        // Six numbers describe a merge: three integers, two values printed with three decimals,
        // and an integer. The bound leaves out an incomplete group at the end.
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
            // Entry i belongs to label i + 1. Labels without a positive final group are passed
            // over here.
            if (labels[i] > 0) {
                std::snprintf(line, sizeof line, "         %3zu                      %3d", i + 1, int(labels[i]));
                EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(line)), lines.end()) << line;
            }
        }
    }
}

// Repeats the draw by hand with TYRAND and compares the sorted result with the reference.
TEST_F(RevovClassify, RandomDrawFromTheProgramSeed) {
    int32_t seed = kDefaultSeed;
    std::vector<int32_t> drawn;
    while (drawn.size() < 5) {
        // Maps a draw to a case number by truncation: 0.5 gives 99 * 0.5 + 1 = 50.5, hence case
        // 50.
        const int32_t v = int32_t((100.0f - 1.0f) * TYRAND(seed) + 1.0f);
        // A number already drawn is skipped and another draw made, so the five are distinct and
        // more than five draws may be used.
        if (std::find(drawn.begin(), drawn.end(), v) == drawn.end()) drawn.push_back(v);
    }
    std::sort(drawn.begin(), drawn.end());
    const auto& want = r.at("rand_ncas100_inig5");
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(drawn[k], int32_t(want[k]));
}

TEST_F(RevovClassify, KeyStartListingAndAnExtraPassThatMovesNoCase) {
    const RunSetup two{kKey, 3, 1, 2, kEucl, true, true};
    ASSERT_EQ(run(two, true), 0);
    // A copy, because assigned is cleared before the second run.
    const std::vector<CaseAssignment> after_two = assigned;
    // The key groups as printed: code, label, weight and cases.
    EXPECT_TRUE(printed(formatted(msg::kRevKeyName, {std::string_view(kKeyName)})));
    const std::vector<FixtureCase> fixture = fixture_cases();
    float total = 0;
    for (int32_t g = 1; g <= 3; ++g) {
        float weight = 0;
        int32_t cases = 0;
        // The comma puts both the weight and the count under the if.
        for (const FixtureCase& c : fixture)
            if (int32_t(c.key) == g) weight += c.wt, ++cases;
        total += weight;
        const std::string label = key_label(g);
        // Weights are printed as whole numbers, truncated after summing. The total below is
        // truncated from its own sum, so it can exceed the sum of the printed group weights.
        EXPECT_TRUE(printed(formatted(msg::kRevKeyGroup, {g, std::string_view(label), int32_t(weight), cases})));
    }
    EXPECT_TRUE(printed(formatted(msg::kRevKeyLeftOut, {0, 0})));
    EXPECT_TRUE(printed(formatted(msg::kRevKeyTotal, {int32_t(total), 30})));

    stage = Stage{};
    results = ResultsFile{};
    assigned.clear();
    RunSetup three = two;
    three.iter = 3;
    ASSERT_EQ(run(three), 0);
    ASSERT_EQ(assigned.size(), after_two.size());
    // With a third iteration the groups must stay as they were after two, and so the last two
    // quality values must agree.
    for (size_t i = 0; i < assigned.size(); ++i) EXPECT_EQ(assigned[i].group, after_two[i].group) << i;
    ASSERT_EQ(stage.quality.size(), 3u);
    EXPECT_NEAR(stage.quality[2], stage.quality[1], 1e-6);
}

TEST_F(RevovClassify, ConfigurationClassifyOnlyAgainstTheReference) {
    std::istringstream in(read_file(kFixtures + "revov_config.mat"));
    for (std::string line; std::getline(in, line);) cards.push_back(line);
    // One iteration from the configuration's groups. Listing is switched on because the heading
    // and the group line are checked below.
    ASSERT_EQ(run({kInco, 3, 1, 1, kCity, false, false}, true), 0);
    expect_reference("inco_city_iter1");
    EXPECT_TRUE(printed(formatted(msg::kRevConfigHeading)));
    EXPECT_TRUE(printed(formatted(msg::kRevConfigGroups, {1, 2, 3})));
}

TEST_F(RevovClassify, ConfigurationGroupsWithoutCasesAreDropped) {
    std::istringstream in(read_file(kFixtures + "revov_config.mat"));
    std::vector<std::string> base;
    for (std::string line; std::getline(in, line);) base.push_back(line);
    // A fourth group far from every case: dropped, the others keep their numbers.
    cards = base;
    // Fields of four characters: kind 3, six rows, five values a row, which is four groups and one
    // value more.
    cards[0] = "   3   6   5";
    // Cards 0 and 1 are heading and format, 2 to 7 the row names, so values start at 8. The first
    // 27 characters are the three original groups at nine characters each; the fourth group and
    // the closing value follow.
    for (size_t row = 8; row < cards.size(); ++row) cards[row] = cards[row].substr(0, 27) + "  999.000    1.000";
    ASSERT_EQ(run({kInco, 4, 1, 1, kCity, false, false}), 0);
    EXPECT_TRUE(printed(formatted(msg::kRevGroupsDropped)));
    for (int32_t g = 1; g <= 3; ++g) EXPECT_TRUE(printed(formatted(msg::kRevGroupRenumbered, {g, g})));
    EXPECT_EQ(results.groups.size(), 3u);

    // Two groups far away: fewer than 3 remain and the run fails.
    clear_listing();
    stage = Stage{};
    results = ResultsFile{};
    assigned.clear();
    cards = base;
    // Keeps the first group's nine characters and moves groups 2 and 3 out of reach, so that one
    // group is left with cases.
    for (size_t row = 8; row < cards.size(); ++row) cards[row] = cards[row].substr(0, 9) + "  999.000  999.000    1.000";
    EXPECT_EQ(run({kInco, 3, 1, 1, kCity, false, false}), 4);
    EXPECT_TRUE(printed(formatted(msg::kRevTooFewGroups)));
}

TEST_F(RevovClassify, RefusedConfigurationFiles) {
    std::istringstream in(read_file(kFixtures + "revov_config.mat"));
    std::vector<std::string> base;
    for (std::string line; std::getline(in, line);) base.push_back(line);
    std::vector<std::string> square = base;
    // Each variant spoils one thing in a copy of the good file, so the message can be traced to
    // that one change.
    square[0] = "   2   6";
    std::vector<std::string> rows = base;  // 7 rows for 6 active columns
    rows[0] = "   3   7   4";
    // The new name card goes after the six existing ones, and a seventh row of values is added at
    // the end, so the file agrees with its own heading and only the count against the run is
    // wrong.
    rows.insert(rows.begin() + 8, "#T   7 ROW7");
    rows.push_back("    1.000    1.000    1.000    1.000");
    std::vector<std::string> values = base;  // 2 values a row for 3 groups
    values[0] = "   3   6   2";
    std::vector<std::string> format = base;
    // Q is no format letter the reader accepts, so the file counts as unreadable, as does the
    // empty one below.
    format[1] = "#F  (8Q9.3)";
    const struct {
        std::vector<std::string> cards;
        std::string message;
    } cases[] = {
        {square, formatted(msg::kRevConfigKind, {2})},
        {rows, formatted(msg::kRevConfigRows, {7, 6})},
        {values, formatted(msg::kRevConfigValues, {2, 3})},
        {format, formatted(msg::kRevConfigUnreadable)},
        {{}, formatted(msg::kRevConfigUnreadable)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        clear_listing();
        stage = Stage{};
        cards = c.cards;
        EXPECT_EQ(run({kInco, 3, 1, 1, kCity, false, false}), 4);
        EXPECT_TRUE(printed(c.message));
    }
}

TEST_F(RevovClassify, ConfigurationWrittenAndReadBack) {
    // Each row carries one extra value after the groups. Seven groups then fill a card of eight
    // values exactly, while eight groups make nine values and spill onto a second card.
    for (const int32_t groups : {7, 8}) {
        SCOPED_TRACE(groups);
        ConfigurationStore store;
        store.stored = true;
        store.nr = 2;
        store.nc = groups;
        for (int32_t r = 0; r < 2; ++r) {
            std::vector<float> row;
            // An eighth is exact in float and in three decimals, so the value survives the trip
            // through text.
            for (int32_t g = 0; g < groups; ++g) row.push_back(float(r * 10 + g) + 0.125f);
            store.rows.push_back(row);
        }
        store.extra = {2.5f, 3.5f};
        std::vector<std::string> written;
        int32_t closes = 0;
        ConfigurationWriter writer(store, [&](const std::string& c) { written.push_back(c); },
                                   [&] { ++closes; });
        writer.open();
        writer.row(std::string(24, 'A'));
        writer.row(std::string(24, 'B'));
        // The second name completes the two stored rows and makes the writer put out the file and
        // close it; a later name must neither write nor close again.
        writer.row(std::string(24, 'C'));  // after the flush: nothing
        EXPECT_EQ(closes, 1);
        const size_t per_row = groups == 8 ? 2 : 1;
        // Heading, format and two name cards, then the value cards of two rows.
        ASSERT_EQ(written.size(), 4 + 2 * per_row);
        EXPECT_EQ(written[0].substr(0, 12), "   3   2" + std::string(groups == 8 ? "   9" : "   8"));
        EXPECT_EQ(written[1].substr(0, 11), "#F  (8F9.3)");
        EXPECT_EQ(written[2].substr(0, 8), "#T   1 A");
        if (groups == 8) {
            // Card 4 holds the first eight values of row one, so card 5 starts with the ninth, the
            // extra 2.5.
            EXPECT_EQ(written[5].substr(0, 9), "    2.500");
        }
        cards = written;
        next_card = 0;
        Stage s;
        const matrix::CardSource source = [this](std::string& card) {
            if (next_card >= cards.size()) return false;
            card = cards[next_card++];
            return true;
        };
        // Called directly, with 2 as the largest number of rows. The extra value isn't among those
        // compared.
        ASSERT_EQ(read_configuration(source, groups, 2, s), 0);
        ASSERT_EQ(s.config_rows.size(), 2u);
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t g = 0; g < groups; ++g)
                EXPECT_NEAR(s.config_rows[size_t(r)][size_t(g)], float(r * 10 + g) + 0.125f, 1e-3);
    }
}

TEST_F(RevovClassify, ConfigurationPrintedInBlocks) {
    // 31 rows, 13 groups: two blocks of groups, each with two blocks of rows.
    PreparedCases p;
    p.sflag = 2;
    p.setup[sNqn] = 31;
    p.setup[sGroups] = 13;
    p.setup[sStart] = 1;
    p.setup[sIter] = 1;
    p.setup[sInit] = kInco;
    p.weights.assign(31, 1.0f);
    p.names.assign(31, std::string(24, 'X'));
    for (int32_t i = 1; i <= 40; ++i) {
        CaseRecord c{i, i, 1.0f, {}};
        for (int32_t j = 0; j < 31; ++j) c.values.push_back(float((i * 7 + j * 3) % 13));
        p.cases.push_back(c);
    }
    cards = {"   3  31  14", "#F  (8F9.3)"};
    // Adding 1000 and dropping the first digit pads the number with zeros: 7 becomes 007. The loop
    // below then puts a blank after #T, giving the number its four-character field.
    for (int32_t j = 1; j <= 31; ++j) cards.push_back("#T" + std::to_string(1000 + j).substr(1) + " R");
    for (auto& c : cards)
        if (c.starts_with("#T")) c = "#T " + c.substr(2, 3) + " R";
    for (int32_t j = 1; j <= 31; ++j) {
        std::string a, b;
        for (int32_t g = 1; g <= 14; ++g) {
            char v[16];
            // Fourteen values don't fit on one card, so the first eight go to a and the other six
            // to b. The fourteenth is the closing value, not a group.
            std::snprintf(v, sizeof v, "%9.3f", float(g == 14 ? 1 : (g + j) % 13));
            (g <= 8 ? a : b) += v;
        }
        cards.push_back(a);
        cards.push_back(b);
    }
    run_prepared(p, {kInco, 13, 1, 1, kEucl, false, false});
    std::vector<FormatValue> first;
    for (int32_t g = 1; g <= 12; ++g) first.push_back(g);
    const auto lines = printed_messages();
    int32_t group_lines = 0, rows = 0;
    for (const std::string& l : lines) {
        if (l == as_printed(format_message(msg::kRevConfigGroups, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})))
            ++group_lines;
        if (l == as_printed(format_message(msg::kRevConfigGroups, {13}))) ++group_lines;
        // Recognises a row line by a digit in its fifth character and six blanks after it. The
        // length test comes first because the later ones index into the line.
        if (l.size() > 14 && std::isdigit(static_cast<unsigned char>(l[4])) && l.substr(5, 6) == "      ")
            ++rows;
    }
    // Both group lines appear twice, once for each block of rows.
    EXPECT_EQ(group_lines, 4);
    // The 31 rows are printed once for groups 1 to 12 and again for group 13.
    EXPECT_EQ(rows, 62);
}

TEST_F(RevovClassify, CodesBelowOneSelectNoColumn) {
    ColumnSpace c;
    c.nqn = 2;
    c.nql = 2;
    // Two quantitative columns, then columns 2 to 4 for the first variable and 5 to 6 for the
    // second.
    c.ntot = 2 + 3 + 2;
    c.ncat = {3, 2};
    c.catoff = {0, 3};
    c.cscale.assign(7, 1.0f);
    const struct {
        float v;
        int32_t column;
    } cases[] = {{-8, -1}, {-1, -1}, {0, -1}, {1, 2}, {3, 4}, {4, -1}};
    for (const auto& k : cases) EXPECT_EQ(c.category_column(0, k.v), k.column) << k.v;
    // Filled with 9 so that a column which case_vector fails to clear shows up.
    std::vector<float> x(7, 9.0f);
    case_vector(c, std::vector<float>{1, 2, -8, 2}, x);
    // Code -8 leaves columns 2 to 4 at 0; code 2 of the second variable sets column 2 + 3 + 2 - 1
    // = 6.
    EXPECT_EQ(x, (std::vector<float>{1, 2, 0, 0, 0, 0, 1}));
}

TEST_F(RevovClassify, IncrementalPassPastAHundredLabels) {
    // Cases spreading out geometrically, each far from every group while two older groups lie
    // close together: nearly every case makes a merge and a new label.
    PreparedCases p;
    p.sflag = 2;
    p.setup[sNqn] = 1;
    p.setup[sGroups] = 30;
    p.setup[sFinal] = 1;
    p.setup[sWritData] = 1;
    p.setup[sStart] = 1;
    p.setup[sIter] = 1;
    p.setup[sInit] = kStep;
    p.weights = {1};
    p.names = {std::string(24, 'X')};
    double x = 1, w = 1;
    // Value and weight grow by constant factors, 10 and 2 percent a case, so the gaps between
    // neighbours keep widening.
    for (int32_t i = 1; i <= 193; ++i, x *= 1.1, w *= 1.02)
        p.cases.push_back({i, i, float(w), {float(x)}});
    ASSERT_EQ(run_prepared(p, {kStep, 30, 1, 1, kEucl, false, true}, true), 0);
    const int32_t labels = int32_t(stage.parent.size());
    EXPECT_GT(labels, 100);
    // Every label is listed, the last ones too.
    const auto lines = printed_messages();
    // Starts just below 100 to cover the step from two to three digits.
    for (int32_t label = 99; label <= labels; ++label) {
        const int32_t f = stage.final_group[size_t(label - 1)];
        char line[64];
        if (f > 0)
            std::snprintf(line, sizeof line, "         %3d                      %3d", label, f);
        else
            std::snprintf(line, sizeof line, "%s", as_printed(format_message(msg::kRevLabelMerged, {label})).c_str());
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(line)), lines.end()) << line;
    }
    // Every case reaches a group, and per group the cases' weights make the group's weight.
    ASSERT_EQ(assigned.size(), 193u);
    // One more than the 30 groups, so that a group number can serve as the index; entry 0 stays 0.
    std::vector<double> sums(31, 0.0);
    for (const CaseAssignment& a : assigned) {
        ASSERT_GE(a.group, 1);
        ASSERT_LE(a.group, 30);
        sums[size_t(a.group)] += a.weight;
    }
    ASSERT_EQ(results.groups.size(), 30u);
    double total = 0;
    for (double s : sums) total += s;
    // Shares are in thousandths of the total weight, so a group holding a quarter of it has share
    // 250. The tolerance grows with the share.
    for (const GroupProfile& g : results.groups)
        EXPECT_NEAR(sums[size_t(g.group)] * 1000.0 / total, g.share, 1e-3 * std::max(1.0, double(g.share)))
            << "group " << g.group;
}

}  // namespace
}  // namespace korva::revov

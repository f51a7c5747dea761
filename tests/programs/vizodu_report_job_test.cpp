// VIZODU's results on the random datasets: the final summary (final groups, explained share,
// analysis of the variation, split and final groups, the percentage matrix, CHI distributions)
// against tests/programs/vizodu/reference_tree.py; the tables of group 1 against R's
// (group_tables.R); the invariants of every tree; the output dataset's groups against the
// script's and its residuals' weighted means.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"
#include "tests/programs/vizodu_tree_pages.h"

namespace korva::jobtest::vizodu_report_job {
namespace {

// Ends in a slash because fixture names and extensions are appended to it directly, as in kRandom
// + name + ".dat".
const std::string kRandom = std::string(KORVA_SOURCE_DIR) + "/tests/programs/vizodu/random/";

// Each name gets a suffix _1 to _5 for its fixtures. The start of the name also chooses the
// analysis in analysis_of, so a new set has to follow that naming.
const std::vector<std::string> kSets = {"mean_unweighted", "mean_weighted", "regr", "chi_codes",
                                        "chi_three"};

// Splits on runs of white space, so column positions are lost and a blank line gives an empty
// vector. Code that depends on columns uses field instead.
std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// The token counts as a number when strtod consumes it to its last character: "12.5" passes, "4*"
// and "N" do not. The test for an empty token is needed because strtod then stops at its own
// start, which is also the end.
bool is_number(const std::string& t, double& v) {
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return !t.empty() && end == t.c_str() + t.size();
}

// Every token of the line that reads as a number.
std::vector<double> numbers_in(const std::string& line) {
    std::vector<double> out;
    for (const std::string& t : tokens(line)) {
        double v = 0;
        if (is_number(t, v)) out.push_back(v);
    }
    return out;
}

// Columns count from 1, as in a print layout: field(line, 23, 8) reads the characters at indexes
// 22 to 29. A line that ends before the column gives 0, while a field that is present but blank
// makes std::stod throw.
double field(const std::string& line, size_t from, size_t width) {
    return from - 1 < line.size() ? std::stod(line.substr(from - 1, width)) : 0.0;
}

// The wider of the two tolerances applies. With want 2000, relative 1e-6 and absolute 0, a
// difference of 0.002 is accepted; with relative 0, the absolute bound alone decides. Failure is
// not fatal, so the remaining comparisons still run.
void expect_close(double got, double want, double relative, double absolute, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), std::max(absolute, relative * std::fabs(want)))
        << what << ": " << got << " vs " << want;
}

// rfind with position 0 is a test for a prefix, so both mean sets give MEAN. A name that is
// neither a mean set nor "regr" falls through to CHI.
std::string analysis_of(const std::string& set) {
    return set.rfind("mean", 0) == 0 ? "MEAN" : set == "regr" ? "REGR" : "CHI";
}

// The script's summary of one fixture.
struct Reference {
    int final_groups = 0, freedom = 0;
    double share = 0, explained = 0, total = 0;
    struct Group {
        // A positive status marks a group that was split; zero or less marks a final group. This
        // decides the printed table in which the group is looked up and whether its label carries
        // a star.
        int status = 0, n = 0;
        double w = 0;
        std::vector<double> values;
    };
    std::map<int, Group> groups;
    // Pairs that the summary leaves out stay absent here, and the test takes them as 0 percent.
    std::map<std::pair<int, int>, double> percents;       // (group, variable)
    std::map<std::pair<int, int>, double> distributions;  // (group, category)
    std::map<int, int> members;                           // identifier -> final group
};

// The first word of a summary line selects how the rest is read, and lines with another first word
// are ignored. The members come from a second file of identifier and group pairs.
Reference reference(const std::string& name) {
    Reference r;
    for (const std::string& line : source_lines(kRandom + name + ".summary")) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "total") {
            in >> r.final_groups >> r.share >> r.explained >> r.total >> r.freedom;
        } else if (kind == "group") {
            int g = 0;
            Reference::Group x;
            in >> g >> x.status >> x.n >> x.w;
            // The number of values differs between analyses, so reading goes on until extraction
            // fails at the end of the line.
            for (double v; in >> v;) x.values.push_back(v);
            r.groups[g] = x;
        } else if (kind == "percent" || kind == "dist") {
            // a is the group in both kinds of line; b is the variable for "percent" and the
            // category for "dist".
            int a = 0, b = 0;
            double v = 0;
            in >> a >> b >> v;
            (kind == "percent" ? r.percents : r.distributions)[{a, b}] = v;
        }
    }
    for (const std::string& line : source_lines(kRandom + name + ".members")) {
        std::istringstream in(line);
        int id = 0, g = 0;
        if (in >> id >> g) r.members[id] = g;
    }
    return r;
}

// A group as the summary prints it: the group line, then the value lines' numbers.
struct PrintedGroup {
    int n = 0;
    // Stays 0 when the group line prints no weight, which is what the test expects of the
    // unweighted sets.
    double w = 0;
    std::vector<double> values;
};

// The group lines of the split table (split) or of the table of final groups.
std::map<int, PrintedGroup> printed_groups(const Listing& l, int from, int to, const std::string& analysis) {
    // The scan covers lines from up to but not including to, so the caller passes the title of the
    // next table as the bound. Without it, groups of the following table would be mixed in.
    std::map<int, PrintedGroup> out;
    // MEAN has one line of values below the group line and REGR four. CHI has none: its single
    // value is the last token of the group line itself.
    const int value_lines = analysis == "MEAN" ? 1 : analysis == "REGR" ? 4 : 0;
    for (int i = from; i < to; ++i) {
        const std::vector<std::string> t = tokens(l.lines[size_t(i)]);
        // A group line reads "Group", number, "N", count. Titles, split lines and value lines fail
        // this test and are passed over.
        if (t.size() < 4 || t[0] != "Group" || t[2] != "N") continue;
        PrintedGroup p;
        p.n = std::stoi(t[3]);
        if (t.size() >= 6 && t[4] == "W") p.w = std::stod(t[5]);
        if (analysis == "CHI") p.values.push_back(std::stod(t.back()));
        // The value lines, past a page heading that may come between them.
        int taken = 0;
        for (int j = i + 1; taken < value_lines && j < to; ++j) {
            const std::string& line = l.lines[size_t(j)];
            // A value line is known by eleven leading blanks and a capital E somewhere in it.
            // Other lines are skipped without being counted in taken, so a page break does not
            // shorten the group's values.
            if (line.rfind(std::string(11, ' '), 0) != 0 || line.find('E') == std::string::npos) continue;
            const std::vector<double> v = numbers_in(line);
            p.values.insert(p.values.end(), v.begin(), v.end());
            ++taken;
        }
        out[std::stoi(t[1])] = p;
    }
    return out;
}

// A matrix MATPRT printed from line from on: rows by label, columns by their heading labels.
std::map<std::string, std::map<std::string, double>> printed_matrix(const Listing& l, int from, int rows) {
    // A matrix too wide for the page may continue in further blocks, each under its own heading.
    // Values are stored by row label and column label, so the blocks merge into one map; rows is
    // the number of rows in one block.
    std::map<std::string, std::map<std::string, double>> out;
    std::vector<std::string> heading;
    int seen = 0;
    for (size_t i = size_t(from); i < l.lines.size(); ++i) {
        const std::vector<std::string> t = tokens(l.lines[i]);
        if (t.empty()) continue;
        // A row of values has a label and then tokens that all contain a decimal point. That
        // separates it from a heading such as "1 2* 3", whose tokens have none.
        bool values = t.size() >= 2;
        for (size_t k = 1; k < t.size() && values; ++k) values = t[k].find('.') != std::string::npos;
        if (!values) {
            if (seen > 0 && seen % rows == 0 && heading.size() > 0 && out.size() == size_t(rows) &&
                t[0].find('.') == std::string::npos && !std::isdigit(static_cast<unsigned char>(t[0][0])))
                break;
            // Column labels start with a digit, and testing just the first character lets a
            // starred label such as "4*" through.
            bool labels = true;
            for (const std::string& x : t) labels = labels && std::isdigit(static_cast<unsigned char>(x[0]));
            // Text before the first row of values is skipped as title matter; once rows have been
            // seen, text ends the matrix.
            if (!labels) {
                if (seen > 0) break;
                continue;
            }
            heading = t;
            continue;
        }
        // The row label is token 0, so value k belongs to heading k - 1. Values beyond the last
        // heading are dropped.
        for (size_t k = 1; k < t.size() && k - 1 < heading.size(); ++k)
            out[t[0]][heading[k - 1]] = std::stod(t[k]);
        ++seen;
    }
    return out;
}

// Gives the column label the listing uses: group 4 is "4" when it was split and "4*" when it is
// final. A group that the reference lacks makes at() throw.
std::string group_label(const Reference& r, int g) {
    return std::to_string(g) + (r.groups.at(g).status <= 0 ? "*" : "");
}

// Reads the output dataset: per case its fields by the dictionary's locations.
struct OutputField {
    int location = 0, width = 0, decimals = 0;
    std::string name;
};

// Takes the T records by fixed columns: name in 7 to 30, location in 32 to 35, width in 36 to 39,
// decimals in 40. The result keeps the dictionary's order, on which the test relies when it picks
// fields by index.
std::vector<OutputField> output_fields(const std::string& dictionary) {
    std::vector<OutputField> out;
    std::istringstream in(dictionary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != 'T') continue;
        OutputField f;
        f.name = line.substr(6, 24);
        f.location = std::stoi(line.substr(31, 4));
        f.width = std::stoi(line.substr(35, 4));
        // A blank column means no decimals; otherwise the single digit is converted from its
        // character.
        f.decimals = line[39] == ' ' ? 0 : line[39] - '0';
        out.push_back(f);
    }
    return out;
}

// Locations count from 1, and the decimals are implied: a field holding 1234 with 2 decimals is
// the value 12.34.
double value_of(const std::string& record, const OutputField& f) {
    return std::stod(record.substr(size_t(f.location - 1), size_t(f.width))) / std::pow(10.0, f.decimals);
}

class VizoduReport : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since the tests look up listing texts by
    // message number.
    static void SetUpTestSuite() { use_built_catalogue(); }
};

// Each random fixture with its trace replaced by the final tables, the tree and an output
// dataset of both results.
Listing run_fixture(JobDirectory& job, const std::string& name, const std::string& print) {
    job.write_bytes("in.dic", read_source(kRandom + name + ".dic"));
    job.write_bytes("in.dat", read_source(kRandom + name + ".dat"));
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    std::vector<std::string> statements = source_lines(kRandom + name + ".set");
    // The first statement has to contain PRIN=TRAC. Its 9 characters give way to the print
    // options, which may be longer and may add further keywords such as WRIT=BOTH. If it were
    // missing, replace would throw on the npos position.
    const size_t at = statements[0].find("PRIN=TRAC");
    statements[0].replace(at, 9, print);
    std::vector<std::string> setup = {"$RUN VIZODU", "$SETUP", "RANDOM FIXTURE"};
    setup.insert(setup.end(), statements.begin(), statements.end());
    job.run(setup);
    return job.listing();
}

// Takes one listing from top to bottom: summary figures, split and final groups, percentages,
// distributions, then the output dataset. ASSERT is used where later steps index or search from
// the result, EXPECT where the comparison can go on.
TEST_F(VizoduReport, SummaryAgreesWithTheReferenceTree) {
    int fixtures = 0;
    for (const std::string& set : kSets) {
        for (int k = 1; k <= 5; ++k) {
            const std::string name = set + "_" + std::to_string(k);
            SCOPED_TRACE(name);
            const std::string analysis = analysis_of(set);
            const Reference ref = reference(name);
            JobDirectory job;
            const Listing l = run_fixture(job, name, "PRIN=(FINA,TREE) WRIT=BOTH");
            ASSERT_TRUE(l.has(step_ended("VIZODU")));

            // Heading and analysis of the variation.
            int g_line = -1;
            for (size_t i = 0; i < l.lines.size() && g_line < 0; ++i)
                if (l.lines[i].find("Number of final groups:") != std::string::npos) g_line = int(i);
            ASSERT_GE(g_line, 0);
            EXPECT_EQ(int(numbers_in(l.lines[size_t(g_line)]).back()), ref.final_groups);
            auto line_of = [&](const std::string& text) {
                // A line that is not found gives an empty vector, so the size checks below, or
                // at(0) for the share, report it before anything is indexed.
                const int i = l.find_prefix(text);
                return i >= 0 ? numbers_in(l.lines[size_t(i)]) : std::vector<double>{};
            };
            const std::vector<double> e = line_of(" Between the final groups");
            const std::vector<double> w = line_of(" Within the final groups");
            const std::vector<double> t = line_of(" Total ");
            // The bound 0.0051 is half a unit of the second decimal, 0.005, plus a little room for
            // floating-point error.
            expect_close(line_of(" Share of the variation").at(0), ref.share, 0, 0.0051, "P");
            ASSERT_EQ(e.size(), 2u);
            ASSERT_EQ(w.size(), 2u);
            ASSERT_EQ(t.size(), 2u);
            expect_close(e[0], ref.explained, 1e-6, 0, "E");
            EXPECT_EQ(int(e[1]), ref.final_groups - 1);
            expect_close(w[0], ref.total - ref.explained, 1e-5, 0, "T - E");
            // The degrees of freedom add up: with 4 final groups and 99 in total, 3 lie between
            // the groups and 96 within them.
            EXPECT_EQ(int(w[1]), ref.freedom - (ref.final_groups - 1));
            expect_close(t[0], ref.total, 1e-6, 0, "T");
            EXPECT_EQ(int(t[1]), ref.freedom);

            // The split groups and the final groups.
            const int splits = l.find(text_line(msg::kVizSplitsTable));
            const int finals = l.find(text_line(msg::kVizFinalGroupsTable));
            const int percents = l.find(text_line(msg::kVizPercentTable));
            // The order matters because each title is the end bound for reading the table before
            // it.
            ASSERT_TRUE(splits > g_line && finals > splits && percents > finals);
            const std::map<int, PrintedGroup> split_groups = printed_groups(l, splits, finals, analysis);
            const std::map<int, PrintedGroup> final_groups = printed_groups(l, finals, percents, analysis);
            double gains = 0, final_variation = 0;
            int final_count = 0;
            for (int i = splits; i < finals; ++i) {
                const std::string& line = l.lines[size_t(i)];
                if (line.find("Split on") != std::string::npos)
                    gains += std::stod(line.substr(line.rfind("gain") + 4));
            }
            EXPECT_EQ(int(final_groups.size()), ref.final_groups);
            for (const auto& [g, x] : ref.groups) {
                SCOPED_TRACE("group " + std::to_string(g));
                const auto& printed = x.status > 0 ? split_groups : final_groups;
                ASSERT_EQ(printed.count(g), 1u);
                const PrintedGroup& p = printed.at(g);
                EXPECT_EQ(p.n, x.n);
                if (set != "mean_weighted" && set != "regr") EXPECT_EQ(p.w, 0.0) << "weight blank";
                else expect_close(p.w, x.w, 1e-6, 0, "W");
                ASSERT_EQ(p.values.size(), x.values.size());
                for (size_t v = 0; v < x.values.size(); ++v)
                    expect_close(p.values[v], x.values[v], 1e-5, 1e-4, "value " + std::to_string(v + 1));
                // The last value of a group is its variation. Final groups alone are summed here,
                // because the variation of a split group is already accounted for by its gain and
                // its descendants.
                if (x.status <= 0) {
                    final_variation += p.values.back();
                    final_count += p.n;
                }
            }
            // Invariants: the gains and the final variations make up T; the final groups hold
            // every used case; P = 100 E / T.
            expect_close(gains + final_variation, ref.total, 1e-5, 0, "sum of gains and final variations");
            EXPECT_EQ(final_count, int(ref.members.size()));
            expect_close(100.0 * e[0] / t[0], ref.share, 0, 0.0051, "P from E and T");

            // Percentages per predictor and group.
            const auto matrix = printed_matrix(l, percents + 1, 5);
            ASSERT_EQ(matrix.size(), 5u);
            for (const auto& [row, columns] : matrix) {
                EXPECT_EQ(int(columns.size()), int(ref.groups.size())) << row;
                for (const auto& [g, x] : ref.groups) {
                    // Row labels are a letter followed by the variable number, so "V5" gives 5.
                    const int var = std::stoi(row.substr(1));
                    const auto it = ref.percents.find({g, var});
                    const double want = it == ref.percents.end() ? 0.0 : it->second;
                    ASSERT_EQ(columns.count(group_label(ref, g)), 1u) << group_label(ref, g);
                    expect_close(columns.at(group_label(ref, g)), want, 0, 0.0051, row + " in " + std::to_string(g));
                }
            }
            if (analysis == "CHI") {
                int title = -1;
                // Matching on the first 40 characters leaves the rest of the title line out of the
                // comparison. The search starts at the percentage table, so an earlier occurrence
                // is not picked up.
                const std::string wanted = text_line(msg::kVizDistributionTitle).substr(0, 40);
                for (size_t i = size_t(percents); i < l.lines.size() && title < 0; ++i)
                    if (l.lines[i].find(wanted) != std::string::npos) title = int(i);
                ASSERT_GT(title, percents);
                const auto dist = printed_matrix(l, title + 1, set == "chi_codes" ? 4 : 3);
                ASSERT_EQ(dist.size(), set == "chi_codes" ? 4u : 3u);
                std::vector<std::string> rows;
                for (const auto& [row, columns] : dist) rows.push_back(row);
                for (const auto& [key, want] : ref.distributions) {
                    const auto [g, category] = key;
                    // In chi_codes a category is a code and labels its own row. In chi_three the
                    // categories 1, 2 and 3 stand for the variables V2, V5 and V6.
                    const std::string row = set == "chi_codes" ? std::to_string(category)
                                                               : std::vector<std::string>{"V2", "V5", "V6"}[size_t(category - 1)];
                    ASSERT_EQ(dist.count(row), 1u) << row;
                    expect_close(dist.at(row).at(group_label(ref, g)), want, 0, 0.0051, "distribution");
                }
            }

            // The output dataset: each case's group, and the residuals' weighted mean per group.
            const std::vector<OutputField> fields = output_fields(job.read("out.dic"));
            const bool weighted = set == "mean_weighted" || set == "regr";
            // The fields are the identifier, the group, three per set of results, and the weight
            // if there is one. For CHI the number of sets comes from the dictionary: 11 fields
            // give (11 - 2) / 3 = 3. The next check catches a remainder, since 12 fields also give
            // 3 but do not equal 2 + 9.
            const int sets = analysis == "CHI" ? int(fields.size() - 2 - (weighted ? 1 : 0)) / 3 : 1;
            ASSERT_EQ(int(fields.size()), 2 + 3 * sets + (weighted ? 1 : 0));
            std::map<int, double> weights;
            for (const std::string& line : source_lines(kRandom + name + ".dat"))
                weights[std::stoi(line.substr(0, 4))] = std::stod(line.substr(12, 6));
            std::istringstream data(job.read("out.dat"));
            std::map<int, std::vector<double>> sum_wr;
            std::map<int, double> sum_w;
            int cases = 0;
            for (std::string record; std::getline(data, record);) {
                if (!record.empty() && record.back() == '\r') record.pop_back();
                const int id = int(value_of(record, fields[0]));
                const int g = int(value_of(record, fields[1]));
                // at() throws for a case that the reference does not contain; the count after the
                // loop catches cases that are missing from the output.
                EXPECT_EQ(g, ref.members.at(id)) << "case " << id;
                // The input's weight: the output field keeps only the dictionary's decimals.
                const double wt = weighted ? weights.at(id) : 1.0;
                std::vector<double>& r = sum_wr[g];
                r.resize(size_t(sets), 0.0);
                // The residual is the third field of each set, so set 0 has it at index 4 and set
                // 1 at index 7.
                for (int j = 0; j < sets; ++j) r[size_t(j)] += wt * value_of(record, fields[size_t(4 + 3 * j)]);
                sum_w[g] += wt;
                ++cases;
            }
            EXPECT_EQ(cases, int(ref.members.size()));
            for (const auto& [g, r] : sum_wr)
                for (int j = 0; j < sets; ++j) {
                    // Residuals from a group's own fit have weighted mean zero, but each is stored
                    // rounded. With 2 decimals a value is off by at most 0.005, and so is a mean
                    // with non-negative weights; 1e-9 covers the arithmetic.
                    const double half_unit = 0.5 / std::pow(10.0, fields[size_t(4 + 3 * j)].decimals);
                    EXPECT_LE(std::fabs(r[size_t(j)] / sum_w[g]), half_unit + 1e-9)
                        << "residual mean of group " << g << " set " << j + 1;
                }
            ++fixtures;
        }
    }
    // Five sets of five fixtures; guards against loops that pass without comparing anything.
    EXPECT_EQ(fixtures, 25);
}

// The tables of group 1 (FIRS) against R: per code count, weight and statistics, and the
// share of the variation each predictor explains.
// The tree pages of every random fixture (bands of four levels, every analysis, weighted and
// not) equal the pages tree_pages.py draws from the reference tree, line by line.
TEST_F(VizoduReport, TreePagesEqualTheDrawingOfTheReferenceTree) {
    for (const std::string& set : kSets) {
        for (int k = 1; k <= 5; ++k) {
            const std::string name = set + "_" + std::to_string(k);
            SCOPED_TRACE(name);
            JobDirectory job;
            const Listing l = run_fixture(job, name, "PRIN=TREE");
            ASSERT_TRUE(l.has(step_ended("VIZODU")));
            expect_tree_pages(l, kRandom + name + ".tree");
        }
    }
}

// Loads R's figures into two maps, then walks the listing from the title of group 1, keeping the
// current predictor in var. Rows of codes and lines of explained share are looked up under keys
// built from the fixture, that predictor and, for rows, the code.
TEST_F(VizoduReport, FirstGroupTablesAgreeWithR) {
    std::map<std::string, std::vector<std::vector<double>>> rows;  // "set var code" -> values
    std::map<std::string, double> measures;                          // "set var"
    for (const std::string& line : source_lines(kRandom + "group_tables.txt")) {
        const std::vector<std::string> t = tokens(line);
        if (t.size() < 4) continue;
        // A line with "measure" in third place holds a predictor's explained share; in other lines
        // that place is the code and the statistics start at the fourth token.
        if (t[2] == "measure") {
            measures[t[0] + " " + t[1]] = std::stod(t[3]);
            continue;
        }
        std::vector<double> v;
        for (size_t k = 3; k < t.size(); ++k) v.push_back(std::stod(t[k]));
        rows[t[0] + " " + t[1] + " " + t[2]].push_back(v);
    }
    int compared = 0;
    for (const std::string name : {"mean_unweighted_1", "mean_weighted_1", "regr_1", "chi_codes_1", "chi_three_1"}) {
        SCOPED_TRACE(name);
        // Cuts the trailing "_1" so that "regr_1" becomes "regr", which analysis_of compares
        // exactly.
        const std::string analysis = analysis_of(std::string(name).substr(0, std::string(name).rfind('_')));
        JobDirectory job;
        const Listing l = run_fixture(job, name, "PRIN=FIRS");
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        const int table = l.find(message_line(msg::kVizGroupTable, {1}));
        ASSERT_GE(table, 0);
        int var = 0;
        for (size_t i = size_t(table); i < l.lines.size(); ++i) {
            const std::string& line = l.lines[i];
            if (line.rfind(" Predictor V", 0) == 0) {
                // The prefix " Predictor V" is 12 characters long, so the variable number starts
                // at index 12.
                var = std::stoi(line.substr(12));
                continue;
            }
            if (line.find("Explained by the predictor") != std::string::npos) {
                expect_close(numbers_in(line)[0], measures.at(std::string(name) + " " + std::to_string(var)), 0, 0.0051,
                             "measure of V" + std::to_string(var));
                ++compared;
                continue;
            }
            // A row of codes is recognised by a digit in the last column of the code field, column
            // 3 for REGR and column 4 otherwise. Nothing counts as a row before the first
            // predictor heading, while var is still 0.
            if (var == 0 || line.size() < 45 || !std::isdigit(static_cast<unsigned char>(line[analysis == "REGR" ? 2 : 3])))
                continue;
            const int code = int(field(line, 1, analysis == "REGR" ? 3 : 4));
            const std::string key = std::string(name) + " " + std::to_string(var) + " " + std::to_string(code);
            ASSERT_EQ(rows.count(key), 1u) << key;
            const std::vector<double>& want = rows.at(key)[0];
            if (analysis == "MEAN") {
                EXPECT_EQ(field(line, 23, 8), want[0]);
                expect_close(field(line, 31, 15), want[1], 1e-6, 0, key + " W");
                expect_close(field(line, 46, 15), want[2], 1e-5, 1e-5, key + " mean");
                expect_close(field(line, 61, 15), want[3], 1e-5, 1e-5, key + " variance");
            } else if (analysis == "REGR") {
                // REGR prints two lines for each code: the second holds the mean and variance of x
                // and the correlation, under the columns of the y figures and the slope.
                const std::string& second = l.lines[i + 1];
                EXPECT_EQ(field(line, 13, 8), want[0]);
                expect_close(field(line, 21, 15), want[1], 1e-6, 0, key + " W");
                expect_close(field(line, 36, 15), want[2], 1e-5, 1e-5, key + " mean y");
                expect_close(field(line, 51, 15), want[3], 1e-5, 1e-5, key + " variance y");
                expect_close(field(line, 66, 15), want[4], 1e-4, 1e-5, key + " slope");
                expect_close(field(second, 36, 15), want[5], 1e-5, 1e-5, key + " mean x");
                expect_close(field(second, 51, 15), want[6], 1e-5, 1e-5, key + " variance x");
                expect_close(field(second, 66, 15), want[7], 1e-4, 1e-5, key + " r");
                // Steps over the second line so that it is not examined as a row of its own.
                ++i;
            } else {
                EXPECT_EQ(field(line, 23, 8), want[0]);
                expect_close(field(line, 31, 15), want[1], 1e-5, 0, key + " W");
            }
            ++compared;
        }
    }
    // Rows that are not recognised are skipped silently, so a changed layout could leave nothing
    // to compare; this minimum makes that fail.
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace korva::jobtest::vizodu_report_job

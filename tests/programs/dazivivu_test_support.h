// What the DAZIVIVU job tests share: the fixtures and reference values that the R scripts of
// tests/programs/dazivivu wrote, and the reading of printed numbers and partitions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/line_ends.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/dictionary_lines.h"

namespace korva::jobtest {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/dazivivu/";

std::string read_fixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> fixture_lines(const std::string& name) {
    return split_lines(read_fixture(name));
}

// The values an R script wrote: key, count, values (matrices row by row).
class Reference {
public:
    explicit Reference(const std::string& file) {
        std::istringstream in(read_fixture(file));
        std::string key;
        size_t n = 0;
        while (in >> key >> n) {
            std::vector<double> v(n);
            for (double& x : v) in >> x;
            values_[key] = v;
        }
    }
    bool has(const std::string& key) const { return values_.count(key) > 0; }
    const std::vector<double>& operator[](const std::string& key) const {
        static const std::vector<double> none;
        const auto at = values_.find(key);
        EXPECT_NE(at, values_.end()) << key;
        return at == values_.end() ? none : at->second;
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

// Half a unit of the last printed decimal, and a little for single precision.
double printed(int decimals) { return 0.5 * std::pow(10.0, -decimals) + 2e-6; }

using Values = std::vector<double>;

void expect_values(const Values& got, const Values& want, double tolerance,
                   const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << what << " item " << k + 1;
}

// The numbers of line at, after its first skip characters.
Values numbers_after(const Listing& l, int at, size_t skip = 0) {
    if (at < 0 || at >= int(l.lines.size())) return {};
    const std::string& line = l.lines[size_t(at)];
    return numbers_of(line.size() > skip ? line.substr(skip) : std::string());
}

// Runs of blanks collapsed to one, as the squeezed message lines are printed.
std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// Our cluster l (from 1) as R's cluster number, from the two clustering vectors; empty when
// they are not the same partition.
std::vector<int> relabelling(const Values& ours, const Values& theirs, int k) {
    std::vector<int> map(size_t(k), 0);
    if (ours.size() != theirs.size()) return {};
    for (size_t i = 0; i < ours.size(); ++i) {
        const int a = int(ours[i]), b = int(theirs[i]);
        if (a < 1 || a > k) return {};
        if (map[size_t(a - 1)] == 0) map[size_t(a - 1)] = b;
        if (map[size_t(a - 1)] != b) return {};
    }
    if (std::set<int>(map.begin(), map.end()).size() != size_t(k)) return {};
    return map;
}

Values in_our_order(const Values& theirs, const std::vector<int>& map) {
    Values out;
    for (const int m : map) out.push_back(theirs.at(size_t(m - 1)));
    return out;
}

// An error line with a fixed prefix, as the listing shows it.
inline std::string prefixed(const std::string& prefix, int32_t number) {
    return " ***E* " + prefix + " --- " + text_line(number);
}

// The twelve cases: V1 ID (one decimal), V2-V4 X, Y, Z (two decimals), V5 a text, V6 a
// constant; the dataset of suffix IN.
inline void write_cases_dataset(JobDirectory& job,
                                const std::vector<std::string>& data = fixture_lines("cases.dat")) {
    job.write_lines("in.dic", {descriptor(1, 6), t_record(1, "ID", 1, 7, "1"),
                               t_record(2, "X", 8, 6, "2"), t_record(3, "Y", 14, 6, "2"),
                               t_record(4, "Z", 20, 6, "2"), t_record(5, "NAME", 26, 4, "", "1"),
                               t_record(6, "CONSTANT", 30, 2)});
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// One step of DAZIVIVU with the statement, then optional matrix lines.
inline std::vector<std::string> dazivivu_step(const std::string& statement,
                                              const std::vector<std::string>& matrix = {}) {
    std::vector<std::string> setup = {"$RUN DAZIVIVU", "$SETUP", "CLUSTERS", statement};
    if (!matrix.empty()) {
        setup.push_back("$MATRIX");
        setup.insert(setup.end(), matrix.begin(), matrix.end());
    }
    return setup;
}

}  // namespace
}  // namespace korva::jobtest

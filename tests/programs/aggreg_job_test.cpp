// AGGREG jobs: groups of consecutive equal keys written as one case each with the statistics
// of the aggregated variables, read back by a later LIST step; generated grouped data checked
// against an awk group-by (tests/programs/aggreg/aggregate.awk); the field widths and the
// nines of values that do not fit; the case limit; and the errors that fail the step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"

namespace korva::jobtest::aggreg_job {
namespace {

const std::string kOracle = std::string(KORVA_SOURCE_DIR) + "/tests/programs/aggreg/aggregate.awk";

class AggregJob : public DatasetStepJob {
protected:
    void SetUp() override { use_input(kPeopleDictionary, kPeopleData); }

    // An AGGREG step on in.dic/in.dat writing out.dic/out.dat (the statements after the
    // title), then with list_after a LIST of the output.
    Listing run_aggreg(const std::vector<std::string>& statements, bool list_after = false,
                       const std::vector<std::string>& recode = {}) {
        return run_step("AGGREG", "AGGREGATE TEST", statements, recode,
                        list_after ? "LIST THE GROUPS" : "");
    }
};

TEST_F(AggregJob, GroupsOfThePeopleExample) {
    const Listing l = run_aggreg({"IDVA=V2 AGGV=(V3,V4) STAT=(SUM,MEAN,COUN)"}, true);
    EXPECT_EQ(job.read("out.dat"), lines({"100050250000020000300001500000002",
                                          "200040400000010000700003500000002"}));
    // REGION with its code labels, then SUM, MEAN, COUN of AGE and of INCOME.
    const std::vector<std::string> dictionary = {
        card({{4, "3"}, {5, "0001"}, {9, "0007"}, {16, "1"}, {20, "1"}}),
        card({{1, "T0001 REGION"}, {32, "00010001"}, {40, "0"}}),
        card({{1, "C0001"}, {6, "    "}, {15, "1"}, {22, "NORTH"}}),
        card({{1, "C0001"}, {15, "2"}, {22, "SOUTH"}}),
        card({{1, "T0002 AGE"}, {30, "S"}, {32, "00020005"}, {40, "0"}, {47, "99999"}}),
        card({{1, "T0003 AGE"}, {30, "M"}, {32, "00070004"}, {40, "2"}, {48, "9999"}}),
        card({{1, "T0004 AGE"}, {29, "CT"}, {32, "00110004"}, {40, "0"}, {48, "9999"}}),
        card({{1, "T0005 INCOME"}, {30, "S"}, {32, "00150008"}, {40, "1"}, {45, "-999999"}}),
        card({{1, "T0006 INCOME"}, {30, "M"}, {32, "00230007"}, {40, "3"}, {45, "9999999"}}),
        card({{1, "T0007 INCOME"}, {29, "CT"}, {32, "00300004"}, {40, "0"}, {48, "9999"}}),
    };
    EXPECT_EQ(job.read("out.dic"), lines(dictionary));
    EXPECT_TRUE(l.has(message_line(msg::kAggOutputNumbers, {1, 7})));
    EXPECT_TRUE(l.has(message_line(msg::kAggRecordLength, {33})));
    EXPECT_TRUE(l.has(message_line(msg::kAggCasesRead, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kAggGroupsWritten, {2})));
    EXPECT_FALSE(l.has(message_line(msg::kAggOverflows, {0})));
    EXPECT_TRUE(l.has(step_ended("AGGREG")));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {2})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    EXPECT_FALSE(job.exists("ft04.tmp")) << "the work file is deleted";
}

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/aggreg/";

std::string read_source(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

// grouped.dat (made by make_grouped.py): 4334 cases in 160 runs of 1 to 50 equal keys, a key
// now and then repeated after another; missing values by MD1 and by the MD2 range, some
// groups wholly missing; 0, 1 and 2 decimals, negative values; with R1 = V4 * 2 of the
// recode program.
class AggregGeneratedJob : public AggregJob {
protected:
    void SetUp() override {
        job.write_lines("in.dic", {
                                      descriptor(1, 5),
                                      t_record(1, "GROUP", 1, 4),
                                      t_record(2, "COUNT", 5, 3, "", "", "999"),
                                      t_record(3, "SHARE", 8, 5, "2", "", "", "9000"),
                                      t_record(4, "CHANGE", 13, 4, "1"),
                                      t_record(5, "CODE", 17, 2, "", "1"),
                                  });
        job.write_bytes("in.dat", read_source(kFixtures + "grouped.dat"));
        cases = 4334;
    }

    Listing run_all_statistics(const std::string& parameters) {
        return run_aggreg(
            {"IDVA=V1 TRAN=V5 AGGV=(V2,V3,V4,R1) STAT=(SUM,MEAN,VARI,SD,COUN,MIN,MAX) " +
             parameters},
            false, {"$RECODE", " R1 = V4 * 2"});
    }

    // The awk reference: the records, and the overflow and group counts.
    std::pair<std::string, std::pair<int, int>> reference(int cuto, int dec, int popu) {
        const std::string out = command_output("awk -v cuto=" + std::to_string(cuto) +
                                               " -v dec=" + std::to_string(dec) +
                                               " -v popu=" + std::to_string(popu) + " -f " +
                                               kOracle + " " + job.path("in.dat"));
        const size_t last = out.rfind("overflows ");
        int overflows = -1, groups = -1;
        std::sscanf(out.c_str() + last, "overflows %d groups %d", &overflows, &groups);
        std::string records;
        for (size_t from = 0, eol; from < last; from = eol + 1) {
            eol = out.find('\n', from);
            records += out.substr(from, eol - from) + "\r\n";
        }
        return {records, {overflows, groups}};
    }

    int cases = 0;
};

TEST_F(AggregGeneratedJob, AgreesWithAnAwkGroupBy) {
    struct Case {
        int cuto, dec, popu;
    };
    for (const Case& c : {Case{100, 2, 0}, Case{50, 2, 1}, Case{100, 0, 1}, Case{50, 0, 0}}) {
        const std::string label = "CUTO=" + std::to_string(c.cuto) + " DEC=" +
                                  std::to_string(c.dec) + (c.popu ? " POPU" : " SAMP");
        const Listing l = run_all_statistics(label);
        const auto [records, counts] = reference(c.cuto, c.dec, c.popu);
        ASSERT_EQ(counts.second, 160) << "a key repeated after another starts a group";
        EXPECT_EQ(job.read("out.dat"), records) << label;
        EXPECT_TRUE(l.has(message_line(msg::kAggGroupsWritten, {counts.second}))) << label;
        EXPECT_TRUE(l.has(message_line(msg::kAggCasesRead, {cases}))) << label;
        if (counts.first > 0) {
            EXPECT_TRUE(l.has(message_line(msg::kAggOverflows, {counts.first}))) << label;
        }
        EXPECT_TRUE(l.has(step_ended("AGGREG"))) << label;
    }
}

// PSPP's values (grouped_pspp.csv, from make_reference.sh): NCASES, then SUM, MEAN, SD, NU,
// MIN and MAX of COUNT, SHARE, CHANGE and R1; a blank for system-missing.
std::vector<std::vector<std::string>> pspp_groups() {
    std::vector<std::vector<std::string>> groups;
    const std::string text = read_source(kFixtures + "grouped_pspp.csv");
    size_t from = text.find('\n') + 1;
    for (size_t eol; (eol = text.find('\n', from)) != std::string::npos; from = eol + 1) {
        std::vector<std::string> cells;
        std::string line = text.substr(from, eol - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (size_t at = 0, comma;; at = comma + 1) {
            comma = line.find(',', at);
            cells.push_back(line.substr(at, comma - at));
            if (comma == std::string::npos) break;
        }
        groups.push_back(cells);
    }
    return groups;
}

TEST_F(AggregGeneratedJob, AgreesWithPspp) {
    // POPU divides by n - 1 as PSPP's SD; two missing values in four make a group missing.
    const Listing l = run_all_statistics("POPU CUTO=50 DEC=2");
    ASSERT_TRUE(l.has(step_ended("AGGREG")));
    const std::vector<std::vector<std::string>> groups = pspp_groups();
    const std::string out = job.read("out.dat");
    ASSERT_EQ(out.size(), groups.size() * 168u);
    // The fields of each AGGV variable (width, decimals) in output order, with PSPP's column
    // of the variable (from 0: SUM of COUNT is 2).
    struct Layout {
        int pspp;  // 0 COUNT, 1 SHARE, 2 CHANGE, 3 R1
        int sum_w, sum_d, mean_w, mean_d, extreme_w, extreme_d;
    };
    const Layout r1 = {3, 9, 0, 8, 2, 6, 0};
    const Layout count = {0, 6, 0, 5, 2, 3, 0};
    const Layout share = {1, 8, 2, 7, 4, 5, 2};
    const Layout change = {2, 7, 1, 6, 3, 4, 1};
    int checked = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::string>& p = groups[g];
        const std::string record = out.substr(g * 168, 166);
        const int ncases = std::stoi(p[1]);
        size_t at = 0;
        auto take = [&](int w) {
            const std::string f = record.substr(at, size_t(w));
            at += size_t(w);
            return f;
        };
        auto variable = [&](const Layout& v) {
            const auto cell = [&](int statistic) { return p[size_t(2 + statistic * 4 + v.pspp)]; };
            const int nu = std::stoi(cell(3));
            const bool missing = ncases - nu >= 0.5 * ncases;
            const std::string label = "group " + std::to_string(g + 1) + " variable " +
                                      std::to_string(v.pspp);
            // Each statistic at the field's decimals; missing groups are nines.
            auto expect_value = [&](const std::string& f, int decimals, double want) {
                const double scaled = want * std::pow(10.0, decimals);
                const long long got = std::stoll(f);
                // Half-way values may lie either side of PSPP's binary value.
                const bool half = std::abs(std::abs(std::fmod(scaled, 1.0)) - 0.5) < 1e-6;
                EXPECT_LE(std::llabs(got - std::llround(scaled)), half ? 1 : 0)
                    << label << " field " << f << " PSPP " << want;
                ++checked;
            };
            const std::string sum = take(v.sum_w), mean = take(v.mean_w), vari = take(v.mean_w),
                              dev = take(v.mean_w);
            const std::string code = v.mean_w <= 7 ? std::string(size_t(v.mean_w), '9')
                                                   : "-" + std::string(size_t(v.mean_w - 7), '0') + "999999";
            if (missing) {
                EXPECT_EQ(mean, code) << label;
                EXPECT_EQ(dev, code) << label;
            } else {
                expect_value(sum, v.sum_d, std::stod(cell(0)));
                expect_value(mean, v.mean_d, std::stod(cell(1)));
                if (cell(2) == " ") {
                    // PSPP's SD of one value is system-missing: the missing code.
                    EXPECT_EQ(nu, 1) << label;
                    EXPECT_EQ(vari, code) << label;
                    EXPECT_EQ(dev, code) << label;
                } else {
                    const double sd = std::stod(cell(2));
                    // The variance as PSPP's SD squared, unless it does not fit its field
                    // (then the field's missing-data code).
                    if (vari != code) expect_value(vari, v.mean_d, sd * sd);
                    expect_value(dev, v.mean_d, sd);
                }
            }
            EXPECT_EQ(std::stoi(take(4)), nu) << label;
            const std::string lo = take(v.extreme_w), hi = take(v.extreme_w);
            if (nu == 0) {
                EXPECT_EQ(lo, std::string(size_t(v.extreme_w), '9')) << label;
                EXPECT_EQ(hi, std::string(size_t(v.extreme_w), '9')) << label;
            } else {
                expect_value(lo, v.extreme_d, std::stod(cell(4)));
                expect_value(hi, v.extreme_d, std::stod(cell(5)));
            }
        };
        variable(r1);
        EXPECT_EQ(take(4), p[0]);
        variable(count);
        variable(share);
        variable(change);
    }
    EXPECT_GT(checked, 3000);
}

// The T record of output variable n (from 1) in the output dictionary.
std::string output_record(const std::string& dictionary, const std::string& name) {
    const size_t at = dictionary.find(name);
    return at == std::string::npos ? "" : dictionary.substr(at - 6, 80);
}

TEST_F(AggregJob, StatisticsFieldWidths) {
    use_input({descriptor(1, 4), t_record(1, "KEY", 1, 1), t_record(2, "NARROW", 2, 3),
               t_record(3, "NINE", 5, 9, "2"), t_record(4, "TWELVE", 14, 12)},
              {"1001000012345000000000001"});
    run_aggreg({"IDVA=V1 AGGV=(V2,V3,V4) STAT=(SUM,MEAN,MIN) DEC=2"});
    const std::string d = job.read("out.dic");
    struct Case {
        std::string name;
        std::string width, decimals, md1;
    };
    const std::vector<Case> cases = {
        {pad("NARROW", 23) + "S", "0006", "0", "999999"},
        {pad("NARROW", 23) + "M", "0005", "2", "99999"},
        {pad("NARROW", 22) + "MN", "0003", "0", "999"},
        {pad("NINE", 23) + "S", "0009", "0", "-999999"},  // 12 wide, cut to 9
        {pad("NINE", 23) + "M", "0009", "2", "-999999"},  // 11 wide with 4, cut to 9 with 2
        {pad("TWELVE", 23) + "S", "0012", "0", "-999999"},  // cut to 9, raised to 12
    };
    for (const Case& c : cases) {
        const std::string r = output_record(d, c.name);
        ASSERT_EQ(r.size(), 80u) << c.name;
        EXPECT_EQ(r.substr(35, 4), c.width) << c.name;
        EXPECT_EQ(r.substr(39, 1), c.decimals) << c.name;
        EXPECT_EQ(r.substr(44, 7), right(c.md1, 7)) << c.name;
    }
}

// One group of the values given for V2 (3 columns with a sign, MD1 999).
class AggregValuesJob : public AggregJob {
protected:
    Listing run_values(const std::vector<std::string>& values, const std::string& parameters) {
        std::vector<std::string> data;
        for (const std::string& v : values) data.push_back("1" + v);
        use_input({descriptor(1, 2), t_record(1, "KEY", 1, 1),
                   t_record(2, "VALUE", 2, 3, "", "", "999")},
                  data);
        return run_aggreg({"IDVA=V1 AGGV=V2 " + parameters});
    }
    // Field (from 2, after the key) of the only output record.
    std::string fields() { return job.read("out.dat").substr(1, job.read("out.dat").size() - 3); }
};

TEST_F(AggregValuesJob, ValuesThatDoNotFitAreNines) {
    // SUM of width 6: 1237 times 998 and 41 make 1234567.
    std::vector<std::string> values(1237, "998");
    values.push_back("041");
    Listing l = run_values(values, "STAT=SUM");
    EXPECT_EQ(fields(), "999999");
    EXPECT_TRUE(l.has(message_line(msg::kAggOverflows, {1})));
    // The mean -1.234 in 5 columns with 2 decimals: -0123.
    std::vector<std::string> negative(117, "-02");
    negative.insert(negative.end(), 383, "-01");
    run_values(negative, "STAT=MEAN DEC=2");
    EXPECT_EQ(fields(), "-0123");
    // 12000 valid values: the count is cut to 9999.
    l = run_values(std::vector<std::string>(12000, "001"), "STAT=(SUM,COUN)");
    EXPECT_EQ(fields(), "0120009999");
    EXPECT_TRUE(l.has(message_line(msg::kAggOverflows, {1})));
    // A wholly missing group: nines of each field, and of MIN and MAX counted.
    l = run_values({"999", "999"}, "STAT=(SUM,MEAN,COUN,MIN,MAX) DEC=2");
    EXPECT_EQ(fields(), std::string("999999") + "99999" + "0000" + "999" + "999");
    EXPECT_TRUE(l.has(message_line(msg::kAggOverflows, {2})));
}

// A field of 8 or 9 columns has the code -999999, not its nines, which are a value there: a value
// too wide for such a field, and a group without a minimum, are written as the code, counted by
// the warning.
TEST_F(AggregJob, AValueTooWideForAWideFieldIsItsMissingCode) {
    const struct {
        std::vector<std::string> values;  // V2, as wide as these
        const char* parameters;
        const char* fields;  // after the key
        int32_t overflows;
    } cases[] = {
        // The variance of 0 and 100000 is 5E9: 500000000000 in 8 columns with 2 decimals.
        {{"     0", "100000"}, "STAT=(MEAN,VARI) DEC=2", "05000000-0999999", 1},
        {{"     1", "     3"}, "STAT=(MEAN,VARI) DEC=2", "0000020000000100", 0},
        // SUM in 9 columns: 999999 times 1001 is too wide.
        {std::vector<std::string>(1001, "999999"), "STAT=SUM", "-00999999", 1},
        // No valid value (every one is MD1): MIN and MAX in the variable's 8 columns.
        {{" 9999999", " 9999999"}, "STAT=(SUM,MIN,MAX)", "-00999999-0999999-0999999", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        std::vector<std::string> data;
        for (const std::string& v : c.values) data.push_back("1" + v);
        use_input({descriptor(1, 2), t_record(1, "KEY", 1, 1),
                   t_record(2, "AMOUNT", 2, int(c.values[0].size()), "", "", c.values[0].size() > 6 ? "9999999" : "999998")},
                  data);
        const Listing l = run_aggreg({std::string("IDVA=V1 AGGV=V2 ") + c.parameters});
        const std::string out = job.read("out.dat");
        EXPECT_EQ(out.substr(1, out.size() - 3), c.fields);
        EXPECT_EQ(l.has(message_line(msg::kAggOverflows, {c.overflows})), c.overflows > 0);
        EXPECT_TRUE(l.has(step_ended("AGGREG")));
    }
}

TEST_F(AggregValuesJob, VarianceDividesByNOrByNLessOne) {
    run_values({"001", "002", "003"}, "STAT=(SUM,MEAN,VARI,SD)");
    EXPECT_EQ(fields(), std::string("000006") + "00200" + "00067" + "00082");
    run_values({"001", "002", "003"}, "STAT=(SUM,MEAN,VARI,SD) POPU");
    EXPECT_EQ(fields(), std::string("000006") + "00200" + "00100" + "00100");
    // One valid value: dividing by n its spread is 0; dividing by n - 1 it has none (R's
    // var(5) is NA), the missing code as for a group without a value.
    run_values({"005"}, "STAT=(VARI,SD)");
    EXPECT_EQ(fields(), "0000000000");
    run_values({"005"}, "STAT=(VARI,SD) POPU");
    EXPECT_EQ(fields(), "9999999999");
}

TEST_F(AggregValuesJob, CutOffOfMissingValues) {
    // Two missing of four reach a cut-off of 50 per cent; one does not.
    run_values({"001", "999", "999", "003"}, "STAT=SUM CUTO=50");
    EXPECT_EQ(fields(), "999999");
    run_values({"001", "999", "002", "003"}, "STAT=SUM CUTO=50");
    EXPECT_EQ(fields(), "000006");
    // CUTO=0 makes every group missing.
    run_values({"001"}, "STAT=SUM CUTO=0");
    EXPECT_EQ(fields(), "999999");
}

TEST_F(AggregValuesJob, GroupWithoutAValueIsNinesWhateverTheBadDataChoice) {
    // A bad value skipped or replaced by MD1 leaves the group without a value: nines, COUNT 0;
    // a group with one value left keeps its statistics.
    struct Case {
        std::vector<std::string> values;
        const char* bad_data;
        const char* fields;
    };
    const Case cases[] = {
        {{"ABC"}, "SKIP", "999999" "99999" "0000"},
        {{"ABC"}, "MD1", "999999" "99999" "0000"},
        {{"ABC", "ABC"}, "SKIP", "999999" "99999" "0000"},
        {{"ABC", "004"}, "SKIP", "000004" "00400" "0001"},
        {{"ABC", "004"}, "MD1", "000004" "00400" "0001"},
    };
    for (const Case& c : cases) {
        const Listing l = run_values(c.values, std::string("STAT=(SUM,MEAN,COUN) BADD=") + c.bad_data);
        EXPECT_EQ(fields(), c.fields) << c.bad_data << " " << c.values.size();
        EXPECT_TRUE(l.has(step_ended("AGGREG"))) << c.bad_data;
    }
}

TEST_F(AggregJob, RepeatedKeysAndTheCaseLimit) {
    use_input({descriptor(1, 2), t_record(1, "KEY", 1, 1, "", "1"), t_record(2, "VALUE", 2, 1)},
              {"A1", "A2", "B3", "A4"});
    run_aggreg({"IDVA=V1 AGGV=V2 STAT=SUM"});
    EXPECT_EQ(job.read("out.dat"), lines({"A0003", "B0003", "A0004"}));

    use_input({descriptor(1, 2), t_record(1, "KEY", 1, 1, "", "1"), t_record(2, "VALUE", 2, 1)},
              {"A1", "A2", "B3", "B4"});
    struct Case {
        int limit;
        std::vector<std::string> written;
    };
    // The limit inside a group writes the group of the cases read, as a file of those cases.
    for (const Case& c : {Case{3, {"A0003", "B0003"}}, Case{2, {"A0003"}}, Case{4, {"A0003", "B0007"}}}) {
        const Listing l = run_aggreg({"IDVA=V1 AGGV=V2 STAT=SUM MAXC=" + std::to_string(c.limit)});
        EXPECT_EQ(job.read("out.dat"), lines(c.written)) << c.limit;
        EXPECT_TRUE(l.has(message_line(msg::kAggCaseLimit, {c.limit}))) << c.limit;
        EXPECT_TRUE(l.has(message_line(msg::kAggCasesRead, {c.limit}))) << c.limit;
        EXPECT_TRUE(l.has(step_ended("AGGREG"))) << c.limit;
    }
}

// A numeric ID field that holds no number is a bad value: BADD says what becomes of its case,
// and no group of its text is written into the numeric output field.
TEST_F(AggregJob, AnIdentifierThatIsNoNumberIsABadValue) {
    use_input({descriptor(1, 2), t_record(1, "KEY", 1, 1, "", "", "9"), t_record(2, "VALUE", 2, 1)},
              {"11", "12", "A3", "24", " 5", "26"});
    const struct {
        const char* bad_data;
        std::vector<std::string> written;  // none: the step ends with 16
        int32_t skipped;
    } cases[] = {{"STOP", {}, 0},
                 {"SKIP", {"10003", "20010"}, 2},
                 {"MD1", {"10003", "90003", "20004", "90005", "20006"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad_data);
        job.write_bytes("out.dat", "");
        const Listing l = run_aggreg({std::string("IDVA=V1 AGGV=V2 STAT=SUM BADD=") + c.bad_data});
        const bool stopped = c.written.empty();
        EXPECT_EQ(l.has(message_line(msg::kAggBadValue, {"   V1"})), stopped);
        EXPECT_TRUE(l.has(stopped ? step_failed("AGGREG") : step_ended("AGGREG")));
        if (!stopped) {
            EXPECT_EQ(job.read("out.dat"), lines(c.written));
        }
        EXPECT_EQ(l.has(message_line(msg::kAggSkippedCases, {c.skipped})), c.skipped > 0);
    }
}

TEST_F(AggregJob, SkippedCaseKeepsTheVariablesBeforeTheBadValue) {
    use_input({descriptor(1, 3), t_record(1, "KEY", 1, 1), t_record(2, "A", 2, 1),
               t_record(3, "B", 3, 1)},
              {"111", "12X", "133"});
    const Listing l = run_aggreg({"IDVA=V1 AGGV=(V2,V3) STAT=(SUM,COUN) BADD=SKIP"});
    // V2 has all three values, V3 the two that are numbers.
    EXPECT_EQ(job.read("out.dat"), lines({std::string("1") + "0006" + "0003" + "0004" + "0002"}));
    EXPECT_TRUE(l.has(message_line(msg::kAggSkippedCases, {1})));

    const Listing stop = run_aggreg({"IDVA=V1 AGGV=(V2,V3) STAT=SUM"});
    EXPECT_TRUE(stop.has(message_line(msg::kAggBadValue, {"   V3"})));
    EXPECT_TRUE(stop.has(step_failed("AGGREG")));
}

TEST_F(AggregJob, PadFieldsAndTransferredValues) {
    run_aggreg({"IDVA=V2 TRAN=V5 AGGV=V3 STAT=(SUM,COUN) PAD3='2024' PAD1='ABC'"});
    // The transferred NAME of each group's first case, the pads packed in keyword order.
    EXPECT_EQ(job.read("out.dat"), lines({"1000500002ANNAABC2024", "2000400001CARLABC2024"}));
    const std::string d = job.read("out.dic");
    const std::string first = output_record(d, "Pad variable   1");
    const std::string second = output_record(d, "Pad variable   2");
    EXPECT_EQ(first.substr(35, 6), "000301") << "alphabetic, 3 wide";
    EXPECT_EQ(second.substr(35, 6), "00040 ") << "numeric, 4 wide";
    EXPECT_EQ(second.substr(44, 14), "      0      0");
}

TEST_F(AggregJob, ErrorsFailTheStep) {
    struct Case {
        std::string parameters;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"AGGV=V3 STAT=SUM", message_line(msg::kAggNoIdVariables)},
        {"IDVA=V2 AGGV=V3 STAT=(COUN,MIN)", message_line(msg::kAggNoBaseStatistic)},
        {"IDVA=V2 AGGV=V3 STAT=SUM CUTO=101", message_line(msg::kAggBadCutoff)},
        {"IDVA=V2 AGGV=V3 STAT=SUM DEC=8", message_line(msg::kAggBadDecimals)},
        {"IDVA=V2 STAT=SUM", message_line(msg::kAggNoAggregated)},
        {"IDVA=R1 AGGV=V3 STAT=SUM", message_line(msg::kAggRecodeId)},
        {"IDVA=V2 TRAN=R1 AGGV=V3 STAT=SUM", message_line(msg::kAggRecodeTransfer)},
        {"IDVA=(V1,V2) AGGV=V3 STAT=(SUM,MEAN,VARI,SD) VSTA=9995",
         message_line(msg::kAggTooManyOutputs)},
        {"IDVA=(V4,V3) AGGV=V3 STAT=SUM", message_line(msg::kAggRepeatedVariable, {1})},
        {"IDVA=V2 AGGV=V5 STAT=SUM", message_line(msg::kAggAlphabetic, {5})},
        {"", message_line(msg::kAggNoParameters)},
    };
    for (const Case& c : cases) {
        const Listing l = run_aggreg(c.parameters.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.parameters},
                                     false, {"$RECODE", " R1 = V3 + 1"});
        EXPECT_TRUE(l.has(c.message)) << c.parameters;
        EXPECT_TRUE(l.has(step_failed("AGGREG"))) << c.parameters;
        EXPECT_FALSE(job.exists("out.dat")) << c.parameters;
    }
    // The largest numbers still fit: 9994 to 9999.
    const Listing fits =
        run_aggreg({"IDVA=(V1,V2) AGGV=V3 STAT=(SUM,MEAN,VARI,SD) VSTA=9994 PRIN=NOOU"});
    EXPECT_TRUE(fits.has(message_line(msg::kAggOutputNumbers, {9994, 9999})));
    EXPECT_TRUE(fits.has(step_ended("AGGREG")));
}

TEST_F(AggregJob, DataAndLayoutErrorsFailTheStep) {
    // No case at all.
    use_input(kPeopleDictionary, {});
    Listing l = run_aggreg({"IDVA=V2 AGGV=V3 STAT=SUM"});
    EXPECT_TRUE(l.has(message_line(msg::kAggNoCases)));
    EXPECT_TRUE(l.has(step_failed("AGGREG")));
    // Twenty ID fields of 10 columns: a key of 200.
    std::vector<std::string> dictionary = {descriptor(1, 120)};
    for (int v = 1; v <= 20; ++v) dictionary.push_back(t_record(v, "K", 10 * v - 9, 10, "", "1"));
    for (int v = 21; v <= 120; ++v) dictionary.push_back(t_record(v, "X", 200 + 9 * (v - 21) + 1, 9));
    use_input(dictionary, {std::string(1100, '1')});
    l = run_aggreg({"IDVA=(V1-V20) AGGV=V21 STAT=SUM"});
    EXPECT_TRUE(l.has(message_line(msg::kAggKeyTooLong)));
    EXPECT_TRUE(l.has(step_failed("AGGREG")));
    // A hundred variables of 9 columns with every statistic: a record of 5801.
    l = run_aggreg({"IDVA=V1 AGGV=(V21-V120) STAT=(SUM,MEAN,VARI,SD,COUN,MIN,MAX) PRIN=NOOU"});
    EXPECT_TRUE(l.has(message_line(msg::kAggRecordTooLong, {10 + 100 * 58})));
    EXPECT_TRUE(l.has(step_failed("AGGREG")));
    EXPECT_FALSE(job.exists("out.dat"));
}

TEST_F(AggregJob, NoCaseLimitWritesNothing) {
    const Listing l = run_aggreg({"IDVA=V2 AGGV=V3 STAT=SUM MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kAggNothingDone)));
    EXPECT_TRUE(l.has(step_ended("AGGREG")));
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_FALSE(job.exists("out.dat"));
}

TEST_F(AggregJob, ListingsOfGroupsMissingValuesAndData) {
    const Listing l = run_aggreg({"IDVA=V2 AGGV=(V3,V4) STAT=(SUM,COUN) PRIN=(GROU,MDTA,DATA)"});
    // One line per group: its number and its cases.
    EXPECT_TRUE(l.has("      1                   2"));
    EXPECT_TRUE(l.has("      2                   2"));
    // The missing values of group 2: AGE has one of two.
    const std::string id_line = pad("V2=2*", 120);
    EXPECT_TRUE(l.has(message_line(msg::kAggGroupLine, {2, 2, std::string_view(id_line)})));
    EXPECT_TRUE(l.has(right("V3", 7) + right("V2", 8) + right("1", 8) + right("50.0", 11) +
                      std::string(5, ' ') + right("V4", 7) + right("V4", 8) + right("2", 8) +
                      right("0.0", 11)));
    // The output values of group 2: AGE numbered V2-V3, INCOME V4-V5.
    EXPECT_TRUE(l.has(" " + right("V3", 6) + right("V2", 9) + "-" + right("V3", 5) +
                      right("40", 15) + right("1", 15)));
    EXPECT_TRUE(l.has(" " + right("V4", 6) + right("V4", 9) + "-" + right("V5", 5) +
                      right("700.0", 15) + right("2", 15)));
    EXPECT_EQ(l.markup_count("Sname=\"Groups\""), 1);
    EXPECT_TRUE(l.has(step_ended("AGGREG")));
}

}  // namespace
}  // namespace korva::jobtest::aggreg_job

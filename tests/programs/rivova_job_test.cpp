// RIVOVA jobs: the scores of every ordering code on 1,500 cases against R's rank(), within
// subgroups and with missing data, on two levels against a transcription of the pairwise rule
// (engine/programs/rivova/testdata/rivova_reference.R); the output dataset read back by LIST;
// the question on the console under a stepping clock; missing values and the 16-bit range;
// and the statement and data errors that fail the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::rivova_job {
namespace {

using Rows = std::vector<std::vector<int>>;

// Reference tables and input cases are read from the source tree at run time, so the tests need
// the sources in place at KORVA_SOURCE_DIR and not just the built binary.
const std::string kTestdata = std::string(KORVA_SOURCE_DIR) + "/engine/programs/rivova/testdata/";

// A table of rivova_reference.txt: the lines after its label up to an empty line.
Rows reference(const std::string& label) {
    const std::vector<std::string> text = source_lines(kTestdata + "rivova_reference.txt");
    Rows rows;
    size_t at = 0;
    while (at < text.size() && text[at] != label) ++at;
    // The first ++at steps over the label itself. A label that isn't in the file leaves at past
    // the end, so the result is an empty table, and the comparison with a non-empty output then
    // fails on the number of rows.
    for (++at; at < text.size() && !text[at].empty(); ++at) {
        std::istringstream in(text[at]);
        std::vector<int> row;
        // Reading stops at the first token that is not an integer, so a row holds as many numbers
        // as its line starts with.
        for (int v; in >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// ID, eight copies of X, the subgroup code G, Y with MD1 99.
std::vector<std::string> dictionary_1500() {
    std::vector<std::string> d = {descriptor(1, 11), t_record(1, "ID", 1, 4)};
    // X1 to X8 are V2 to V9, two columns each from column 5: k = 7 gives V9 in columns 19-20. G
    // follows in column 21 and Y in 22-23, so the copies can't be widened or added to without
    // moving both.
    for (int k = 0; k < 8; ++k)
        d.push_back(t_record(2 + k, "X" + std::to_string(k + 1), 5 + 2 * k, 2));
    d.push_back(t_record(10, "G", 21, 1));
    d.push_back(t_record(11, "Y", 22, 2, "", "", "99"));
    return d;
}

// ID, then U, V, W (MD1 9) twice.
const std::vector<std::string> kDictionary40 = {
    descriptor(1, 7),
    t_record(1, "ID", 1, 2),
    t_record(2, "U1", 3, 1),
    t_record(3, "V1", 4, 1),
    t_record(4, "W1", 5, 1, "", "", "9"),
    t_record(5, "U2", 6, 1),
    t_record(6, "V2", 7, 1),
    t_record(7, "W2", 8, 1, "", "", "9"),
};

// A one-variable dataset: ID (2 columns) and X (width columns, decimals, MD1).
std::vector<std::string> small_dictionary(int width = 2, const std::string& decimals = "",
                                          const std::string& md1 = "") {
    // NAME is V3, four alphabetic columns directly after X. With width 2 the record "0105ANNA" is
    // ID 1, X 5, NAME ANNA; with another width NAME moves along, and the data lines have to be
    // built to match.
    return {descriptor(1, 3), t_record(1, "ID", 1, 2), t_record(2, "X", 3, width, decimals, "", md1),
            t_record(3, "NAME", 3 + width, 4, "", "1")};
}

// Each test installs a dataset with use_input, runs one or more steps with run_rivova and then
// checks the listing it returns and the files out.dic and out.dat. The input stays in place
// between runs, so several runs can share one use_input, while out.dat has to be read before the
// next run replaces it.
class RivovaJob : public DatasetStepJob {
protected:
    // The statements come in a fixed order: the parameters with IDVA, then labelled INCLUDE
    // filters, then the separator line RIVOVA, then one ORDE statement per ordering. A list title
    // asks for a LIST of the output after the step.
    Listing run_rivova(const std::vector<std::string>& statements,
                       const std::vector<std::string>& recode = {},
                       const std::string& list_title = "") {
        return run_step("RIVOVA", "RIVOVA TEST", statements, recode_section(recode), list_title);
    }

    // The output cases: the ID (id_width columns), then fields of width.
    std::vector<std::vector<int>> output_rows(int id_width, int width = 5) const {
        // Meant for outputs made with AUTR=NO and no alphabetic transferred variable: the first
        // field has to be the ID, and std::stoi throws on a field without digits. Tests that
        // transfer NAME compare the raw text of out.dat instead.
        std::vector<std::vector<int>> rows;
        const std::string text = job.read("out.dat");
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            // A last line without its line end is still taken; at then lies beyond the text and
            // the loop ends.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            at = end + 2;
            std::vector<int> row = {std::stoi(line.substr(0, size_t(id_width)))};
            // Only whole fields are read, so leftover columns shorter than width are dropped and
            // don't reach std::stoi.
            for (size_t p = size_t(id_width); p + size_t(width) <= line.size(); p += size_t(width))
                row.push_back(std::stoi(line.substr(p, size_t(width))));
            rows.push_back(row);
        }
        return rows;
    }

    void expect_rows(const Rows& got, const Rows& want, const std::string& what) {
        // The sizes have to agree before the loop indexes got by want's rows. ASSERT leaves only
        // this helper, so the calling test goes on, and the loop reports the first differing case
        // instead of up to 1,500 of them.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(got[r], want[r]) << what << ": output case " << r + 1;
        }
    }

    // ASER on X of the small dataset with ID, TRAN NAME, FSIZ 4 and OMD1 9999, then a LIST of
    // the output.
    Listing run_aser_and_list(const std::string& autr) {
        // FSIZ=4 and OMD1=9999 belong together: the missing code fills the four-column score field
        // exactly.
        return run_rivova({"IDVA=V1 TRAN=V3 AUTR=" + autr + " FSIZ=4 OMD1=9999", "RIVOVA",
                           "ORDE=ASER ANAM=UP DNAM=DOWN VARS=V2"},
                          {}, "LIST OF THE SCORES");
    }

    bool ended(const Listing& l) { return l.has(step_ended("RIVOVA")); }
    bool failed(const Listing& l) { return l.has(step_failed("RIVOVA")); }
};

// Each code has its own copy of X because a variable may stand in one ordering only; a second use
// is refused with kPscVariableTwice. Codes ending in A give one score and those ending in R give
// two, so an output case holds the ID and 4 + 8 = 12 scores.
const std::vector<std::string> kEveryCode = {
    "RIVOVA",
    "ORDE=ASEA ANAM=ASEA VARS=V2",
    "ORDE=ASCA ANAM=ASCA VARS=V3",
    "ORDE=DEEA DNAM=DEEA VARS=V4",
    "ORDE=DESA DNAM=DESA VARS=V5",
    "ORDE=ASER ANAM=ASER-UP DNAM=ASER-DOWN VARS=V6",
    "ORDE=ASCR ANAM=ASCR-UP DNAM=ASCR-DOWN VARS=V7",
    "ORDE=DEER ANAM=DEER-UP DNAM=DEER-DOWN VARS=V8",
    "ORDE=DESR ANAM=DESR-UP DNAM=DESR-DOWN VARS=V9",
};

TEST_F(RivovaJob, EveryCodeOnOneVariableMatchesTheRanks) {
    use_input(dictionary_1500(), source_lines(kTestdata + "rivova_1500.dat"));
    // The same cases run twice, with the scores scaled to 100 and to 1000. The finer scale shows
    // differences that rounding to whole percentages would hide.
    for (const auto& [scale, label] : {std::pair<int, std::string>{100, "codes_scale_100"},
                                       std::pair<int, std::string>{1000, "codes_scale_1000"}}) {
        std::vector<std::string> statements = {"IDVA=V1 AUTR=NO SCAL=" + std::to_string(scale)};
        statements.insert(statements.end(), kEveryCode.begin(), kEveryCode.end());
        const Listing l = run_rivova(statements);
        ASSERT_TRUE(ended(l)) << label;
        EXPECT_TRUE(l.has(message_line(msg::kPscCasesKept, {1500})));
        expect_rows(output_rows(4), reference(label), label);
    }
}

TEST_F(RivovaJob, SubgroupsAndMissingValuesByVariable) {
    use_input(dictionary_1500(), source_lines(kTestdata + "rivova_1500.dat"));
    // GRP forms three subgroups from the values 1, 2 and 3 of G, and the two orderings with
    // SUBS=GRP compare cases within them. The third has no SUBS and compares all cases, with Y's
    // code 99 as missing.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "GRP INCLUDE V10=1,2,3", "RIVOVA",
                                  "ORDE=DEEA DNAM=DEEA-G VARS=V2 SUBS=GRP",
                                  "ORDE=ASER ANAM=UP DNAM=DOWN VARS=V3 SUBS=GRP",
                                  "ORDE=DEEA DNAM=DEEA-Y VARS=V11"});
    ASSERT_TRUE(ended(l));
    // The filter label is shown padded with blanks to eight characters, so the expected text needs
    // the five blanks after GRP.
    EXPECT_TRUE(l.has(message_line(msg::kPscSubgroups, {"GRP     "})));
    expect_rows(output_rows(4), reference("subgroups_and_missing"), "subgroups");
}

TEST_F(RivovaJob, MissingValuesByCaseLeaveTheCaseOut) {
    use_input(dictionary_1500(), source_lines(kTestdata + "rivova_1500.dat"));
    // MDHA=CASE drops a case with a missing Y from the output altogether, where the handling by
    // variable keeps it with the missing code as its score. All 1,500 cases are still read, so the
    // two counts in the listing differ.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO MDHA=CASE", "RIVOVA", "ORDE=DEEA VARS=V11"});
    ASSERT_TRUE(ended(l));
    const Rows want = reference("cases_kept");
    EXPECT_TRUE(l.has(message_line(msg::kPscCasesKept, {int(want.size())})));
    EXPECT_TRUE(l.has(message_line(msg::kPscEndOfData, {1500})));
    expect_rows(output_rows(4), want, "cases kept");
}

TEST_F(RivovaJob, TwoLevelsMatchThePairwiseRule) {
    use_input(kDictionary40, source_lines(kTestdata + "rivova_40.dat"));
    // LEVE gives one level per variable in the order of VARS: V2 is on level 1 with V3 and V4 on
    // level 2, and the second ordering turns this round for V5 to V7. The last variable of each
    // triple has the missing code 9.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "RIVOVA",
                                  "ORDE=ASER ANAM=UP DNAM=DOWN VARS=(V2,V3,V4) LEVE=(1,2,2)",
                                  "ORDE=DEEA DNAM=D VARS=(V5,V6,V7) LEVE=(2,1,1)"});
    ASSERT_TRUE(ended(l));
    expect_rows(output_rows(2), reference("two_levels"), "two levels");
}

TEST_F(RivovaJob, SmallCasesOfTheRule) {
    struct Row {
        std::string what;
        std::vector<std::string> data;
        std::string statement;
        Rows want;  // ID and scores
    };
    // With X = 5 and 3, DEEA scores the share of cases not larger than the case, itself included:
    // 2/2 = 100 and 1/2 = 50. ASEA counts those not smaller, ASCA the strictly larger and DESA the
    // strictly smaller. ASER gives two shares, first the strictly smaller, then the rest: 50 and
    // 50 for X = 5, 0 and 100 for X = 3. With X = 1, 1, 9 the tied cases count each other: 2/3 is
    // 67.
    const std::vector<Row> rows = {
        {"one case with itself", {"0107"}, "ORDE=ASER VARS=V2", {{1, 0, 100}}},
        {"one case, ASCR", {"0107"}, "ORDE=ASCR VARS=V2", {{1, 100, 0}}},
        {"two cases, ASEA", {"0105", "0203"}, "ORDE=ASEA VARS=V2", {{1, 50}, {2, 100}}},
        {"two cases, DEEA", {"0105", "0203"}, "ORDE=DEEA VARS=V2", {{1, 100}, {2, 50}}},
        {"two cases, ASCA", {"0105", "0203"}, "ORDE=ASCA VARS=V2", {{1, 0}, {2, 50}}},
        {"two cases, DESA", {"0105", "0203"}, "ORDE=DESA VARS=V2", {{1, 50}, {2, 0}}},
        {"two cases, ASER", {"0105", "0203"}, "ORDE=ASER VARS=V2", {{1, 50, 50}, {2, 0, 100}}},
        {"three cases, two tied", {"0101", "0201", "0309"}, "ORDE=DEEA VARS=V2",
         {{1, 67}, {2, 67}, {3, 100}}},
    };
    for (const Row& r : rows) {
        std::vector<std::string> data;
        // The dictionary describes NAME after X, so each record is filled up with four characters
        // for it.
        for (const std::string& d : r.data) data.push_back(d + "NAME");
        use_input(small_dictionary(), data);
        const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "RIVOVA", r.statement});
        ASSERT_TRUE(ended(l)) << r.what;
        EXPECT_EQ(output_rows(2), r.want) << r.what;
    }
}

TEST_F(RivovaJob, IncomparableCasesCountNothing) {
    // C is larger than A and B, which are incomparable on one level: a third each.
    use_input({descriptor(1, 3), t_record(1, "ID", 1, 2), t_record(2, "P", 3, 1),
               t_record(3, "Q", 4, 1)},
              {"0141", "0214", "0399"});
    // A is (4,1) and B is (1,4), so neither is at least as large as the other on both variables.
    // Each counts only itself, but the divisor stays at all three cases: 1/3 is 33. C, at (9,9),
    // counts everyone and gets 100.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "RIVOVA", "ORDE=DEEA VARS=(V2,V3)"});
    ASSERT_TRUE(ended(l));
    EXPECT_EQ(output_rows(2), (Rows{{1, 33}, {2, 33}, {3, 100}}));
}

TEST_F(RivovaJob, ListReadsTheOutputDataset) {
    // This dictionary gives X no missing code, so CARL's 99 is an ordinary value and the largest
    // of the three.
    use_input(small_dictionary(), {"0105ANNA", "0203BOB ", "0399CARL"});
    struct Row {
        std::string autr;
        std::vector<std::string> variables;  // T records of the output dictionary, from column 2
        std::vector<std::string> data;
    };
    // AUTR YES copies the analysis variable X first, as the read list holds it.
    const std::vector<Row> rows = {
        {"YES",
         {"0001 X", "0002 ID", "0003 NAME", "0004 DOWN", "0005 UP"},
         {"0501ANNA00330067", "0302BOB 00000100", "9903CARL00670033"}},
        {"NO",
         {"0001 ID", "0002 NAME", "0003 DOWN", "0004 UP"},
         {"01ANNA00330067", "02BOB 00000100", "03CARL00670033"}},
    };
    for (const Row& r : rows) {
        const Listing l = run_aser_and_list(r.autr);
        ASSERT_TRUE(ended(l)) << r.autr;
        EXPECT_TRUE(l.has(step_ended("LIST"))) << r.autr;
        const std::string dic = job.read("out.dic");
        size_t at = 0;
        for (const std::string& v : r.variables) {
            const size_t found = dic.find("T" + v + " ", at);
            EXPECT_NE(found, std::string::npos) << r.autr << ": " << v << "\n" << dic;
            // Each search starts where the last record was found, which checks the order of the
            // variables as well as their presence. After a miss the position stays, so later
            // variables are still looked for.
            if (found != std::string::npos) at = found;
        }
        EXPECT_EQ(job.read("out.dat"), lines(r.data)) << r.autr;
    }
}

// A column-form line of LIST: each field (numbers without leading zeros, padded to the field's
// width) right-aligned under its V label, three blanks apart, after one blank.
std::string listed_line(const std::vector<std::string>& fields) {
    std::string line = " ";
    for (size_t v = 0; v < fields.size(); ++v) {
        const std::string label = "V" + std::to_string(v + 1);
        // The label sets the least width: a one-digit value under V1 takes two columns, while a
        // four-column score keeps its four.
        line += right(fields[v], std::max(fields[v].size(), label.size())) + "   ";
    }
    // The three blanks after the last field go, so the text ends with its last printed character.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Every case's ID and scores as LIST prints them, in the order of the output, the missing code
// included: the subgroup and missing-value scores of the 1,500 cases against R.
TEST_F(RivovaJob, ListPrintsEveryScoreAndTheMissingCode) {
    use_input(dictionary_1500(), source_lines(kTestdata + "rivova_1500.dat"));
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "GRP INCLUDE V10=1,2,3", "RIVOVA",
                                  "ORDE=DEEA DNAM=DEEA-G VARS=V2 SUBS=GRP",
                                  "ORDE=ASER ANAM=UP DNAM=DOWN VARS=V3 SUBS=GRP",
                                  "ORDE=DEEA DNAM=DEEA-Y VARS=V11"},
                                 {}, "LIST OF THE SCORES");
    ASSERT_TRUE(ended(l));
    ASSERT_TRUE(l.has(step_ended("LIST")));
    const Rows want = reference("subgroups_and_missing");
    int missing = 0;
    int at = 0;
    for (const std::vector<int>& row : want) {
        std::vector<std::string> fields = {number(row[0], 4)};
        for (size_t s = 1; s < row.size(); ++s) {
            fields.push_back(number(row[s], 5));
            // 99999 is the code written when the run sets no OMD1. The count feeds the final check
            // that the reference really contains missing scores; without any, the test could pass
            // and say nothing about how they print.
            missing += row[s] == 99999;
        }
        const std::string line = listed_line(fields);
        const int found = l.find(line, at);
        ASSERT_GE(found, 0) << "case " << row[0] << ": " << line;
        // The next search starts below the line just found, so the cases have to appear in output
        // order and one printed line can't stand for two cases.
        at = found + 1;
    }
    EXPECT_GT(missing, 0);
}

// LIST prints what the small run writes: ID, TRAN (after the analysis variable under AUTR YES),
// the scores in FSIZ columns, and OMD1 for the two cases with no valid value. Both ways of ASER
// divide by the cases each case was comparable with (itself and the other valid case).
TEST_F(RivovaJob, ListPrintsTransferredVariablesAndFieldSizes) {
    // MD1 99 makes DORA and CARL missing, which leaves two valid cases. ANNA has one smaller case
    // of two, hence 50 and 50, and BOB has none, hence 0 and 100; dividing by all four would give
    // 25 for ANNA.
    use_input(small_dictionary(2, "", "99"), {"0105ANNA", "0203BOB ", "0399DORA", "0499CARL"});
    struct Row {
        std::string autr;
        std::vector<std::vector<std::string>> printed;
    };
    const std::vector<Row> rows = {
        {"YES",
         {{" 5", " 1", "ANNA", "  50", "  50"},
          {" 3", " 2", "BOB ", "   0", " 100"},
          {"99", " 3", "DORA", "9999", "9999"},
          {"99", " 4", "CARL", "9999", "9999"}}},
        {"NO",
         {{" 1", "ANNA", "  50", "  50"},
          {" 2", "BOB ", "   0", " 100"},
          {" 3", "DORA", "9999", "9999"},
          {" 4", "CARL", "9999", "9999"}}},
    };
    for (const Row& r : rows) {
        const Listing l = run_aser_and_list(r.autr);
        ASSERT_TRUE(ended(l)) << r.autr;
        ASSERT_TRUE(l.has(step_ended("LIST"))) << r.autr;
        int at = 0;
        for (const std::vector<std::string>& fields : r.printed) {
            const int found = l.find(listed_line(fields), at);
            ASSERT_GE(found, 0) << r.autr << ": " << listed_line(fields) << "\n"
                                << job.read("ft06.tmp");
            at = found + 1;
        }
    }
}

TEST_F(RivovaJob, ACaseWithoutValidValuesScoresTheMissingCode) {
    use_input(small_dictionary(2, "", "99"), {"0105ANNA", "0299BOB ", "0303CARL"});
    // DEEA divides by all three cases, the missing one included: ANNA counts herself and CARL, 2/3
    // or 67, and CARL counts himself, 1/3 or 33. The code -1 is written with its sign first and
    // zeros after it, filling the five columns.
    const Listing k = run_rivova({"IDVA=V1 TRAN=V3 AUTR=NO OMD1=-1", "RIVOVA",
                                  "ORDE=DEEA DNAM=D VARS=V2"});
    ASSERT_TRUE(ended(k));
    EXPECT_EQ(job.read("out.dat"), lines({"01ANNA00067", "02BOB -0001", "03CARL00033"}));
}

// A missing code that does not fit 16 bits stays missing: MD1 99999 read as data, put in for
// bad data, and the recode's missing value are passed over, never compared as wrapped numbers.
TEST_F(RivovaJob, MissingValuesOutsideSixteenBitsArePassedOver) {
    // Wrapped to 16 bits, 99999 would become -31073 and rank below both valid values, lifting ANNA
    // to 4/4 = 100. Passed over, the two missing cases count only in the divisor: 2/4 = 50 for
    // ANNA and 1/4 = 25 for DORA.
    use_input(small_dictionary(5, "", "99999"),
              {"0100005ANNA", "0299999BOB ", "02   XXCARL", "0400003DORA"});
    const Listing l =
        run_rivova({"IDVA=V1 TRAN=V3 AUTR=NO BADD=MD1", "RIVOVA", "ORDE=DEEA DNAM=D VARS=V2"});
    ASSERT_TRUE(ended(l));
    EXPECT_EQ(job.read("out.dat"),
              lines({"01ANNA00050", "02BOB 99999", "02CARL99999", "04DORA00025"}));
    // The recode maps only 5 and 3, so the two cases holding 99999 match no rule and get the
    // recode's missing value. The expected output is the same as for V2 itself.
    const Listing r = run_rivova({"IDVA=V1 TRAN=V3 AUTR=NO BADD=MD1", "RIVOVA",
                                  "ORDE=DEEA DNAM=D VARS=R1"},
                                 {" R1=RECODE V2 (5)=5 (3)=3"});
    ASSERT_TRUE(ended(r));
    EXPECT_EQ(job.read("out.dat"),
              lines({"01ANNA00050", "02BOB 99999", "02CARL99999", "04DORA00025"}));
}

TEST_F(RivovaJob, ValuesAreRangeCheckedBeforeRounding) {
    struct Row {
        std::string what;
        std::string value;  // a 7-column field with one decimal
        std::string mdva;
        bool accepted;
    };
    // A value is accepted when its rounded whole number lies between -32768 and 32767: 32767.4
    // becomes 32767, but 32767.6 would become 32768. The last two rows hold the same 40000:
    // MDVA=NONE turns the missing-data check off and makes it a value out of range, otherwise it
    // is just missing.
    const std::vector<Row> rows = {
        {"32767.4 rounds into the slot", "0327674", "", true},
        {"32767.6 does not", "0327676", "", false},
        {"-32768.4 rounds into the slot", "-327684", "", true},
        {"-32768.6 does not", "-327686", "", false},
        {"40000 under MDVA NONE", "0400000", " MDVA=NONE", false},
        {"the MD1 code 40000 is missing", "0400000", "", true},
    };
    for (const Row& r : rows) {
        // MD1 40000.0 in the field's units.
        use_input(small_dictionary(7, "1", "400000"), {"01" + r.value + "ANNA", "020000010BOB "});
        const Listing l =
            run_rivova({"IDVA=V1 AUTR=NO" + r.mdva, "RIVOVA", "ORDE=DEEA DNAM=D VARS=V2"});
        EXPECT_EQ(ended(l), r.accepted) << r.what;
        // The message has to be absent from the accepted rows too, so a warning on a step that
        // ends normally also fails the test.
        EXPECT_EQ(l.has(message_line(msg::kPscValueOutside)), !r.accepted) << r.what;
    }
}

TEST_F(RivovaJob, APassThatKeepsNoCaseFailsAndWritesNoDataset) {
    use_input(small_dictionary(2, "", "99"), {"0199ANNA", "0299BOB "});
    // Both cases hold the missing code, so MDHA=CASE drops them all. Neither output file may be
    // left behind, unlike a run refused at the console question, which leaves its dictionary.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO MDHA=CASE", "RIVOVA", "ORDE=DEEA DNAM=D VARS=V2"});
    EXPECT_FALSE(ended(l));
    EXPECT_TRUE(l.has(message_line(msg::kPscCasesKept, {0})));
    EXPECT_TRUE(l.has(message_line(msg::kPscNoCaseKept)));
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_FALSE(job.exists("out.dat"));
}

TEST_F(RivovaJob, CaseLimitZeroChecksTheStatementsOnly) {
    use_input(small_dictionary(), {"0105ANNA"});
    // With MAXC=0 the step still ends normally, but no output dictionary is made, so a setup can
    // be checked without producing a dataset.
    const Listing l = run_rivova({"IDVA=V1 MAXC=0", "RIVOVA", "ORDE=DEEA VARS=V2"});
    ASSERT_TRUE(ended(l));
    EXPECT_TRUE(l.has(message_line(msg::kPscParametersOnly)));
    EXPECT_FALSE(job.exists("out.dic"));
}

TEST_F(RivovaJob, CaseLimitStopsTheReading) {
    use_input(small_dictionary(), {"0105ANNA", "0203BOB ", "0399CARL"});
    const Listing l = run_rivova({"IDVA=V1 MAXC=2 AUTR=NO", "RIVOVA", "ORDE=DEEA VARS=V2"});
    ASSERT_TRUE(ended(l));
    EXPECT_TRUE(l.has(message_line(msg::kPscCaseLimit, {2})));
    // The scores are shares of the two cases read, 2/2 and 1/2. Had CARL's 99 been read as well,
    // they would be 67 and 33.
    EXPECT_EQ(output_rows(2), (Rows{{1, 100}, {2, 50}}));
}

TEST_F(RivovaJob, ErrorsFailTheStep) {
    struct Row {
        int32_t message;
        std::vector<std::string> statements;
    };
    std::vector<std::string> filters = {"IDVA=V1"};
    for (int k = 1; k <= 11; ++k) filters.push_back("F" + std::to_string(k) + " INCLUDE V2=1");
    filters.push_back("RIVOVA");
    filters.push_back("ORDE=DEEA VARS=V2");
    std::vector<std::string> orderings = {"IDVA=V1", "RIVOVA"};
    // The eleven orderings use V4 to V14, all different, so that kPscVariableTwice can't be the
    // cause. These variables aren't in the dictionary, which ends at V3, so the limit has to be
    // reported even so.
    for (int k = 1; k <= 11; ++k) orderings.push_back("ORDE=DEEA VARS=V" + std::to_string(k + 3));
    // V4-V102 is 99 variables. The rows for kPscTooManyVariables bring in V2 as the hundredth,
    // once through a second ordering and once through a filter.
    std::string hundred = "ORDE=DEEA VARS=(V4-V102)";
    // The rows for kPscVariableTwice cover the ways of reusing a variable: in two orderings, as ID
    // and analysis variable, twice in TRAN, and in both TRAN and a filter. In kPscFilterOverlap
    // the value 5 falls in the range 1-5 and is also listed by itself.
    const std::vector<Row> rows = {
        {msg::kPscNoIdentifier, {"AUTR=NO", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscTransferGap, {"IDVA=V1 TRAN=(V3,0,V4)", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscFilterNoLabel, {"IDVA=V1", "INCLUDE V2=1", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscNoSeparator, {"IDVA=V1", "ORDE=DEEA VARS=V2"}},
        {msg::kPscTooManyOrderings, orderings},
        {msg::kPscVariableGap, {"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=(V2,0,V3)"}},
        {msg::kPscVariableTwice, {"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=V2", "ORDE=ASEA VARS=V2"}},
        {msg::kPscVariableTwice, {"IDVA=V2", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscVariableTwice, {"IDVA=V1 TRAN=(V3,V3)", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscVariableTwice,
         {"IDVA=V1 TRAN=V3", "G INCLUDE V3=1", "RIVOVA", "ORDE=DEEA VARS=V2 SUBS=G"}},
        {msg::kPscUnknownFilter, {"IDVA=V1", "G INCLUDE V2=1", "RIVOVA", "ORDE=DEEA VARS=V2 SUBS=H"}},
        {msg::kPscNoOrdering, {"IDVA=V1", "RIVOVA"}},
        {msg::kPscNoParameters, {}},
        {msg::kPscNoVariables, {"IDVA=V1", "RIVOVA", "ORDE=DEEA"}},
        {msg::kPscTooManyVariables, {"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=(V4-V102)",
                                     "ORDE=ASEA VARS=V2"}},
        {msg::kPscTooManyVariables, {"IDVA=V1", "G INCLUDE V2=1", "RIVOVA", hundred}},
        {msg::kPscTooManyFilters, filters},
        {msg::kPscEndInFilters, {"IDVA=V1", "G INCLUDE V2=1"}},
        {msg::kPscAlphabetic, {"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=V3"}},
        {msg::kPscBadLevel, {"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=V2 LEVE=0"}},
        {msg::kPscFilterNotInclude, {"IDVA=V1", "G EXCLUDE V2=1", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscFilterTerms,
         {"IDVA=V1", "G INCLUDE V2=1 AND V1=1", "RIVOVA", "ORDE=DEEA VARS=V2"}},
        {msg::kPscFilterOverlap,
         {"IDVA=V1", "G INCLUDE V2=1-5,5", "RIVOVA", "ORDE=DEEA VARS=V2 SUBS=G"}},
    };
    for (const Row& r : rows) {
        use_input(small_dictionary(), {"0105ANNA", "0203BOB "});
        const Listing l = run_rivova(r.statements);
        SCOPED_TRACE(row_trace(r.statements, l));
        EXPECT_TRUE(failed(l)) << r.message;
        // The message for an unknown filter carries the label from SUBS, padded to eight
        // characters; the others are compared without any inserted text.
        const std::string shown = r.message == msg::kPscUnknownFilter
                                      ? message_line(r.message, {"H       "})
                                      : message_line(r.message);
        EXPECT_TRUE(l.has(shown)) << r.message;
    }
}

TEST_F(RivovaJob, NoCaseReadFailsTheStep) {
    // An input without records is an error, while reading none on request with MAXC=0 ends
    // normally.
    use_input(small_dictionary(), {});
    const Listing l = run_rivova({"IDVA=V1", "RIVOVA", "ORDE=DEEA VARS=V2"});
    EXPECT_TRUE(failed(l));
    EXPECT_TRUE(l.has(message_line(msg::kPscNoCases)));
}

// The question on the console, under a clock that moves on 10 hours at each reading: 40
// cases in blocks of 586 records give ((40 x 1.4) / 586)^2 x 36000 / 60 minutes.
class RivovaQuestion : public RivovaJob {
protected:
    // The clock and the answer have to be set before the run, since the step reads both while it
    // is working.
    Listing ask(const std::string& answer) {
        use_input(kDictionary40, source_lines(kTestdata + "rivova_40.dat"));
        job.set_clock("2031-03-04 05:06:07", 36000);
        job.set_console_input(answer);
        return run_rivova({"IDVA=V1 AUTR=NO", "RIVOVA", "ORDE=DEEA VARS=V2"});
    }
    static std::string estimate_line() {
        // 40 x 1.4 is 56, taken in single precision before the rest is computed in double. The
        // estimate is then (56 / 586)^2 x 600, about 5.48 minutes.
        const float blocks = float(40) * 1.4f;
        const double minutes = (double(blocks) / 586) * (double(blocks) / 586) * 36000 / 60;
        char e[16];
        std::snprintf(e, sizeof e, "%9.2f", minutes);
        std::string before = text_line(msg::kPscEstimateBefore), after = text_line(msg::kPscEstimateAfter);
        // The texts are padded or cut to fixed widths, so the line is 21 + 9 + 11 = 41 characters
        // long, trailing blanks included.
        before.resize(21, ' ');
        after.resize(11, ' ');
        return before + e + after;
    }
};

TEST_F(RivovaQuestion, AnAnswerBeginningYGoesOn) {
    // Only the first character decides, in either case. The list also has a 500-character line, of
    // which the rest must do no harm, and an answer that ends without a newline.
    const std::vector<std::string> answers = {"Y\n", "y\n", "Y" + std::string(499, 'x') + "\n",
                                              "yes"};
    for (const std::string& answer : answers) {
        const Listing l = ask(answer);
        ASSERT_TRUE(ended(l)) << answer.substr(0, 3);
        EXPECT_EQ(output_rows(2).size(), 40u);
        const std::vector<std::string> console = job.console();
        std::string want_prompt = text_line(msg::kPscGoOn);
        want_prompt.resize(21, ' ');
        bool shown = false, asked = false;
        for (const std::string& line : console) {
            shown = shown || line == estimate_line();
            // The prompt is compared as a prefix because the console line may go on after it,
            // whereas the estimate has to match in full.
            asked = asked || line.starts_with(want_prompt);
        }
        EXPECT_TRUE(shown) << answer.substr(0, 3);
        EXPECT_TRUE(asked) << answer.substr(0, 3);
    }
}

TEST_F(RivovaQuestion, AnyOtherAnswerEndsTheRun) {
    // A bare newline, the end of input and a Y after a blank all count as no: leading blanks are
    // not skipped.
    const std::vector<std::string> answers = {"N\n", "\n", "", " Y\n"};
    for (const std::string& answer : answers) {
        const Listing l = ask(answer);
        EXPECT_TRUE(failed(l)) << "[" << answer << "]";
        EXPECT_TRUE(l.has(message_line(msg::kPscNotGoingOn))) << "[" << answer << "]";
        // Refusing removes the work file isr01.tmp. The output dictionary has been written by then
        // and stays, but no case follows it.
        EXPECT_FALSE(job.exists("isr01.tmp"));
        EXPECT_TRUE(job.exists("out.dic"));
        EXPECT_EQ(job.read("out.dat"), "");
    }
}

TEST_F(RivovaQuestion, AStandingClockAsksNothing) {
    use_input(kDictionary40, source_lines(kTestdata + "rivova_40.dat"));
    // The clock is not made to move here, so no time passes between its readings and the estimate,
    // which is proportional to that time, gives no reason to ask.
    const Listing l = run_rivova({"IDVA=V1 AUTR=NO", "RIVOVA", "ORDE=DEEA VARS=V2"});
    ASSERT_TRUE(ended(l));
    std::string prompt = text_line(msg::kPscGoOn);
    for (const std::string& line : job.console()) EXPECT_EQ(line.find(prompt), std::string::npos);
}

}  // namespace
}  // namespace korva::jobtest::rivova_job

// IMPEX jobs: the parameter checks, matrix export of every matrix of a file (byte for byte),
// matrix import of its text forms, the refusals of both, and round trips over the delimiters,
// decimal marks, quoting and name/code lines that come back to the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/files/format_text.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::impex_job {
namespace {

// The path ends in a slash, so file names are simply added to it. DataOperationsOnADataset also
// goes up from here to the neighbouring list directory.
const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/impex/";

// The bytes are taken unchanged, line ends included. An unreadable file comes back as an empty
// string.
std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a file written with CR LF.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t from = 0;
    // An empty line between two CR LF is kept as an empty item, which the blank line between two
    // exported matrices depends on. A lone LF does not end a line and stays inside its item.
    for (size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(bytes.substr(from, end - from));
    // A rest without its line end is marked, so it can never compare equal to a line that was
    // ended properly.
    if (from < bytes.size()) lines.push_back(bytes.substr(from) + "<no CR LF>");
    return lines;
}

// Five values go in a record and the others follow on new ones, so six values give two lines. The
// text comes from the engine's own format_write; kExampleMatrix is typed out by hand and does not
// depend on it.
std::string e14(const std::vector<float>& values) {
    std::vector<FormatValue> items(values.begin(), values.end());
    std::vector<std::string> records;
    format_write("(5E14.7)", items, records);
    std::string s;
    for (const std::string& r : records) s += r + "\r\n";
    return s;
}

// A number of up to four characters is set to the right: 12 gives two blanks and 12. A longer one
// is not cut and would shift all that follows it on the line.
std::string four(int v) {
    char f[16];
    std::snprintf(f, sizeof f, "%4d", v);
    return f;
}

// This also cuts: a text longer than n loses its end.
std::string padded(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// One row or column of a matrix: the code goes into four columns of its label line and the name
// into 51.
struct Label {
    int code;
    std::string name;
};

// A square matrix file in the import's own form.
std::string square_file(const std::vector<Label>& labels, const std::vector<float>& triangle,
                        const std::vector<float>& means, const std::vector<float>& sds) {
    // The parts must come in this order: kind 2 and the order of the matrix, two format lines, the
    // labels, the triangle without its diagonal, the means and the standard deviations.
    const int n = int(labels.size());
    std::string s = "   2" + four(n) + "\r\n#F  (5E14.7)\r\n#F  (5E14.7)\r\n";
    for (const Label& l : labels) s += "#T" + four(l.code) + " " + padded(l.name, 51) + "\r\n";
    size_t at = 0;
    // The upper triangle is laid out row by row and each row starts a new record. For n = 3 the
    // first pass takes 2 values and the second 1, so triangle must hold n(n-1)/2 values: 0.5,
    // 0.25, -0.1 means 1 with 2, 1 with 3, then 2 with 3.
    for (int i = 1; i < n; ++i) {
        s += e14(std::vector<float>(triangle.begin() + long(at), triangle.begin() + long(at) + n - i));
        at += size_t(n - i);
    }
    return s + e14(means) + e14(sds);
}

// A rectangular matrix file in the import's own form: rows, then columns among the labels.
std::string rectangular_file(int nr, int nc, const std::vector<Label>& labels,
                             const std::vector<std::string>& titles,
                             const std::vector<float>& values) {
    // The titles go on the first line, 20 columns each, and there is only one format line since no
    // statistics follow the values.
    std::string s = "   3" + four(nr) + four(nc) + "   1   2";
    for (const std::string& t : titles) s += padded(t, 20);
    s += "\r\n#F  (5E14.7)\r\n";
    // The labels list holds the rows first and then the columns, nr + nc in all; the index k
    // decides between #R and #C.
    for (int k = 0; k < nr + nc; ++k)
        s += std::string(k < nr ? "#R" : "#C") + four(labels[size_t(k)].code) + " " +
             padded(labels[size_t(k)].name, 51) + "\r\n";
    // The values are given row by row, nr x nc of them, and each row begins a new record even when
    // the one before is not full.
    for (int i = 0; i < nr; ++i)
        s += e14(std::vector<float>(values.begin() + i * nc, values.begin() + (i + 1) * nc));
    return s;
}

// The label names here are not filled up to 51 columns as square_file does it, so the export is
// also shown to read short label lines.
const std::string kExampleMatrix =
    "   2   3\r\n#F  (5E14.7)\r\n#F  (5E14.7)\r\n#T   1 AGE\r\n#T   2 INCOME\r\n#T   3 SCORE\r\n"
    " 0.5000000E+00 0.2500000E+00\r\n-0.1000000E+00\r\n"
    " 0.3000000E+02 0.2000000E+03 0.1000000E+02\r\n"
    " 0.5000000E+01 0.5000000E+02 0.2000000E+01\r\n";

class ImpexJob : public ::testing::Test {
protected:
    // Once is enough for the whole suite; the expected lines that message_line and text_line give
    // come from the catalogue chosen here.
    static void SetUpTestSuite() { use_built_catalogue(); }

    // This only ties the names to files and creates neither of them, so a test can tell from the
    // absence of out.txt that a step never wrote it.
    void SetUp() override {
        job.define("DATAIN", "in.txt");
        job.define("DATAOUT", "out.txt");
    }

    // One IMPEX step with the statements after its run title; the listing it left.
    Listing run_impex(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN IMPEX", "$SETUP", "IMPEX TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

TEST_F(ImpexJob, ExportOfACorrelationMatrixWithNames) {
    job.write_bytes("in.txt", kExampleMatrix);
    const Listing l = run_impex({"EXPO=(MATR,NAME) WITH=SEMI DECI=COMM"});
    // The first item of the heading is empty because it stands over the row names. The rows show
    // only what lies below the diagonal, so AGE has a name and no numbers, and the means and
    // standard deviations follow with an empty name.
    EXPECT_EQ(lines_of(job.read("out.txt")),
              (std::vector<std::string>{";'AGE';'INCOME';'SCORE';", "'AGE';", "'INCOME';0,50;",
                                        "'SCORE';0,25;-0,10;", ";30,00;200,00;10,00;",
                                        ";5,00;50,00;2,00;"}));
    EXPECT_TRUE(l.has(message_line(msg::kImpSquareExported, {3, 3, "OUT "})));
    EXPECT_TRUE(l.has(message_line(msg::kImpExportEnd)));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
}

TEST_F(ImpexJob, ExportOfOrderThreeWithNamesAndCodes) {
    job.write_bytes("in.txt", square_file({{11, "A"}, {12, "B"}, {13, "C"}}, {0.45f, 0.3f, -0.125f},
                                          {1.5f, 2, 3}, {0.5f, 1, 1.25f}));
    // With both NAME and CODE each line starts with two items, so the heading lines and the
    // statistics begin with two empty ones. -0.125 is exactly half way and becomes -0,13, away
    // from zero.
    run_impex({"EXPO=(MATR,NAME,CODE) WITH=SEMI DECI=COMM STRI=PRIM NDEC=2"});
    EXPECT_EQ(lines_of(job.read("out.txt")),
              (std::vector<std::string>{";;'A';'B';'C';", ";;  11;  12;  13;", "'A';  11;",
                                        "'B';  12;0,45;", "'C';  13;0,30;-0,13;",
                                        ";;1,50;2,00;3,00;", ";;0,50;1,00;1,25;"}));
}

TEST_F(ImpexJob, ExportWithoutLabelsOfTwoMatricesAndNoDecimals) {
    // Two matrices in one file are exported in one step, with an empty line between them. The
    // 1e13f is there for its stored value: the nearest float is 9999999827968, and those digits
    // are what gets written.
    job.write_bytes("in.txt", kExampleMatrix +
                                  rectangular_file(1, 2, {{1, "R"}, {1, "X"}, {2, "Y"}},
                                                   {"", "", ""}, {12.3f, 1e13f}));
    const Listing l = run_impex({"EXPO=MATR WITH=COMM NDEC=0"});
    // Halves round away from zero; a value that rounds to zero has no sign.
    EXPECT_EQ(lines_of(job.read("out.txt")),
              (std::vector<std::string>{"1.,", "0.,0.,", "30.,200.,10.,", "5.,50.,2.,", "",
                                        "12.,9999999827968.,"}));
    EXPECT_TRUE(l.has(message_line(msg::kImpRectangularExported, {1, 2, "OUT "})));
    // The 13 digits and the point already fill the 14 columns, so no decimals are left. The blank
    // after them is the delimiter.
    job.write_bytes("in.txt", rectangular_file(1, 1, {{1, "R"}, {1, "X"}}, {"", "", ""}, {1e13f}));
    run_impex({"EXPO=MATR"});
    // Too wide for its 14 columns with its decimals, the value is written with fewer.
    EXPECT_EQ(job.read("out.txt"), "9999999827968. \r\n");
}

TEST_F(ImpexJob, ParameterChecksFailTheStep) {
    // The sizes in the table fail for different reasons. Order 46 would have 46 x 45 / 2 = 1035
    // coefficients, and 60 rows with 41 columns would have 101 labels. 50 rows with 21 columns
    // have just 71 labels but 1050 values. V2 and R2 clash because only the number counts, not the
    // letter.
    const struct {
        const char* label;
        std::vector<std::string> statements;
        std::string line;
    } cases[] = {
        {"no operation", {"WITH=SEMI"}, message_line(msg::kImpNoOperation)},
        {"both operations", {"EXPO=MATR IMPO=MATR MATS=(3,0)"}, message_line(msg::kImpTwoOperations)},
        {"delimiter is the mark", {"EXPO=MATR WITH=COMM DECI=COMM"},
         message_line(msg::kImpDelimiterIsMark)},
        {"delimiter is the mark in DIF too", {"EXPO=DATA OUTV=V1 FORM=DIF WITH=COMM DECI=COMM"},
         message_line(msg::kImpDelimiterIsMark)},
        {"no matrix size", {"IMPO=MATR"}, message_line(msg::kImpNoMatrixSize)},
        {"no variable to export", {"EXPO=DATA"}, message_line(msg::kImpNoOutputVariables)},
        {"a number twice", {"EXPO=DATA OUTV=(V2,R2)"}, message_line(msg::kImpOutputTwice, {2})},
        {"a recode variable among others twice", {"EXPO=DATA OUTV=(V3,R1,V1)"},
         message_line(msg::kImpOutputTwice, {1})},
        {"no parameter statement", {}, message_line(msg::kImpNoParameters)},
        {"an order beyond the storage", {"IMPO=MATR MATS=(46,0)"},
         message_line(msg::kImpMatrixTooLarge, {46, 0})},
        {"order 1", {"IMPO=MATR MATS=(1,0)"}, message_line(msg::kImpMatrixTooLarge, {1, 0})},
        {"rows and columns beyond the storage", {"IMPO=MATR MATS=(60,41)"},
         message_line(msg::kImpMatrixTooLarge, {60, 41})},
        {"too many values", {"IMPO=MATR MATS=(50,21)"},
         message_line(msg::kImpMatrixTooLarge, {50, 21})},
        {"negative decimals", {"EXPO=MATR NDEC=-1"}, message_line(msg::kImpBadDecimals, {-1})},
        {"too many decimals", {"EXPO=MATR NDEC=100"}, message_line(msg::kImpBadDecimals, {100})},
    };
    for (const auto& c : cases) {
        const Listing l = run_impex(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(c.line)) << c.label;
        EXPECT_TRUE(l.has(step_failed("IMPEX"))) << c.label;
        // The checks come before the output is made. As all rows share one directory, a file
        // written by one row would show up in the rows after it.
        EXPECT_FALSE(job.exists("out.txt")) << c.label;
    }
}

TEST_F(ImpexJob, DataOperationsOnADataset) {
    job.write_bytes("survey.dic", read_source(kFixtures + "../list/survey.dic"));
    job.write_bytes("survey.dat", read_source(kFixtures + "../list/survey.dat"));
    // INFI=SV makes the step read DICTSV and DATASV in place of the usual pair, so only these two
    // names have to be defined.
    job.define("DICTSV", "survey.dic");
    job.define("DATASV", "survey.dat");
    Listing l = run_impex({"EXPO=DATA OUTV=V1 INFI=SV", "VARS=V5"});
    EXPECT_TRUE(l.has(" ***E* IMP106 --- V-variables cannot be used in dictionary specifications"));
    EXPECT_TRUE(l.has(step_failed("IMPEX")));
    // MAXC=0 asks for no cases: the step says so and still ends normally. The check that out.txt
    // is absent holds only while this run comes before the real export below.
    l = run_impex({"EXPO=(DATA,NAME) OUTV=V1 MAXC=0 INFI=SV"});
    EXPECT_TRUE(l.has(message_line(msg::kImpNothingDone)));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_FALSE(job.exists("out.txt"));
    l = run_impex({"EXPO=DATA OUTV=V1 INFI=SV"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_TRUE(job.exists("out.txt"));
}

TEST_F(ImpexJob, RefusedMatricesGiveTheirStatusAndMessage) {
    // Each text is wrong at a later point of the file than the one before: the kind, the second
    // format line without its #F, the order, the number of values, the label kinds, and labels
    // that stop too early. The status is also the number in the printed message.
    const struct {
        std::string file;
        int status;
        int32_t message;
    } cases[] = {
        {"   4   3\r\n", 121, msg::kImpMatrixKind},
        {"   2   3\r\n#F  (5E14.7)\r\n(5E14.7)\r\n", 122, msg::kImpMatrixFormatCard},
        {"   2   1\r\n", 123, msg::kImpMatrixSize},
        {"   2  46\r\n", 124, msg::kImpMatrixValues},
        {"   3   2   2   1   7\r\n", 125, msg::kImpMatrixLabel},
        {"   2   3\r\n#F  (5E14.7)\r\n#F  (5E14.7)\r\n#T   1 A\r\n", 126, msg::kImpMatrixRead},
    };
    for (const auto& c : cases) {
        // The good matrix in front shows that a refusal does not undo what was already exported.
        job.write_bytes("in.txt", kExampleMatrix + c.file);
        const Listing l = run_impex({"EXPO=MATR"});
        const std::string line =
            " ***E* IMP" + std::to_string(c.status) + " --- " + text_line(c.message);
        EXPECT_TRUE(l.has(line)) << c.status;
        EXPECT_TRUE(l.has(step_failed("IMPEX"))) << c.status;
        // The matrix before the refused one stays in the output.
        EXPECT_EQ(lines_of(job.read("out.txt")).size(), 4u) << c.status;
    }
}

TEST_F(ImpexJob, ImportOfTheExportedText) {
    // This is the text that ExportOfACorrelationMatrixWithNames expects, read in the other
    // direction.
    job.write_lines("in.txt", {";'AGE';'INCOME';'SCORE';", "'AGE';", "'INCOME';0,50;",
                               "'SCORE';0,25;-0,10;", ";30,00;200,00;10,00;", ";5,00;50,00;2,00;"});
    const Listing l = run_impex({"IMPO=(MATR,NAME) MATS=(3,0) WITH=SEMI DECI=COMM"});
    // The text has no codes, so the labels are numbered by position from 1.
    EXPECT_EQ(job.read("out.txt"),
              square_file({{1, "AGE"}, {2, "INCOME"}, {3, "SCORE"}}, {0.5f, 0.25f, -0.1f},
                          {30, 200, 10}, {5, 50, 2}));
    EXPECT_TRUE(l.has(message_line(msg::kImpSquareImported, {3, "OUT "})));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
}

TEST_F(ImpexJob, ImportFailuresLeaveTheMatrixFileEmpty) {
    // The first run has means but no standard deviations, and this fails, while leaving out both
    // is allowed (see MissingStatisticsGiveZeros). Of the two codes, 40000 is already refused as
    // an integer; 10000 is read but is out of range for a code, which has four columns in the
    // matrix file.
    const struct {
        std::string statement;
        std::vector<std::string> text;
        std::string line;
    } runs[] = {
        {"IMPO=MATR MATS=(3,0)", {"1", "2 3", "1 2 3"}, message_line(msg::kImpInputEnded)},
        {"IMPO=(MATR,NAME) MATS=(3,0)", {"'A' 'B' 'C"}, text_line(msg::kImpBadText) + " C"},
        {"IMPO=(MATR,NAME) MATS=(2,0)", {"'A' 'B'", "'A'", "'B' 1x"},
         text_line(msg::kImpBadReal) + " 1x"},
        {"IMPO=(MATR,CODE) MATS=(2,0)", {"1 40000", "1", "2 0.5"},
         text_line(msg::kImpBadInteger) + " 40000"},
        {"IMPO=(MATR,CODE) MATS=(2,0)", {"1 10000", "1", "10000 0.5"},
         message_line(msg::kImpCodeRange, {10000})},
    };
    for (const auto& c : runs) {
        job.write_lines("in.txt", c.text);
        const Listing l = run_impex({c.statement});
        EXPECT_TRUE(l.has(c.line)) << c.statement << " " << c.line;
        EXPECT_TRUE(l.has(step_failed("IMPEX"))) << c.statement;
        // Nothing of the matrix may reach the file, even where the fault comes after its first
        // values.
        EXPECT_EQ(job.read("out.txt"), "") << c.statement;
    }
}

TEST_F(ImpexJob, MissingStatisticsGiveZeros) {
    // The text stops right after the triangle. The end of the input is reported, yet the step ends
    // normally with zeros for all the statistics, and names are made up from the positions since
    // none were given.
    job.write_lines("in.txt", {"0.5", "0.25 -0.1"});
    const Listing l = run_impex({"IMPO=MATR MATS=(3,0)"});
    EXPECT_TRUE(l.has(message_line(msg::kImpInputEnded)));
    EXPECT_TRUE(l.has(message_line(msg::kImpNoStatistics)));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_EQ(job.read("out.txt"),
              square_file({{1, "V-#0001"}, {2, "V-#0002"}, {3, "V-#0003"}}, {0.5f, 0.25f, -0.1f},
                          {0, 0, 0}, {0, 0, 0}));
}

TEST_F(ImpexJob, ALineOf5000CharactersIsReadWhole) {
    std::string line;
    std::vector<float> values;
    for (int k = 1; k <= 40; ++k) {
        const std::string item = std::to_string(k) + ".5";
        // Blanks bring each item with its comma to 125 characters: 1.5 gets 121 blanks in front,
        // and 40 items make the 5000. A line cut short anywhere would lose values at its end.
        line += std::string(125 - item.size() - 1, ' ') + item + ",";
        values.push_back(float(k) + 0.5f);
    }
    ASSERT_EQ(line.size(), 5000u);
    job.write_lines("in.txt", {line});
    run_impex({"IMPO=MATR MATS=(1,40) WITH=COMM"});
    std::vector<Label> labels = {{1, "R-#0001"}};
    // The columns are numbered from 1 again, apart from the row, in both the code and the made-up
    // name.
    for (int j = 1; j <= 40; ++j) {
        char name[16];
        std::snprintf(name, sizeof name, "C-#%04d", j);
        labels.push_back({j, name});
    }
    EXPECT_EQ(job.read("out.txt"), rectangular_file(1, 40, labels, {"", "", ""}, values));
}

}  // namespace
}  // namespace korva::jobtest::impex_job

namespace korva::jobtest::impex_job {
namespace {

// One combination of settings for the export and the import. In name_code the bit 1 asks for the
// NAME lines and the bit 2 for the CODE lines, so 3 is both. The delimiter must be the character
// that the WITH word stands for.
struct RoundTrip {
    std::string with;   // WITH word
    char delimiter;
    bool comma_mark;
    std::string stri;   // STRI word
    int name_code;      // 0-3
    bool square;
};

// Export and import statements are built from the same settings, so the import always reads with
// the marks, quotes and name and code lines that the export wrote.
std::string statement(const std::string& operation, const RoundTrip& r) {
    std::string words = "MATR";
    if (r.name_code & 1) words += ",NAME";
    if (r.name_code & 2) words += ",CODE";
    std::string s = operation + "=(" + words + ") WITH=" + r.with +
                    " DECI=" + (r.comma_mark ? "COMM" : "POIN") + " STRI=" + r.stri;
    if (r.with == "USER") s += " DELC='#'";
    return s;
}

// The import can only give back what the text carried. Where names or codes are left out, the
// labels must already be those the import makes up itself, such as V-#0001 with code 1; otherwise
// the bytes could not match.
std::vector<Label> round_trip_labels(const RoundTrip& r, int rows, int columns) {
    const bool names = r.name_code & 1, codes = r.name_code & 2;
    const bool quoted = r.stri != "NONE";
    std::vector<std::string> given = {"AGE", "INCOME", "SCORE", "WEIGHT", "HEIGHT",
                                      "TOWN", "REGION", "SIZE", "ROOMS", "CARS"};
    // With quotes the names may hold an apostrophe, double quotes, a blank and the delimiter
    // itself. Without them such names could not be told apart from the marks around them, so the
    // plain words stay.
    if (quoted) {
        given[0] = "O'BRIEN";
        given[1] = "SAY \"HI\"";
        given[2] = "TWO WORDS";
        if (r.delimiter != '\t') given[3] = std::string("A") + r.delimiter + "B";
    }
    std::vector<Label> labels;
    for (int k = 0; k < rows + columns; ++k) {
        const bool row = k < rows;
        // The made-up numbers start again at 1 for the columns: with 4 rows, k = 4 is column 1.
        const int number = row ? k + 1 : k - rows + 1;
        char fallback[16];
        std::snprintf(fallback, sizeof fallback, "%c-#%04d", r.square ? 'V' : row ? 'R' : 'C',
                      number);
        // The given codes are 50, 53, 56 and so on, running on from rows to columns, so they
        // cannot be taken for positions.
        labels.push_back({codes ? 100 + 3 * k - 50 : number,
                          names ? given[size_t(k)] : std::string(fallback)});
    }
    return labels;
}

TEST_F(ImpexJob, RoundTripsComeBackToTheSameBytes) {
    const std::pair<const char*, char> withs[] = {
        {"SPAC", ' '}, {"TABU", '\t'}, {"COMM", ','}, {"SEMI", ';'}, {"USER", '#'}};
    const char* quoting[] = {"PRIM", "QUOT", "NONE"};
    // These names are what OUTF=T1, INFI=M2 and the like in the statements refer to; only the
    // first export reads in.txt.
    job.define("DATAT1", "t1.txt");
    job.define("DATAM2", "m2.mat");
    job.define("DATAT2", "t2.txt");
    int index = 0;
    for (const auto& [with, delimiter] : withs) {
        for (int name_code = 0; name_code <= 3; ++name_code) {
            for (const bool square : {true, false}) {
                // The quoting and the decimal mark change with the running index instead of adding
                // loops of their own. The comma mark is left out for the comma delimiter, as the
                // step refuses a delimiter that equals the mark.
                const RoundTrip r{with,  delimiter, delimiter != ',' && index % 2 == 1,
                                  quoting[index % 3], name_code, square};
                ++index;
                std::string original;
                std::string size;
                if (square) {
                    std::vector<float> triangle;
                    // The ten values for order 5 run from -1 to 1.25 in quarters. They are exact
                    // with two decimals, so the text loses nothing and the bytes can come back.
                    for (int k = 0; k < 10; ++k) triangle.push_back(0.25f * float(k) - 1.0f);
                    original = square_file(round_trip_labels(r, 5, 0), triangle,
                                           {30.25f, 2500, -1.5f, 0, 12}, {5.5f, 50, 0.25f, 1, 2});
                    size = "MATS=(5,0)";
                } else {
                    std::vector<float> values;
                    // Steps of 1.75 from -20 to 20.25 are also exact with two decimals.
                    for (int k = 0; k < 24; ++k) values.push_back(1.75f * float(k) - 20.0f);
                    const bool names = name_code & 1;
                    const std::vector<std::string> titles =
                        !names ? std::vector<std::string>{"", "", ""}
                        : r.stri == "NONE" ? std::vector<std::string>{"ROWS", "COLUMNS", "TABLE"}
                                           : std::vector<std::string>{"ROW TITLE", "IT'S COLUMNS",
                                                                      "A TITLE LONGER THAN 20"};
                    std::vector<std::string> cut = titles;
                    // The matrix file has 20 columns for a title, so the longest one can only come
                    // back as "A TITLE LONGER THAN " without its number.
                    for (std::string& t : cut) t = t.substr(0, 20);
                    original = rectangular_file(4, 6, round_trip_labels(r, 4, 6), cut, values);
                    size = "MATS=(4,6)";
                }
                job.write_bytes("in.txt", original);
                // The three steps form a chain: in.txt is exported to t1.txt, that is imported to
                // m2.mat, and m2.mat is exported to t2.txt. Each step needs the file of the one
                // before.
                job.run({"$RUN IMPEX", "$SETUP", "EXPORT", statement("EXPO", r) + " OUTF=T1",
                         "$RUN IMPEX", "$SETUP", "IMPORT",
                         statement("IMPO", r) + " " + size + " INFI=T1 OUTF=M2", "$RUN IMPEX",
                         "$SETUP", "EXPORT AGAIN", statement("EXPO", r) + " INFI=M2 OUTF=T2"});
                const std::string label = statement("EXPO", r) + (square ? " square" : " 4 x 6");
                EXPECT_EQ(job.read("m2.mat"), original) << label;
                // Two empty or missing texts would compare equal below, so the first export must
                // have written something.
                EXPECT_FALSE(job.read("t1.txt").empty()) << label;
                EXPECT_EQ(job.read("t2.txt"), job.read("t1.txt")) << label;
            }
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::impex_job

namespace korva::jobtest::impex_job {
namespace {

// Items of a line split at the semicolons, quotes removed.
std::vector<std::string> items_of(const std::string& line) {
    // An item is added only at a semicolon, so anything after the last one is dropped. Decimal
    // commas become points to match the expected file. Quotes are simply removed, which is enough
    // for names that hold neither quotes nor semicolons.
    std::vector<std::string> items;
    std::string item;
    for (const char c : line) {
        if (c == ';') {
            items.push_back(item);
            item.clear();
        } else if (c != '\'') {
            item += c == ',' ? '.' : c;
        }
    }
    return items;
}

TEST_F(ImpexJob, ExportOfMtcarsGivesRsValues) {
    job.write_bytes("in.txt", read_source(kFixtures + "mtcars.mat"));
    run_impex({"EXPO=(MATR,NAME,CODE) WITH=SEMI DECI=COMM STRI=PRIM"});
    const std::vector<std::string> lines = lines_of(job.read("out.txt"));
    std::istringstream expected(read_source(kFixtures + "mtcars_expected.txt"));
    // Nine lines are the names, the codes, five rows for the five variables, the means and the
    // standard deviations. The assertion also protects the fixed indexes used below.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(items_of(lines[0]), (std::vector<std::string>{"", "", "MPG", "DISP", "HP", "WT",
                                                            "QSEC"}));
    EXPECT_EQ(lines[1], ";;   1;   3;   4;   6;   7;");
    for (size_t row = 3; row < lines.size(); ++row) {
        std::string want;
        std::getline(expected, want);
        std::vector<std::string> got = items_of(lines[row]);
        // The name and the code come first on every line, empty for the statistics, and are not
        // part of the expected values.
        got.erase(got.begin(), got.begin() + 2);
        std::string joined;
        for (const std::string& v : got) joined += (joined.empty() ? "" : " ") + v;
        EXPECT_EQ(joined, want) << row;
    }
}

}  // namespace
}  // namespace korva::jobtest::impex_job

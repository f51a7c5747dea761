// IMPEX data jobs: a dataset exported as delimited text or DIF and imported back from them,
// byte for byte against the files the formats give; the round trips through both; the
// refusals and the replaced fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::impex_data_job {
namespace {

// The import's view of the people export: ID, INCOME with 1 decimal, NAME alphabetic.
const std::vector<std::string> kImportDictionary = {
    descriptor(1, 3), t_record(1, "ID", 1, 3), t_record(2, "INCOME", 4, 5, "1"),
    t_record(3, "NAME", 9, 4, "", "1")};

// Each test puts a dictionary and its data in in.dic and in.dat, runs one or more IMPEX steps over
// them, and then compares out.dat, out.dic and the listing with bytes spelled out in the test. The
// job directory lasts for the whole test, so a later step sees whatever an earlier one left there.
class ImpexDataJob : public DatasetStepJob {
protected:
    // Tests that need other data call use_input again or write in.dic and in.dat themselves. Those
    // that do neither, such as the two exports with names, rely on the four cases set here.
    void SetUp() override { use_input(kPeopleDictionary, kPeopleData); }

    // One IMPEX step from DICTIN/DATAIN to DICTOUT/DATAOUT with the statements after its run
    // title (recode statements before the setup when given).
    Listing run_impex(const std::vector<std::string>& statements,
                      const std::vector<std::string>& recode = {}) {
        // The second argument is the run title, so the statements begin right after it.
        return run_step("IMPEX", "IMPEX TEST", statements, recode_section(recode));
    }

    // The file written from these bytes becomes the input data.
    void use_text(const std::vector<std::string>& text) { job.write_lines("in.dat", text); }
};

// Every item, the last one too, is followed by the delimiter, so each line ends in a comma.
// Trailing blanks of a name are dropped before quoting: "BOB " in its four columns comes out as
// "BOB".
TEST_F(ImpexDataJob, DelimitedExportWithNames) {
    const Listing l = run_impex({"EXPO=(DATA,NAME) OUTV=(V1,V4,V5) WITH=COMM STRI=QUOT"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_EQ(job.read("out.dat"),
              lines({"\"ID\",\"INCOME\",\"NAME\",", "1,100.0,\"ANNA\",", "2,200.0,\"BOB\",",
                     "3,300.0,\"CARL\",", "4,400.0,\"DORA\","}));
    // Three variables and four cases: the line of names is not counted as a case. The file name is
    // compared with its padding to eight characters.
    EXPECT_TRUE(l.has(message_line(msg::kImpExported, {3, 4, "DATAOUT "})));
}

TEST_F(ImpexDataJob, DelimitedImportWithNames) {
    // For an import the dictionary describes the dataset to be made, not the text that is read.
    // The text takes the place of the data file.
    use_input(kImportDictionary, {"\"ID\",\"INCOME\",\"NAME\",", "1,100.0,\"ANNA\",",
                                  "2,200.0,\"BOB\",", "3,300.0,\"CARL\",", "4,400.0,\"DORA\","});
    const Listing l = run_impex({"IMPO=(DATA,NAME) WITH=COMM STRI=QUOT"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    // Each value is put in its variable's columns without a decimal point. In the first case 1
    // becomes 001 in three columns, 100.0 with one decimal becomes 01000 in five, and ANNA fills
    // its four, which gives 00101000ANNA. BOB is filled up with a blank.
    EXPECT_EQ(job.read("out.dat"),
              lines({"00101000ANNA", "00202000BOB ", "00303000CARL", "00404000DORA"}));
    // The dictionary written is not a copy of the one read: where the input left the number of
    // decimals blank, the output says 0.
    EXPECT_EQ(job.read("out.dic"),
              lines({descriptor(1, 3), t_record(1, "ID", 1, 3, "0"),
                     t_record(2, "INCOME", 4, 5, "1"), t_record(3, "NAME", 9, 4, "0", "1")}));
}

TEST_F(ImpexDataJob, DifExportWithNames) {
    const Listing l = run_impex({"FORM=DIF EXPO=(DATA,NAME) OUTV=(V1,V5)"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    // VECTORS carries the four cases and TUPLES the two variables, the reverse of the spreadsheet
    // files in SpreadsheetDifOrder. The labels are numbered by place in OUTV, so V5 is label 2.
    std::vector<std::string> want = {"TABLE", "0,1", "\"EXPORTED KORVA DATASET\"", "VECTORS",
                                     "0,4", "\"\"", "TUPLES", "0,2", "\"\"", "LABEL", "1,0",
                                     "\"ID\"", "LABEL", "2,0", "\"NAME\"", "DATA", "0,0", "\"\""};
    const char* names[] = {"ANNA", "BOB", "CARL", "DORA"};
    for (int k = 0; k < 4; ++k) {
        // A case opens with -1,0 and BOT. A number is one line "0,value" followed by V, and a
        // string is a line "1,0" followed by the quoted text, so these two variables give six
        // lines for each case.
        for (const std::string& line :
             {std::string("-1,0"), std::string("BOT"), "0," + std::to_string(k + 1),
              std::string("V"), std::string("1,0"), "\"" + std::string(names[k]) + "\""})
            want.push_back(line);
    }
    // The same -1,0 with EOD instead of BOT closes the data.
    want.push_back("-1,0");
    want.push_back("EOD");
    EXPECT_EQ(job.read("out.dat"), lines(want));
}

TEST_F(ImpexDataJob, NumberTextsOfTheExport) {
    // The first record splits into -1234, " -012", +0012, 005 and "AB '' ". With decimals of 2, 1,
    // 2 and 3 the numbers become -12.34, -1.2, 0.12 and 0.005: a plus sign and leading zeros go,
    // but a zero stays before the point. The text has each apostrophe doubled between the quotes,
    // and the wholly blank text of the third record is kept as one blank.
    use_input({descriptor(1, 5), t_record(1, "A", 1, 5, "2"), t_record(2, "B", 6, 5, "1"),
               t_record(3, "C", 11, 5, "2"), t_record(4, "D", 16, 3, "3"),
               t_record(5, "E", 19, 6, "", "1")},
              {"-1234 -012+0012005AB '' ", "00000-000500000007a;b   ", "00123 0000-0005000      "});
    run_impex({"EXPO=DATA OUTV=(V1,V2,V3,V4,V5) WITH=SEMI MAXE=9"});
    EXPECT_EQ(job.read("out.dat"),
              lines({"-12.34;-1.2;0.12;0.005;'AB ''''';", "0.00;-0.5;0.00;0.007;'a;b';",
                     "1.23;0.0;-0.05;0.000;' ';"}));
    // DECI=COMM: the comma is the mark of delimited numbers; DIF numbers keep the point.
    run_impex({"EXPO=DATA OUTV=(V4) DECI=COMM"});
    // With no WITH given, the delimiter is a blank, hence the blank at the end of each line.
    EXPECT_EQ(job.read("out.dat"), lines({"0,005 ", "0,007 ", "0,000 "}));
    run_impex({"EXPO=DATA OUTV=(V4) DECI=COMM FORM=DIF"});
    // The first comma in "0,0.005" belongs to DIF itself and parts the type from the value.
    EXPECT_NE(job.read("out.dat").find("\r\n0,0.005\r\nV\r\n"), std::string::npos);
}

TEST_F(ImpexDataJob, ReplacedFieldsCaseLimitAndEmptyData) {
    // X has no MD1, so BADD=MD1 has nothing of the variable's own to put in the blank field. It
    // gets nines over its full width of three, 999.
    use_input({descriptor(1, 1), t_record(1, "X", 1, 3)}, {"001", "   ", "003"});
    Listing l = run_impex({"EXPO=DATA OUTV=V1 BADD=MD1"});
    // The blank field has no value: nines, and the default MAXE ends the export after it.
    EXPECT_EQ(job.read("out.dat"), lines({"1 ", "999 "}));
    EXPECT_TRUE(l.has(message_line(msg::kImpExportReplaced, {1, 2})));
    // The limit named is 0, so the first replaced field already goes beyond it. The case with the
    // nines is still written, 003 is not, and the step fails.
    EXPECT_TRUE(l.has(message_line(msg::kImpExportTooMany, {0})));
    EXPECT_TRUE(l.has(message_line(msg::kImpExported, {1, 2, "DATAOUT "})));
    EXPECT_TRUE(l.has(step_failed("IMPEX")));
    // MAXC=1 ends the export before the blank field of the second case is reached, so the step
    // ends normally and nothing is replaced.
    l = run_impex({"EXPO=DATA OUTV=V1 BADD=MD1 MAXC=1"});
    EXPECT_EQ(job.read("out.dat"), lines({"1 "}));
    EXPECT_TRUE(l.has(message_line(msg::kImpExportCaseLimit, {1})));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    use_input({descriptor(1, 1), t_record(1, "X", 1, 3)}, {});
    run_impex({"EXPO=(DATA,NAME,CODE) OUTV=V1"});
    // A dataset without cases still gives its line of names and its line of codes. A code takes
    // six columns and then the delimiter.
    EXPECT_EQ(job.read("out.dat"), lines({"'X' ", "     1 "}));
    run_impex({"EXPO=(DATA,CODE) OUTV=V1 FORM=DIF"});
    // With no cases at all the VECTORS count is still 1 when CODE is asked for.
    EXPECT_NE(job.read("out.dat").find("VECTORS\r\n0,1\r\n"), std::string::npos);
}

TEST_F(ImpexDataJob, CodeLinesHoldAHundredNumbers) {
    std::vector<std::string> dictionary = {descriptor(1, 130)};
    std::string record;
    for (int k = 1; k <= 130; ++k) {
        dictionary.push_back(t_record(k, "V", k, 1));
        // Every variable is one digit wide, so the record is simply the last digits of the numbers
        // 1 to 130.
        record += char('0' + k % 10);
    }
    use_input(dictionary, {record});
    run_impex({"EXPO=(DATA,CODE) OUTV=(V1-V130)"});
    const std::string out = job.read("out.dat");
    // The second search starts two characters on, past the first CR LF; from first itself it would
    // find the same line end again.
    const size_t first = out.find("\r\n"), second = out.find("\r\n", first + 2);
    // A code with its delimiter takes 7 characters, so a full line of 100 codes is 700 long. The
    // other 30 codes go on the next line, which is 30 x 7 = 210.
    EXPECT_EQ(first, size_t(700));
    EXPECT_EQ(second - first - 2, size_t(210));
    EXPECT_EQ(out.substr(0, 14), "     1      2 ");
}

TEST_F(ImpexDataJob, LongLinesAreWrittenWhole) {
    // A case of 4000 characters, apostrophes doubled into a delimited line of more than 6000,
    // and a DIF string of more than 80, come back whole through an import.
    const std::string a = std::string(3999, '\'') + "x";
    use_input({descriptor(1, 1), t_record(1, "A", 1, 4000, "", "1")}, {a});
    run_impex({"EXPO=DATA OUTV=V1 WITH=COMM"});
    // The 3999 apostrophes double to 7998. With the x, the two quotes and the comma, the line is
    // 8002 characters long.
    EXPECT_EQ(job.read("out.dat"), lines({"'" + std::string(7998, '\'') + "x',"}));
    // The exported text becomes the input of the next step, while in.dic stays, so the same
    // dictionary serves both directions.
    job.write_bytes("in.dat", job.read("out.dat"));
    Listing l = run_impex({"IMPO=DATA WITH=COMM"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_EQ(job.read("out.dat"), lines({a}));
    // The import read the delimited text from in.dat, so the original record has to be put back
    // before the second export.
    job.write_lines("in.dat", {a});
    run_impex({"EXPO=DATA OUTV=V1 FORM=DIF"});
    const std::string dif = job.read("out.dat");
    // DIF strings stand in double quotes, so the apostrophes inside are written as they are, not
    // doubled.
    EXPECT_NE(dif.find("\r\n\"" + a + "\"\r\n"), std::string::npos);
    job.write_bytes("in.dat", dif);
    l = run_impex({"IMPO=DATA FORM=DIF"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    EXPECT_EQ(job.read("out.dat"), lines({a}));
}

TEST_F(ImpexDataJob, BinaryVariablesAreExportedAsNumbers) {
    // "AB" as a 2-byte integer is 16961 (1 decimal); "ABCD" as a 4-byte real 781.03521...,
    // written as the shortest text that reads back as the same real.
    use_input({descriptor(1, 2), t_record(1, "I", 1, 2, "1", "2"), t_record(2, "F", 3, 4, "", "3")},
              {"ABABCD"});
    const Listing l = run_impex({"EXPO=DATA OUTV=(V1,V2) WITH=SEMI"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    // The integer is read with its low byte first: A is 65 and B is 66, so 66 x 256 + 65 = 16961,
    // and one decimal makes it 1696.1.
    EXPECT_EQ(job.read("out.dat"), lines({"1696.1;781.0352;"}));
}

TEST_F(ImpexDataJob, CaseListingNumbersTheVariablesFromVsta) {
    const Listing l = run_impex({"EXPO=(DATA,CODE) OUTV=(V1,V4,V5) VSTA=101 PRIN=DATA"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    // The listing counts up from VSTA, so V1, V4 and V5 appear as V101, V102 and V103. The heading
    // and the case line share their columns: the first value ends in column 22 and each further
    // one 12 columns later.
    EXPECT_TRUE(l.has(" VARIABLE" + std::string(9, ' ') + "V101" + std::string(8, ' ') + "V102" +
                      std::string(8, ' ') + "V103"));
    // An alphabetic value shows its field's first characters, trailing blank included.
    EXPECT_TRUE(l.has(" CASE    2" + right("2", 12) + right("200.0", 12) + std::string(8, ' ') +
                      "BOB"));
    // The code line keeps the variables' own numbers.
    EXPECT_EQ(job.read("out.dat").substr(0, 21), "     1      4      5 ");
}

TEST_F(ImpexDataJob, ImportEdgeCases) {
    use_input({descriptor(1, 2), t_record(1, "X", 1, 3, "1"), t_record(2, "A", 4, 1, "", "1")},
              {});
    // Only the data file changes here; the dictionary from use_input stays in force.
    use_text({"1.5,A,", "2,B,", "3,C,"});
    run_impex({"IMPO=DATA WITH=COMM STRI=NONE"});
    // The number is scaled to the variable's decimals even when the text has none: with one
    // decimal, 2 is stored as 020, just as 1.5 is stored as 015.
    EXPECT_EQ(job.read("out.dat"), lines({"015A", "020B", "030C"}));
    // Rounding, signs, an empty item (MD1) and a value too wide (nines).
    use_input({descriptor(1, 2), t_record(1, "X", 1, 3, "1", "", "999"),
               t_record(2, "Y", 4, 4)},
              {});
    use_text({"-0.5;12", "0.05;;", ";12345;"});
    Listing l = run_impex({"IMPO=DATA WITH=SEMI STRI=NONE MAXE=5"});
    // Y has no MD1: its empty item gives nines, as a value too wide for it does.
    EXPECT_EQ(job.read("out.dat"), lines({"-050012", "0019999", "9999999"}));
    EXPECT_TRUE(l.has(message_line(msg::kImpImportReplaced, {1, 2})));
    EXPECT_TRUE(l.has(message_line(msg::kImpImportReplaced, {1, 3})));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
}

TEST_F(ImpexDataJob, SkippedCasesAndBadValues) {
    use_input({descriptor(1, 1), t_record(1, "X", 1, 2)}, {});
    use_text({"1,", "x,", "3,"});
    // With BADD=SKIP the case holding x is left out whole and counted, and the import goes on with
    // the next line.
    Listing l = run_impex({"IMPO=DATA WITH=COMM BADD=SKIP"});
    EXPECT_EQ(job.read("out.dat"), lines({"01", "03"}));
    EXPECT_TRUE(l.has(message_line(msg::kImpBadDataCount, {1})));
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    l = run_impex({"IMPO=DATA WITH=COMM"});
    // Without BADD the same x makes the step fail. The case written before it stays in the output,
    // and the good case after it is not reached.
    EXPECT_EQ(job.read("out.dat"), lines({"01"}));
    EXPECT_TRUE(l.has(step_failed("IMPEX")));
}

TEST_F(ImpexDataJob, RefusedImports) {
    const std::vector<std::string> two = {descriptor(1, 2), t_record(1, "X", 1, 2),
                                          t_record(2, "Y", 3, 2)};
    // Each row is an import that must be refused with its own message. In "counts" neither 3
    // matches the two variables. "Case too long" adds up to 4000 + 100 = 4100 characters.
    // VSTA=9999 with two variables would need the number 10000.
    const struct {
        std::string label;
        std::vector<std::string> dictionary;
        std::vector<std::string> text;
        std::string statements;
        std::string line;
    } cases[] = {
        {"not DIF", two, {"TABLX", "0,1", "\"T\""}, "IMPO=DATA FORM=DIF",
         message_line(msg::kImpNotDif)},
        {"counts", two,
         {"TABLE", "0,1", "\"T\"", "VECTORS", "0,3", "\"\"", "TUPLES", "0,3", "\"\"", "DATA",
          "0,0", "\"\""},
         "IMPO=DATA FORM=DIF", message_line(msg::kImpTupleCount, {3, 3, 2})},
        {"label 0", two,
         {"TABLE", "0,1", "\"T\"", "TUPLES", "0,2", "\"\"", "LABEL", "0,0", "\"N\""},
         "IMPO=DATA FORM=DIF", message_line(msg::kImpDifLabel, {0})},
        {"text for a number", two,
         {"TABLE", "0,1", "\"T\"", "TUPLES", "0,2", "\"\"", "DATA", "0,0", "\"\"", "-1,0", "BOT",
          "1,0", "\"AB\""},
         "IMPO=DATA FORM=DIF", message_line(msg::kImpTextForNumber, {1})},
        {"ended inside a case", two, {"1,2,", "3,"}, "IMPO=DATA WITH=COMM",
         message_line(msg::kImpInputEnded)},
        {"binary", {descriptor(1, 1), t_record(1, "B", 1, 2, "", "2")}, {"1,"},
         "IMPO=DATA WITH=COMM", message_line(msg::kImpBinaryImport, {1})},
        {"case too long", {descriptor(1, 2), t_record(1, "A", 1, 4000, "", "1"),
                           t_record(2, "B", 4001, 100, "", "1")},
         {"a,b,"}, "IMPO=DATA WITH=COMM", message_line(msg::kImpCaseTooLong, {4100})},
        {"numbers past 9999", two, {"1,2,"}, "IMPO=DATA WITH=COMM VSTA=9999",
         message_line(msg::kImpNumberRange, {9999, 2})},
    };
    for (const auto& c : cases) {
        // The directory is shared by all rows, so an out.dic left by an earlier run would make the
        // check at the end of the loop say nothing about this one.
        std::remove(job.path("out.dic").c_str());
        use_input(c.dictionary, c.text);
        const Listing l = run_impex({c.statements});
        EXPECT_TRUE(l.has(c.line)) << c.label;
        EXPECT_TRUE(l.has(step_failed("IMPEX"))) << c.label;
        EXPECT_FALSE(job.exists("out.dic")) << c.label;
    }
    // More than 100 variables: the dictionary is refused whole.
    std::vector<std::string> wide = {descriptor(1, 101)};
    // The limit is one of the import: CodeLinesHoldAHundredNumbers exports 130 variables without
    // trouble.
    for (int k = 1; k <= 101; ++k) wide.push_back(t_record(k, "V", k, 1));
    use_input(wide, {"1,"});
    const Listing l = run_impex({"IMPO=DATA WITH=COMM"});
    // Only the start of the message with its number is compared, and a result below 0 means that
    // no such line was printed.
    EXPECT_GE(l.find_prefix(" ***E* DTM085"), 0);
    EXPECT_TRUE(l.has(step_failed("IMPEX")));
}

TEST_F(ImpexDataJob, SpreadsheetDifOrder) {
    // Columns after VECTORS and rows after TUPLES, as spreadsheets write them; a string cell
    // for an alphabetic variable, a numeric one taken as its text.
    use_input({descriptor(1, 2), t_record(1, "X", 1, 3, "1"), t_record(2, "A", 4, 3, "", "1")},
              {"TABLE", "0,1", "\"EXCEL\"", "VECTORS", "0,2", "\"\"", "TUPLES", "0,3", "\"\"",
               "DATA", "0,0", "\"\"", "-1,0", "BOT", "0,1.5", "V", "1,0", "\"ab\"", "-1,0", "BOT",
               "0,-2", "V", "0,7", "V", "-1,0", "BOT", "0,12,5", "V", "1,0", "\"\"", "-1,0",
               "EOD"});
    Listing l = run_impex({"IMPO=DATA FORM=DIF DECI=COMM"});
    EXPECT_TRUE(l.has(step_ended("IMPEX")));
    // With DECI=COMM the DIF import takes both marks: 1.5 gives 015 and 12,5 gives 125. The number
    // 7 for the alphabetic variable is stored as text, left in its field, and an empty string
    // becomes blanks.
    EXPECT_EQ(job.read("out.dat"), lines({"015ab ", "-207  ", "125   "}));
}

// The path starts from the source directory fixed when the tests are built, so the fixtures are
// found from whatever directory the tests are run in.
const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/impex/";

// Binary mode keeps each CR LF as it is, which the byte comparisons need. A file that cannot be
// opened gives an empty string and no error, so a wrong path shows only in the caller's checks.
std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed 200-case dataset exported over a table of settings, against awk's formatting of
// its fixed columns (tests/programs/impex/exchange200.awk).
TEST_F(ImpexDataJob, ExportOfTheReferenceDatasetEqualsTheAwkFormatting) {
    job.write_bytes("in.dic", read_source(kFixtures + "exchange200.dic"));
    job.write_bytes("in.dat", read_source(kFixtures + "exchange200.dat"));
    // Each row says the same settings twice, once in IMPEX words and once as the values handed to
    // awk, and the two must be changed together. Where a row has no STRI the quote is an
    // apostrophe, and where it has no DECI the mark is a point.
    const struct {
        std::string statements, dlm, mark, quote;
        int names, codes;
    } cases[] = {
        {"WITH=COMM STRI=QUOT EXPO=(DATA,NAME)", ",", ".", "\"", 1, 0},
        {"WITH=SEMI DECI=COMM EXPO=(DATA,NAME,CODE)", ";", ",", "'", 1, 1},
        {"WITH=TABU STRI=NONE EXPO=(DATA,NAME)", "\t", ".", "", 1, 0},
        {"WITH=SPAC DECI=COMM STRI=QUOT EXPO=(DATA,NAME)", " ", ",", "\"", 1, 0},
        {"WITH=USER DELC='|' EXPO=(DATA,CODE)", "|", ".", "'", 0, 1},
        {"WITH=SEMI STRI=PRIM EXPO=DATA", ";", ".", "'", 0, 0},
    };
    for (const auto& c : cases) {
        const Listing l = run_impex({c.statements + " OUTV=(V1-V6)"});
        EXPECT_TRUE(l.has(step_ended("IMPEX"))) << c.statements;
        // The values pass through a shell inside single quotes, which keeps the tab, the bar and
        // the semicolon literal. An apostrophe cannot stand inside such quotes, so it is written
        // as '\'': close the quotes, add an escaped apostrophe, open them again.
        const std::string awk = "awk -v dlm='" + c.dlm + "' -v mark='" + c.mark + "' -v quote='" +
                                (c.quote == "'" ? std::string("'\\''") : c.quote) +
                                "' -v names=" + std::to_string(c.names) +
                                " -v codes=" + std::to_string(c.codes) + " -f " + kFixtures +
                                "exchange200.awk " + job.path("in.dat");
        const std::string expected = command_output(awk);
        // This makes sure that awk really produced its 200 lines; without it a failed command
        // could go unnoticed or give a misleading difference.
        ASSERT_GT(expected.size(), size_t(200 * 30)) << awk;
        // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both
        // texts in full.
        EXPECT_TRUE(job.read("out.dat") == expected) << c.statements;
    }
}

// The exports that python csv, R, PSPP and both spreadsheets were checked with
// (make_exchange200_reference.sh) stay the same bytes.
TEST_F(ImpexDataJob, ExportsStayThoseTheReferenceToolsRead) {
    job.write_bytes("in.dic", read_source(kFixtures + "exchange200.dic"));
    job.write_bytes("in.dat", read_source(kFixtures + "exchange200.dat"));
    // Each row pairs a stored file with the statements that must reproduce it, so a changed
    // setting calls for a new stored file too.
    const struct {
        std::string file, statements;
    } cases[] = {
        {"comma_quot_name.txt", "WITH=COMM STRI=QUOT EXPO=(DATA,NAME)"},
        {"semi_comma_name_code.txt", "WITH=SEMI DECI=COMM EXPO=(DATA,NAME,CODE)"},
        {"tab_none_name.txt", "WITH=TABU STRI=NONE EXPO=(DATA,NAME)"},
        {"space_comma_quot_name.txt", "WITH=SPAC DECI=COMM STRI=QUOT EXPO=(DATA,NAME)"},
        {"semi_prim_name.txt", "WITH=SEMI STRI=PRIM EXPO=(DATA,NAME)"},
        {"names.dif", "FORM=DIF EXPO=(DATA,NAME)"},
    };
    for (const auto& c : cases) {
        run_impex({c.statements + " OUTV=(V1-V6)"});
        EXPECT_TRUE(job.read("out.dat") == read_source(kFixtures + "exchange200/" + c.file))
            << c.file;
    }
}

// DIF files that both spreadsheets wrote from a CSV without heading row import to awk's
// reformatting of that CSV.
TEST_F(ImpexDataJob, SpreadsheetDifFilesImport) {
    // The script splits a CSV line into f[1] to f[3]; a quoted field must not hold a quote itself.
    // The function z rounds halves away from zero and fills with zeros to the width, the minus
    // sign counting as one column: -1.5 with two decimals becomes -150 in four columns. The text
    // is filled with blanks to six.
    const std::string awk =
        "function z(v, w,  k) { k = int(v < 0 ? v - 0.5 : v + 0.5); return k < 0 ? "
        "sprintf(\"-%0\" (w - 1) \"d\", -k) : sprintf(\"%0\" w \"d\", k) } "
        "{ n = 0; s = $0; while (s != \"\") { if (substr(s, 1, 1) == \"\\\"\") { "
        "e = index(substr(s, 2), \"\\\"\"); f[++n] = substr(s, 2, e - 1); s = substr(s, e + 3) "
        "} else { e = index(s, \",\"); if (e == 0) { f[++n] = s; s = \"\" } else { "
        "f[++n] = substr(s, 1, e - 1); s = substr(s, e + 1) } } } "
        "printf \"%s%-6s%s\\r\\n\", z(f[1] * 100, 4), f[2], z(f[3], 3) }";
    const std::string expected =
        command_output("awk '" + awk + "' " + kFixtures + "exchange200/sheet.csv");
    // Four rows of 4 + 6 + 3 characters and CR LF, 15 bytes each. Any other size means that awk or
    // the CSV is at fault, not the import.
    ASSERT_EQ(expected.size(), size_t(4 * 15)) << expected;
    for (const std::string file : {"sheet_gnumeric.dif", "sheet_soffice.dif"}) {
        use_input({descriptor(1, 3), t_record(1, "X", 1, 4, "2"),
                   t_record(2, "A", 5, 6, "", "1"), t_record(3, "Y", 11, 3)},
                  {});
        // This must come after use_input, which sets the data file as well as the dictionary.
        job.write_bytes("in.dat", read_source(kFixtures + "exchange200/" + file));
        const Listing l = run_impex({"IMPO=DATA FORM=DIF"});
        EXPECT_TRUE(l.has(step_ended("IMPEX"))) << file;
        EXPECT_EQ(job.read("out.dat"), expected) << file;
    }
}

// A TRANS output numbered from 1, exported and imported again with its dictionary, comes back
// byte for byte: data and dictionary, in delimited settings and DIF.
TEST_F(ImpexDataJob, RoundTripsGiveTheDatasetBack) {
    job.write_bytes("in.dic", read_source(kFixtures + "exchange200.dic"));
    job.write_bytes("in.dat", read_source(kFixtures + "exchange200.dat"));
    // TRANS turns the order of the variables round and numbers them from 1. The dictionary that
    // comes back from an import with VSTA=1 can then equal this one byte for byte.
    job.run({"$RUN TRANS", "$FILES", "DICTIN = '" + job.path("in.dic") + "'",
             "DATAIN = '" + job.path("in.dat") + "'", "DICTOUT = '" + job.path("t.dic") + "'",
             "DATAOUT = '" + job.path("t.dat") + "'", "$SETUP", "RENUMBERED",
             "OUTV=(V6,V5,V4,V3,V2,V1) VSTA=1"});
    ASSERT_TRUE(job.listing().has(step_ended("TRANS")));
    // STRI=NONE is paired with the tab alone, since without quotes a delimiter inside a text would
    // split it.
    const std::string settings[] = {
        "WITH=COMM STRI=QUOT", "WITH=SEMI DECI=COMM STRI=PRIM", "WITH=TABU STRI=NONE",
        "WITH=SPAC STRI=QUOT", "FORM=DIF", "FORM=DIF DECI=COMM"};
    for (const std::string& setting : settings) {
        for (const std::string& lines : {std::string("NAME"), std::string("NAME,CODE")}) {
            // Export and import are two steps of one job, joined by x.txt. Both get the same
            // setting and the same name and code lines, because the import has to be told how the
            // text was written.
            job.run({"$RUN IMPEX", "$FILES", "DICTIN = '" + job.path("t.dic") + "'",
                     "DATAIN = '" + job.path("t.dat") + "'",
                     "DATAOUT = '" + job.path("x.txt") + "'", "$SETUP", "EXPORT",
                     "EXPO=(DATA," + lines + ") OUTV=(V1-V6) VSTA=1 " + setting,
                     "$RUN IMPEX", "$FILES", "DICTIN = '" + job.path("t.dic") + "'",
                     "DATAIN = '" + job.path("x.txt") + "'",
                     "DICTOUT = '" + job.path("back.dic") + "'",
                     "DATAOUT = '" + job.path("back.dat") + "'", "$SETUP", "IMPORT",
                     "IMPO=(DATA," + lines + ") VSTA=1 " + setting});
            const Listing l = job.listing();
            // Both steps must have ended normally; a single such line would leave open which of
            // the two failed.
            EXPECT_EQ(l.count(step_ended("IMPEX")), 2) << setting << " " << lines;
            EXPECT_TRUE(job.read("back.dat") == job.read("t.dat")) << setting << " " << lines;
            EXPECT_EQ(job.read("back.dic"), job.read("t.dic")) << setting << " " << lines;
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::impex_data_job

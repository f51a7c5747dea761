// SORMER jobs: the sort and merge of text files on character keys against GNU sort, the
// control statement left on unit 1, keys from dictionary variables with the dictionary copy,
// run files kept apart from the user's files, and the statements and files that fail the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"

namespace korva::jobtest::sormer_job {
namespace {

namespace fs = std::filesystem;

// Columns count from 1 and both ends belong to the key, as in KEYL, in cut -c and in GNU sort's
// -k1.first,1.last, so the same pair serves all three. A key's length is last - first + 1: columns
// 5 to 6 are 2 long.
struct Key {
    int first, last;
};

// A line of SRTRUN's key table as the listing shows it.
std::string key_line(int key, int position, int length, char order) {
    // The fixed blanks and the order letter take 30 characters and three ints at most 11 each, 63
    // in all, so 64 holds the longest line with its NUL. A wider column below needs a larger
    // buffer.
    char line[64];
    // An empty string printed with a width gives that many blanks, so the gaps of the table stand
    // in the format as numbers: 8 blanks before the key number and 7 before each later column.
    std::snprintf(line, sizeof line, "%8s%4d%7s%4d%7s%4d%7s%c", "", key, "", position, "", length,
                  "", order);
    return line;
}

// Splits at CR LF alone, so a bare LF stays inside its line and makes the comparison with the
// expected lines fail. all_crlf turns false when the last line has no CR LF: "a\r\nb" gives a and
// b, and false. Empty bytes give no lines and true, so the flag alone does not show that anything
// was written.
std::vector<std::string> split_crlf(const std::string& bytes, bool& all_crlf) {
    std::vector<std::string> lines;
    all_crlf = true;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            all_crlf = false;
            end = bytes.size();
        }
        lines.push_back(bytes.substr(from, end - from));
        // After a last line without an end this is two past the size, which ends the loop.
        from = end + 2;
    }
    return lines;
}

// The LF that ends the text adds no empty line after it, while empty lines within are kept:
// "a\n\nb\n" gives a, an empty line and b. The line counts can so be compared with those of
// split_crlf.
std::vector<std::string> split_lf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The key columns of a line, as cut -c shows them, for every key.
std::string key_text(const std::string& line, const std::vector<Key>& keys) {
    std::string all;
    for (const Key& k : keys) {
        // A line that ends before the key adds nothing, and substr, which throws for a start past
        // the end, is not reached. A line that ends inside the key adds the columns it has,
        // without padding: key 3-8 of a line of 5 columns gives 3 characters, so a short key and
        // the same key with blanks after it differ here.
        if (size_t(k.first) <= line.size())
            all += line.substr(size_t(k.first - 1), size_t(k.last - k.first + 1));
        // The bar closes each key, so that text moved from one key to the next cannot make two
        // different lines look equal.
        all += '|';
    }
    return all;
}

// Each number is followed by a comma and the last comma becomes the closing parenthesis: keys
// 10-10 and 1-2 give KEYL=(10,10,1,2). It needs at least one key, since with none the opening
// parenthesis would be overwritten.
std::string keyl(const std::vector<Key>& keys) {
    std::string text = "KEYL=(";
    for (const Key& k : keys) text += std::to_string(k.first) + "," + std::to_string(k.last) + ",";
    text.back() = ')';
    return text;
}

// Random lines: many end inside a key, some hold tabs, the last has no line end.
std::string random_lines(int count, unsigned seed) {
    // The C++ standard fixes the numbers mt19937 gives for a seed, but not those of its
    // distributions. Taking remainders of the raw numbers therefore gives the same text for a seed
    // with any standard library.
    std::mt19937 random(seed);
    const std::string chars = "  ABCabc0123456789.-xyz";
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // Lengths run from 0 to 39, so empty lines occur, and keys in the columns from 20 on are
        // missing from about half the lines.
        const int length = int(random() % 40);
        for (int c = 0; c < length; ++c) {
            bytes += random() % 30 == 0 ? '\t' : chars[random() % chars.size()];
        }
        // When the last line drawn is empty the text ends with CR LF and holds count - 1 lines. A
        // test that expects exactly count records needs a seed whose last line is not empty.
        if (i + 1 < count) bytes += "\r\n";
    }
    return bytes;
}

// A random test writes in.dat, runs the step, has gnu_sort order the same input and compares
// out.dat with the result. The static forms take the directory as an argument, so that a test with
// a second job can check that one the same way.
class SormerJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // GoogleTest builds a new fixture for each test, so tests share no files. Cases looped over
    // within one test do share this directory, and what one case leaves is there for the next.
    JobDirectory job;

    // The file definitions must stand between $FILES and $SETUP. The first of the statements is
    // the job's title and the parameters follow it, which is why a list of one statement counts as
    // having no parameters.
    int run_sormer(const std::vector<std::string>& files, const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN SORMER", "$FILES"};
        for (const std::string& f : files) setup.push_back(f);
        setup.push_back("$SETUP");
        for (const std::string& s : statements) setup.push_back(s);
        return job.run(setup);
    }
    std::string file_line(const std::string& ddname, const std::string& file) const {
        return ddname + " = '" + job.path(file) + "'";
    }
    int sort(const std::vector<std::string>& parameters) {
        return run_sormer({file_line("SORTIN", "in.dat"), file_line("SORTOUT", "out.dat")},
                          parameters);
    }
    // GNU sort of a job file on keys, as the engine's order is checked against.
    std::vector<std::string> gnu_sort(const std::string& input, const std::vector<Key>& keys,
                                      bool descending, bool merge = false,
                                      const std::vector<std::string>& more = {}) {
        return gnu_sort_in(job, input, keys, descending, merge, more);
    }
    // The script and its result go to gnu.sh and gnu.txt in the directory given, so each call
    // replaces the last one's files; the lines are returned as a copy and stay valid. The input
    // more is read for a merge alone.
    static std::vector<std::string> gnu_sort_in(JobDirectory& job, const std::string& input,
                                                const std::vector<Key>& keys, bool descending,
                                                bool merge, const std::vector<std::string>& more) {
        // LC_ALL=C compares bytes, and -s switches off the comparison of whole lines that GNU sort
        // otherwise makes between equal keys. The separator is a character random_lines does not
        // write, so the whole line is field 1 and the key positions count from its first column.
        std::string command = "LC_ALL=C sort -s -t$'\\x1f'";
        if (merge) command += " -m";
        for (const Key& k : keys) {
            // The r belongs to the one key, so it is repeated for each: key 3-8 descending becomes
            // -k1.3,1.8r. The keys are compared in the order given, not by column.
            command += " -k1." + std::to_string(k.first) + ",1." + std::to_string(k.last);
            if (descending) command += "r";
        }
        std::string script;
        if (merge) {
            // Each input without its CRs, as the engine reads it.
            script = command;
            // Tabs are not expanded on this path: the merge test takes its inputs from an earlier
            // gnu_sort, which has already expanded them. Merging raw lines with tabs would need
            // the expansion here too.
            for (const std::string& f : std::vector<std::string>{input})
                script += " <(tr -d '\\r' < " + job.path(f) + ")";
            for (const std::string& f : more) script += " <(tr -d '\\r' < " + job.path(f) + ")";
        } else {
            // Tabs become blanks up to the next stop of 8 columns before the sort, so that key
            // columns are counted in the expanded line: in a tab following A, the next character
            // lies in column 9. The comparison then requires the blanks in the engine's output as
            // well.
            script = "tr -d '\\r' < " + job.path(input) + " | expand -t8 | " + command;
        }
        script += " > " + job.path("gnu.txt");
        job.write_bytes("gnu.sh", script + "\n");
        // The $'...' quoting and the <(...) inputs are bash syntax, which the shell that
        // std::system starts need not know, so the commands go into a file that bash runs.
        EXPECT_EQ(std::system(("bash " + job.path("gnu.sh")).c_str()), 0);
        return split_lf(job.read("gnu.txt"));
    }
    // The output against GNU sort's: key sequences equal, lines equal as multisets, CR LF.
    void expect_like_gnu(std::vector<std::string> gnu, const std::vector<Key>& keys) {
        expect_like_gnu_in(job, std::move(gnu), keys);
    }
    // Lines with equal keys may come out in another order than GNU sort's, so only their keys are
    // compared position by position. The comparison of whole lines follows on sorted copies and
    // finds a line lost, doubled or changed. gnu is taken by value because it is sorted here.
    static void expect_like_gnu_in(JobDirectory& job, std::vector<std::string> gnu,
                                   const std::vector<Key>& keys) {
        bool crlf = false;
        std::vector<std::string> ours = split_crlf(job.read("out.dat"), crlf);
        EXPECT_TRUE(crlf) << "every line ends CR LF";
        // This must stop the function on a difference, since the loop indexes both lists by the
        // size of one. A fatal assertion returns from this function alone; the calling test goes
        // on.
        ASSERT_EQ(ours.size(), gnu.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(key_text(ours[i], keys), key_text(gnu[i], keys)) << "line " << i + 1;
        }
        std::sort(ours.begin(), ours.end());
        std::sort(gnu.begin(), gnu.end());
        EXPECT_EQ(ours, gnu);
    }
};

TEST_F(SormerJob, PeopleSortedDescendingOnColumns) {
    job.write_lines("in.dat", kPeopleData);
    sort({"PEOPLE BY AGE", "SORT KEYL=(5,6) ORDE=D"});
    const std::vector<std::string> expected = {kPeopleData[2], kPeopleData[3], kPeopleData[1], kPeopleData[0]};
    bool crlf = false;
    EXPECT_EQ(split_crlf(job.read("out.dat"), crlf), expected);
    EXPECT_TRUE(crlf);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kSrtRecords, {4})));
    EXPECT_TRUE(l.has(" Input file:  " + job.path("in.dat")));
    EXPECT_TRUE(l.has(" Output file: " + job.path("out.dat")));
    // Columns 5 to 6 are shown as position 5 and length 2.
    EXPECT_TRUE(l.has(key_line(1, 5, 2, 'D')));
    EXPECT_TRUE(l.has(step_ended("SORMER")));
}

// 4294967297 is 2 to the 32nd plus 1: cut to 32 bits it would be 1, and KEYL=(1,1) is a key the
// step could sort on. The number has to be refused as it is read, before the columns are judged.
TEST_F(SormerJob, KeyColumnsPast32BitsAreRefusedAndExtremeOnesJudgedSafely) {
    job.write_lines("in.dat", kPeopleData);
    sort({"PAST 32 BITS", "SORT KEYL=(1,4294967297)"});
    Listing l = job.listing();
    EXPECT_TRUE(l.has(text_line(msg::kIntegerBeyond32Bits))) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("SORMER")));
    EXPECT_FALSE(job.exists("out.dat"));
    // In 32 bits the length of the first range overflows (2147483647 + 2147483648 + 1). The other
    // two have lengths that fit, 2147483647 and 1, but first plus length overflows. All three must
    // end in the ordinary message for bad key columns.
    for (const char* extreme : {"SORT KEYL=(-2147483648,2147483647)", "SORT KEYL=(1,2147483647)",
                                "SORT KEYL=(2147483647,2147483647)"}) {
        sort({"WIDEST RANGE", extreme});
        l = job.listing();
        EXPECT_TRUE(l.has(message_line(msg::kSrmBadKeyColumns))) << extreme;
        EXPECT_TRUE(l.has(step_failed("SORMER"))) << extreme;
        EXPECT_FALSE(job.exists("out.dat")) << extreme;
    }
}

TEST_F(SormerJob, RelativeFileNamesAreShownAsTheHostSpellsThem) {
    // Completed with the data directory and matched in their own letter case; no line of the
    // listing ends in the name's NUL.
    job.write_lines("in.dat", kPeopleData);
    // in.dat exists, so IN.DAT is matched to it and listed in the file's own letters. No such file
    // exists yet for the output, so OUT.DAT keeps the letters of the statement.
    run_sormer({"SORTIN = IN.DAT", "SORTOUT = OUT.DAT"}, {"PEOPLE", "SORT KEYL=(1,3)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(" Input file:  " + job.path("in.dat")));
    EXPECT_TRUE(l.has(" Output file: " + job.path("OUT.DAT")));
    EXPECT_TRUE(l.has(step_ended("SORMER")));
    for (const std::string& record : l.records) {
        EXPECT_EQ(record.find('\\'), std::string::npos) << record;
        // The character form of find is needed: given as a string literal, the NUL would be an
        // empty string, which is found at position 0 of any record.
        EXPECT_EQ(record.find('\0'), std::string::npos) << record;
    }
}

TEST_F(SormerJob, MergeDescendingControlLineAndNoInputName) {
    job.write_lines("a.dat", {"9", "5", "1"});
    job.write_lines("b.dat", {"8", "5", "2"});
    // Both inputs are already in descending order, as a merge needs. The key reaches to column 10
    // although the lines have one column, and 5 stands in both files, so the output must keep both
    // copies.
    run_sormer({file_line("SORTIN01", "a.dat"), file_line("SORTIN02", "b.dat"),
                file_line("SORTOUT", "out.dat")},
               {"MERGE TWO", "MERG KEYL=(1,10) ORDE=D"});
    bool crlf = false;
    const std::vector<std::string> expected = {"9", "8", "5", "5", "2", "1"};
    EXPECT_EQ(split_crlf(job.read("out.dat"), crlf), expected);
    const Listing l = job.listing();
    EXPECT_EQ(l.find_prefix(" Input file:"), -1);
    EXPECT_TRUE(l.has(" Output file: " + job.path("out.dat")));
    EXPECT_TRUE(l.has(" SORTIN01: " + job.path("a.dat")));
    EXPECT_TRUE(l.has(message_line(msg::kSrtRecords, {6})));
}

TEST_F(SormerJob, KeyVariablesGivePositionsAndTheDictionaryIsCopied) {
    job.write_lines("people.dic", kPeopleDictionary);
    job.define("DICTIN", "people.dic");
    // V2 is column 4 and V1 columns 1-3. ANNA comes first with 1 in column 4; BOB and CARL both
    // have 2 there, and V1 puts CARL's 001 before BOB's 002. BOB stands before CARL in the input,
    // so a sort on V2 alone that kept the input order would fail.
    job.write_lines("in.dat", {"00222003000BOB ", "00112001000ANNA", "00122003000CARL"});
    run_sormer({file_line("SORTIN", "in.dat"), file_line("SORTOUT", "out.dat"),
                file_line("DICTCP", "copy.dic")},
               {"BY REGION AND ID", "SORT KEYV=(V2,V1) OUTF=CP"});
    bool crlf = false;
    const std::vector<std::string> expected = {"00112001000ANNA", "00122003000CARL",
                                               "00222003000BOB "};
    EXPECT_EQ(split_crlf(job.read("out.dat"), crlf), expected);
    EXPECT_EQ(job.read("copy.dic"), job.read("people.dic"));
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(key_line(1, 4, 1, 'A')));
    EXPECT_TRUE(l.has(key_line(2, 1, 3, 'A')));
}

TEST_F(SormerJob, RefusedStatementsSortNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> statements;
        int32_t message;
    };
    // The column cases fail for different reasons. (5,4) has length 0 and (5,2) length -2, but
    // (-3,2) has length 6, so the first column needs a check of its own. (4090,4099) is well
    // ordered and 10 long, and is refused for lying past the longest line.
    const Case cases[] = {
        {"no parameter statement", {"TITLE ONLY"}, msg::kSrmNoParameters},
        {"both key kinds", {"T", "SORT KEYV=V1 KEYL=(1,2)"}, msg::kSrmBothKeyKinds},
        {"no keys", {"T", "SORT ORDE=D"}, msg::kSrmNoKeyKind},
        {"length 0", {"T", "SORT KEYL=(5,4)"}, msg::kSrmBadKeyColumns},
        {"last below first", {"T", "SORT KEYL=(5,2)"}, msg::kSrmBadKeyColumns},
        {"no last column", {"T", "SORT KEYL=(5)"}, msg::kSrmBadKeyColumns},
        {"first below 1", {"T", "SORT KEYL=(-3,2)"}, msg::kSrmBadKeyColumns},
        {"beyond the longest line", {"T", "SORT KEYL=(4090,4099)"}, msg::kSrmBadKeyColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        job.write_lines("in.dat", kPeopleData);
        // Removed before each case, so that the check at the end speaks of this case's run;
        // removing a file that is not there is no error.
        fs::remove(job.path("out.dat"));
        sort(c.statements);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(c.message))) << c.message;
        EXPECT_TRUE(l.has(step_failed("SORMER")));
        EXPECT_FALSE(job.exists("out.dat"));
    }
}

TEST_F(SormerJob, KeyVariablesOfCasesOfSeveralRecordsAreRefused) {
    job.write_lines("two.dic", {"   3   1   2   2   1", "T   1 ID                          1   3",
                                "T   2 SCORE                      81   3"});
    job.define("DICTIN", "two.dic");
    // Cases are pairs of lines here, 002 with 111 and 001 with 222. Sorting single lines on
    // columns 1-3 would give 001, 002, 111, 222 and put the first lines of two cases together.
    job.write_lines("in.dat", {"002", "111", "001", "222"});
    sort({"TWO RECORDS A CASE", "SORT KEYV=(V1)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kSrmSeveralRecords, {2})));
    EXPECT_TRUE(l.has(step_failed("SORMER")));
    EXPECT_FALSE(job.exists("out.dat"));
}

TEST_F(SormerJob, RandomLinesSortAsGnuSortDoes) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        bool descending;
        const char* area;  // the load area; small ones make many runs
    };
    // The three keys are out of column order, so the result shows that they rank as listed, and
    // many lines are too short for the third. The text is about 645,000 bytes (30000 lines of 19.5
    // characters on average, and CR LF), many times the small areas.
    const Case cases[] = {
        {"one key ascending", {{3, 8}}, false, ""},
        {"one key descending, many runs", {{3, 8}}, true, "KORVA_SORT_AREA=40000"},
        {"three keys ascending, many runs", {{10, 10}, {1, 2}, {20, 25}}, false,
         "KORVA_SORT_AREA=30000"},
        {"three keys descending", {{10, 10}, {1, 2}, {20, 25}}, true, ""},
    };
    unsigned seed = 17;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        job.write_bytes("in.dat", random_lines(30000, seed++));
        job.set_environment(c.area);
        sort({"RANDOM LINES", "SORT " + keyl(c.keys) + (c.descending ? " ORDE=D" : "")});
        expect_like_gnu(gnu_sort("in.dat", c.keys, c.descending), c.keys);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(msg::kSrtRecords, {30000})));
        for (const auto& entry : fs::directory_iterator(job.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("KSRT")) << "run file left";
    }
}

TEST_F(SormerJob, MergeOfOneTwoAndSixteenFilesAsGnuSortMerges) {
    const std::vector<Key> keys = {{2, 5}};
    // One and 16 are the ends of the range a merge accepts, a 17th input being refused.
    for (int inputs : {1, 2, 16}) {
        SCOPED_TRACE(inputs);
        std::vector<std::string> files;
        std::vector<std::string> names;
        for (int k = 1; k <= inputs; ++k) {
            const std::string name = "m" + std::to_string(k) + ".dat";
            job.write_bytes("raw.dat", random_lines(500, unsigned(100 + k)));
            // Each input sorted first, as a merge takes it to be.
            std::vector<std::string> sorted = gnu_sort("raw.dat", keys, false);
            // raw.dat and gnu.txt are used again for the next input, so the sorted lines are kept
            // under a name of their own.
            job.write_lines(name, sorted);
            names.push_back(name);
            char ddname[24];  // any int after the prefix
            std::snprintf(ddname, sizeof ddname, "SORTIN%02d", k);
            files.push_back(file_line(ddname, name));
        }
        files.push_back(file_line("SORTOUT", "out.dat"));
        run_sormer(files, {"MERGE", "MERG KEYL=(2,5)"});
        std::vector<std::string> more(names.begin() + 1, names.end());
        const std::vector<std::string> gnu = gnu_sort(names[0], keys, false, true, more);
        expect_like_gnu(gnu, keys);
        // The count comes from GNU sort's output and not from 500 times the inputs, because
        // random_lines gives 499 lines when its last one is empty.
        EXPECT_TRUE(job.listing().has(message_line(msg::kSrtRecords, {int32_t(gnu.size())})));
    }
}

// A merge input past a gap or past the 16th would not be read: the step fails before anything
// is written, so no record is left out without a word, and an output naming such an input (the
// user's s3.dat) does not replace it.
TEST_F(SormerJob, MergeInputsPastAGapOrTheSixteenthFailTheStep) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> inputs;  // definition name, file
        const char* output;
        std::string message;
    };
    std::vector<std::pair<std::string, std::string>> seventeen;
    for (int k = 1; k <= 17; ++k) {
        char ddname[24];
        std::snprintf(ddname, sizeof ddname, "SORTIN%02d", k);
        seventeen.emplace_back(ddname, "s" + std::to_string(k) + ".dat");
    }
    const std::vector<Case> cases = {
        {"a gap, the output on the input past it",
         {{"SORTIN01", "s1.dat"}, {"SORTIN03", "s3.dat"}},
         "s3.dat",
         message_line(msg::kSrtMergeInputPastGap,
                      {std::string_view("SORTIN03"), std::string_view("SORTIN02")})},
        {"a gap", {{"SORTIN01", "s1.dat"}, {"SORTIN03", "s3.dat"}}, "out.dat",
         message_line(msg::kSrtMergeInputPastGap,
                      {std::string_view("SORTIN03"), std::string_view("SORTIN02")})},
        {"a 17th input", seventeen, "out.dat",
         message_line(msg::kSrtMergeInputPast16, {std::string_view("SORTIN17")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A directory for each case keeps the inputs and output of one from filling a gap, or
        // standing as an old output, in the next.
        JobDirectory fresh;
        std::vector<std::string> files;
        for (const auto& [ddname, file] : c.inputs) {
            // Each line carries its file's name, so a replaced s3.dat would differ from what was
            // written here, and both lines are in key order on column 1.
            fresh.write_lines(file, {"1 " + file, "3 " + file});
            files.push_back(ddname + " = '" + fresh.path(file) + "'");
        }
        files.push_back("SORTOUT = '" + fresh.path(c.output) + "'");
        const std::string before = fresh.read(c.output);
        // The setup is put together here because run_sormer works on the fixture's own directory.
        std::vector<std::string> setup = {"$RUN SORMER", "$FILES"};
        setup.insert(setup.end(), files.begin(), files.end());
        for (const char* s : {"$SETUP", "MERGE", "MERG KEYL=(1,1)"}) setup.push_back(s);
        EXPECT_EQ(exit_status(fresh.run(setup)), 16);
        const Listing l = fresh.listing();
        EXPECT_TRUE(l.has(c.message));
        EXPECT_TRUE(l.has(step_failed("SORMER")));
        EXPECT_EQ(fresh.read(c.output), before) << "the output is not written";
    }
}

TEST_F(SormerJob, FilesThatDoNotOpenFailTheStep) {
    job.write_lines("a.dat", {"1"});
    // A merge input that is missing: nothing is read and no output is made.
    run_sormer({file_line("SORTIN01", "a.dat"), file_line("SORTIN02", "absent.dat"),
                file_line("SORTOUT", "out.dat")},
               {"MERGE", "MERG KEYL=(1,1)"});
    Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kSrtMergeFileNotOpened)));
    EXPECT_TRUE(l.has(step_failed("SORMER")));
    EXPECT_FALSE(job.exists("out.dat"));
    // An output that cannot be created.
    job.write_lines("in.dat", kPeopleData);
    run_sormer({file_line("SORTIN", "in.dat"), file_line("SORTOUT", "no/such/dir/out.dat")},
               {"SORT", "SORT KEYL=(1,3)"});
    // A plain sort reports its unopened file with another message than the merge above.
    l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kSrtFileNotOpened)));
    EXPECT_TRUE(l.has(step_failed("SORMER")));
}

TEST_F(SormerJob, RunFilesStayInTempPathAndLeaveUserFilesAlone) {
    const std::string temp = job.path("temp");
    fs::create_directory(temp);
    job.set_temp_path(temp);
    job.set_environment("KORVA_SORT_AREA=20000");
    // The user's files stand both in the job's directory and in the temporary one, under names a
    // sort might give its run files. They must neither be overwritten by the runs nor deleted when
    // the runs are cleared away.
    for (const char* name : {"SORT01", "SORT02", "temp/SORT01", "temp/SORT02"})
        job.write_bytes(name, "mine\r\n");
    job.write_bytes("in.dat", random_lines(3000, 5));
    sort({"MANY RUNS", "SORT KEYL=(1,4)"});
    expect_like_gnu(gnu_sort("in.dat", {{1, 4}}, false), {{1, 4}});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp)) left.push_back(entry.path().filename());
    // A directory is read in no fixed order, so the names are sorted before they are compared. The
    // exact list shows both that the user's files are there and that no run file is.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"SORT01", "SORT02"}));
    for (const char* name : {"SORT01", "SORT02", "temp/SORT01", "temp/SORT02"})
        EXPECT_EQ(job.read(name), "mine\r\n") << name;
}

TEST_F(SormerJob, TwoJobsAtOnceOnOneTempPathBothSortRight) {
    JobDirectory other;
    const std::string temp = job.path("temp");
    fs::create_directory(temp);
    for (JobDirectory* j : {&job, &other}) {
        j->set_temp_path(temp);
        // About 430,000 bytes of text for each job against this small area makes both write run
        // files into the one directory at the same time, so their names must not meet.
        j->set_environment("KORVA_SORT_AREA=16384");
    }
    job.write_bytes("in.dat", random_lines(20000, 7));
    other.write_bytes("in.dat", random_lines(20000, 8));
    auto setup = [](JobDirectory& j) {
        return std::vector<std::string>{"$RUN SORMER", "$FILES",
                                        "SORTIN = '" + j.path("in.dat") + "'",
                                        "SORTOUT = '" + j.path("out.dat") + "'",
                                        "$SETUP", "AT ONCE", "SORT KEYL=(1,6)"};
    };
    std::thread first([&] { job.run(setup(job)); });
    std::thread second([&] { other.run(setup(other)); });
    // Both jobs must have ended before anything is checked: the outputs are complete only then,
    // and the temporary directory is empty only when each has removed its run files.
    first.join();
    second.join();
    expect_like_gnu(gnu_sort("in.dat", {{1, 6}}, false), {{1, 6}});
    expect_like_gnu_in(other, gnu_sort_in(other, "in.dat", {{1, 6}}, false, false, {}),
                       {{1, 6}});
    EXPECT_TRUE(fs::is_empty(temp));
}

}  // namespace
}  // namespace korva::jobtest::sormer_job

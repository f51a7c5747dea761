// End-to-end jobs on files the file format's rule speaks of: a byte no text holds (a NUL, a
// control character) is named with its line and column, in a data file and in a dictionary; a
// character 26 at the end of a data line ends the file, and the lines after it are counted; two
// variables whose fields share columns are named in a warning, and the step still runs; a data
// line holds at most 4096 characters; a bad field is shown with the character no number holds;
// a file that cannot be created is named with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::file_format_job {
namespace {

const std::string kDescriptor = descriptor(1, 2, 1);
const std::string kFirst = variable(1, "PUPIL", 1, 2);
const std::string kSecond = variable(2, "MARK", 3, 2);

// DICTIN and DATAIN of the job: the two variables and one case.
void one_case_input(JobDirectory& job) {
    job.write_bytes("in.dic", crlf_lines({kDescriptor, kFirst, kSecond}));
    job.write_bytes("in.dat", "0102\r\n");
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

struct ListRun {
    int status = 0;
    Listing listing;
};

ListRun list_files(const std::string& dictionary, const std::string& data) {
    JobDirectory job;
    job.write_bytes("in.dic", dictionary);
    job.write_bytes("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    const int status = exit_status(job.run({"$RUN LIST", "$SETUP", "THE FILE FORMAT", "IDVA=V1"}));
    return {status, job.listing()};
}

struct ForeignCase {
    const char* label;
    std::string dictionary;
    std::string data;
    int line;
    int byte;
    int column;
    const char* file;
};

TEST(FileFormatJob, AByteNoTextHoldsIsNamedWithItsPlace) {
    use_built_catalogue();
    const std::string dictionary = crlf_lines({kDescriptor, kFirst, kSecond});
    const std::vector<ForeignCase> cases = {
        {"a NUL in line 2 of the data", dictionary, std::string("0102\r\n03\0" "4\r\n0506\r\n", 16), 2, 0, 3,
         "in.dat"},
        {"a control character in line 3, after a tab", dictionary,
         "0102\r\n0304\r\n\t\x01" "5\r\n", 3, 1, 9, "in.dat"},
        {"a NUL in the dictionary", crlf_lines({kDescriptor, kFirst, std::string("T   2 MA\0K", 10)}),
         "0102\r\n", 3, 0, 9, "in.dic"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ListRun run = list_files(c.dictionary, c.data);
        EXPECT_EQ(run.status, 16);
        const int at = expect_lines_in_order(
            run.listing, {message_line(msg::kDdForeignByte, {c.line, c.byte, c.column})});
        const int named = run.listing.find_prefix(" File: ", at);
        ASSERT_GE(named, 0);
        EXPECT_NE(run.listing.lines[size_t(named)].find(c.file), std::string::npos);
        // Not the line-end message and its hint: the file has its line ends.
        EXPECT_FALSE(run.listing.has(message_line(msg::kDdLineWithoutEnd)));
        EXPECT_FALSE(run.listing.has(message_line(msg::kLineEndMend)));
    }
    const ListRun plain = list_files(dictionary, "0102\r\n0304\r\n");
    EXPECT_EQ(plain.status, 0);
}

// The setup is a text file too: the line and column of its NUL are given, the setup named.
TEST(FileFormatJob, ANulInTheSetupIsNamedWithItsPlace) {
    use_built_catalogue();
    JobDirectory job;
    one_case_input(job);
    EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", std::string("A TITLE\0", 8), "IDVA=V1"})), 16);
    const Listing l = job.listing();
    const std::string prefix = message_line(msg::kDdForeignByte, {3, 0, 8}).substr(0, 24);
    const int at = l.find_prefix(prefix);
    ASSERT_GE(at, 0);
    EXPECT_NE(l.lines[size_t(at)].find("byte   0 in column     8"), std::string::npos) << l.lines[size_t(at)];
    EXPECT_GE(l.find_prefix(" File: ", at), 0);
    EXPECT_FALSE(l.has(message_line(msg::kDdLineWithoutEnd)));
}

struct MarkCase {
    const char* label;
    std::string data;
    int listed;
    int passed_over;  // 0: no warning
};

TEST(FileFormatJob, ACharacter26AtTheEndOfADataLineEndsTheFile) {
    use_built_catalogue();
    const std::string dictionary = crlf_lines({kDescriptor, kFirst, kSecond});
    const std::vector<MarkCase> cases = {
        {"at the end of line 2, two lines after it", "0102\r\n0304\x1a\r\n0506\r\n0708\r\n", 2, 2},
        {"at the end of the last line", "0102\r\n0304\x1a\r\n", 2, 0},
        {"with LF line ends", "0102\n0304\x1a\n0506\n", 2, 1},
        {"opening a line", "0102\r\n\x1a\r\n0506\r\n", 1, 1},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ListRun run = list_files(dictionary, c.data);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.listing.has(message_line(msg::kLstColumnsCasesListed, {c.listed})));
        const std::string warning = message_line(msg::kPassedOverAfterEndMark, {c.passed_over});
        EXPECT_EQ(run.listing.has(warning), c.passed_over > 0);
    }
}

TEST(FileFormatJob, FieldsThatShareColumnsAreWarnedAbout) {
    use_built_catalogue();
    const std::string overlap = message_line(
        msg::kDicFieldsOverlap, {3, std::string_view("YEAR"), 2, std::string_view("MARK")});
    struct Case {
        const char* label;
        std::vector<std::string> dictionary;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"a field inside another", {descriptor(1, 3, 1), kFirst, kSecond, variable(3, "YEAR", 4, 1)}, true},
        {"fields side by side", {descriptor(1, 3, 1), kFirst, kSecond, variable(3, "YEAR", 5, 1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ListRun run = list_files(crlf_lines(c.dictionary), "01025\r\n03046\r\n");
        EXPECT_EQ(run.status, 0) << "a warning: the step runs";
        EXPECT_EQ(run.listing.has(overlap), c.warned);
        EXPECT_TRUE(run.listing.has(message_line(msg::kLstColumnsCasesListed, {2})));
    }
}

// Columns past a dictionary card's 80 belong to no record: blanks there (a card padded to a
// longer line) are no warning, while a character there is cut with DDN231.
TEST(FileFormatJob, BlanksPastAColumn80AreNoWarning) {
    use_built_catalogue();
    auto cut = [](const Listing& listing) {
        for (const std::string& line : listing.lines)
            if (line.find("DDN231") != std::string::npos) return true;
        return false;
    };
    struct Case {
        const char* label;
        std::string after_80;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"ten blanks past column 80", std::string(10, ' '), false},
        {"a letter past column 80", "     X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dictionary =
            crlf_lines({kDescriptor, kFirst + c.after_80, kSecond + c.after_80});
        const ListRun run = list_files(dictionary, "0102\r\n0304\r\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(cut(run.listing), c.warned);
        EXPECT_TRUE(run.listing.has(message_line(msg::kLstColumnsCasesListed, {2})));
    }
}

// A width left blank or 0 reads as one column: DIC259 names each such variable once, and the
// dictionary listing shows the width of 1 that is read, as for a width written 1.
TEST(FileFormatJob, AWidthReadAsOneIsNamedAndListedAsOne) {
    use_built_catalogue();
    struct Case {
        const char* label;
        const char* width;  // columns 36-39 of MARK's card
        bool warned;
    };
    const std::vector<Case> cases = {
        {"a blank width", "    ", true}, {"a width of 0", "   0", true}, {"a width of 1", "   1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string mark = variable(2, "MARK", 3, 1);
        mark.replace(35, 4, c.width);
        JobDirectory job;
        job.write_bytes("in.dic", crlf_lines({kDescriptor, kFirst, mark}));
        job.write_bytes("in.dat", "0180\r\n0265\r\n");
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
        EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", "WIDTHS", "IDVA=V1 PRIN=DICT"})), 0);
        const Listing listing = job.listing();
        const std::string warning =
            message_line(msg::kDicWidthReadAsOne, {2, std::string_view("MARK")});
        EXPECT_EQ(listing.count(warning), c.warned ? 1 : 0);
        // The listed record of MARK (the line naming it that is no warning): its location 3
        // and width 1 in their columns.
        const auto listed = std::find_if(listing.lines.begin(), listing.lines.end(), [](const std::string& l) {
            return l.find("MARK") != std::string::npos && l.find("DIC259") == std::string::npos;
        });
        ASSERT_NE(listed, listing.lines.end());
        const std::string& line = *listed;
        ASSERT_GE(line.size(), 58u);
        EXPECT_EQ(line.substr(44, 14), "      3      1") << line;
    }
}

// A variable numbered below 1 is a recoded variable's: its columns are never read. DIC315 names
// it once for the dictionary, and it lists blank on every case.
std::string all_lines(const Listing& listing) {
    std::string text;
    for (const std::string& l : listing.lines) text += l + "\n";
    return text;
}

TEST(FileFormatJob, AVariableNumberedBelowOneIsNamedAndTakesNoValue) {
    use_built_catalogue();
    struct Case {
        const char* label;
        int number;  // of the card in columns 3-4
        bool warned;
    };
    const std::vector<Case> cases = {{"numbered 0", 0, true}, {"numbered 3", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        job.write_bytes("in.dic", crlf_lines({descriptor(0, 2, 1), variable(c.number, "ZERO", 1, 2), kFirst, kSecond}));
        job.write_bytes("in.dat", "0180\r\n0265\r\n");
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
        EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", "NUMBERED BELOW ONE", "IDVA=V1"})), 0);
        const Listing listing = job.listing();
        const std::string warning = message_line(msg::kDicNumberBelowOne, {c.number, std::string_view("ZERO")});
        EXPECT_EQ(listing.count(warning), c.warned ? 1 : 0);
        // Each case's line: its identifier, the variable (blank when no value is read), V1 and V2.
        const std::vector<std::vector<std::string>> expected =
            c.warned ? std::vector<std::vector<std::string>>{{"1", "1", "80"}, {"2", "2", "65"}}
                     : std::vector<std::vector<std::string>>{{"1", "1", "1", "80"}, {"2", "2", "2", "65"}};
        for (const std::vector<std::string>& line : expected)
            EXPECT_TRUE(std::any_of(listing.lines.begin(), listing.lines.end(), [&line](const std::string& l) {
                std::istringstream in(l);
                std::vector<std::string> tokens{std::istream_iterator<std::string>(in), {}};
                return tokens == line;
            })) << line.front() << "\n" << all_lines(listing);
    }
}

// A data line holds at most 4096 characters, the blanks at its end included: a longer first
// line stops the run with DDN228, which gives both lengths; a later line one character longer
// is cut, with DDN231 when that character is not a blank, and one longer still stops the run.
TEST(FileFormatJob, ADataLineHoldsAtMost4096Characters) {
    use_built_catalogue();
    const std::string dictionary = crlf_lines({kDescriptor, kFirst, kSecond});
    const auto line = [](const char* text, size_t length) {
        std::string l(text);
        l.resize(length, ' ');
        return l + "\r\n";
    };
    struct Case {
        const char* label;
        std::string data;
        int status;
        std::string expected;  // a line of the listing
    };
    const std::vector<Case> cases = {
        {"a first line of 4096", line("0102", 4096) + line("0304", 4), 0,
         message_line(msg::kLstColumnsCasesListed, {2})},
        {"a first line of 4097", line("0102", 4097) + line("0304", 4), 16,
         message_line(msg::kDdFirstLineTooLong, {4097, 4096})},
        {"a later line of 4097", line("0102", 4) + line("0304", 4096).substr(0, 4096) + "X\r\n", 0,
         message_line(msg::kDdRecordCut, {2})},
        {"a later line of 4098", line("0102", 4) + line("0304", 4098), 16,
         message_line(msg::kLineTooLong, {2, 4096})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ListRun run = list_files(dictionary, c.data);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.listing.has(c.expected)) << c.expected;
    }
}

// The bad-data line of a field is followed by the field's characters, and by the first that no
// number holds when there is one.
TEST(FileFormatJob, ABadFieldIsShownWithTheCharacterNoNumberHolds) {
    use_built_catalogue();
    const std::string dictionary =
        crlf_lines({kDescriptor, kFirst, variable(2, "MARK", 3, 3)});
    struct Case {
        const char* field;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"1,5", message_line(msg::kBadFieldCharacter, {"1,5", ","})},
        {"AB ", message_line(msg::kBadFieldCharacter, {"AB ", "A"})},
        {"1 2", message_line(msg::kBadFieldText, {"1 2"})},
        {"12-", message_line(msg::kBadFieldText, {"12-"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const ListRun run = list_files(dictionary, "01125\r\n02" + std::string(c.field) + "\r\n");
        EXPECT_EQ(run.status, 16);
        const int at =
            expect_lines_in_order(run.listing, {message_line(msg::kBadDataStop, {"   V2", 2})});
        ASSERT_LT(at, int(run.listing.lines.size()));
        EXPECT_EQ(run.listing.lines[size_t(at)], c.note);
    }
}

// A file the step cannot create is named with the system's reason.
TEST(FileFormatJob, AFileThatCannotBeCreatedIsNamedWithTheReason) {
    use_built_catalogue();
    JobDirectory job;
    one_case_input(job);
    const std::string missing = job.path("no-such-folder") + "/out.dic";
    EXPECT_EQ(exit_status(job.run({"$RUN SUBSET", "$FILES", "DICTOUT = '" + missing + "'",
                                   "$SETUP", "NO FOLDER", "OUTV=(V1,V2)"})),
              16);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kFileNotCreated, {std::strerror(ENOENT)})));
    EXPECT_GE(l.find_prefix(" File: " + missing), 0);
}

}  // namespace
}  // namespace korva::jobtest::file_format_job

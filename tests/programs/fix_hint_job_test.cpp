// End-to-end jobs on files a user wrote with a slip the reader cannot take, and the lines that
// say what to fix: a tab between data fields or in a dictionary record, an empty last data line,
// a last line without its line end (data and setup), a data file that does not exist, and a
// $FILES record length above its limit. Each gives its message, the line after it that names
// the cause, and exit status 16; the same job without the slip ends with 0 and no such line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::fix_hint {
namespace {

const std::string kDescriptor = descriptor(1, 2, 1);
const std::string kFirst = variable(1, "A", 1, 2);
const std::string kSecond = variable(2, "B", 3, 2);
// The second variable record with tabs in place of the blanks before its location.
const std::string kSecondTabbed = "T   2 B\t\t\t\t   3   2";

struct Slip {
    const char* label;
    std::string dictionary;  // bytes of in.dic
    std::string data;        // bytes of in.dat
    std::vector<std::string> setup_extra;  // lines after $RUN LIST (before $SETUP)
    std::vector<std::string> expected;     // printed lines, in this order
    std::string file_line;                 // a printed line that begins so and names the file
    int status;
};

TEST(FixHintJob, TheLineAfterTheMessageSaysWhatToFix) {
    use_built_catalogue();
    const std::string dictionary = crlf_lines({kDescriptor, kFirst, kSecond});
    const std::string bad_v2 = message_line(msg::kBadDataStop, {"   V2", 1});
    const std::string tab = message_line(msg::kLineHeldTab);
    const std::string empty = message_line(msg::kLineWasEmpty);
    const std::vector<Slip> cases = {
        {"a tab between the data fields", dictionary, "01\t2\r\n", {},
         {bad_v2, tab, step_failed("LIST")}, "", 16},
        {"an empty last line of the data", dictionary, "0102\r\n0304\r\n\r\n", {},
         {message_line(msg::kBadDataStop, {"   V1", 3}), empty, step_failed("LIST")}, "", 16},
        {"a tab in a dictionary record", crlf_lines({kDescriptor, kFirst, kSecondTabbed}),
         "0102\r\n", {}, {tab, step_failed("LIST")}, "", 16},
        {"a last data line without its line end", dictionary, "0102\r\n0304", {},
         {message_line(msg::kDdLineWithoutEnd), message_line(msg::kLineEndMend)},
         " File: ", 16},
        {"a last data line ended by LF alone", dictionary, "0102\n0304\n", {},
         {step_ended("LIST")}, "", 0},
        {"a data file that does not exist", dictionary, "", {"$FILES", "DATAIN = 'nosuch.dat'"},
         {message_line(msg::kFileNotOpened)}, " File: ", 16},
        {"a record length above 32767", dictionary, "0102\r\n",
         {"$FILES", "DATAIN = 'in.dat' RECL = 40000"},
         {message_line(msg::kFilesNameExpected), message_line(msg::kStepSkippedFaulty)}, "", 16},
        {"the files without a slip", dictionary, "0102\r\n0304\r\n", {},
         {step_ended("LIST")}, "", 0},
    };
    for (const Slip& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        job.write_bytes("in.dic", c.dictionary);
        if (!c.data.empty()) job.write_bytes("in.dat", c.data);
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
        std::vector<std::string> setup = {"$RUN LIST"};
        setup.insert(setup.end(), c.setup_extra.begin(), c.setup_extra.end());
        for (const char* line : {"$SETUP", "SLIPS", "IDVA=V1"}) setup.push_back(line);
        EXPECT_EQ(exit_status(job.run(setup)), c.status);
        const Listing l = job.listing();
        const int at = expect_lines_in_order(l, c.expected);
        if (!c.file_line.empty()) {
            const int named = l.find_prefix(c.file_line, at);
            ASSERT_GE(named, 0);
            const std::string& line = l.lines[size_t(named)];
            EXPECT_NE(line.find(c.data.empty() ? "nosuch.dat" : "in.dat"), std::string::npos)
                << line;
            if (c.data.empty()) {
                EXPECT_NE(line.find("(No such file or directory)"), std::string::npos) << line;
            }
        }
        if (c.status == 0) {
            for (const std::string& line : {tab, empty}) EXPECT_FALSE(l.has(line));
        }
        // Each note is said once, after the first message it explains.
        EXPECT_LE(l.count(tab), 1);
    }
}

// A setup whose last line has no line end stops the same way, naming the setup.
TEST(FixHintJob, ASetupWithoutItsLastLineEndIsNamed) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", {kDescriptor, kFirst, kSecond});
    job.write_lines("in.dat", {"0102"});
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    const int status = job.run_setup_bytes("cut.set", "$RUN LIST\r\n$SETUP\r\nSLIPS\r\nIDVA=V1");
    EXPECT_EQ(exit_status(status), 16);
    const Listing l = job.listing();
    const int stop = l.find(message_line(msg::kDdLineWithoutEnd));
    ASSERT_GE(stop, 0);
    EXPECT_EQ(l.find(message_line(msg::kLineEndMend), stop), stop + 1);
    const int named = l.find_prefix(" File: ", stop);
    ASSERT_GT(named, stop);
    EXPECT_NE(l.lines[size_t(named)].find("cut.set"), std::string::npos);
}

}  // namespace
}  // namespace korva::jobtest::fix_hint

// Lines longer than their reader takes: FLM255 gives the number of the line and the longest line
// that reader takes, as the pages give it (a data record 4096 characters, a SORMER line 4098),
// on one reading thread or several; a setup line of 255 characters is read whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::line_limits {
namespace {

// count lines of "0001" and so on, line long_line (from 1) padded to length characters.
std::string lines_with_one_long(int count, int long_line, size_t length) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        std::string l = std::to_string(1000 + i).substr(0, 4);
        if (i == long_line) l.resize(length, 'X');
        bytes += l + "\r\n";
    }
    return bytes;
}

TEST(LineLimitsJob, ALineTooLongIsNamedByItsNumberAndTheLongestItsReaderTakes) {
    use_built_catalogue();
    const struct {
        const char* label;
        const char* program;
        const char* threads;  // KORVA_THREADS, or empty
        int count, long_line;
        size_t length;
        int longest;  // as FLM255 gives it
    } cases[] = {
        {"a data line of 4098", "LIST", "", 5, 3, 4098, 4096},
        {"a data line of 4098 on four threads", "LIST", "KORVA_THREADS=4", 30000, 25000, 4098,
         4096},
        {"a sort input line of 4099", "SORMER", "", 5, 4, 4099, 4098},
        {"a sort input line of 4099 on four threads", "SORMER", "KORVA_THREADS=4", 30000, 25000,
         4099, 4098},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        job.set_environment(c.threads);
        job.write_bytes("in.dat", lines_with_one_long(c.count, c.long_line, c.length));
        std::vector<std::string> setup;
        if (std::string(c.program) == "LIST") {
            job.write_lines("in.dic", {descriptor(1, 1, 1), variable(1, "ID", 1, 4)});
            job.define("DICTIN", "in.dic");
            job.define("DATAIN", "in.dat");
            setup = {"$RUN LIST", "$SETUP", "LONG LINE", "IDVA=V1"};
        } else {
            setup = {"$RUN SORMER", "$FILES", "SORTIN = '" + job.path("in.dat") + "'",
                     "SORTOUT = '" + job.path("out.dat") + "'", "$SETUP", "LONG LINE",
                     "KEYL=(1,4)"};
        }
        EXPECT_EQ(exit_status(job.run(setup)), 16);
        const Listing l = job.listing();
        EXPECT_EQ(l.count(message_line(msg::kLineTooLong, {c.long_line, c.longest})), 1);
    }
}

// The longest setup line the page allows reaches the program whole (it stopped the job at 254);
// a longer one is cut to 255 with DDN231, giving its line.
TEST(LineLimitsJob, ASetupLineHolds255Characters) {
    use_built_catalogue();
    JobDirectory job;
    job.write_lines("in.dic", {descriptor(1, 1, 1), variable(1, "ID", 1, 4)});
    job.write_bytes("in.dat", lines_with_one_long(2, 0, 0));
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    for (const size_t length : {254, 255, 256}) {
        SCOPED_TRACE(length);
        // The statement ends at column 255: a line read short would lose it, and what a longer
        // line holds past it is cut.
        std::string statement = std::string(std::min<size_t>(length, 255) - 7, ' ') + "IDVA=V1";
        statement.resize(length, 'X');
        EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", "LONG STATEMENT", statement})), 0);
        const Listing l = job.listing();
        EXPECT_EQ(l.find_prefix(" ***E* FLM255"), -1);
        EXPECT_EQ(l.count(message_line(msg::kDdRecordCut, {4})), length > 255 ? 1 : 0);
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

}  // namespace
}  // namespace korva::jobtest::line_limits

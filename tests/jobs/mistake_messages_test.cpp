// End-to-end jobs through the built korvarun on common mistakes of a setup or a dictionary and
// the messages that say what to fix: a $SETUP line missing after $FILES, table requests without
// the statement TABLES, an integer written with an exponent, and a descriptor that announces
// variables the dictionary does not describe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::mistake_messages {
namespace {

// One table drives the whole test: each row holds a setup, a dictionary and what the listing must
// and must not say. The loop gives each row a job directory of its own, writes the dictionary and
// two data records, runs the setup, then checks the status, the expected lines in their order and
// the codes that must be absent. Rows with a mistake stand beside rows that look much like one but
// must not get its message, so a change that widens a check fails here as well as one that drops
// it.
struct Mistake {
    const char* label;
    std::vector<std::string> setup;
    std::vector<std::string> dictionary;  // in.dic, read as DICTIN
    std::vector<std::string> expected;    // printed lines, in this order
    std::vector<std::string> absent;      // message codes no printed line may hold
    bool step_runs;                       // the step's program ends normally
};

// Describes the same three variables whatever last is; only the descriptor's announcement changes,
// from 1 to last. With 3 the two agree, with 5 they do not. The fields fill six columns, so the
// record 000112 reads as household 0001, region 1 and area 2.
std::vector<std::string> survey_dictionary(int last) {
    return {descriptor(1, last, 1), variable(1, "HOUSEHOLD", 1, 4), variable(2, "REGION", 5, 1),
            variable(3, "AREA", 6, 1)};
}

// The catalogue must be opened first, because the expected texts of the table are fetched from it
// while the table is built.
TEST(MistakeMessages, SayWhatToFix) {
    use_built_catalogue();
    const std::string files_equals = text_line(20);
    const std::string exponent = text_line(474);
    // Expected for CRIT=0,001, where the keyword takes a real number. In IDVA=V1,5 the comma
    // follows a variable, so that row forbids the code PAR477 instead.
    const std::string decimal_comma = text_line(477);
    const std::string faulty = message_line(msg::kStepSkippedFaulty);
    // In the variable count row the values 5, 1, 5, 3, 1, 3 read as five announced from 1 to 5,
    // and three described from 1 to 3. The row with gaps describes only 1, 4 and 9 under a
    // descriptor from 1 to 9; its first and last numbers agree, so DIC205 must not appear.
    const std::vector<Mistake> cases = {
        {"$SETUP missing after $FILES: the title is read as a $FILES line",
         {"$RUN LIST", "$FILES", "DICTOUT = 'list.dic'", "SURVEY: LIST", "IDVA=V1"},
         survey_dictionary(3),
         {files_equals, " SURVEY: LIST", faulty},
         {"SYN201"},
         false},
        {"a title whose first word is too long for a name gets the same one message",
         {"$RUN LIST", "$FILES", "DICTOUT = 'list.dic'", "HOUSEHOLD SURVEY", "IDVA=V1"},
         survey_dictionary(3),
         {files_equals, faulty},
         {"SYN201", "SYS029"},
         false},
        {"a table request before the statement TABLES",
         {"$RUN TABLES", "$SETUP", "REGION BY AREA", "MDVA=NONE", "R=V2 C=V3"},
         survey_dictionary(3),
         {message_line(msg::kTabRequestBeforeTables), step_failed("TABLES")},
         {"TAB477"},
         false},
        {"an integer with an exponent as a keyword's value",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1 MAXC=1E3"},
         survey_dictionary(3),
         {exponent, " IDVA=V1 MAXC=1E3", step_failed("LIST")},
         {"PAR150"},
         false},
        {"an integer with an exponent in a list",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1 VARS=(2,1E-5)"},
         survey_dictionary(3),
         {exponent, step_failed("LIST")},
         {"SYN201"},
         false},
        {"a decimal comma in a real keyword's value",
         {"$RUN MCA", "$SETUP", "SURVEY", "INFI=IN", "DEPV=3 CONV=(2) CRIT=0,001"},
         survey_dictionary(3),
         {decimal_comma, " DEPV=3 CONV=(2) CRIT=0,001", step_failed("MCA")},
         {"PAR150"},
         false},
        {"digits after a comma that ends a variable are no decimal comma",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1,5"},
         survey_dictionary(3),
         {step_failed("LIST")},
         {"PAR477"},
         false},
        {"a descriptor that announces five variables where three are described",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1"},
         survey_dictionary(5),
         {message_line(msg::kDicVariableCount, {5, 1, 5, 3, 1, 3}), step_ended("LIST")},
         {},
         true},
        {"numbers with gaps that reach from the descriptor's first to its last",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1"},
         {descriptor(1, 9, 1), variable(1, "HOUSEHOLD", 1, 4), variable(4, "REGION", 5, 1),
          variable(9, "AREA", 6, 1)},
         {step_ended("LIST")},
         {"DIC205"},
         true},
        {"a descriptor that announces the three variables described",
         {"$RUN LIST", "$SETUP", "SURVEY", "IDVA=V1"},
         survey_dictionary(3),
         {step_ended("LIST")},
         {"DIC205"},
         true},
    };
    // The label goes into the trace, so a failure names its row.
    for (const Mistake& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory job;
        // Both records have the six columns the dictionaries describe, so the data give no further
        // reason for a step to fail.
        input_dataset(job, c.dictionary, {"000112", "000221"});
        const int status = job.run(c.setup);
        // Works in both directions: a row whose step runs must end with status 0, even when it
        // prints the variable count message, and a row whose step does not run must end with
        // another status.
        EXPECT_EQ(status == 0, c.step_runs);
        const Listing l = job.listing();
        expect_lines_in_order(l, c.expected);
        // Codes are searched for anywhere in a printed line, so a second message about the same
        // mistake fails the row whatever its wording.
        for (const std::string& code : c.absent)
            for (const std::string& line : l.lines)
                EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace korva::jobtest::mistake_messages

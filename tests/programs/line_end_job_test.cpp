// Text files whose lines end in LF alone read exactly as their CR LF twins: the survey dataset
// (dictionary and data) through SUBSET, TRANS, IMPEX and LIST gives the same cases, output
// files and listing either way, a file longer than one read block included. What the engine
// writes keeps CR LF. Data after an end-of-file mark is passed over with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::line_end_job {
namespace {

const std::string kSurvey = std::string(KORVA_SOURCE_DIR) + "/tests/programs/list/";

std::string without_cr(std::string bytes) {
    std::erase(bytes, '\r');
    return bytes;
}

// One program step reading DICTIN/DATAIN and writing DICTOUT/DATAOUT.
struct Reader {
    const char* program;
    std::vector<std::string> statements;
};

const std::vector<Reader> kReaders = {
    {"SUBSET", {"SUBSET TEST", "OUTV=(V1,V6,V8)"}},
    {"TRANS", {"TRANS TEST", "OUTV=(V1,V4,V6)"}},
    {"IMPEX", {"IMPEX TEST", "EXPO=DATA OUTV=(V1,V2,V6)"}},
    {"LIST", {"LIST TEST", "VARS=(V1,V4,V6,V8)"}},
};

class LineEndJob : public DatasetStepJob {
protected:
    // What one run of the reader left: the output data and the listing's lines.
    struct Result {
        std::string data;
        std::vector<std::string> lines;
    };

    Result run_reader(const Reader& r, const std::string& dictionary, const std::string& data) {
        job.write_bytes("in.dic", dictionary);
        job.write_bytes("in.dat", data);
        job.write_bytes("out.dat", "");
        const Listing l = run_step(r.program, r.statements[0],
                                   {r.statements.begin() + 1, r.statements.end()}, {});
        return {job.read("out.dat"), l.lines};
    }
};

TEST_F(LineEndJob, LfOnlySurveyReadsAsItsCrLfTwin) {
    const std::string dictionary = read_source(kSurvey + "survey.dic");
    const std::string data = read_source(kSurvey + "survey.dat");
    ASSERT_NE(data.find("\r\n"), std::string::npos);
    // One data file shorter than a read block, and one of 300 copies (over 4,099 bytes).
    const std::string long_data = [&] {
        std::string copies;
        for (int i = 0; i < 300; ++i) copies += data;
        return copies;
    }();
    for (const Reader& r : kReaders) {
        for (const std::string* d : {&data, &long_data}) {
            SCOPED_TRACE(std::string(r.program) + (d == &data ? " short" : " long"));
            const Result crlf = run_reader(r, dictionary, *d);
            EXPECT_TRUE(std::find(crlf.lines.begin(), crlf.lines.end(),
                                  step_ended(r.program)) != crlf.lines.end());
            const Result lf = run_reader(r, without_cr(dictionary), without_cr(*d));
            EXPECT_EQ(lf.data, crlf.data);
            EXPECT_EQ(lf.lines, crlf.lines);
            if (std::string(r.program) != "LIST") {
                // Every case of the survey, each written with CR LF.
                const std::string& out = lf.data;
                const auto records = std::count(out.begin(), out.end(), '\n');
                EXPECT_EQ(records, std::count(out.begin(), out.end(), '\r'));
                EXPECT_EQ(records, std::count(d->begin(), d->end(), '\n'));
            }
        }
    }
}

TEST_F(LineEndJob, DataAfterTheEndOfFileMarkIsPassedOverWithAWarning) {
    const std::string dictionary = read_source(kSurvey + "survey.dic");
    const std::string data = read_source(kSurvey + "survey.dat");
    const Reader& subset = kReaders.front();
    struct Case {
        const char* label;
        std::string after_mark;
        int passed_over;  // 0: no warning
    };
    const std::vector<Case> cases = {
        {"the mark ends the file", "", 0},
        {"the mark's own line end", "\r\n", 0},
        {"two records after the mark", "\r\n10011134040032504MARTIN\r\n10021258020019803MARTIN\r\n", 2},
        {"text on the mark's line, then a record", "XX\n10011134040032504MARTIN", 2},
    };
    const Result plain = run_reader(subset, dictionary, data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result got = run_reader(subset, dictionary, data + '\x1a' + c.after_mark);
        EXPECT_EQ(got.data, plain.data) << "no case after the mark is read";
        const std::string warning = message_line(msg::kPassedOverAfterEndMark, {c.passed_over});
        const bool warned = std::find(got.lines.begin(), got.lines.end(), warning) != got.lines.end();
        EXPECT_EQ(warned, c.passed_over > 0);
    }
}

}  // namespace
}  // namespace korva::jobtest::line_end_job

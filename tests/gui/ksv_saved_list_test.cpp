// KSV's File > Save Data Set against the engine: the dictionary and data file it writes, a made
// series among the saved ones, are read by a LIST job through korvarun as the series' values,
// case by case, and a case with a missing value (a blank field, bad data to the engine) is the
// one the job passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest {
namespace {

TEST(KsvSavedDataSet, AListJobReadsTheSeriesValues) {
    use_built_catalogue();
    JobDirectory job;
    ksv::testing::KsvSession s;
    ksv::CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    s.responder.answer_dialog({gui::kSeriesTemplate, {ksv::testing::Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    doc->OnAverage();
    ASSERT_EQ(doc->m_pSeries->GetSize(), 4);
    s.responder.answer_file(job.path("saved.dat"));
    ASSERT_TRUE(s.app->Frame().send_command(ksv::cmd::kSaveDataSet));
    ASSERT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());

    // The recode copies list with two decimals whatever the field's.
    job.define("DICTIN", "saved.dic");
    job.define("DATAIN", "saved.dat");
    ASSERT_EQ(job.run({"$RUN LIST", "$RECODE", " R1 = V1", " R2 = V2", " R3 = V3", " R4 = V4", "$SETUP", "SAVED SERIES",
                       "VARS=(R1,R2,R3,R4) PRIN=SEQN BADD=SKIP"}),
              0);
    // Each case passed on, in file order: its sequence number counts the cases the step read.
    const Listing listing = job.listing();
    std::vector<std::vector<double>> listed;
    for (const std::string& line : listing.lines) {
        std::istringstream in(line);
        std::string seq;
        std::vector<double> values(4);
        if (!(in >> seq >> values[0] >> values[1] >> values[2] >> values[3]) || !(in >> std::ws).eof() ||
            seq.size() != 8 || seq.find_first_not_of("0123456789") != std::string::npos)
            continue;
        EXPECT_EQ(std::stoi(seq), static_cast<int>(listed.size()) + 1) << line;
        listed.push_back(values);
    }

    const gui::CSeriesArray& series = *doc->m_pSeries;
    int cases = 0;
    for (int i = 0; i < 4; ++i) cases = std::max(cases, series.GetAt(i)->length);
    ASSERT_EQ(cases, 120);
    std::vector<int> whole;  // the cases where every series has a value
    for (int c = 0; c < cases; ++c) {
        bool valid = true;
        for (int i = 0; i < 4; ++i)
            valid = valid && c < series.GetAt(i)->length && gui::IsValidValue(series.GetAt(i)->values[static_cast<size_t>(c)]);
        if (valid) whole.push_back(c);
    }
    ASSERT_EQ(listed.size(), whole.size()) << ::testing::PrintToString(listing.lines);
    ASSERT_LT(whole.size(), 120u) << "the fixture's missing values leave cases out";
    for (size_t k = 0; k < whole.size(); ++k) {
        for (int i = 0; i < 4; ++i) {
            const double value = series.GetAt(i)->values[static_cast<size_t>(whole[k])];
            EXPECT_NEAR(listed[k][static_cast<size_t>(i)], value, 0.005 + 1e-6 * std::fabs(value))
                << "case " << whole[k] + 1 << " series " << i;
        }
    }
    const std::string passedOver =
        message_line(msg::kPassSkippedCases, {static_cast<int32_t>(cases - static_cast<int>(whole.size())), int32_t{cases}});
    EXPECT_EQ(listing.count(passedOver), 1) << passedOver;
}

}  // namespace
}  // namespace korva::jobtest

// The windowed programs' reader against the engine: every valid value read from the example
// survey equals the value LIST prints for the same case and variable through korvarun.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/testing/recording_reader_ui.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest {
namespace {

std::string Source(const std::string& name) {
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GuiReader, ValidValuesEqualTheListingOfList) {
    use_built_catalogue();
    JobDirectory job;
    job.write_bytes("survey.dic", Source("survey.dic"));
    job.write_bytes("survey.dat", Source("survey.dat"));
    job.define("DICTIN", "survey.dic");
    job.define("DATAIN", "survey.dat");
    ASSERT_EQ(job.run({"$RUN LIST", "$SETUP", "SURVEY VALUES", "VARS=(V1-V7) FORM=LIST", "V1,V2,V3,V4,V5,V6,V7"}), 0);
    const Listing listing = job.listing();
    std::vector<std::vector<double>> listed;
    for (const std::string& record : listing.records) {
        std::istringstream in(record);
        std::vector<double> values;
        double v = 0;
        while (in >> v) values.push_back(v);
        if (values.size() == 7 && in.eof() && values[0] >= 1001 && values[0] <= 1999) listed.push_back(values);
    }

    gui::ResetLoadedFileForTest();
    gui::testing::RecordingReaderUi ui;
    ui.select = gui::testing::SelectAll(2);
    std::string path = job.path("survey.dat");
    int first = 0;
    gui::LoadedDataSet loaded;
    ASSERT_EQ(gui::LoadDataSet(ui, path, first, loaded), gui::kOpenOk);
    const int width = 7;
    ASSERT_EQ(loaded.activeCases, static_cast<int>(listed.size())) << ::testing::PrintToString(listing.lines);
    int compared = 0;
    for (size_t c = 0; c < listed.size(); ++c)
        for (int v = 0; v < width; ++v) {
            const float mine = loaded.matrix[c * width + static_cast<size_t>(v)];
            if (!(mine > -1e36f)) continue;  // missing by the dictionary's codes
            EXPECT_EQ(mine, static_cast<float>(listed[c][static_cast<size_t>(v)])) << "case " << c + 1 << " V" << v + 1;
            ++compared;
        }
    EXPECT_GT(compared, 100);
    gui::ResetLoadedFileForTest();
}

}  // namespace
}  // namespace korva::jobtest

// The windowed programs' reader against the engine: every valid value read from the example
// survey equals the value LIST prints for the same case and variable through korvarun, and a
// file of numbers written every way a field may hold them gives the same values, and the same
// bad fields, in both.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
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

// Every variable of the data file at path, every case kept (pairwise), as the windowed programs load it.
int LoadEveryCase(std::string path, gui::LoadedDataSet& loaded) {
    gui::ResetLoadedFileForTest();
    gui::testing::RecordingReaderUi ui;
    ui.select = gui::testing::SelectAll(2);
    int first = 0;
    return gui::LoadDataSet(ui, path, first, loaded);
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

    gui::LoadedDataSet loaded;
    ASSERT_EQ(LoadEveryCase(job.path("survey.dat"), loaded), gui::kOpenOk);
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

// Each text stands in columns 3-10 of its line, after the case number; three variables read
// those columns in three layouts.
const char* const kFieldTexts[] = {
    // Blanks and implied decimals.
    "125", "  5", "12 ", "1.5", "1 2", "     125", "    12  ", "  1  2",
    // Signs.
    " +12", "+ 12", "-  7", "+7  ", "- 7 ", "12- ", "+  +", "   -", "+-7", "  -  125", "-1.5",
    // Points, exponents and other text.
    "1.5E2", "1.5e-2", "1E2", ".5E1", "5.E1", "25d-1", "1.5E 2", "1.5E- 2", "1.5E", "E5", "1.5E2x",
    "12abc", "  -.5", ".", "1..5", "1.2.3", "0x10",
};
struct FieldLayout {
    int location, width, decimals;
};
const FieldLayout kLayouts[] = {{3, 3, 1}, {3, 4, 0}, {3, 8, 3}};

TEST(GuiReader, EveryWayOfWritingANumberReadsAsLISTReadsIt) {
    use_built_catalogue();
    JobDirectory job;
    std::string dic = "   3   1   4   1   1\n";
    auto tRecord = [&dic](int number, const char* name, int location, int width, int decimals) {
        std::string r(40, ' ');
        auto put = [&r](size_t column, const std::string& text) { r.replace(column - 1, text.size(), text); };
        put(1, "T");
        put(2, std::string(4 - std::to_string(number).size(), ' ') + std::to_string(number));
        put(7, name);
        const std::string l = std::to_string(location), w = std::to_string(width);
        put(32, std::string(4 - l.size(), ' ') + l);
        put(36, std::string(4 - w.size(), ' ') + w);
        r[39] = static_cast<char>('0' + decimals);
        dic += r + "\n";
    };
    tRecord(1, "CASE", 1, 2, 0);
    for (int k = 0; k < 3; ++k) tRecord(k + 2, "FIELD", kLayouts[k].location, kLayouts[k].width, kLayouts[k].decimals);
    std::string dat;
    int cases = 0;
    for (const char* text : kFieldTexts) {
        std::string line = std::to_string(++cases);
        line.insert(0, 2 - line.size(), ' ');
        line += text;
        line.resize(10, ' ');
        dat += line + "\n";
    }
    job.write_bytes("fields.dic", dic);
    job.write_bytes("fields.dat", dat);
    job.define("DICTIN", "fields.dic");
    job.define("DATAIN", "fields.dat");
    // One listing per layout, so that a bad field passes over its case only there.
    std::vector<std::string> setup;
    for (int k = 2; k <= 4; ++k) {
        const std::string v = "V" + std::to_string(k);
        for (const std::string& line : {std::string("$RUN LIST"), std::string("$SETUP"), "FIELD " + v,
                                        "VARS=(V1," + v + ") FORM=LIST BADD=SKIP"})
            setup.push_back(line);
    }
    ASSERT_EQ(job.run(setup), 0);
    // Per layout, the value LIST gives each case it lists (NaN where the value is too wide for
    // its field and prints as stars).
    std::vector<std::map<int, double>> listed(1);
    for (const std::string& record : job.listing().records) {
        if (record.find("Cases listed:") != std::string::npos) listed.emplace_back();
        std::istringstream in(record);
        int c = 0;
        std::string value;
        if (!(in >> c >> value) || c < 1 || c > cases || !(in >> std::ws).eof()) continue;
        std::istringstream number(value);
        double v = 0;
        if (value.find_first_not_of('*') == std::string::npos) v = std::nan("");
        else if (!(number >> v) || !number.eof()) continue;
        listed.back()[c] = v;
    }
    ASSERT_GE(listed.size(), 3u) << ::testing::PrintToString(job.listing().lines);

    gui::LoadedDataSet loaded;
    ASSERT_EQ(LoadEveryCase(job.path("fields.dat"), loaded), gui::kOpenOk);
    ASSERT_EQ(loaded.activeCases, cases);
    int compared = 0, refused = 0;
    for (int k = 0; k < 3; ++k)
        for (int c = 1; c <= cases; ++c) {
            const float mine = loaded.matrix[static_cast<size_t>((c - 1) * 4 + k + 1)];
            const auto engine = listed[static_cast<size_t>(k)].find(c);
            const std::string where = std::string("\"") + kFieldTexts[c - 1] + "\" as V" + std::to_string(k + 2);
            if (!(mine > -1e36f)) {
                EXPECT_EQ(engine, listed[static_cast<size_t>(k)].end()) << where << ": LIST reads it";
                ++refused;
                continue;
            }
            ASSERT_NE(engine, listed[static_cast<size_t>(k)].end()) << where << ": the reader gives " << mine;
            // LIST prints the variable's decimals.
            if (std::isnan(engine->second)) continue;
            EXPECT_NEAR(mine, engine->second, 0.5 * std::pow(10.0, -kLayouts[k].decimals) + 1e-6) << where;
            ++compared;
        }
    EXPECT_GT(compared, 40);
    EXPECT_GT(refused, 30);
    gui::ResetLoadedFileForTest();
}

}  // namespace
}  // namespace korva::jobtest

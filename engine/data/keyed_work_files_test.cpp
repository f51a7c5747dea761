// Keyed work files: append, read and rewrite by record number, deletion restarting the file,
// and the stops for keys beyond those written, unknown file numbers and length changes.
#include "engine/data/keyed_work_files.h"

#include "engine/data/testing/dataset_fixture.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::DatasetFixture;

class KeyedWorkFiles : public DatasetFixture {};

TEST_F(KeyedWorkFiles, AppendReadRewrite) {
    int32_t key = 40;  // the caller's counter only advances: records are appended in order
    for (std::string r : {"first", "secnd", "third"}) ISRWRT("09"sv, key, r, 5);
    EXPECT_EQ(key, 43);
    std::string buffer(5, ' ');
    int32_t k = 2;
    ISRRD("09"sv, k, buffer);
    EXPECT_EQ(buffer, "secnd");
    EXPECT_EQ(k, 3);
    k = 2;
    ISRRD2("09"sv, k, "SECND"sv);
    k = 2;
    ISRRD("09"sv, k, buffer);
    EXPECT_EQ(buffer, "SECND");

    ISRDEL("09"sv);
    EXPECT_FALSE(contents("/mem/isr09.tmp").size() > 0);
    key = 0;
    ISRWRT("09"sv, key, "again"sv, 5);
    k = 1;
    ISRRD("09"sv, k, buffer);
    EXPECT_EQ(buffer, "again");
}

TEST_F(KeyedWorkFiles, ErrorsStopWithTheirReason) {
    struct Row {
        const char* label;
        std::function<void()> call;
        const char* reason;
    } rows[] = {
        {"key beyond the records written", [] { int32_t k = 2; std::string b(4, ' '); ISRRD("09"sv, k, b); }, "Invalid key"},
        {"key 0", [] { int32_t k = 0; ISRRD2("09"sv, k, "abcd"sv); }, "Invalid key"},
        {"number outside the table", [] { int32_t k = 0; ISRWRT("12"sv, k, "abcd"sv, 4); }, "Unable to allocate"},
        {"not a number", [] { int32_t k = 0; ISRWRT("0x"sv, k, "abcd"sv, 4); }, "Unable to allocate"},
        {"other length", [] { int32_t k = 0; ISRWRT("09"sv, k, "abcdef"sv, 6); }, "Length error"},
        {"file not written", [] { int32_t k = 1; std::string b(4, ' '); ISRRD("01"sv, k, b); }, "Unable to allocate"},
    };
    for (const Row& r : rows) {
        clear_listing();
        // Each case starts from ISR09 holding one record of 4 bytes (a stop closes every unit).
        ISRDEL("09"sv);
        int32_t key = 0;
        ISRWRT("09"sv, key, "abcd"sv, 4);
        expect_stop(r.call);
        bool found = false;
        for (const std::string& c : console())
            found = found || c.find(std::string(r.reason)) != std::string::npos;
        EXPECT_TRUE(found) << r.label;
    }
}

TEST_F(KeyedWorkFiles, ReportLine) {
    expect_stop([] { ISRERR("09"sv, 12, 3); });
    EXPECT_NE(std::find(console().begin(), console().end(),
                        "0***E* DTM107 --- File is not opened            on ISR09 near key       12"),
              console().end());
}

}  // namespace
}  // namespace korva

// Keyed work files: append, read and rewrite by record number, the few system calls records in
// order cost, deletion restarting the file, and the stops for keys beyond those written,
// unknown file numbers and length changes.
#include "engine/data/keyed_work_files.h"

#include "engine/data/testing/dictionary_fixture.h"
#include "platform/direct_read_window.h"
#include "platform/gathered_file.h"
#include "platform/platform.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::DictionaryFixture;

class KeyedWorkFiles : public DictionaryFixture {};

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

// Records appended in order go out in blocks and are read back in windows of many records; a
// rewrite between the reads is read back as written.
TEST_F(KeyedWorkFiles, RecordsGoOutInBlocksAndComeBackInWindows) {
    constexpr int32_t kRecords = 200, kLength = 1600;
    const FaultTable& calls = PLATFORM.files->faults;
    const std::int64_t writes = calls.calls(FaultCall::Write);
    const std::int64_t reads = calls.calls(FaultCall::Read);
    int32_t key = 0;
    for (int k = 1; k <= kRecords; ++k)
        ISRWRT("09"sv, key, std::string(kLength, char('A' + k % 26)), kLength);
    std::string buffer(kLength, ' ');
    for (int32_t k = 1; k <= kRecords;) {
        const std::string want(kLength, k == 110 ? '*' : char('A' + k % 26));
        ISRRD("09"sv, k, buffer);
        EXPECT_EQ(buffer, want) << "record " << k - 1;
        if (k == 101) {
            int32_t rewritten = 110;
            ISRRD2("09"sv, rewritten, std::string(kLength, '*'));
        }
    }
    const std::int64_t bytes = std::int64_t{kRecords} * kLength;
    EXPECT_LE(calls.calls(FaultCall::Write) - writes, bytes / std::int64_t{kGatherBlock} + 2);
    EXPECT_LE(calls.calls(FaultCall::Read) - reads, bytes / std::int64_t{kReadWindow} + 1);
}

TEST_F(KeyedWorkFiles, ErrorsStopWithTheirReason) {
    struct Row {
        const char* label;
        char call;  // 'W' ISRWRT, 'R' ISRRD, '2' ISRRD2
        std::string_view nn;
        int32_t key;
        std::string bytes;
        const char* reason;
    } rows[] = {
        {"key beyond the records written", 'R', "09", 2, "    ", "Invalid key"},
        {"key 0", '2', "09", 0, "abcd", "Invalid key"},
        {"number outside the table", 'W', "12", 0, "abcd", "Unable to allocate"},
        {"not a number", 'W', "0x", 0, "abcd", "Unable to allocate"},
        {"other length", 'W', "09", 0, "abcdef", "Length error"},
        {"file not written", 'R', "01", 1, "    ", "Unable to allocate"},
    };
    for (Row& r : rows) {
        clear_listing();
        // Each case starts from ISR09 holding one record of 4 bytes (a stop closes every unit).
        ISRDEL("09"sv);
        int32_t key = 0;
        ISRWRT("09"sv, key, "abcd"sv, 4);
        expect_stop([&] {
            if (r.call == 'W') ISRWRT(r.nn, r.key, r.bytes, static_cast<int32_t>(r.bytes.size()));
            if (r.call == 'R') ISRRD(r.nn, r.key, r.bytes);
            if (r.call == '2') ISRRD2(r.nn, r.key, r.bytes);
        });
        bool found = false;
        for (const std::string& c : console())
            found = found || c.find(std::string(r.reason)) != std::string::npos;
        EXPECT_TRUE(found) << r.label;
    }
}

TEST_F(KeyedWorkFiles, ReportLine) {
    expect_stop([] { ISRERR("09"sv, 12, 3); });
    EXPECT_NE(
        std::find(console().begin(), console().end(),
                  "0***E* DTM107 --- File is not opened            on ISR09 near key       12"),
        console().end());
}

}  // namespace
}  // namespace korva

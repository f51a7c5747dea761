// Scratch units: records read back after a rewind, the end of the file cutting off what was
// written before it, backspace over read and written records, reading to the end, and the
// misuse of a unit that is not an unformatted work unit.
#include "engine/files/scratch_units.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/files/logical_units.h"
#include "engine/files/testing/test_services.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"

namespace korva {
namespace {

// Takes the view's full length, so zero bytes inside the text are kept and no terminator is added.
// The damaged-record test depends on this.
std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Every record left on the unit, in order.
std::vector<std::string> rest_of(std::int32_t unit) {
    // Reading starts wherever the unit stands, so a caller that wants the whole file rewinds
    // first. The unit is left at its end.
    std::vector<std::string> records;
    std::string record;
    while (unit_read(unit, record)) records.push_back(record);
    return records;
}

using Records = std::vector<std::string>;

// The steps are a plain function pointer, so the lambdas can capture nothing and name unit 3
// themselves. It must stay the unit that the loop below opens.
struct Scenario {
    const char* label;
    void (*steps)();  // after three records "one", "two", "three" were written
    Records left;     // what a read from the position reached then finds
};

TEST(ScratchUnits, Positioning) {
    const Scenario scenarios[] = {
        {"rewind reads from the first record", [] { unit_rewind(3); },
         Records{"one", "two", "three"}},
        {"end file at the end, then rewind",
         [] {
             unit_end_file(3);
             unit_rewind(3);
         },
         Records{"one", "two", "three"}},
        {"a shorter rewrite ended by end file loses the old tail",
         [] {
             unit_rewind(3);
             unit_write(3, bytes_of("uno"));
             // The position is now just after "uno", so ending the file here drops "two" and
             // "three", which the three-record file held beyond it.
             unit_end_file(3);
             unit_rewind(3);
         },
         Records{"uno"}},
        {"backspace takes back the last written record",
         [] {
             // The unit stands after "three". One step back puts it before that record, so "drei"
             // takes its place.
             unit_backspace(3);
             unit_write(3, bytes_of("drei"));
             unit_end_file(3);
             unit_rewind(3);
         },
         Records{"one", "two", "drei"}},
        {"two backspaces",
         [] {
             unit_backspace(3);
             // The second step passes "two" as well, leaving the position after "one", where the
             // file is then cut.
             unit_backspace(3);
             unit_end_file(3);
             unit_rewind(3);
         },
         Records{"one"}},
        {"backspace after a read puts the record back",
         [] {
             unit_rewind(3);
             std::string r;
             unit_read(3, r);
             unit_read(3, r);
             // Two reads have passed "one" and "two", and the step back returns to the start of
             // "two". There is no rewind here because the position itself is what is checked.
             unit_backspace(3);
         },
         Records{"two", "three"}},
        {"backspace at the first record stays there",
         [] {
             unit_rewind(3);
             unit_backspace(3);
         },
         Records{"one", "two", "three"}},
        {"read to the end, then append",
         [] {
             unit_rewind(3);
             // Counting also moves the unit past "three", which is what makes the next write an
             // append.
             EXPECT_EQ(unit_read_to_end(3), 3);
             unit_write(3, bytes_of("four"));
             unit_rewind(3);
         },
         Records{"one", "two", "three", "four"}},
        {"an emptied unit holds no record",
         [] {
             unit_rewind(3);
             unit_end_file(3);
             unit_rewind(3);
             EXPECT_EQ(unit_read_to_end(3), 0);
             unit_rewind(3);
         },
         Records{}},
    };
    for (const Scenario& s : scenarios) {
        // Fresh services and a newly written file for each scenario keep one scenario's cuts and
        // rewrites out of the next.
        TestServices t;
        t.unit_files[3] = "WORK3.TMP";
        UOPEN(3, 'W', 'U');
        for (const char* text : {"one", "two", "three"}) unit_write(3, bytes_of(text));
        s.steps();
        EXPECT_EQ(rest_of(3), s.left) << s.label;
        UCLOSE(3, 'D');
        EXPECT_FALSE(t.platform.files.exists("WORK3.TMP")) << s.label;
    }
}

TEST(ScratchUnits, EndFileCutsARealFile) {
    TestServices t;
    // Replaces the file system that the test services set up, so the cut is made on a file on
    // disk. The existence check at the end therefore asks PLATFORM.
    PLATFORM.files = std::make_unique<PosixFileSystem>();
    std::string name = ::testing::TempDir() + "scratch_units_test.tmp";
    t.unit_files[4] = name;
    UOPEN(4, 'W', 'U');
    for (const char* text : {"alpha", "beta", "gamma"}) unit_write(4, bytes_of(text));
    // Steps back before "gamma", so the end of file that follows removes just that record.
    unit_backspace(4);
    unit_end_file(4);
    unit_rewind(4);
    EXPECT_EQ(rest_of(4), (Records{"alpha", "beta"}));
    UCLOSE(4, 'D');
    EXPECT_FALSE(PLATFORM.files->exists(name));
}

TEST(ScratchUnits, ADamagedRecordIsFatal) {
    TestServices t;
    t.unit_files[3] = "WORK3.TMP";
    UOPEN(3, 'W', 'U');
    // A record whose length runs past the end of the file.
    PLATFORM.units.write_bytes(3, bytes_of(std::string_view("\x40\0\0\0abc", 7)));
    // The raw bytes left the unit behind them, so without the rewind the read would not start at
    // the damaged length.
    unit_rewind(3);
    std::string record;
    // unit_read turns the facility's error into a fatal stop, where unit_try_read would answer
    // Failed.
    EXPECT_EQ(stop_code_of([&] { unit_read(3, record); }), kExitFatal);
    ASSERT_FALSE(t.listing.empty());
    EXPECT_EQ(t.listing.back(), "0***E* FLM114 --- <253> 3");
}

TEST(ScratchUnits, OnlyOpenUnformattedUnits) {
    TestServices t;
    // Gives message 243 a format that shows the unit in four columns: unit 8 prints as "243   8"
    // and unit 100 as "243 100".
    t.formats[243] = "('243',I4)";
    t.unit_files[5] = "FIVE.TXT";
    // This unit is open and in range, so its form 'S' alone makes record_unit refuse it.
    UOPEN(5, 'W', 'S');
    struct Misuse {
        const char* label;
        std::function<void()> call;
        std::string listing;  // the last listing line
    };
    const Misuse cases[] = {
        {"a closed unit", [] { unit_rewind(8); }, "243   8"},
        {"unit 0", [] { unit_end_file(0); }, "243   0"},
        {"unit 100", [] { unit_backspace(100); }, "243 100"},
        {"a stream unit", [] { unit_read_to_end(5); }, "243   5"},
    };
    for (const Misuse& c : cases) {
        // Each call is refused in record_unit before it reaches the record facility.
        // unit_read_to_end gets there through its first unit_read.
        EXPECT_EQ(stop_code_of(c.call), kExitFatal) << c.label;
        EXPECT_EQ(t.listing.back(), c.listing) << c.label;
    }
    UCLOSE(5, 'D');
}

}  // namespace
}  // namespace korva

// The fatal stop: message 45 on the console and to the host, the parameter file deleted
// through a free unit from 21, and the stop in every case.
#include "engine/files/fatal_stop.h"

#include <gtest/gtest.h>

#include "engine/files/testing/test_services.h"
#include "platform/platform.h"

namespace korva {
namespace {

// ABEND does not return, so it runs inside stop_code_of, which hands back the exit code and lets
// the test go on to look at the console, the host and the files afterwards.
TEST(FatalStop, Message45AndTheParameterFileGoes) {
    TestServices t;
    t.platform.files.put("korparm.tmp", "[KorvaPath]\r\n");
    // The name is padded with blanks to 255 characters (11 + 244) and is in upper case, while the
    // file is stored in lower case. The deletion has to find it all the same.
    t.parameter_file = "KORPARM.TMP" + std::string(244, ' ');
    EXPECT_EQ(stop_code_of([] { ABEND(); }), kExitFatal);
    EXPECT_EQ(t.platform.out.str(), " <45>\n");
    EXPECT_EQ(t.host, std::vector<std::string>{"<45>"});
    EXPECT_FALSE(t.platform.files.exists("korparm.tmp"));
    EXPECT_TRUE(t.listing.empty()) << "message 45 does not go to the listing";
}

TEST(FatalStop, AllUnits21To50InUseLeaveTheParameterFile) {
    TestServices t;
    t.platform.files.put("korparm.tmp", "x");
    t.parameter_file = "KORPARM.TMP";
    UnitSpec spec;
    spec.action = UnitAction::Write;
    spec.status = UnitStatus::Replace;
    // With units 21 to 50 all connected, ABEND has no unit to delete the file through. It must
    // still stop with the same code.
    for (int unit = 21; unit <= 50; ++unit)
        ASSERT_EQ(PLATFORM.units.connect(unit, "U" + std::to_string(unit), spec), 0);
    EXPECT_EQ(stop_code_of([] { ABEND(); }), kExitFatal);
    EXPECT_TRUE(t.platform.files.exists("korparm.tmp"));
    EXPECT_FALSE(PLATFORM.units.connected(21)) << "the stop closed the units";
}

TEST(FatalStop, FirstFreeUnitIsUsedAndAGoneFileDoesNotMatter) {
    TestServices t;
    t.parameter_file = "KORPARM.TMP";
    EXPECT_EQ(stop_code_of([] { ABEND(); }), kExitFatal);
    // The first stop ran with no file to delete. Now the file exists and unit 21 is taken, so the
    // search has to move on to 22.
    t.platform.files.put("korparm.tmp", "x");
    t.unit_files[21] = "STREAM.TXT";
    UOPEN(21, 'W', 'S');
    EXPECT_EQ(stop_code_of([] { ABEND(); }), kExitFatal);
    EXPECT_FALSE(t.platform.files.exists("korparm.tmp")) << "deleted through unit 22";
}

TEST(FatalStop, FatalReportFormatsItsItems) {
    TestServices t;
    t.formats[222] = "('0***E* maximum',I6)";
    // I6 prints 4096 in six columns, hence the two blanks before it. The report reaches both
    // outputs, message 45 the console alone.
    EXPECT_EQ(stop_code_of([] { fatal_report(222, {4096}); }), kExitFatal);
    EXPECT_EQ(t.listing, std::vector<std::string>{"0***E* maximum  4096"});
    EXPECT_EQ(t.platform.out.str(), "0***E* maximum  4096\n <45>\n");
}

}  // namespace
}  // namespace korva

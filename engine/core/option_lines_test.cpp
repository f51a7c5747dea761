// Standard option lines: which catalogue message each option value selects, in which order,
// with which number, in the listing and on a unit of the caller's.
#include "engine/core/option_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"

namespace korva {
namespace {

using namespace std::literals;
using Lines = std::vector<std::string>;
using testing::ServiceFixture;

constexpr int32_t kOptionUnit = 30;
constexpr const char* kOptionFile = "/mem/options.txt";

// Adds a unit of the caller's to the listing checks: a test calls open_unit, writes through the
// unit forms, then compares unit_records.
class OptionLines : public ServiceFixture {
protected:
    void open_unit() {
        // Replace starts the file afresh, so a test can open the unit a second time and see only
        // the later lines.
        PLATFORM.units.open(kOptionUnit, kOptionFile,
                            UnitSpec{UnitAction::Write, UnitStatus::Replace});
    }
    Lines unit_records() {
        // The unit is closed before its file is read, so more writing needs another open_unit
        // first.
        PLATFORM.units.close(kOptionUnit, false);
        return testing::split_records(contents(kOptionFile));
    }
};

TEST_F(OptionLines, BadDataOption) {
    // 0 and 5 lie just outside the valid codes 1 to 4 and must leave the listing empty.
    OPTBAD(0);
    OPTBAD(5);
    EXPECT_TRUE(printed_messages().empty());
    OPTBAD(2);
    // Printed unchanged: the text keeps its trailing blanks.
    EXPECT_EQ(records(), (Lines{message_text(msg::kBadDataSkipOption)}));
    open_unit();
    // Code 4 is the last valid one; the 0 after it must not add a record.
    OPTBDU(kOptionUnit, 4);
    OPTBDU(kOptionUnit, 0);
    EXPECT_EQ(unit_records(), (Lines{message_text(msg::kBadDataMd2OptionUnit)}));
}

TEST_F(OptionLines, MissingDataOptionByTheProgramsDigits) {
    // The code is looked up among the digits, not used as a position: in "1230" code 3 is the
    // third choice and code 0 the fourth. 7 is not among them, so it prints nothing.
    OPTMDV(3, "1230"sv);
    OPTMDV(0, "1230"sv);
    OPTMDV(7, "1230"sv);
    EXPECT_EQ(printed_messages(), (Lines{as_printed(message_text(msg::kMissingMd2Option)),
                                         as_printed(message_text(msg::kMissingNoneOption))}));
    open_unit();
    OPTMDU(kOptionUnit, 1, "1230"sv);
    EXPECT_EQ(unit_records(), (Lines{message_text(msg::kMissingBothOptionUnit)}));
}

// Each case lists its lines in printing order. The limit gives exactly one line whether it is
// below, at or above 0, while the other options can each be silent, as choice1 is for 3.
TEST_F(OptionLines, RunOptionsInOrder) {
    struct Case {
        const char* label;
        int32_t choice1, variable, limit, value, choice2;
        Lines printed;
    };
    const std::vector<Case> cases = {
        {"limit below 0 only",
         1,
         0,
         -1,
         0,
         0,
         {as_printed(message_text(msg::kInputDictionaryVariables)),
          as_printed(message_text(msg::kAllCases))}},
        {"every line with a number",
         2,
         7,
         50,
         3,
         1,
         {as_printed(message_text(msg::kInputDictionaryLabels)), formatted(msg::kRunVariable, {7}),
          formatted(msg::kCaseLimit, {50}),
          as_printed(message_text(msg::kOutputDictionaryVariables)),
          formatted(msg::kRunValue, {3})}},
        {"limit 0, other choices",
         3,
         0,
         0,
         0,
         2,
         {as_printed(message_text(msg::kNoCases)),
          as_printed(message_text(msg::kOutputDictionaryLabels))}},
    };
    for (const Case& c : cases) {
        // Without this the lines of earlier cases would still be in the listing and the comparison
        // would fail.
        clear_listing();
        OPTRUN(c.choice1, c.variable, c.limit, c.value, c.choice2);
        EXPECT_EQ(printed_messages(), c.printed) << c.label;
    }
    open_unit();
    // The suffix takes the place of the variable number and is written with its trailing blank.
    // The value line comes last, although value stands before choice2 in the call.
    OPTRNU(kOptionUnit, 2, TextView("IN2 "sv), 50, 3, 1);
    EXPECT_EQ(unit_records(), (Lines{format_message(msg::kInputDictionaryLabelsUnit),
                                     format_message(msg::kInputSuffixUnit, {"IN2 "}),
                                     format_message(msg::kCaseLimitUnit, {50}),
                                     format_message(msg::kOutputDictionaryVariablesUnit),
                                     format_message(msg::kRunValueUnit, {3})}));
    // A blank suffix names no input: no line, as a variable number 0 has none.
    open_unit();
    // With all else 0 or blank only the limit speaks, and -1 selects the line for all cases.
    OPTRNU(kOptionUnit, 0, TextView("    "sv), -1, 0, 0);
    EXPECT_EQ(unit_records(), (Lines{format_message(msg::kAllCasesUnit)}));
}

}  // namespace
}  // namespace korva

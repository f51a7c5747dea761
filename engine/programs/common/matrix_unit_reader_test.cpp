// MXREAD on a unit: each status with the text of its message, and the echo lines the listing
// flags ask for.
#include "engine/programs/common/matrix_unit_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"
#include "platform/platform.h"

namespace korva {
namespace {

constexpr int32_t kUnit = 20;
const std::vector<std::string> kOrderTwo = {"   2   2", "#F  (5E14.7)", "#F  (5E14.7)",
                                            "#T   1 A",  "#T   2 B",
                                            " 0.5000000E+00",
                                            " 0.1000000E+01 0.2000000E+01",
                                            " 0.3000000E+01 0.4000000E+01"};

class MatrixUnitReader : public testing::ServiceFixture {
protected:
    // Reads one matrix from a file of these lines; status OUT, message text OUT.
    int32_t read(const std::vector<std::string>& lines, std::string& message, int32_t datalist = 0,
                 int32_t diclist = 0) {
        put_crlf("/mem/matrix.mat", lines);
        if (PLATFORM.units.connected(kUnit)) PLATFORM.units.close(kUnit, false);
        PLATFORM.units.open(kUnit, "/mem/matrix.mat", UnitSpec{});
        matrix::Matrix m;
        FixedText<kMatrixMessageWidth> text;
        int32_t status = -1;
        MXREAD(kUnit, {}, m, datalist, diclist, status, text);
        message = std::string(text.str());
        return status;
    }
};

TEST_F(MatrixUnitReader, EachStatusCarriesItsMessage) {
    const struct {
        std::vector<std::string> lines;
        int32_t status;
        int32_t number;
    } cases[] = {
        {{}, matrix::kEndOfFile, msg::kImpMatrixEnd},
        {{"   5   2"}, matrix::kBadKind, msg::kImpMatrixKind},
        {{"   2   2", "(5E14.7)"}, matrix::kNoFormatCard, msg::kImpMatrixFormatCard},
        {{"   2   0"}, matrix::kBadSize, msg::kImpMatrixSize},
        // One variable is a matrix to the card reader, not to this one.
        {{"   2   1", "#F  (5E14.7)", "#F  (5E14.7)", "#T   1 A", "  0.5", "  0.1"},
         matrix::kBadSize, msg::kImpMatrixSize},
        {{"   2  50"}, matrix::kTooManyValues, msg::kImpMatrixValues},
        {{"   3   1   1   1   9"}, matrix::kBadLabel, msg::kImpMatrixLabel},
        {{"   2   2", "#F  (5E14.7)"}, matrix::kBadValues, msg::kImpMatrixRead},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(read(c.lines, message), c.status) << c.number;
        std::string want = message_text(c.number);
        want.resize(size_t(kMatrixMessageWidth), ' ');
        EXPECT_EQ(message, want) << c.number;
    }
    std::string message;
    EXPECT_EQ(read(kOrderTwo, message), matrix::kRead);
    EXPECT_EQ(message, std::string(size_t(kMatrixMessageWidth), ' '));
}

TEST_F(MatrixUnitReader, EchoesByTheListingFlags) {
    std::string message;
    ASSERT_EQ(read(kOrderTwo, message, 0, 1), matrix::kRead);
    // The dictionary flag shows the descriptor and the labels.
    EXPECT_EQ(printed_messages(),
              (std::vector<std::string>{as_printed(message_text(msg::kImpMatrixEcho)), "   2   2", " #T   1 A",
                                        " #T   2 B"}));
    clear_listing();
    ASSERT_EQ(read(kOrderTwo, message, 1, 0), matrix::kRead);
    // The case flag shows the format and value records.
    std::vector<std::string> want = {as_printed(message_text(msg::kImpMatrixEcho))};
    for (size_t k : {1u, 2u, 5u, 6u, 7u}) want.push_back(" " + kOrderTwo[k]);
    EXPECT_EQ(printed_messages(), want);
}

}  // namespace
}  // namespace korva

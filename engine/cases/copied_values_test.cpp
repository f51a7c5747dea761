// Exact hand-over of copied values: a 9-digit identifier that the 4-byte working real cannot
// hold comes back digit for digit from the case reader, and the output dataset writer copies
// it so; entries without a field of their own, and reads without a case, hand over nothing.
#include <bit>
#include <optional>

#include "engine/cases/case_reader.h"
#include "engine/cases/testing/dataset_fixture.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/output_dataset.h"
#include "engine/files/little_endian.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::DatasetFixture;
using testing::descriptor;
using testing::t_record;

class CopiedValues : public DatasetFixture {
protected:
    void SetUp() override {
        DatasetFixture::SetUp();
        APOCOM = ApocomRecord{};
        // ID: 9 digits; AMOUNT: 12 digits with 2 decimals (more than a 4-byte real holds);
        // SCORE: 2 digits.
        put_dataset({descriptor(1, 3, 1), t_record(1, "ID", 1, 9), t_record(2, "AMOUNT", 10, 12, "2"),
                     t_record(3, "SCORE", 22, 2)},
                    {"123456789001234567891 7", "987654321-00000000005 8"}, 23);
    }
};

TEST_F(CopiedValues, NineDigitIdentifierComesBackExactly) {
    const int32_t ds = open({1, 2, 3});
    ASSERT_GT(ds, 0);
    std::string record(12, ' ');
    int32_t status = 0;
    EXPECT_FALSE(copied_value(ds, 1, W)) << "no case read yet";
    RDCASE(ds, record, status, W);
    ASSERT_EQ(status, 0);
    // The working real has lost the last digit; the hand-over has not.
    EXPECT_EQ(load_f32(record.data()), 123456792.0f);
    EXPECT_EQ(copied_value(ds, 1, W), 123456789.0);
    EXPECT_EQ(copied_value(ds, 2, W), 12345678.91);
    FixedText<12> text;
    ASSERT_TRUE(copied_text(ds, 1, W, text));
    EXPECT_EQ(text.str(), "123456789   ");
    EXPECT_FALSE(copied_value(ds, 4, W)) << "an entry past the list";

    RDCASE(ds, record, status, W);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(copied_value(ds, 1, W), 987654321.0);
    EXPECT_EQ(copied_value(ds, 2, W), -0.05);
    RDCASE(ds, record, status, W);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(copied_value(ds, 1, W)) << "the pass has ended";
    EXPECT_FALSE(copied_text(ds, 1, W, text));
    CLSDS(ds, 1, W);
}

TEST_F(CopiedValues, OutputWriterCopiesTheIdentifierDigitForDigit) {
    define("DICTOUT", "/mem/out.dic");
    define("DATAOUT", "/mem/out.dat");
    const int32_t ds = open({1, 2, 3});
    ASSERT_GT(ds, 0);
    APOUT(ds, W, 1, 3, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    const std::vector<int16_t> transfer = {1, 2}, list = {1, 2, 3};
    const std::vector<int32_t> codes = {kBlankWord, kBlankWord};
    int32_t result = -1;
    APDICT(ds, W, result, transfer, 2, list, 3, codes, codes, 0, -1, "OUT "sv);
    ASSERT_EQ(result, 0);
    std::string record(12, ' ');
    int32_t status = 0;
    for (RDCASE(ds, record, status, W); status == 0; RDCASE(ds, record, status, W)) {
        const std::vector<int32_t> words = {load_i32(record.data()), load_i32(record.data() + 4),
                                            std::bit_cast<int32_t>(1.0f)};
        const std::vector<std::optional<double>> copied = {copied_value(ds, 1, W),
                                                           copied_value(ds, 2, W)};
        APCASE(words, copied, result);
        EXPECT_EQ(result, 0);
    }
    APCLOS();
    // From the working reals alone the first identifier would be written as 123456792.
    EXPECT_EQ(contents("/mem/out.dat"),
              "123456789001234567891001\r\n987654321-00000000005001\r\n");
    CLSDS(ds, 1, W);
}

}  // namespace
}  // namespace korva

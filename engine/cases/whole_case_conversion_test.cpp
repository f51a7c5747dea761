// The whole-case conversion against the plan's own reading and the field converter: fields of
// every width the plan reads (1 to 8 columns) holding numbers of every digit count, signs,
// blanks inside and around, decimals implied and written, bad data and the largest values,
// two window fields side by side (each of the pair bad alone, or both), at a case's start,
// where the window starts with its field, and at its end, where the window ends with it.
#include "engine/cases/whole_case_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/raw_case_field.h"
#include "engine/files/field_conversion.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {
namespace {

struct WholeField {
    int location, width, decimals;  // location from 1
};

// A plan of fields, each into the next 4-byte real, for a case buffer of length bytes: a
// digit entry for one column, else the field's window as the file format places it.
std::vector<unsigned char> whole_plan_of(const std::vector<WholeField>& fields, int length) {
    std::vector<unsigned char> bytes(
        static_cast<size_t>(CasePlan::bytes_for(int32_t(fields.size()))));
    for (size_t k = 0; k < fields.size(); ++k) {
        const WholeField& f = fields[k];
        PlannedEntry e{};
        e.target = static_cast<uint16_t>(4 * k);
        e.decimals = static_cast<uint8_t>(f.decimals);
        if (f.width == 1) {
            e.kind = PlannedEntry::kDigit;
            e.window = static_cast<uint16_t>(f.location - 1);
        } else {
            fileformat::FieldWindow w;
            EXPECT_TRUE(fileformat::place_window(f.location - 1, f.width,
                                                 length - (f.location - 1) - f.width, w));
            e.kind = PlannedEntry::kWindow;
            e.window = static_cast<uint16_t>(w.at);
            e.shift = w.shift;
            e.pad = w.pad;
        }
        std::memcpy(bytes.data() + CasePlan::kHeaderBytes + sizeof e * k, &e, sizeof e);
    }
    store_i32(bytes.data(), int32_t(fields.size()));
    store_i32(bytes.data() + 4, int32_t(4 * fields.size()));
    return bytes;
}

// Texts of a field of width columns, right-justified where shorter.
std::vector<std::string> whole_field_texts(int width) {
    std::vector<std::string> texts;
    auto add = [&](const std::string& t) {
        if (static_cast<int>(t.size()) <= width)
            texts.push_back(std::string(size_t(width) - t.size(), ' ') + t);
    };
    const std::string digits = "98765432";
    for (int n = 1; n <= width; ++n) {
        add(digits.substr(0, size_t(n)));
        add("-" + digits.substr(8 - size_t(n), size_t(n - 1)));
        add("+" + digits.substr(0, size_t(n - 1)));
        add("- " + digits.substr(0, size_t(n - 1)));
        add(std::string(size_t(n), '0'));
        add(std::string(size_t(n), '9'));
        add("-" + std::string(size_t(n - 1), '9'));
    }
    for (const char* t :
         {"",    "0",  "1 2", "12 ",  "5 ",  " 5 ", "5-", "-",  "+", "--5", "+-5",     "1+2",
          "1.5", ".5", "5.",  "-1.5", "1E2", "1e2", "x",  "1x", "*", "0x9", "12345678"})
        add(t);
    return texts;
}

// What the plan's own reading makes of the case (a field it leaves to the field reader
// refuses the case), and the converter's reals when it reads every field.
struct PlanReading {
    bool whole = false;
    std::string values;
};
PlanReading read_by_plan(const std::vector<unsigned char>& plan_bytes, const std::string& buffer,
                         size_t fields) {
    std::vector<unsigned char> bytes = plan_bytes;
    PlanReading r{false, std::string(4 * fields, '\0')};
    r.whole = CasePlan(bytes.data()).convert(buffer.data(), r.values.data(), [](int32_t) {
        return false;
    });
    return r;
}

void expect_as_the_plan_reads(const std::vector<WholeField>& fields, const std::string& text) {
    const std::string buffer = text + std::string(kCaseGuardBytes, '*');
    std::vector<unsigned char> bytes = whole_plan_of(fields, int(buffer.size()));
    const PlanReading plan = read_by_plan(bytes, buffer, fields.size());
    const WholeCaseConversion whole(CasePlan(bytes.data()));
    ASSERT_TRUE(whole.converts());
    std::string values(4 * fields.size(), '\0');
    const bool converted = whole.convert(buffer.data(), values.data());
    ASSERT_EQ(converted, plan.whole) << "[" << text << "]";
    if (!converted) return;
    EXPECT_EQ(values, plan.values) << "[" << text << "]";
    // And the field converter's own reals.
    for (size_t k = 0; k < fields.size(); ++k) {
        char real[4];
        int32_t status = 0;
        CNVFLD(TextView(buffer.data(), int(buffer.size())), fields[k].location, fields[k].width,
               fields[k].decimals, 'C', TextRef(real, 4), 1, 4, 0, 'F', TextView(), status);
        ASSERT_EQ(status, 0) << "[" << text << "] field " << k + 1;
        EXPECT_EQ(std::memcmp(real, values.data() + 4 * k, 4), 0)
            << "[" << text << "] field " << k + 1;
    }
}

TEST(WholeCaseConversion, ReadsEveryPairOfFieldsAsThePlanReadsThem) {
    const int decimals[] = {0, 2, 9, 0, 1};
    for (int wa = 2; wa <= 8; ++wa) {
        for (int wb = 2; wb <= 8; ++wb) {
            const std::vector<std::string> as = whole_field_texts(wa), bs = whole_field_texts(wb);
            // Digits between and around the fields, which no window may take.
            const int filler = std::max(0, 8 - wa - wb) + 1;
            for (size_t i = 0; i < as.size(); ++i) {
                for (size_t j = 0; j < bs.size(); ++j) {
                    const std::vector<WholeField> fields = {
                        {1, wa, decimals[i % 5]}, {wa + filler + 1, wb, decimals[(i + j) % 5]}};
                    expect_as_the_plan_reads(fields,
                                             as[i] + std::string(size_t(filler), '7') + bs[j]);
                }
            }
        }
    }
}

// Digit entries, and a window field left over after the pairs, at the start and end of longer
// cases whose other columns hold digits and junk.
TEST(WholeCaseConversion, ReadsDigitsAndALastWindowAsThePlanReadsThem) {
    const std::string around = "3x7 9-+5.1E";
    for (int width = 1; width <= 8; ++width) {
        for (const std::string& t : whole_field_texts(width)) {
            for (const int dec : {0, 3}) {
                const std::string middle = "4" + std::string(7, ' ') + "123";
                // The field first, then a digit and a pair; and the pair, a digit, the field last.
                const std::string first = t + around + middle;
                const int at_digit = width + int(around.size()) + 1;
                expect_as_the_plan_reads({{1, width, dec},
                                          {at_digit, 1, 1},
                                          {at_digit + 1, 8, 0},
                                          {at_digit + 9, 2, dec}},
                                         first);
                const std::string last = middle + around + t;
                expect_as_the_plan_reads({{1, 1, dec},
                                          {2, 8, 2},
                                          {10, 2, 0},
                                          {int(last.size()) - width + 1, width, dec}},
                                         last);
            }
        }
    }
}

// A plan with an entry it leaves to the field reader never reads a case whole.
TEST(WholeCaseConversion, RefusesAPlanWithAnEntryForTheFieldReader) {
    std::vector<unsigned char> bytes = whole_plan_of({{1, 3, 0}}, 10);
    PlannedEntry e{};
    e.kind = PlannedEntry::kOther;
    std::memcpy(bytes.data() + CasePlan::kHeaderBytes, &e, sizeof e);
    const WholeCaseConversion whole(CasePlan(bytes.data()));
    EXPECT_FALSE(whole.converts());
    char values[4];
    EXPECT_FALSE(whole.convert("123456789**", values));
}

}  // namespace
}  // namespace korva

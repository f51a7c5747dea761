// The planned reading of a case's numeric fields: whether a field's codes can be met is decided
// once for the file, and a planned field reads what the place rule and the full numeric rule
// read, field by field, in full lines and short ones, of one record or several.
#include "gui/shared/case_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korva::gui {
namespace {

namespace ff = korva::fileformat;

// What the field reads without a plan: the case's place rule, then the numeric rule on the
// field's own columns.
FieldValue UnplannedNumber(std::string_view text, const ff::CaseLineEnds& ends, int32_t caseLength, const DictVar& v) {
    switch (ff::place_of_field(ends, caseLength, v.location, v.width)) {
    case ff::FieldPlace::kInside:
        return ConvertField(text.substr(static_cast<size_t>(v.location - 1), static_cast<size_t>(v.width)), v.decimals,
                            v.md1, v.md2);
    case ff::FieldPlace::kCut:
        if (ends.ends_inside(v.location, v.width) &&
            FieldOf(text, v.location, v.width).find_first_not_of(' ') != std::string_view::npos)
            return FieldValue{-2e36, FieldState::Cut};
        break;
    case ff::FieldPlace::kPastRecords: break;
    }
    return FieldValue{-2e36, FieldState::Past};
}

// Codes a field may be given, from the defaults to values at the ends of what its columns hold.
const std::vector<std::pair<float, float>> kCodes = {
    {kNoMd1, kNoMd2}, {0.0f, kNoMd2},   {9.0f, kNoMd2},   {10.0f, kNoMd2},  {99.99f, kNoMd2},
    {-9.0f, kNoMd2},  {0.001f, kNoMd2}, {kNoMd1, 9.0f},   {kNoMd1, 10.0f},  {kNoMd1, -1.0f},
    {kNoMd1, -0.0f},  {kNoMd1, 0.0f},   {kNoMd1, 1e-9f},  {1e36f, kNoMd2},  {kNoMd1, 999.9f},
    {std::numeric_limits<float>::quiet_NaN(), kNoMd2}, {kNoMd1, std::numeric_limits<float>::quiet_NaN()},
    {std::numeric_limits<float>::infinity(), kNoMd2},
};

// Every integer of up to 4 columns with 0-3 decimals: a field whose codes are said out of reach
// has no value they meet.
TEST(CodesInReach, NoValueOfAFieldSaidOutOfReachMeetsItsCodes) {
    for (int width = 1; width <= 4; ++width)
        for (int decimals = 0; decimals <= 3; ++decimals)
            for (const auto& [md1, md2] : kCodes) {
                if (CodesInReach(width, decimals, md1, md2)) continue;
                const auto highest = static_cast<int32_t>(ff::kPow10[width] - 1);
                const auto lowest = static_cast<int32_t>(1 - ff::kPow10[width - 1]);
                for (int32_t k = lowest; k <= highest; ++k) {
                    const double v = ff::FieldNumber{true, k, decimals}.as_real();
                    ASSERT_EQ(FieldValueOf(v, md1, md2).state, FieldState::Value)
                        << "width " << width << " decimals " << decimals << " md1 " << md1 << " md2 " << md2 << " k " << k;
                }
            }
}

TEST(CodesInReach, TheDefaultCodesAreOutOfReachOfEveryNarrowField) {
    for (int width = 1; width < ff::kNarrowField; ++width)
        for (int decimals = 0; decimals <= ff::kMaxDecimals; ++decimals)
            EXPECT_FALSE(CodesInReach(width, decimals, kNoMd1, kNoMd2)) << width << " " << decimals;
    const struct {
        int width, decimals;
        float md1, md2;
        bool reach;
    } rows[] = {
        {4, 0, 9999.0f, kNoMd2, true},    // the largest value
        {4, 0, 10000.0f, kNoMd2, false},  // one past it
        {4, 0, 0.0f, kNoMd2, true},       // a code 0 meets the value 0
        {4, 2, 99.99f, kNoMd2, true},
        {4, 0, kNoMd1, 9999.0f, true},
        {4, 0, kNoMd1, 10000.0f, false},
        {1, 0, kNoMd1, -1.0f, false},     // one column holds no sign
        {2, 0, kNoMd1, -1.0f, true},      // "-1"
        {4, 0, 1.5e9f, kNoMd2, false},
        {9, 0, 1.5e9f, kNoMd2, false},    // 999999999 lies below 1.5e9 by far more than its tolerance
        {10, 0, kNoMd1, kNoMd2, true},    // a wide field is not scanned as an integer: never ruled out
        {4, 10, kNoMd1, kNoMd2, true},    // nor one of decimals the scan does not take
        {0, 0, kNoMd1, kNoMd2, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CodesInReach(r.width, r.decimals, r.md1, r.md2), r.reach)
            << r.width << " " << r.decimals << " " << r.md1 << " " << r.md2;
}

// Random lines of digits, blanks, signs, points and letters, some short, under fields of every
// width up to 10 in every place, with codes from the table: each planned field reads as the
// unplanned rule does, value and state alike.
TEST(CaseText, APlannedFieldReadsWhatThePlaceRuleAndTheNumericRuleRead) {
    std::mt19937 random(7);
    const char alphabet[] = "0123456789012345678901234567890123456789      +-.Ex";
    std::uniform_int_distribution<size_t> letter(0, std::strlen(alphabet) - 1);
    for (int records = 1; records <= 2; ++records) {
        for (int file = 0; file < 40; ++file) {
            const int recordLength = 12 + file % 9;
            std::string text;
            const int lines = 24 * records;
            for (int l = 0; l < lines; ++l) {
                // Most lines full, a few short, as files of trimmed lines are.
                const int length = l % 5 == 3 ? static_cast<int>(random() % static_cast<unsigned>(recordLength)) : recordLength;
                std::string line;
                // Some lines hold only digits under blanks, the fields' usual form.
                for (int i = 0; i < length; ++i) line += l % 3 == 0 ? (i % 4 == 0 ? ' ' : static_cast<char>('0' + random() % 10)) : alphabet[letter(random)];
                text += line + "\n";
            }
            const FileLines fileLines(text);
            const int32_t caseLength = recordLength * records;
            CaseText caseText(fileLines, records, recordLength);
            std::vector<DictVar> vars;
            for (int width = 0; width <= 10; ++width)
                for (int location = -1; location <= caseLength + 2; ++location) {
                    DictVar v;
                    v.number = 1;  // a field of the data (one numbered below 1 has none)
                    v.location = location;
                    v.width = width;
                    v.decimals = (location + width) % 4 == 0 ? 2 : (location % 7 == 0 ? 10 : 0);
                    const auto& codes = kCodes[static_cast<size_t>(location + width + 1) % kCodes.size()];
                    v.md1 = codes.first;
                    v.md2 = codes.second;
                    vars.push_back(v);
                }
            std::vector<FieldPlan> plans;
            for (const DictVar& v : vars) plans.push_back(caseText.Plan(v));
            for (size_t c = 0; c < fileLines.size() / static_cast<size_t>(records); ++c) {
                const std::string_view caseView = caseText.Get(c);
                // The unplanned reading assembles the case on its own.
                std::vector<std::string_view> recordLines;
                for (int r = 0; r < records; ++r) recordLines.push_back(fileLines.line(c * static_cast<size_t>(records) + static_cast<size_t>(r)));
                ff::CaseText assembled;
                ff::assemble_case(recordLines, recordLength, assembled);
                // A case of one record is its line as it stands; its padding reads as blanks.
                ASSERT_EQ(caseView, records == 1 ? recordLines.front() : std::string_view(assembled.text));
                for (size_t i = 0; i < vars.size(); ++i) {
                    const FieldValue want = UnplannedNumber(assembled.text, assembled.ends, caseLength, vars[i]);
                    const FieldValue got = caseText.Number(plans[i]);
                    const std::string where = "records " + std::to_string(records) + " case \"" + std::string(caseView) +
                                              "\" location " + std::to_string(vars[i].location) + " width " +
                                              std::to_string(vars[i].width);
                    ASSERT_EQ(got.state, want.state) << where;
                    ASSERT_EQ(std::memcmp(&got.value, &want.value, sizeof got.value), 0) << where << " " << got.value << " " << want.value;
                }
            }
        }
    }
}

// Full lines of plain fields of 1-8 columns, one to seven of them (read two at a time, the last
// of an odd count alone): the case reads as plain where the strict integer scan reads every
// field, each the value and the integer the field reads alone; else it is left to the fields'
// own reading.
TEST(CaseText, PlainFieldsReadTwoAtATimeReadWhatEachReadsAlone) {
    std::mt19937 random(11);
    const char alphabet[] = "01234567890123456789012345678901234567890123456789     +-x";
    std::uniform_int_distribution<size_t> letter(0, std::strlen(alphabet) - 1);
    for (int count = 1; count <= 7; ++count)
        for (int file = 0; file < 30; ++file) {
            std::vector<DictVar> vars;
            int length = 0;
            for (int f = 0; f < count; ++f) {
                DictVar v;
                v.number = 1;
                v.location = length + 1;
                v.width = 1 + static_cast<int>(random() % 8);
                length += v.width;
                vars.push_back(v);
            }
            std::string text;
            for (int l = 0; l < 40; ++l) {
                std::string line;
                for (const DictVar& v : vars) {
                    // Most fields blanks then digits; some anything of the alphabet.
                    const int blanks = static_cast<int>(random() % static_cast<unsigned>(v.width));
                    for (int i = 0; i < v.width; ++i)
                        line += l % 4 == 3 ? alphabet[letter(random)] : i < blanks ? ' ' : static_cast<char>('0' + random() % 10);
                }
                text += line + "\n";
            }
            const FileLines fileLines(text);
            CaseText caseText(fileLines, 1, length);
            std::vector<FieldPlan> plans;
            std::vector<PlainField> plain;
            for (size_t f = 0; f < vars.size(); ++f) {
                plans.push_back(caseText.Plan(vars[f]));
                if (!IsPlain(plans.back())) break;
                plain.push_back(PlainFieldOf(plans.back(), vars.size() - 1 - f));
            }
            if (plain.size() != vars.size()) continue;  // a line too short for a window
            for (size_t c = 0; c < fileLines.size(); ++c) {
                caseText.Get(c);
                bool allValues = true;
                std::vector<float> want(vars.size());
                std::vector<int32_t> integers(vars.size());
                for (size_t f = 0; f < vars.size(); ++f) {
                    const FieldValue v = caseText.Number(plans[f]);
                    allValues = allValues && ff::scan_integer_field(caseText.Text(), vars[f].location, vars[f].width, integers[f]);
                    want[vars.size() - 1 - f] = static_cast<float>(v.value);
                }
                std::vector<float> row(vars.size(), -1.0f);
                std::vector<int32_t> numbers(vars.size(), -1);
                ASSERT_EQ(caseText.PlainNumbers(plain, row.data(), numbers.data()), allValues) << caseText.Text();
                if (!allValues) continue;
                EXPECT_EQ(row, want) << caseText.Text();
                EXPECT_EQ(numbers, integers) << caseText.Text();
            }
        }
}

}  // namespace
}  // namespace korva::gui
